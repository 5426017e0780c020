// The browser's figures, in headless Chromium: the full-store redraw of the
// benchmark build (bench/web_bench.cpp) to completion on WebGL, its time up
// to the GPU, the program's and the layer's own C++ time with WebGL left
// out, the WebGL draws per redraw, the frames drawn per second while a full
// drawing rotates, the time from navigation to the real page's first drawn
// frame, and the gzipped size of what the page loads to draw and of all
// its files (what its service worker keeps for offline use). Prints one
// "name=value" line per figure for scripts/bench.sh.
// Usage: node bench/web_bench.js BENCH_PAGE_DIR PAGE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser } from '../tests/web/support/browsers.js';
import { startServer } from '../tests/web/support/server.js';
import { drawingFiles, pageFiles, waitForFirstFrame } from '../tests/web/support/session.js';
import { watchFirstFrame } from './first_frame.js';

const [benchFolder, pageFolder] = process.argv.slice(2);
const samplesPerFigure = 40;
const navigations = 7;
const rotationSeconds = 3;
const warmUpSeconds = 2;

const print = (name, value) => console.log(`${name}=${value}`);

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (share) => sorted[Math.round(share * (sorted.length - 1))];
  return { median: at(0.5), low: at(0.1), high: at(0.9) };
}

function printSpread(name, values) {
  const { median, low, high } = spread(values);
  print(`${name}.median_ms`, median.toFixed(3));
  print(`${name}.p10_ms`, low.toFixed(3));
  print(`${name}.p90_ms`, high.toFixed(3));
}

async function waitForProgram(page) {
  await page.waitForFunction(() => window.Module && window.Module.ctx && typeof window._bench_frame === 'function',
    { timeout: 20000 });
}

async function benchRedraws(browser, url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load' });
  await waitForProgram(page);
  // The browser first runs WebAssembly from a quick baseline compile and
  // swaps in optimised code after a while: full redraws, untimed, until
  // then, so that the figures are of the code the page runs for good.
  await page.evaluate(async (seconds) => {
    window._bench_fill(0);
    const until = performance.now() + seconds * 1000;
    while (performance.now() < until) {
      window._bench_layer();
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
  }, warmUpSeconds);
  print('web.renderer', await page.evaluate(() => {
    const gl = window.Module.ctx;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
  }));
  for (const layout of ['small', 'large']) {
    const figures = await page.evaluate((large, samples) => {
      window._bench_fill(large);
      const run = (call) => {
        for (let i = 0; i < 3; i++) call();
        return Array.from({ length: samples }, () => call());
      };
      return {
        layer: run(window._bench_layer),
        frame: run(window._bench_frame),
        submit: run(window._bench_submit),
        drawCalls: window._bench_draw_calls(),
      };
    }, layout === 'large' ? 1 : 0, samplesPerFigure);
    printSpread(`web.512.${layout}.frame`, figures.frame);
    printSpread(`web.512.${layout}.submit`, figures.submit);
    printSpread(`web.512.${layout}.layer`, figures.layer);
    print(`web.512.${layout}.draw_calls`, figures.drawCalls);
  }
  // Rotation with the full drawing: every tick posts a redraw, so at one
  // drawn frame a tick the drawing turns 20 steps a second.
  const frames = await page.evaluate(async (seconds) => {
    window._bench_fill(0);
    window._bench_rotate();
    await new Promise((resolve) => setTimeout(resolve, 500));
    const before = window._bench_frames();
    const start = performance.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const drawn = window._bench_frames() - before;
    window._bench_rotate();
    return (drawn * 1000) / (performance.now() - start);
  }, rotationSeconds);
  print('web.rotation.frames_per_s', frames.toFixed(1));
  await page.close();
}

// From the start of the navigation (performance.now() of the new page
// counts from it) to the first frame the program drew, over a few loads
// with an empty cache.
async function benchFirstFrame(browser, url) {
  const times = [];
  for (let i = 0; i < navigations; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watchFirstFrame);
    await page.goto(url, { waitUntil: 'load' });
    await waitForFirstFrame(page);
    await page.waitForFunction(() => window.firstFrameAt !== undefined, { timeout: 20000 });
    times.push(await page.evaluate(() => window.firstFrameAt));
    await context.close();
  }
  printSpread('web.first_frame', times);
}

function pageSize() {
  const sizes = (files) => {
    let raw = 0;
    let gzipped = 0;
    for (const file of files) {
      const bytes = fs.readFileSync(path.join(pageFolder, file));
      raw += bytes.length;
      gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
    }
    return [raw, gzipped];
  };
  const [raw, gzipped] = sizes(drawingFiles);
  print('web.page_bytes', raw);
  print('web.page_gzip_bytes', gzipped);
  const [keptRaw, keptGzipped] = sizes(pageFiles);
  print('web.kept_bytes', keptRaw);
  print('web.kept_gzip_bytes', keptGzipped);
}

const benchServer = await startServer(benchFolder);
const pageServer = await startServer(pageFolder);
const { browser, close } = await launchBrowser('chromium');
try {
  await benchRedraws(browser, benchServer.url);
  await benchFirstFrame(browser, pageServer.url);
  pageSize();
} finally {
  await close();
  await benchServer.stop();
  await pageServer.stop();
}
