// A call changed in the Calls panel at the fullest drawing, in headless
// Chromium on the real page: 100 primitives of 100 vertices (60,801 calls a
// frame), small triangles and large ones (bench/fullest_steps.js), the
// panel open on the first glVertex3d of the newest primitive's fill, its
// editor opened with Enter, a new x and y typed and Enter pressed, again and
// again, the vertex going back and forth between two places. Each change is
// timed on the page's clock from the Enter's keydown to the picture drawn
// (a one-pixel readPixels after the page's handlers, which waits for the
// GPU) and to the animation frame after it, the frame that shows it; and
// split into the page's own work before the replay (the editor, the
// changed frame made and read through), the replay (the layer's work and
// WebGL's on the CPU), the page's work after it (the rows shown) and the
// GPU. A change that did not take (no replay, no call counted changed, or
// fewer than 100 pixels of the picture changed) fails the run.
// Prints "name=value" lines for scripts/bench.sh.
// Usage: node bench/web_change_bench.js PAGE_DIR
import { launchBrowser } from '../tests/web/support/browsers.js';
import { startServer } from '../tests/web/support/server.js';
import { fullestSteps, loadProgramSteps, openProgramPage } from './fullest_steps.js';

const [pageFolder] = process.argv.slice(2);
const changes = 21;
// The vertex goes between these two places near the window's bottom edge
// (the drawing's coordinates run from -1 to 1 across the window), where
// neither drawing has dots or outlines, which cover the small triangles
// whole: each change moves the fill over hundreds of white pixels.
const places = [['0.6', '-0.97'], ['-0.6', '-0.97']];
// Of the 262,144 pixels, at least this many change with each change.
const leastPixelsChanged = 100;

const print = (name, value) => console.log(`${name}=${value}`);
const fixed = (value) => value.toFixed(1);

function failed(message) {
  throw new Error(`web_change_bench: ${message}`);
}

function printSpread(name, values) {
  const sorted = [...values].sort((a, b) => a - b);
  print(`${name}.median_ms`, fixed(sorted[Math.floor(sorted.length / 2)]));
  print(`${name}.worst_ms`, fixed(sorted[sorted.length - 1]));
}

// Run in the page: for each Enter in a call's editor, the moments of its
// keydown (the window's capture, first), of each replay's start and end,
// of the end of the page's handlers (the window's own listener, last), of
// the GPU done (a pixel read back) and of the next animation frame.
function watchChanges() {
  const program = window.Module.trianglade;
  const gl = window.Module.ctx;
  const replay = program.record.replay;
  let change = null;
  window.changes = [];
  program.record.replay = (...args) => {
    const start = performance.now();
    replay(...args);
    if (change) change.replays.push([start, performance.now()]);
  };
  window.addEventListener('keydown', (event) => {
    if (event.key == 'Enter' && event.target.closest('.call-editor')) change = { key: performance.now(), replays: [] };
  }, true);
  window.addEventListener('keydown', () => {
    if (!change) return;
    const made = change;
    change = null;
    made.handled = performance.now();
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    made.drawn = performance.now();
    requestAnimationFrame(() => {
      made.frame = performance.now();
      window.changes.push(made);
    });
  });
}

// The canvas's pixels, as WebGL holds them.
const picture = (page) => page.evaluate(() => {
  const gl = window.Module.ctx;
  const pixels = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
  gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  return Array.from(pixels);
});

function pixelsChanged(before, after) {
  let count = 0;
  for (let i = 0; i < before.length; i += 4) {
    if (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2]) count++;
  }
  return count;
}

const activeRow = (page) => page.evaluate(() => {
  const tree = document.querySelector('#calls-panel [role="tree"]');
  const row = document.getElementById(tree.getAttribute('aria-activedescendant'));
  return row ? row.firstChild.textContent : '';
});

async function press(page, key, times = 1) {
  for (let i = 0; i < times; i++) await page.keyboard.press(key);
}

async function changeCosts(browser, url, layout) {
  const page = await openProgramPage(browser, url);
  const steps = fullestSteps(layout);
  await loadProgramSteps(page, steps);
  await page.click('#show-calls');
  await page.waitForFunction(() => document.getElementById('calls-row-0'), { timeout: 20000 });
  // The rows: glClear, the newest primitive's dots, glPolygonMode, its
  // outline, glPolygonMode, its fill; in the fill, glBegin, glColor3d,
  // then its first glVertex3d.
  await page.focus('#calls-panel [role="tree"]');
  await press(page, 'Home');
  await press(page, 'ArrowDown', 5);
  const fill = await activeRow(page);
  if (!fill.startsWith('fill: ')) failed(`the newest primitive's fill is not the sixth row but "${fill}"`);
  await press(page, 'ArrowRight', 2);
  await press(page, 'ArrowDown', 2);
  const vertex = await activeRow(page);
  if (!vertex.startsWith('glVertex3d(')) failed(`the fill's third call is not its first vertex but "${vertex}"`);
  // The whole frame shown again, the vertex's row still at hand.
  await press(page, 'Escape');
  await page.evaluate(watchChanges);
  let before = await picture(page);
  for (let i = 0; i < changes; i++) {
    await press(page, 'Enter');
    await page.waitForFunction(() => document.activeElement && document.activeElement.id == 'call-editor-x', { timeout: 20000 });
    await page.evaluate(([x, y]) => {
      document.getElementById('call-editor-x').value = x;
      document.getElementById('call-editor-y').value = y;
    }, places[i % places.length]);
    await press(page, 'Enter');
    await page.waitForFunction((count) => window.changes.length == count, { timeout: 60000 }, i + 1);
    const said = await page.evaluate(() => document.getElementById('calls-changes-text').textContent);
    const replays = await page.evaluate(() => window.changes.at(-1).replays.length);
    if (!replays || !said.startsWith('1 call changed')) failed(`change ${i + 1} did not take: ${replays} replays, "${said}"`);
    const after = await picture(page);
    const changed = pixelsChanged(before, after);
    if (changed < leastPixelsChanged) failed(`change ${i + 1} changed ${changed} pixels of the picture`);
    before = after;
    await page.waitForFunction(() => document.activeElement && document.activeElement.getAttribute('role') == 'tree');
  }
  const times = await page.evaluate(() => window.changes.map((change) => {
    const [start] = change.replays[0];
    const end = change.replays.at(-1)[1];
    return { toPicture: change.drawn - change.key, toFrame: change.frame - change.key, before: start - change.key,
      replay: end - start, after: change.handled - end, gpu: change.drawn - change.handled };
  }));
  const of = (name) => times.map((time) => time[name]);
  printSpread(`change.${layout}.to_picture`, of('toPicture'));
  printSpread(`change.${layout}.to_frame`, of('toFrame'));
  printSpread(`change.${layout}.page_before_replay`, of('before'));
  printSpread(`change.${layout}.replay`, of('replay'));
  printSpread(`change.${layout}.page_after_replay`, of('after'));
  printSpread(`change.${layout}.gpu`, of('gpu'));
  await page.close();
}

const server = await startServer(pageFolder);
const { browser, close } = await launchBrowser('chromium');
try {
  print('change.changes', changes);
  for (const layout of ['small', 'large']) await changeCosts(browser, server.url, layout);
} finally {
  await close();
  await server.stop();
}
