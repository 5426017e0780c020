// A test's browser session: the page's folder served on 127.0.0.1, the
// browser started (Chromium, Firefox or WebKit), behind the one driver
// interface of drivers/driver.js, the page opened and waited for until the program has
// drawn its first frame (a plain white canvas of 512 x 512 page pixels, or
// of the size a small screen has room for, as many device pixels as the
// pixel ratio gives). It keeps the
// page's errors and every request that is not one of the page's own
// files, and stops the browser and the server at the end.
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser } from './browsers.js';
import { puppeteerDriver } from './drivers/driver.js';
import { closeWebKitTab, launchWebKit, webkitDriver, webkitHookSource } from './drivers/selenium.js';
import { startServer } from './server.js';
import { canvasPicture, onlyDotsFailures } from './picture.js';

const startTimeoutMs = 20000;
// The files the page loads to draw its first frame, then the rest of its
// own: the drawing's format and the link's codec, which share.js loads
// once the first frame is drawn (at once for a link's drawing); the
// manifest and icons of the installed page; the service worker, which
// fetches all of them for its cache after the page has loaded; and the
// Calls panel's and the C writer's, which the page loads when first used.
export const drawingFiles = [
  'index.html', 'page.css', 'page.js', 'words.js', 'step-bar.js', 'share.js', 'describe.js', 'trianglade.js',
  'trianglade.wasm',
];
export const pageFiles = [
  ...drawingFiles, 'drawing.js', 'manifest.webmanifest', 'trianglade.svg', 'icon-192.png', 'icon-512.png',
  'service-worker.js', 'calls-panel.css', 'calls-panel.js', 'frame-changes.js', 'call-editor.js', 'c-program.js',
  'order.js',
];

// What a session found amiss: the page's errors, requests for anything
// but the page's own files, and files served that are not the page's.
export function sessionProblems(errors, foreign, served) {
  return errors.concat(foreign.map((url) => `a request that is not the page's own: ${url}`))
    .concat(served.filter((name) => !pageFiles.includes(name)).map((name) => `served a file that is not the page's: ${name}`));
}

// The whole page's screenshot (of what the viewport shows where the driver
// takes no more), left in the folder out for a failed test.
export async function leaveScreenshot(driver, out, name) {
  try {
    fs.mkdirSync(out, { recursive: true });
    const file = path.join(out, `${name}.png`);
    if (driver.engine === 'webkit') fs.writeFileSync(file, await driver.screenshot());
    else await driver.native.screenshot({ path: file, fullPage: true });
    console.error(`the page's screenshot: ${file}`);
  } catch (error) {
    console.error(`no screenshot: ${error.message}`);
  }
}

// Waits for the window's first frame: plain white, windowSize page pixels
// (512 x 512 where the screen has room for them; null: whatever size the
// page has given the canvas) at the pixel ratio.
export async function waitForFirstFrame(driver, pixelRatio = 1, windowSize = [512, 512]) {
  const deadline = Date.now() + startTimeoutMs;
  let last = 'the program has no WebGL context yet';
  for (;;) {
    const shown = await driver.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return window.Module && window.Module.ctx ? [box.width, box.height] : null;
    });
    if (shown) {
      const [width, height] = (windowSize ?? shown).map((side) => Math.round(side * pixelRatio));
      const picture = await canvasPicture(driver);
      last = picture.width !== width || picture.height !== height
        ? `the canvas holds ${picture.width}x${picture.height} pixels, not ${width}x${height}`
        : onlyDotsFailures(picture, []);
      if (last === null) return;
    }
    if (Date.now() > deadline) throw new Error(`the page did not show its first frame: ${last}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// A page in Chromium or Firefox through puppeteer-core, or in WebKit
// through selenium-webdriver; webgl2 false starts the browser without it,
// and WebKit takes a whole pixel ratio. hash: the fragment the page is
// first opened with (a drawing's link). serving: the server's options
// (a file held back, support/server.js).
// A session's driver.native is the driver's own page.
export async function openPage(engine, folder, {
  webgl2 = true, waitForProgram = true, viewport, launch: extra = {}, pixelRatio = 1, beforeLoad = null, hash = '',
  serving = {},
} = {}) {
  if (pixelRatio !== 1 && engine !== 'webkit') throw new Error(`the ${engine} session takes no pixel ratio`);
  const errors = [];
  const foreign = [];
  const hooks = engine === 'webkit' ? [webkitHookSource] : null;
  const server = await startServer(folder, { ...serving, hooks });
  const { width, height } = viewport || { width: 1280, height: 1200 };
  let closeBrowser = async () => {};
  const close = async () => {
    await closeBrowser();
    await server.stop();
  };
  let driver;
  try {
    if (engine === 'webkit') {
      const webkit = await launchWebKit({ width, height, webgl: webgl2, pixelRatio });
      closeBrowser = webkit.close;
      driver = webkitDriver(webkit.webdriver);
      // Run before the page's own scripts on every later load.
      driver.initScript = (fn) => hooks.push(`(${fn})();`);
    } else {
      // extra: puppeteer's launch options of a caller (Firefox's preferences).
      const launch = webgl2 ? extra : {
        ...extra,
        extraArgs: engine === 'chromium' ? ['--disable-es3-apis', '--disable-webgl2'] : [],
        firefoxPrefs: { ...extra.firefoxPrefs, 'webgl.enable-webgl2': false },
      };
      const { browser, close: closePuppeteer } = await launchBrowser(engine, launch);
      closeBrowser = closePuppeteer;
      const page = (await browser.pages())[0] || (await browser.newPage());
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
      page.on('console', (message) => {
        if (message.type() === 'error' && !/favicon/.test(message.location()?.url ?? '')) {
          errors.push(`console error: ${message.text()}`);
        }
      });
      page.on('request', (request) => {
        const url = new URL(request.url());
        const own = url.origin === new URL(server.url).origin;
        if (!own) foreign.push(request.url());
      });
      driver = puppeteerDriver(page, engine);
      driver.initScript = (fn) => page.evaluateOnNewDocument(fn);
    }
    // beforeLoad: a function to run in the page before its own scripts.
    if (beforeLoad) await driver.initScript(beforeLoad);
    await driver.goto(server.url + hash);
    if (waitForProgram) await waitForFirstFrame(driver, pixelRatio);
  } catch (error) {
    await close();
    throw error;
  }
  // WebKit's driver sees no requests: there, what the server was asked for
  // and the page's policy (own-files) keep the page to its own files.
  const pageErrors = async () => errors.concat(engine === 'webkit' ? await driver.problems().catch(() => []) : []);
  return {
    engine,
    driver,
    pixelRatio,
    // WebKit's: the page's tab closed, as the last one, and one opened again.
    ...(engine === 'webkit' ? { closeTab: () => closeWebKitTab(driver.native), openTab: (url) => driver.goto(url) } : {}),
    served: server.served,
    url: server.url,
    server,
    problems: async () => sessionProblems(await pageErrors(), foreign, []),
    async assertClean() {
      const problems = sessionProblems(await pageErrors(), foreign, server.served);
      if (problems.length) throw new Error(problems.join('\n'));
    },
    leaveScreenshot: (out, name) => leaveScreenshot(driver, out, name),
    close,
  };
}
