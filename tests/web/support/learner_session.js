// A learner's session in Debian's headless Chromium through playwright-core,
// behind the driver interface of drivers/driver.js with its touch input
// (no browser download): a browser profile of its own with the screen a
// learner may have (a touch screen, a phone's, a pixel density), downloads
// accepted and service workers allowed, the page served on 127.0.0.1 and
// opened until the program has drawn its first frame. Like the puppeteer
// sessions it keeps the page's errors and every request that is not the
// page's own.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumQuietArgs, executables } from './browsers.js';
import { startServer } from './server.js';
import { playwrightDriver } from './drivers/driver.js';
import { leaveScreenshot, sessionProblems, waitForFirstFrame } from './session.js';

const executablePath = executables.chromium;

// With clock, the page's time is playwright's (context.clock), installed
// before the page loads and flowing until a test pauses it; beforeLoad, a
// function run in every page before its own scripts.
export async function openLearnerPage(folder, {
  pixelRatio = 1, touch = false, mobile = false, viewport, windowSize, clock = false, beforeLoad = null,
} = {}) {
  if (!fs.existsSync(executablePath)) throw new Error(`no chromium at ${executablePath}`);
  const server = await startServer(folder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trianglade-learner-'));
  const errors = [];
  const foreign = [];
  let context;
  const close = async () => {
    await context?.close().catch(() => {});
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  const watch = (page) => {
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
    });
  };
  try {
    // A profile of its own rather than an incognito context: Chromium
    // judges installability only outside incognito.
    context = await chromium.launchPersistentContext(profile, {
      executablePath,
      headless: true,
      args: chromiumQuietArgs,
      viewport: viewport || { width: 1280, height: 1200 },
      deviceScaleFactor: pixelRatio,
      hasTouch: touch,
      // A phone's browser: the page laid out at the width its viewport
      // meta tag asks (the device's), not at a desktop's.
      isMobile: mobile,
      acceptDownloads: true,
      serviceWorkers: 'allow',
    });
    context.on('request', (request) => {
      if (new URL(request.url()).origin !== new URL(server.url).origin) foreign.push(request.url());
    });
    // The profile opens with a page; any later page is watched as it opens.
    context.on('page', watch);
    let page = context.pages()[0];
    if (page) watch(page);
    else page = await context.newPage();
    let cdp = null;
    const driver = playwrightDriver(() => session.page, async () => {
      cdp ??= await context.newCDPSession(session.page);
      return cdp;
    });
    let downloads = 0;
    context.on('page', (opened) => opened.on('download', () => downloads++));
    page.on('download', () => downloads++);
    driver.downloads = {
      count: async () => downloads,
      async next(trigger) {
        const [download] = await Promise.all([session.page.waitForEvent('download'), trigger()]);
        return { name: download.suggestedFilename(), data: fs.readFileSync(await download.path()) };
      },
    };
    const session = {
      engine: 'chromium',
      driver,
      context,
      page,
      server,
      served: server.served,
      url: server.url,
      pixelRatio,
      // The browser offline as a whole, beside the server stopped.
      goOffline: () => context.setOffline(true),
      closeTab: () => session.page.close(),
      async openTab(url) {
        session.page = await context.newPage();
        await driver.goto(url);
      },
      problems: async () => sessionProblems(errors, foreign, []),
      async assertClean() {
        const problems = sessionProblems(errors, foreign, server.served);
        if (problems.length) throw new Error(problems.join('\n'));
      },
      // The page in use at the end (a case may open another).
      leaveScreenshot: (out, name) => leaveScreenshot(driver, out, name),
      close,
    };
    if (clock) await context.clock.install();
    if (beforeLoad) await context.addInitScript(beforeLoad);
    await driver.goto(server.url);
    await waitForFirstFrame(driver, pixelRatio, windowSize);
    return session;
  } catch (error) {
    await close();
    throw error;
  }
}
