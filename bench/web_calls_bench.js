// The Calls panel's costs in headless Chromium. On the benchmark build's
// page (bench/web_bench.cpp): the program's and the layer's own time per
// redraw of the fullest drawing with its calls kept in the frame record, as
// the page keeps every frame's, and without, beside the redraw to
// completion. On the real page at the fullest drawing (100 primitives of
// 100 vertices, 60,801 calls a frame), of small triangles and of large
// ones as the frame benchmark fills it (bench/store_fill.cpp), given as a
// drawing's steps: the panel's own work in each frame
// while it is open, from the frame drawn to the panel shown; opening the
// panel (the first time, with its script and style loaded, and again),
// scrolling its list, going to its end and choosing one call after
// another, each from the input to the work done, and the longest task of
// the page's main thread meanwhile (Chromium's long tasks, over 50 ms);
// Rotate's pace with the panel closed, open, and open with a call chosen
// (each frame then replayed up to it); and the bytes the page loads to draw
// and keeps for offline use. Prints "name=value" lines.
// Usage: node bench/web_calls_bench.js BENCH_PAGE_DIR PAGE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser } from '../tests/web/support/browsers.js';
import { startServer } from '../tests/web/support/server.js';
import { drawingFiles, pageFiles } from '../tests/web/support/session.js';
import { fullestSteps, loadProgramSteps, openProgramPage } from './fullest_steps.js';

const [benchFolder, pageFolder] = process.argv.slice(2);
const samples = 40;
const warmUpSeconds = 2;
const paceSeconds = 3;

const print = (name, value) => console.log(`${name}=${value}`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fixed = (value) => value.toFixed(2);

// The layer's time with the record kept and without, and a whole redraw.
async function recordCost(browser, url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && window.Module.ctx && typeof window._bench_layer_recorded === 'function',
    { timeout: 20000 });
  const figures = await page.evaluate(async (seconds, count) => {
    window._bench_fill(0);
    const until = performance.now() + seconds * 1000;
    while (performance.now() < until) {
      window._bench_layer_recorded();
      window._bench_layer();
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    const plain = [];
    const recorded = [];
    const frames = [];
    for (let i = 0; i < count; i++) {
      plain.push(window._bench_layer());
      recorded.push(window._bench_layer_recorded());
      frames.push(window._bench_frame());
    }
    return { plain, recorded, frames };
  }, warmUpSeconds, samples);
  const plain = median(figures.plain);
  const recorded = median(figures.recorded);
  const frame = median(figures.frames);
  print('calls.layer.median_ms', fixed(plain));
  print('calls.layer_recorded.median_ms', fixed(recorded));
  print('calls.record.cost_ms', fixed(recorded - plain));
  print('calls.redraw.median_ms', fixed(frame));
  print('calls.record.share_percent', fixed((100 * (recorded - plain)) / frame));
  print('calls.layer_recorded.share_percent', fixed((100 * recorded) / frame));
  await page.close();
}

// Run in the page: the longest long task seen from now on, and for each
// key and click, the page's work on it: from its dispatch (the window's
// capture) to the end of its handlers (the window's own listener, last);
// with window.toPicture set, to the picture drawn (a pixel read back, which
// waits for the GPU to finish).
function watchThePage() {
  window.longest = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
  }).observe({ type: 'longtask' });
  window.handled = [];
  for (const type of ['keydown', 'click']) {
    let start = 0;
    window.addEventListener(type, () => { start = performance.now(); }, true);
    window.addEventListener(type, () => {
      if (window.toPicture) window.Module.ctx.readPixels(0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4));
      window.handled.push(performance.now() - start);
    });
  }
}

// The list's work on each scroll: the window's capture, then a listener of
// the list's own after the panel's.
function watchTheScroll() {
  let start = 0;
  window.scrolled = [];
  window.addEventListener('scroll', () => { start = performance.now(); }, true);
  document.querySelector('.calls-list').addEventListener('scroll', () => window.scrolled.push(performance.now() - start));
}

async function panelCosts(browser, url, layout) {
  const print = (name, value) => console.log(`calls.${layout}.${name.slice(6)}=${value}`);
  const page = await openProgramPage(browser, url);
  const steps = fullestSteps(layout);
  await loadProgramSteps(page, steps);
  await page.evaluate(watchThePage);
  // Each frame's listeners run in the order they came: one added before
  // the panel's and one after it time the panel's own work on the frame.
  await page.evaluate(() => window.Module.trianglade.onFrame(() => { window.frameAt = performance.now(); }));
  // The first opening: from the press to the panel's rows on the screen.
  const opened = page.evaluate(() => new Promise((resolve) => {
    const button = document.getElementById('show-calls');
    let start = 0;
    button.addEventListener('click', () => { start = performance.now(); }, { capture: true, once: true });
    const look = () => {
      if (start && document.getElementById('calls-row-0')) resolve(performance.now() - start);
      else requestAnimationFrame(look);
    };
    look();
  }));
  await page.click('#show-calls');
  print('calls.open_first_ms', fixed(await opened));
  await page.evaluate(() => {
    window.panelWork = [];
    window.Module.trianglade.onFrame(() => window.panelWork.push(performance.now() - window.frameAt));
  });
  const box = await page.$eval('.calls-list', (list) => list.getBoundingClientRect().toJSON());
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.evaluate(watchTheScroll);
  for (let i = 0; i < 10; i++) {
    await page.mouse.wheel({ deltaY: 400 });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
  const scrolls = await page.evaluate(() => window.scrolled.slice());
  print('calls.scroll.worst_ms', fixed(Math.max(...scrolls)));
  await page.focus('#calls-panel [role="tree"]');
  await page.evaluate(() => { window.handled = []; });
  await page.keyboard.press('End');
  for (let i = 0; i < 20; i++) await page.keyboard.press('ArrowUp');
  const keys = await page.evaluate(() => window.handled.slice());
  print('calls.end_ms', fixed(keys[0]));
  print('calls.scrub.median_ms', fixed(median(keys.slice(1))));
  print('calls.scrub.worst_ms', fixed(Math.max(...keys.slice(1))));
  await page.keyboard.press('Escape');
  // Opened again: the panel's own work, its script loaded.
  const reopened = [];
  for (let i = 0; i < 5; i++) {
    await page.click('#show-calls');
    await page.evaluate(() => { window.handled = []; });
    await page.click('#show-calls');
    reopened.push(await page.evaluate(() => window.handled[0]));
  }
  print('calls.open_again.median_ms', fixed(median(reopened)));
  print('calls.longest_task_ms', fixed(await page.evaluate(() => window.longest)));
  // Each call chosen to its picture drawn: bound by the GPU, as a redraw.
  await page.focus('#calls-panel [role="tree"]');
  await page.keyboard.press('End');
  await page.evaluate(() => { window.handled = []; window.toPicture = true; });
  for (let i = 0; i < 10; i++) await page.keyboard.press('ArrowUp');
  print('calls.scrub_to_picture.median_ms', fixed(median(await page.evaluate(() => window.handled.slice()))));
  await page.evaluate(() => { window.toPicture = false; });
  await page.keyboard.press('Escape');

  // Rotate's pace, and the panel's work in each frame, the drawing turning.
  await page.evaluate((given) => window.Module.trianglade.load(given), [...steps, { verb: 'menu', path: ['Rotate'] }]);
  await page.waitForFunction(() => window.Module.trianglade.steps().at(-1).verb == 'ticks', { timeout: 60000 });
  const pace = async (what) => {
    const figures = await page.evaluate(async (seconds) => {
      const program = window.Module.trianglade;
      const ticks = () => program.steps().at(-1).count;
      const fromTicks = ticks();
      const fromFrames = program.frames();
      window.panelWork = [];
      const start = performance.now();
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      const elapsed = (performance.now() - start) / 1000;
      return { ticks: (ticks() - fromTicks) / elapsed, frames: (program.frames() - fromFrames) / elapsed, work: window.panelWork };
    }, paceSeconds);
    print(`calls.rotate.${what}.steps_per_s`, figures.ticks.toFixed(1));
    print(`calls.rotate.${what}.frames_per_s`, figures.frames.toFixed(1));
    print(`calls.rotate.${what}.panel_ms`, fixed(median(figures.work)));
  };
  await page.click('#show-calls');
  await pace('panel_closed');
  await page.click('#show-calls');
  await pace('panel_open');
  await page.focus('#calls-panel [role="tree"]');
  await page.keyboard.press('End');
  await pace('call_chosen');
  await page.close();
}

function sizes(files, folder) {
  let gzipped = 0;
  for (const file of files) gzipped += zlib.gzipSync(fs.readFileSync(path.join(folder, file)), { level: 9 }).length;
  return gzipped;
}

const benchServer = await startServer(benchFolder);
const pageServer = await startServer(pageFolder);
const { browser, close } = await launchBrowser('chromium');
try {
  await recordCost(browser, benchServer.url);
  for (const layout of ['small', 'large']) await panelCosts(browser, pageServer.url, layout);
  print('calls.page_gzip_bytes', sizes(drawingFiles, pageFolder));
  print('calls.kept_gzip_bytes', sizes(pageFiles.filter((file) => fs.existsSync(path.join(pageFolder, file))), pageFolder));
} finally {
  await close();
  await benchServer.stop();
  await pageServer.stop();
}
