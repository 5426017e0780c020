// Order's costs in headless Chromium on the software GPU, at the fullest
// drawing (100 primitives of 100 vertices) of small triangles and of
// large ones (bench/fullest_steps.js): Rotate's pace with Order off and
// on, and Order's own work in each frame (from the frame drawn to its marks
// drawn); pointing, from the pointer's move over the drawing to Order's
// line naming what is there, at spots spread over the window, each of
// which must name something drawn (a spot where nothing is drawn, or a
// line that does not come, fails the run); and the bytes: Order's script,
// what the page loads before its first frame and what it keeps offline,
// gzipped. Prints "name=value" lines.
// Usage: node bench/web_order_bench.js PAGE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser } from '../tests/web/support/browsers.js';
import { startServer } from '../tests/web/support/server.js';
import { drawingFiles, pageFiles } from '../tests/web/support/session.js';
import { fullestSteps, loadProgramSteps, openProgramPage } from './fullest_steps.js';

const [pageFolder] = process.argv.slice(2);
const paceSeconds = 3;
const spots = 30;

const print = (name, value) => console.log(`${name}=${value}`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fixed = (value) => value.toFixed(2);

async function orderCosts(browser, url, layout) {
  const page = await openProgramPage(browser, url);
  const steps = fullestSteps(layout);
  const rotating = [...steps, { verb: 'menu', path: ['Rotate'] }];
  await page.evaluate((given) => window.Module.trianglade.load(given), rotating);
  await page.waitForFunction(() => window.Module.trianglade.steps().at(-1).verb == 'ticks', { timeout: 60000 });
  // Each frame's listeners run in the order they came: one before Order's
  // and one after it time Order's own work on the frame.
  await page.evaluate(() => window.Module.trianglade.onFrame(() => { window.frameAt = performance.now(); }));
  const pace = async (what) => {
    const figures = await page.evaluate(async (seconds) => {
      const program = window.Module.trianglade;
      const ticks = () => program.steps().at(-1).count;
      const fromTicks = ticks();
      window.orderWork = [];
      const start = performance.now();
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      return { ticks: (ticks() - fromTicks) / ((performance.now() - start) / 1000), work: window.orderWork };
    }, paceSeconds);
    print(`order.${layout}.rotate.${what}.steps_per_s`, figures.ticks.toFixed(1));
    if (figures.work.length) print(`order.${layout}.rotate.${what}.order_ms`, fixed(median(figures.work)));
  };
  await pace('order_off');
  await page.click('#show-order');
  await page.waitForFunction(() => document.querySelector('.order-marks .order-vertex'), { timeout: 20000 });
  await page.evaluate(() => window.Module.trianglade.onFrame(() => window.orderWork.push(performance.now() - window.frameAt)));
  await pace('order_on');

  // Pointing, the drawing still: from the move to the line.
  await loadProgramSteps(page, steps);
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const line = document.getElementById('order-status');
    canvas.addEventListener('pointermove', () => { window.movedAt = performance.now(); }, { capture: true });
    new MutationObserver(() => {
      if (window.movedAt) window.named.push({ ms: performance.now() - window.movedAt, text: line.textContent });
      window.movedAt = 0;
    }).observe(line, { childList: true, characterData: true, subtree: true });
  });
  const box = await page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().toJSON());
  const times = [];
  for (let i = 0; i < spots; i++) {
    // Spots on a spiral about the middle, where the drawings lie.
    const angle = i * 2.399963;
    const radius = 0.4 * Math.sqrt((i + 0.5) / spots);
    const x = box.x + box.width * (0.5 + radius * Math.cos(angle));
    const y = box.y + box.height * (0.5 + radius * Math.sin(angle));
    // Off the drawing first, so that the line changes even where two
    // spots name the same.
    await page.mouse.move(box.x + box.width + 40, box.y + box.height / 2);
    await page.waitForFunction(() => !/^(fill|outline|dots) of /.test(document.getElementById('order-status').textContent));
    await page.evaluate(() => { window.named = []; });
    await page.mouse.move(x, y);
    const seen = await page.waitForFunction(() => window.named.length && window.named[0], { timeout: 10000 })
      .then((handle) => handle.jsonValue()).catch(() => null);
    if (!seen) throw new Error(`order.${layout}: pointing at ${x.toFixed(0)}, ${y.toFixed(0)} named nothing in 10 s`);
    if (!/^(fill|outline|dots) of /.test(seen.text)) {
      throw new Error(`order.${layout}: pointing at ${x.toFixed(0)}, ${y.toFixed(0)} missed: "${seen.text}"`);
    }
    times.push(seen.ms);
  }
  print(`order.${layout}.point.median_ms`, fixed(median(times)));
  print(`order.${layout}.point.worst_ms`, fixed(Math.max(...times)));
  print(`order.${layout}.point.spots`, times.length);
  await page.close();
}

const gzipped = (files) => files.reduce((sum, file) =>
  sum + zlib.gzipSync(fs.readFileSync(path.join(pageFolder, file)), { level: 9 }).length, 0);

const server = await startServer(pageFolder);
const { browser, close } = await launchBrowser('chromium');
try {
  for (const layout of ['small', 'large']) await orderCosts(browser, server.url, layout);
  print('order.script_gzip_bytes', gzipped(['order.js']));
  print('order.page_gzip_bytes', gzipped(drawingFiles));
  print('order.kept_gzip_bytes', gzipped(pageFiles.filter((file) => fs.existsSync(path.join(pageFolder, file)))));
} finally {
  await close();
  await server.stop();
}
