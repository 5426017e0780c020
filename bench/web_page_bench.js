// The page as a learner meets it, measured: Save PNG from the press on its
// button to the download, each press after a new vertex on the canvas (a
// learner saves what they have just drawn), 50 presses in headless
// Chromium (playwright-core, its download event) and in Firefox ESR
// (puppeteer-core over WebDriver BiDi; the page's own clock from the press
// to the moment the page hands the file to the browser through its
// download link), then Lighthouse's performance with its mobile and its
// desktop preset, the median of 3 runs each. Prints one "name=value" line
// per figure for scripts/bench.sh. Firefox needs DISPLAY (an X server) for
// WebGL.
// Usage: node bench/web_page_bench.js PAGE_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { openLearnerPage } from '../tests/web/support/learner_session.js';
import { runLighthouse } from '../tests/web/support/lighthouse.js';
import { openPage } from '../tests/web/support/session.js';

const [pageFolder] = process.argv.slice(2);
const presses = 50;
const pressTimeoutMs = 30000;
// From the vertex to the press, as a hand moves from the drawing to the
// button. Chromium also drops a download link's click that follows ten
// others within a second or so; a person presses far less often.
const pressGapMs = 500;
const lighthouseRuns = 3;
const metrics = {
  fcp_ms: 'first-contentful-paint', lcp_ms: 'largest-contentful-paint', tbt_ms: 'total-blocking-time',
  cls: 'cumulative-layout-shift',
};

const print = (name, value) => console.log(`${name}=${value}`);
const note = (text) => console.error(text);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// A press that gave no download fails the run: its time is no figure.
function printPresses(name, times, missed) {
  if (missed) throw new Error(`web_page_bench: ${missed} of ${times.length + missed} presses on Save PNG saved nothing (${name})`);
  print(`${name}.presses`, times.length + missed);
  print(`${name}.missed`, missed);
  if (!times.length) return;
  print(`${name}.median_ms`, median(times).toFixed(1));
  print(`${name}.worst_ms`, Math.max(...times).toFixed(1));
  print(`${name}.over_100ms`, times.filter((time) => time >= 100).length);
}

// In the page: the time of each press on Save PNG (the button's
// pointerdown) and of the click on the download link that follows it.
function watchSaves() {
  window.saves = [];
  document.getElementById('save-png').addEventListener('pointerdown', (event) => {
    window.saves.push({ pressed: event.timeStamp, handed: null });
  }, { capture: true });
  const handed = (link) => {
    const last = window.saves[window.saves.length - 1];
    if (link.hasAttribute('download') && last && last.handed === null) last.handed = performance.now();
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    handed(this);
    return click.call(this);
  };
  document.addEventListener('click', (event) => {
    if (event.target instanceof HTMLAnchorElement) handed(event.target);
  }, { capture: true });
}

const pageSaves = (page) => page.evaluate(() => window.saves.map((save) => (save.handed === null ? null
  : save.handed - save.pressed)));

async function saveButtonCentre(page) {
  const box = await page.evaluate(() => document.getElementById('save-png').getBoundingClientRect().toJSON());
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// The i-th vertex: on a grid inside the canvas, wherever the page puts it.
async function placeVertex(page, i) {
  const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const column = i % 10;
  const row = Math.floor(i / 10);
  await page.mouse.click(box.x + (box.width * (column + 0.5)) / 10, box.y + (box.height * (row + 0.5)) / 6);
}

// The driver's clock: from just before the press to the download event.
async function benchChromiumSave() {
  const session = await openLearnerPage(pageFolder);
  try {
    const { page } = session;
    await page.evaluate(watchSaves);
    const times = [];
    let missed = 0;
    for (let i = 0; i < presses; i++) {
      await placeVertex(page, i);
      const download = page.waitForEvent('download', { timeout: pressTimeoutMs });
      await sleep(pressGapMs);
      // Where the button is now: the step's line above it may have grown.
      const at = await saveButtonCentre(page);
      const start = performance.now();
      await page.mouse.click(at.x, at.y);
      try {
        const file = await download;
        times.push(performance.now() - start);
        await file.delete();
      } catch {
        missed++;
      }
    }
    printPresses('web.save_png.chromium', times, missed);
    const handed = (await pageSaves(page)).filter((time) => time !== null);
    printPresses('web.save_png.chromium.page', handed, presses - handed.length);
  } finally {
    await session.close();
  }
}

// The page's own clock; the files land in a folder of the run's own.
async function benchFirefoxSave() {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'trianglade-downloads-'));
  const firefoxPrefs = {
    'browser.download.folderList': 2, 'browser.download.dir': downloads, 'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false, 'browser.helperApps.neverAsk.saveToDisk': 'image/png',
  };
  const session = await openPage('firefox', pageFolder, { launch: { firefoxPrefs } });
  try {
    const page = session.driver.native;
    await page.evaluate(watchSaves);
    for (let i = 0; i < presses; i++) {
      await placeVertex(page, i);
      await sleep(pressGapMs);
      const at = await saveButtonCentre(page);
      await page.mouse.click(at.x, at.y);
      const deadline = Date.now() + pressTimeoutMs;
      while ((await page.evaluate(() => window.saves.at(-1)?.handed ?? null)) === null && Date.now() < deadline) {
        await sleep(5);
      }
    }
    const handed = (await pageSaves(page)).filter((time) => time !== null);
    printPresses('web.save_png.firefox', handed, presses - handed.length);
    note(`Firefox saved ${fs.readdirSync(downloads).filter((name) => name.endsWith('.png')).length} files`);
  } finally {
    await session.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
}

async function benchLighthouse(preset) {
  const runs = [];
  for (let i = 0; i < lighthouseRuns; i++) {
    const lhr = await runLighthouse(pageFolder, preset, ['performance']);
    const run = { performance: lhr.categories.performance.score * 100 };
    for (const [name, id] of Object.entries(metrics)) run[name] = lhr.audits[id].numericValue;
    note(`Lighthouse ${preset}, run ${i + 1}: ${JSON.stringify(run)}`);
    runs.push(run);
  }
  for (const name of ['performance', ...Object.keys(metrics)]) {
    const value = median(runs.map((run) => run[name]));
    print(`web.lighthouse.${preset}.${name}`, name === 'cls' ? value.toFixed(3) : value.toFixed(0));
  }
}

await benchChromiumSave();
await benchFirefoxSave();
for (const preset of ['mobile', 'desktop']) await benchLighthouse(preset);
