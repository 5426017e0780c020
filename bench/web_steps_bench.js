// A drawing as a link and its steps, in headless Chromium, on the real
// page: the time from the start of a navigation to the first drawn frame
// of an empty page, and to the frame that shows the fullest drawing the
// program holds (100 primitives of 100 vertices) rebuilt from a link; then,
// at that drawing, one step back (the program rebuilt from its first state
// with all steps but the last) and one forward, each to its drawn frame,
// and the link's length, for the fullest drawing with vertices spread over
// the window (large, overlapping triangles: what the GPU fills dominates)
// and with each primitive in a cell of its own (small triangles); and the
// page's own work on the link, apart from
// drawing it: decoding the link, reading the drawing, rebuilding the
// program (synchronous, the picture left out). Prints "name=value" lines
// for scripts/bench.sh.
// Usage: node bench/web_steps_bench.js PAGE_DIR
import { launchBrowser } from '../tests/web/support/browsers.js';
import { startServer } from '../tests/web/support/server.js';
import { fullestDrawing, loadDrawing } from '../tests/web/support/drawing_script.js';
import { watchFirstFrame } from './first_frame.js';

const [pageFolder] = process.argv.slice(2);
const navigations = 7;
const stepRuns = 21;

const print = (name, value) => console.log(`${name}=${value}`);

function printSpread(name, values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (share) => sorted[Math.round(share * (sorted.length - 1))];
  print(`${name}.median_ms`, at(0.5).toFixed(1));
  print(`${name}.p10_ms`, at(0.1).toFixed(1));
  print(`${name}.p90_ms`, at(0.9).toFixed(1));
}

// Run in the page before its own scripts: once the program has started,
// the time (from the navigation's start) of the first frame drawn with as
// many steps as the link holds.
function watchRebuilt(count) {
  const look = () => {
    const program = window.Module && window.Module.trianglade;
    if (!program) {
      requestAnimationFrame(look);
      return;
    }
    program.onFrame(() => {
      if (window.rebuiltAt === undefined && program.count() === count) window.rebuiltAt = performance.now();
    });
  };
  requestAnimationFrame(look);
}

async function navigationTimes(browser, url, prepare, arg, done) {
  const times = [];
  for (let i = 0; i < navigations; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(prepare, arg);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(done, { timeout: 60000 });
    times.push(await page.evaluate(done));
    await context.close();
  }
  return times;
}

// One goTo at the fullest drawing, to the frame drawn after it.
function stepTimes(page, from, to) {
  return page.evaluate(async ([start, target, runs]) => {
    const program = window.Module.trianglade;
    let drawn = null;
    program.onFrame(() => drawn && drawn());
    const frame = () => new Promise((resolve) => {
      drawn = resolve;
    });
    const times = [];
    for (let i = 0; i < runs; i++) {
      program.goTo(start);
      await frame();
      const before = performance.now();
      program.goTo(target);
      await frame();
      times.push(performance.now() - before);
    }
    return times;
  }, [from, to, stepRuns]);
}

// The fullest drawing with each primitive's vertices in a 40-pixel cell of
// a 10 x 10 grid, as the steps of the spread one give them.
function smallTriangles(spread) {
  let primitive = -1;
  return spread.map((step) => {
    if (step.verb === 'menu' && step.path[0] === 'Primitives') primitive++;
    if (step.verb !== 'press') return step;
    const cell = [(primitive % 10) * 50 + 6, Math.floor(primitive / 10) * 50 + 6];
    return { verb: 'press', x: cell[0] + (step.x % 40), y: cell[1] + (step.y % 40) };
  });
}

const drawing = loadDrawing();
const steps = fullestDrawing();
const value = await drawing.encode(drawing.write(steps));
const hash = drawing.fragment({ embed: false, drawing: value });
const small = smallTriangles(steps);
const smallHash = drawing.fragment({ embed: false, drawing: await drawing.encode(drawing.write(small)) });
const server = await startServer(pageFolder);
const { browser, close } = await launchBrowser('chromium');
try {
  print('steps.fullest.steps', steps.length);
  print('steps.fullest.link_characters', (server.url + hash).length);
  printSpread('steps.first_frame', await navigationTimes(browser, server.url, watchFirstFrame, undefined,
    () => window.firstFrameAt));
  printSpread('steps.rebuilt_from_link', await navigationTimes(browser, `${server.url}${hash}`, watchRebuilt,
    steps.length, () => window.rebuiltAt));
  printSpread('steps.rebuilt_small_from_link', await navigationTimes(browser, `${server.url}${smallHash}`, watchRebuilt,
    small.length, () => window.rebuiltAt));
  const page = await browser.newPage();
  await page.goto(`${server.url}${hash}`, { waitUntil: 'load' });
  await page.waitForFunction((n) => window.Module?.trianglade?.count() === n, { timeout: 60000 }, steps.length);
  const work = await page.evaluate(async ([link, runs]) => {
    const program = window.Module.trianglade;
    const times = { decode: [], read: [], rebuild: [] };
    for (let i = 0; i < runs; i++) {
      let start = performance.now();
      const { text } = await window.TriangladeDrawing.decode(link);
      times.decode.push(performance.now() - start);
      start = performance.now();
      const { steps: read } = window.TriangladeDrawing.read(text, program.menus());
      times.read.push(performance.now() - start);
      start = performance.now();
      program.load(read);
      times.rebuild.push(performance.now() - start);
    }
    return times;
  }, [value, stepRuns]);
  for (const [name, times] of Object.entries(work)) printSpread(`steps.link_work.${name}`, times);
  printSpread('steps.back_at_fullest', await stepTimes(page, steps.length, steps.length - 1));
  printSpread('steps.forward_at_fullest', await stepTimes(page, steps.length - 1, steps.length));
} finally {
  await close();
  await server.stop();
}
