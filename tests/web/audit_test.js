// The web's own audits of the page in headless Chromium, one case per run:
// Lighthouse with its mobile and its desktop preset must give 100 in
// accessibility, best practices and SEO; axe-core must find no violation
// of WCAG 2.2 A and AA or of its best practices on the page as loaded,
// with the menu open, with a submenu open, on a phone's screen with the
// menu opened by a long press, and with a drawing opened from a link and
// stepped back to an earlier step, where a press asks whether to go on
// from there (on a desktop's screen and on a phone's); Lighthouse again
// on the page opened from such a link. And with the Calls panel open and a
// call chosen, then with a call changed and its editor open: Lighthouse's
// snapshot with both presets, axe-core on a desktop's screen and on a
// phone's with the panel opened, the call chosen and changed by taps.
// Usage: node audit_test.js --page DIR --out DIR --case NAME
import { parseArgs } from 'node:util';
import { assertAxeClean } from './support/axe.js';
import { describeAudit, runLighthouse, runLighthouseSnapshot, shortfalls } from './support/lighthouse.js';
import { openLearnerPage } from './support/learner_session.js';
import { waitForMenus } from './support/player.js';
import { longPress } from './support/touch_player.js';
import { loadDrawing, sceneDrawing } from './support/drawing_script.js';
import path from 'node:path';

const { values: options } = parseArgs({
  options: { page: { type: 'string' }, out: { type: 'string' }, case: { type: 'string' } },
});

const log = (text) => console.log(`${options.case}: ${text}`);
const lighthouseCategories = ['accessibility', 'best-practices', 'seo'];
const phone = { touch: true, mobile: true, pixelRatio: 3, viewport: { width: 390, height: 844 } };

const scenes = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'scenes');

// The README's drawing as a link's fragment.
async function readmeLink() {
  const drawing = loadDrawing();
  const { steps } = sceneDrawing(path.join(scenes, 'screenshot.scene'));
  return drawing.fragment({ embed: false, drawing: await drawing.encode(drawing.write(steps)) });
}

async function lighthouseCase(preset, hash = '', prepare = null) {
  const lhr = prepare ? await runLighthouseSnapshot(options.page, preset, lighthouseCategories, prepare)
    : await runLighthouse(options.page, preset, lighthouseCategories, hash);
  log(`Lighthouse ${lhr.lighthouseVersion}, ${preset} preset, on ${lhr.environment.hostUserAgent}`);
  if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
  for (const warning of lhr.runWarnings) log(`Lighthouse warns: ${warning}`);
  const failures = [];
  for (const id of lighthouseCategories) {
    const { score, title } = lhr.categories[id];
    log(`${title}: ${score === null ? 'no score' : Math.round(score * 100)}`);
    if (score !== 1) {
      failures.push(`${title} scores ${score === null ? 'nothing' : Math.round(score * 100)}, not 100:`,
        ...shortfalls(lhr, id).map(describeAudit));
    }
  }
  if (failures.length) throw new Error(failures.join('\n'));
}

const canvasBox = (page) => page.$eval('#canvas', (canvas) => canvas.getBoundingClientRect().toJSON());

async function openMenuWithMouse(page) {
  const box = await canvasBox(page);
  await page.mouse.click(box.x + 40, box.y + 40, { button: 'right' });
  return waitForMenus(page, 1, 'after the right press on the canvas');
}

// The README's drawing opened from a link, shown at an earlier step, with
// the question a press there asks.
async function steppedBack(session, press) {
  const { page } = session;
  await page.goto(`${session.url}?stepped${await readmeLink()}`);
  await page.waitForFunction(() => window.Module?.trianglade?.count() > 0 && window.Module.trianglade.settled());
  for (let i = 0; i < 3; i++) await page.click('#step-back');
  await page.waitForFunction(() => window.Module.trianglade.shown() == window.Module.trianglade.count() - 3);
  await press(page, await canvasBox(page));
  await page.waitForFunction(() => !document.getElementById('go-on').hidden);
}

// A triangle drawn, the Calls panel opened and its first draw chosen, by
// the mouse or, on a touch screen, by taps (page: puppeteer's or
// playwright's).
async function callsChosen(page, touch) {
  const press = (x, y) => (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
  const box = await canvasBox(page);
  const side = Math.min(box.width, box.height);
  for (const [x, y] of [[0.2, 0.2], [0.8, 0.2], [0.5, 0.8]]) await press(box.x + x * side, box.y + y * side);
  const button = await page.$eval('#show-calls', (element) => {
    element.scrollIntoView({ block: 'center' });
    return element.getBoundingClientRect().toJSON();
  });
  await press(button.x + button.width / 2, button.y + button.height / 2);
  await page.waitForFunction(() => document.getElementById('calls-row-1'));
  const row = await page.$eval('#calls-row-1', (element) => {
    element.scrollIntoView({ block: 'center' });
    return element.getBoundingClientRect().toJSON();
  });
  await press(row.x + row.width / 2, row.y + row.height / 2);
  await page.waitForFunction(() => document.getElementById('calls-row-1').getAttribute('aria-selected') === 'true');
}

// Then a call changed through its editor, and the editor open again: by
// taps on a touch screen, clicks otherwise.
async function callsChanged(page, touch) {
  await callsChosen(page, touch);
  const press = async (selector) => {
    const box = await page.$eval(selector, (element) => {
      element.scrollIntoView({ block: 'center' });
      return element.getBoundingClientRect().toJSON();
    });
    await (touch ? page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2)
      : page.mouse.click(box.x + box.width / 2, box.y + box.height / 2));
  };
  // The first draw's line: its glBegin, whose mode becomes GL_LINE_LOOP.
  await press('#calls-edit');
  await page.waitForFunction(() => document.querySelector('.call-editor select'));
  await page.$eval('.call-editor select', (select) => { select.value = '2'; });
  await press('.call-editor-buttons .control:not(.quiet)');
  await page.waitForFunction(() => /^1 call changed/.test(document.getElementById('calls-changes-text').textContent));
  await press('#calls-edit');
  await page.waitForFunction(() => document.querySelector('.call-editor select'));
}

// A triangle drawn and Order switched on, by taps on a touch screen,
// clicks otherwise; with the mouse, its fill pointed at and named.
async function orderOn(page, touch) {
  const press = (x, y) => (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
  const box = await canvasBox(page);
  const side = Math.min(box.width, box.height);
  for (const [x, y] of [[0.2, 0.2], [0.8, 0.2], [0.5, 0.8]]) await press(box.x + x * side, box.y + y * side);
  const button = await page.$eval('#show-order', (element) => {
    element.scrollIntoView({ block: 'center' });
    return element.getBoundingClientRect().toJSON();
  });
  await press(button.x + button.width / 2, button.y + button.height / 2);
  await page.waitForFunction(() => document.querySelectorAll('.order-marks .order-vertex').length == 3);
  if (touch) return;
  const canvas = await canvasBox(page);
  await page.mouse.move(canvas.x + 0.5 * side, canvas.y + 0.4 * side);
  await page.waitForFunction(() => /^fill of triangles 1/.test(document.getElementById('order-status').textContent));
}

const cases = {
  'lighthouse-mobile': { lighthouse: 'mobile' },
  'lighthouse-desktop': { lighthouse: 'desktop' },
  'lighthouse-drawing': { lighthouse: 'mobile', link: true },
  'lighthouse-calls-mobile': { lighthouse: 'mobile', prepare: (page) => callsChosen(page, true) },
  'lighthouse-calls-desktop': { lighthouse: 'desktop', prepare: (page) => callsChosen(page, false) },

  'lighthouse-calls-changed-mobile': { lighthouse: 'mobile', prepare: (page) => callsChanged(page, true) },
  'lighthouse-calls-changed-desktop': { lighthouse: 'desktop', prepare: (page) => callsChanged(page, false) },

  'lighthouse-order-mobile': { lighthouse: 'mobile', prepare: (page) => orderOn(page, true) },
  'lighthouse-order-desktop': { lighthouse: 'desktop', prepare: (page) => orderOn(page, false) },

  'axe-order': {
    async run(session) {
      await orderOn(session.page, false);
      await assertAxeClean(session.page, 'with Order on and a triangle pointed at', log);
    },
  },

  'axe-phone-order': {
    open: { ...phone, windowSize: null },
    async run(session) {
      await orderOn(session.page, true);
      await assertAxeClean(session.page, 'on a phone\'s screen with Order on', log);
    },
  },

  'axe-calls-changed': {
    async run(session) {
      await callsChanged(session.page, false);
      await assertAxeClean(session.page, 'with a call changed and its editor open', log);
    },
  },

  'axe-phone-calls-changed': {
    open: { ...phone, windowSize: null },
    async run(session) {
      await callsChanged(session.page, true);
      await assertAxeClean(session.page, 'on a phone\'s screen with a call changed and its editor open', log);
    },
  },

  'axe-calls': {
    async run(session) {
      await callsChosen(session.page, false);
      await assertAxeClean(session.page, 'with the Calls panel open and a call chosen', log);
    },
  },

  'axe-phone-calls': {
    open: { ...phone, windowSize: null },
    async run(session) {
      await callsChosen(session.page, true);
      await assertAxeClean(session.page, 'on a phone\'s screen with the Calls panel open and a call chosen', log);
    },
  },

  'axe-loaded': {
    run: (session) => assertAxeClean(session.page, 'on the page as loaded', log),
  },

  'axe-menu': {
    async run(session) {
      await openMenuWithMouse(session.page);
      await assertAxeClean(session.page, 'with the menu open', log);
    },
  },

  'axe-submenu': {
    async run(session) {
      const { page } = session;
      const [menu] = await openMenuWithMouse(page);
      const colors = menu.items.find((item) => item.text === 'Colors');
      if (!colors) throw new Error(`the menu has no "Colors": ${menu.items.map((item) => item.text).join(', ')}`);
      await page.mouse.move(colors.box.x + 10, colors.box.y + colors.box.height / 2, { steps: 2 });
      await waitForMenus(page, 2, 'with the pointer on "Colors"');
      await assertAxeClean(page, 'with the Colors submenu open', log);
    },
  },

  // A finger held still on the canvas until the menu shows.
  'axe-touch-menu': {
    // The window at whatever size the phone has room for.
    open: { ...phone, windowSize: null },
    async run(session) {
      const { page } = session;
      const box = await canvasBox(page);
      const viewport = page.viewportSize();
      const x = box.x + Math.min(box.width, viewport.width - box.x) / 4;
      const y = box.y + Math.min(box.height, viewport.height - box.y) / 4;
      const held = await longPress(session.driver, x, y);
      log(`the menu showed ${held.toFixed(0)} ms after the finger came down`);
      await waitForMenus(page, 1, 'after the long press');
      await assertAxeClean(page, 'on a phone\'s screen with the menu opened by a long press', log);
    },
  },

  'axe-steps': {
    async run(session) {
      await steppedBack(session, (page, box) => page.mouse.click(box.x + 60, box.y + 60));
      await assertAxeClean(session.page, 'at an earlier step, asking whether to go on from there', log);
    },
  },

  'axe-phone-steps': {
    open: { ...phone, windowSize: null },
    async run(session) {
      await steppedBack(session, (page, box) => session.driver.touch.tap(box.x + 40, box.y + 40));
      await assertAxeClean(session.page, 'on a phone\'s screen at an earlier step, asking whether to go on', log);
    },
  },
};

const name = options.case;
const test = cases[name];
if (!test) {
  console.error(`no case ${name}; the cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
let failed = false;
if (test.lighthouse) {
  try {
    await lighthouseCase(test.lighthouse, test.link ? await readmeLink() : '', test.prepare);
    console.log(`audit ${name}: passed`);
  } catch (error) {
    failed = true;
    console.error(`audit ${name}: FAILED: ${error.stack || error.message}`);
  }
} else {
  const session = await openLearnerPage(options.page, test.open);
  try {
    await test.run(session);
    await session.assertClean();
    console.log(`audit ${name}: passed`);
  } catch (error) {
    failed = true;
    console.error(`audit ${name}: FAILED: ${error.stack || error.message}`);
    console.error((await session.problems()).join('\n'));
    await session.leaveScreenshot(options.out, `audit-${name}`);
  } finally {
    await session.close();
  }
}
process.exit(failed ? 1 : 0);
