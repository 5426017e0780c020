// A test's browser session: the page's folder served on 127.0.0.1, the
// browser started, the page opened and waited for until the program has
// drawn its first frame (a plain white canvas of 512 x 512 page pixels, or
// of the size a small screen has room for, as many device pixels as the
// pixel ratio gives). It keeps the
// page's errors and every request that is not one of the page's own
// files, and stops the browser and the server at the end.
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser } from './browsers.js';
import { startServer } from './server.js';
import { canvasPicture, onlyDotsFailures } from './picture.js';

const startTimeoutMs = 20000;
// The files the page loads to draw, then the rest of its own: the
// manifest and icons of the installed page, and the service worker, which
// fetches all of them for its cache after the page has loaded.
export const drawingFiles = ['index.html', 'page.css', 'page.js', 'trianglade.js', 'trianglade.wasm'];
export const pageFiles = [
  ...drawingFiles, 'manifest.webmanifest', 'trianglade.svg', 'icon-192.png', 'icon-512.png', 'service-worker.js',
];

// What a session found amiss: the page's errors, requests for anything
// but the page's own files, and files served that are not the page's.
export function sessionProblems(errors, foreign, served) {
  return errors.concat(foreign.map((url) => `a request that is not the page's own: ${url}`))
    .concat(served.filter((name) => !pageFiles.includes(name)).map((name) => `served a file that is not the page's: ${name}`));
}

// The whole page's screenshot, left in the folder out for a failed test.
export async function leaveScreenshot(page, out, name) {
  try {
    fs.mkdirSync(out, { recursive: true });
    const file = path.join(out, `${name}.png`);
    await page.screenshot({ path: file, fullPage: true });
    console.error(`the page's screenshot: ${file}`);
  } catch (error) {
    console.error(`no screenshot: ${error.message}`);
  }
}

// Waits for the window's first frame: plain white, windowSize page pixels
// (512 x 512 where the screen has room for them; null: whatever size the
// page has given the canvas) at the pixel ratio.
export async function waitForFirstFrame(page, pixelRatio = 1, windowSize = [512, 512]) {
  const deadline = Date.now() + startTimeoutMs;
  let last = 'the program has no WebGL context yet';
  for (;;) {
    const shown = await page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return window.Module && window.Module.ctx ? [box.width, box.height] : null;
    });
    if (shown) {
      const [width, height] = (windowSize ?? shown).map((side) => Math.round(side * pixelRatio));
      const picture = await canvasPicture(page);
      last = picture.width !== width || picture.height !== height
        ? `the canvas holds ${picture.width}x${picture.height} pixels, not ${width}x${height}`
        : onlyDotsFailures(picture, []);
      if (last === null) return;
    }
    if (Date.now() > deadline) throw new Error(`the page did not show its first frame: ${last}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

export async function openPage(browserName, folder, { launch = {}, waitForProgram = true, viewport } = {}) {
  const server = await startServer(folder);
  const { browser, close: closeBrowser } = await launchBrowser(browserName, launch);
  const errors = [];
  const foreign = [];
  let page;
  const close = async () => {
    await closeBrowser();
    await server.stop();
  };
  try {
    page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport(viewport || { width: 1280, height: 1200, deviceScaleFactor: 1 });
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
    await page.goto(server.url, { waitUntil: 'load' });
    if (waitForProgram) await waitForFirstFrame(page);
  } catch (error) {
    await close();
    throw error;
  }
  return {
    page,
    browser,
    served: server.served,
    url: server.url,
    problems: () => sessionProblems(errors, foreign, []),
    assertClean() {
      const problems = sessionProblems(errors, foreign, server.served);
      if (problems.length) throw new Error(problems.join('\n'));
    },
    leaveScreenshot: (out, name) => leaveScreenshot(page, out, name),
    close,
  };
}
