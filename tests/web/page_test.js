// The page itself, in one browser, one case per run: what it loads and
// declares, the browser's own context menu, the HTML menu's mouse and
// keyboard behaviour, the resize grip, and the message shown when WebGL 2
// is missing. The scenes cover the drawing; these cover the page around it.
// Usage: node page_test.js --browser chromium|firefox|webkit --page DIR --out DIR --case NAME
import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import { openPage, pageFiles, waitForFirstFrame } from './support/session.js';
import { probeFailures } from './support/picture.js';
import {
  Player, canvasOrigin, clickCanvas, pollPicture, shiftF10, waitForMenus as waitForMenusOpen,
} from './support/player.js';
import { assertTargetsStill } from './support/still_targets.js';
import { waitInPage } from './support/page_state.js';

const { values: options } = parseArgs({
  options: { browser: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' }, case: { type: 'string' } },
});

const csp = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const log = (text) => console.log(`${options.case}: ${text}`);
const waitForMenus = (driver, count) => waitForMenusOpen(driver, count, 'the menus');

const focused = (driver) => driver.evaluate(() => {
  const element = document.activeElement;
  return { role: element.getAttribute('role'), text: element.textContent, id: element.id };
});

// The window's bottom-right corner once the window fits a page of the
// given size, with room for its grip and the page's margin.
async function waitForWindowCorner(driver, width, height) {
  for (let tries = 0; tries < 150; tries++) {
    const origin = await canvasOrigin(driver);
    const corner = { x: origin.x + origin.width, y: origin.y + origin.height };
    if (corner.x <= width - 32 && corner.y <= height - 32) return corner;
    await sleep(20);
  }
  throw new Error(`the window did not fit a page of ${width} x ${height}`);
}

const waitForProbes = (driver, probes) => pollPicture(driver, (picture) => probeFailures(picture, probes), 'the probes');

const cases = {
  // Its own files and nothing else (the service worker, once it is in
  // charge, has fetched them all); a policy that allows only them; no
  // inline script; one WebGL context. The page says what it is: the
  // program's name as its heading over the drawing area, what it shows in
  // a sentence and in its description; the caption under the drawing.
  // Laid out at its final size before the program starts, nothing on it
  // moves once it has drawn.
  async 'own-files'(session) {
    const { driver } = session;
    await driver.initScript(() => {
      // Every WebGL context the page makes, on any canvas.
      window.contexts = [];
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (...args) {
        const context = getContext.apply(this, args);
        if (context && !window.contexts.includes(context)) window.contexts.push(context);
        return context;
      };
      window.layoutShifts = null;
      if (PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
        window.layoutShifts = [];
        new PerformanceObserver((list) => window.layoutShifts.push(...list.getEntries().map((entry) => entry.value)))
          .observe({ type: 'layout-shift', buffered: true });
      }
    });
    await driver.reload();
    await waitForFirstFrame(driver);
    await driver.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    await session.assertClean();
    assert.deepEqual([...new Set(session.served)].sort(), [...pageFiles].sort());
    const facts = await driver.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
      return {
        title: document.title,
        policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content,
        description: document.querySelector('meta[name="description"]')?.content ?? '',
        heading: document.querySelector('main h1')?.textContent,
        headingBox: box('h1'),
        about: document.querySelector('main .about')?.textContent ?? '',
        inMain: Boolean(document.querySelector('main #canvas')),
        canvas: box('#canvas'),
        buffer: [document.getElementById('canvas').width, document.getElementById('canvas').height],
        caption: document.querySelector('.caption').textContent,
        captionTop: box('.caption').top,
        layoutShifts: window.layoutShifts,
        contexts: window.contexts.length,
        programsContext: window.contexts[0] === window.Module.ctx,
      };
    });
    assert.equal(facts.title, 'Trianglade');
    assert.equal(facts.policy, csp);
    // As served: every script from a file, no style or handler in the markup.
    const html = await (await fetch(session.url)).text();
    assert.equal((html.match(/<script\b/g) || []).length, (html.match(/<script\b[^>]*\bsrc=/g) || []).length, 'inline script');
    assert.doesNotMatch(html, /<style\b|\sstyle=|\son[a-z]+=/i, 'inline style or handler');
    assert.equal(facts.heading, 'Trianglade');
    for (const text of [facts.description, facts.about]) {
      for (const words of [/triangles/, /strips?/, /fans?/, /vert(ex|ices)/]) assert.match(text, words);
    }
    assert.ok(facts.inMain, 'the drawing area is not in the page\'s main landmark');
    assert.deepEqual([facts.canvas.width, facts.canvas.height], [512, 512]);
    assert.ok(facts.headingBox.bottom <= facts.canvas.top, 'the heading is not above the drawing area');
    assert.deepEqual(facts.buffer, [512, 512]);
    assert.match(facts.caption, /left click/i);
    assert.match(facts.caption, /enter/i);
    assert.match(facts.caption, /right button/i);
    assert.ok(facts.captionTop >= facts.canvas.bottom, 'the caption is under the canvas');
    // Finding out whether the browser offers WebGL 2 made no second context.
    assert.equal(facts.contexts, 1, `the page made ${facts.contexts} WebGL contexts`);
    assert.ok(facts.programsContext, 'the program draws on another context than the page made');
    // Chromium reports layout shifts; Firefox does not.
    if (options.browser === 'chromium') assert.deepEqual(facts.layoutShifts, [], 'the page moved while it started');
  },

  // The right button opens the page's menu at the pointer and never the
  // browser's own: the contextmenu event over the canvas and the menu is
  // cancelled.
  async 'context-menu'(session) {
    const { driver } = session;
    await driver.evaluate(() => {
      window.contextMenus = [];
      window.addEventListener('contextmenu', (event) => window.contextMenus.push(event.defaultPrevented));
    });
    await clickCanvas(driver, 200, 150, { button: 'right' });
    const [menu] = await waitForMenus(driver, 1);
    const origin = await canvasOrigin(driver);
    assert.ok(Math.abs(menu.box.x - origin.x - 200) <= 1 && Math.abs(menu.box.y - origin.y - 150) <= 1,
      `menu at ${menu.box.x}, ${menu.box.y}`);
    assert.deepEqual(menu.items.map((item) => item.text), ['Primitives', 'Colors', 'Clear', 'Rotate']);
    await driver.click(menu.box.x + 10, menu.items[2].box.y + 5, { button: 'right' });
    const seen = await driver.evaluate(() => window.contextMenus);
    assert.ok(seen.length >= 1, 'the browser sent no contextmenu event');
    assert.ok(seen.every(Boolean), `a contextmenu event was not cancelled: ${seen}`);
    await driver.key('Escape');
    await waitForMenus(driver, 0);
  },

  // A submenu opens on hover beside its entry, level with it; a click on an
  // entry closes every menu.
  async 'menu-hover'(session) {
    const { driver } = session;
    await clickCanvas(driver, 40, 40, { button: 'right' });
    let [main] = await waitForMenus(driver, 1);
    const colors = main.items[1];
    await driver.move(colors.box.x + 10, colors.box.y + colors.box.height / 2, { steps: 2 });
    const menus = await waitForMenus(driver, 2);
    [main] = menus;
    const sub = menus[1];
    assert.deepEqual(sub.items.map((item) => item.text), ['Red', 'Green', 'Blue']);
    assert.ok(Math.abs(sub.box.x - (main.box.x + main.box.width)) <= 1, 'the submenu starts at the menu\'s right edge');
    assert.ok(Math.abs(sub.items[0].box.y - colors.box.y) <= 1, 'the submenu\'s first entry is level with Colors');
    await driver.move(main.items[2].box.x + 10, main.items[2].box.y + 5, { steps: 2 });
    await waitForMenus(driver, 1);
    await driver.click(main.items[2].box.x + 10, main.items[2].box.y + 5);
    await waitForMenus(driver, 0);
  },

  // The keyboard, as the WAI-ARIA menu pattern has it: Shift+F10 opens the
  // menu with its first entry focused, the arrows wrap, Right opens a
  // submenu, Escape closes one level at a time and the focus goes back to
  // the canvas. Keys never reach the program while the menu is open: the
  // Enter that chooses Blue leaves the primitive in progress, so the third
  // press makes a triangle shaded from red to blue with no outline yet.
  async 'menu-keyboard'(session) {
    const { driver } = session;
    await clickCanvas(driver, 100, 400);
    await clickCanvas(driver, 400, 400);
    await shiftF10(driver);
    await waitForMenus(driver, 1);
    assert.deepEqual(await focused(driver), { role: 'menuitem', text: 'Primitives', id: '' });
    await driver.key('ArrowUp');
    assert.equal((await focused(driver)).text, 'Rotate');
    await driver.key('ArrowDown');
    await driver.key('ArrowDown');
    assert.equal((await focused(driver)).text, 'Colors');
    await driver.key('ArrowRight');
    await waitForMenus(driver, 2);
    assert.equal((await focused(driver)).text, 'Red');
    await driver.key('Escape');
    await waitForMenus(driver, 1);
    assert.equal((await focused(driver)).text, 'Colors');
    await driver.key('Escape');
    await waitForMenus(driver, 0);
    assert.equal((await focused(driver)).id, 'canvas');

    await shiftF10(driver);
    await waitForMenus(driver, 1);
    await driver.key('ArrowDown');
    await driver.key('Enter');
    await waitForMenus(driver, 2);
    await driver.key('End');
    assert.equal((await focused(driver)).text, 'Blue');
    await driver.key('Enter');
    await waitForMenus(driver, 0);
    await clickCanvas(driver, 250, 100);
    // Inside, near the blue corner, and on the bottom edge: red with no outline.
    // (250, 150) is five sixths of the way from the red edge to the blue corner.
    await waitForProbes(driver, [{ x: 250, y: 150, color: 0x2a00d4 }, { x: 250, y: 398, color: 0xff0000 }]);
  },

  // Near the page's bottom-right corner the menu moves in, and its submenu
  // opens to the left where the right has no room.
  async 'menu-edges'(session) {
    const { driver } = session;
    await driver.setViewport(560, 560);
    // The window fits the smaller page: its bottom-right corner is near the page's.
    const corner = await waitForWindowCorner(driver, 560, 560);
    await driver.click(corner.x - 7, corner.y - 7, { button: 'right' });
    const [main] = await waitForMenus(driver, 1);
    const inside = (box) => box.x >= 0 && box.y >= 0 && box.x + box.width <= 560 && box.y + box.height <= 560;
    assert.ok(inside(main.box), `the menu at ${JSON.stringify(main.box)} leaves the page`);
    const colors = main.items[1];
    await driver.move(colors.box.x + 10, colors.box.y + 5, { steps: 2 });
    const [, sub] = await waitForMenus(driver, 2);
    assert.ok(inside(sub.box), `the submenu at ${JSON.stringify(sub.box)} leaves the page`);
    assert.ok(sub.box.x + sub.box.width <= main.box.x + 1, 'the submenu opens to the left of the menu');
  },

  // The grip beside the canvas's corner takes the keyboard focus after the
  // canvas, and its arrow keys resize the window as dragging does.
  async 'resize-keys'(session) {
    const { driver } = session;
    await clickCanvas(driver, 256, 256);
    await driver.key('Enter');
    await driver.key('Tab');
    assert.equal((await focused(driver)).id, 'resize-grip');
    await driver.key('ArrowRight');
    await driver.key('ArrowRight');
    await driver.key('ArrowUp');
    const size = await driver.evaluate(() => {
      const rect = document.getElementById('canvas').getBoundingClientRect();
      return [rect.width, rect.height];
    });
    assert.deepEqual(size, [544, 496]);
    // The dot pressed at the centre stays at the centre of the new shape.
    await waitForProbes(driver, [{ x: 271, y: 247, color: 0x000000 }, { x: 256, y: 256, color: 0xffffff }]);
  },

  // Describe pressed again on the same drawing is said again: each press
  // (the button twice, then the D key) empties the line a screen reader
  // hears, a frame shows it empty, and then it holds the words, exactly.
  // A MutationObserver sees the line's words go and come; a ResizeObserver,
  // which runs as a frame is laid out, sees what each frame showed.
  async 'describe-again'(session) {
    const { driver } = session;
    for (const [x, y] of [[100, 400], [400, 400], [250, 100]]) await clickCanvas(driver, x, y);
    await waitInPage(driver, 'the triangle drawn', () => window.Module.trianglade.count() == 3 && window.Module.trianglade.settled());
    const words = 'The drawing has 1 primitive, newest first: separate triangles of 3 vertices, red, in progress, 1 triangle.';
    await driver.evaluate(() => {
      const line = document.getElementById('description');
      window.heard = { texts: [], frames: [] };
      new MutationObserver(() => window.heard.texts.push(line.textContent))
        .observe(line, { childList: true, characterData: true, subtree: true });
      new ResizeObserver(() => window.heard.frames.push({ text: line.textContent, height: line.getBoundingClientRect().height }))
        .observe(line);
    });
    const describe = async () => {
      const box = await driver.evaluate(() => document.getElementById('describe').getBoundingClientRect().toJSON());
      await driver.click(box.x + box.width / 2, box.y + box.height / 2);
    };
    const presses = [
      ['Describe', describe],
      ['Describe again', describe],
      ['D in the drawing area', async () => {
        await driver.evaluate(() => document.getElementById('canvas').focus());
        await driver.key('d');
      }],
    ];
    for (const [what, press] of presses) {
      const from = await driver.evaluate(() => ({ texts: window.heard.texts.length, frames: window.heard.frames.length,
        text: document.getElementById('description').textContent }));
      await press();
      const heard = await waitInPage(driver, `the words after ${what}`, ({ texts, frames, expected }) => {
        const seen = { texts: window.heard.texts.slice(texts), frames: window.heard.frames.slice(frames) };
        return { ...seen, done: seen.texts.at(-1) === expected && seen.frames.at(-1)?.text === expected };
      }, { ...from, expected: words }).catch(async (error) => {
        throw new Error(`${error.message}: the line holds "${await driver.evaluate(() =>
          document.getElementById('description').textContent)}"`);
      });
      const spoken = (text) => text.replace(/\s+/g, ' ').trim();
      // What a screen reader takes from the line, from before the press.
      const said = [from.text, ...heard.texts].map(spoken);
      assert.ok(said.slice(0, -1).includes(''), `${what}: the line went from "${from.text}" to its words without a ` +
        `change a screen reader hears (${JSON.stringify(heard.texts)})`);
      const emptyFrame = heard.frames.findIndex((frame) => frame.text === '' && frame.height === 0);
      assert.ok(emptyFrame >= 0 && emptyFrame < heard.frames.length - 1,
        `${what}: no frame showed the line empty before its words (${JSON.stringify(heard.frames)})`);
      assert.equal(await driver.evaluate(() => document.getElementById('description').textContent), words, what);
    }
    log('each of three presses emptied the line, showed it empty, then gave the same words');
  },

  // Finish, the step bar, the buttons under it and the grip stand still
  // while a drawing is made, opened, stepped through and cleared, on a
  // desktop's screen, a phone's on its side (the rows beside the drawing)
  // and, where the engine makes its page that narrow (MiniBrowser's is
  // never under about 450 pixels), upright phones' widths.
  async 'targets-still'(session) {
    const { driver } = session;
    const screens = [[1280, 1024], [844, 390], ...(options.browser === 'webkit' ? [] : [[390, 844], [320, 568]])];
    for (const [width, height] of screens) {
      await driver.setViewport(width, height);
      await driver.reload();
      await waitForFirstFrame(driver, 1, null);
      const said = (text) => log(`at ${width} x ${height}: ${text}`);
      await assertTargetsStill(driver, { player: new Player(driver, { steps: [] }, said), press: (x, y) => driver.click(x, y),
        log: said });
    }
  },
};

// Pages that never start the program: WebGL 2 is off in the browser.
const withoutWebGL2 = {
  async 'no-webgl2'(session) {
    const { driver } = session;
    const facts = await driver.evaluate(() => ({
      problem: document.getElementById('problem').textContent,
      shown: !document.getElementById('problem').hidden,
      canvasHidden: document.getElementById('canvas').hidden,
      // Nothing to step through or press: the rows under the drawing go too.
      controlsShown: ['bar', 'step-status', 'controls'].filter((id) => document.getElementById(id).getClientRects().length),
    }));
    assert.ok(facts.shown, 'no message is shown');
    assert.match(facts.problem, /WebGL 2/);
    assert.ok(facts.canvasHidden, 'the empty canvas is still shown');
    assert.deepEqual(facts.controlsShown, [], 'controls are shown for a drawing that cannot start');
    assert.ok(!session.served.includes('trianglade.js'), 'the program was loaded all the same');
  },
};

const name = options.case;
const test = cases[name] || withoutWebGL2[name];
if (!test) {
  console.error(`no case ${name}; the cases: ${Object.keys(cases).concat(Object.keys(withoutWebGL2)).join(', ')}`);
  process.exit(2);
}
const session = await openPage(options.browser, options.page, { webgl2: !withoutWebGL2[name], waitForProgram: !withoutWebGL2[name] });
let failed = false;
try {
  await test(session);
  console.log(`page ${name} in ${options.browser}: passed`);
} catch (error) {
  failed = true;
  console.error(`page ${name} in ${options.browser}: FAILED: ${error.stack || error.message}`);
  console.error((await session.problems()).join('\n'));
  await session.leaveScreenshot(options.out, `${options.browser}-page-${name}`);
} finally {
  await session.close();
}
process.exit(failed ? 1 : 0);
