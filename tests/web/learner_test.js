// The page as a learner meets it, one case per run: fingers on a touch
// screen, the Finish and Save PNG buttons, the drawing at pixel ratios 1,
// 1.5 and 2, the page installed and opened again with no network, a new
// version taking over, the graphics lost and given back, and the page
// worked from the keyboard. In headless Chromium through playwright-core,
// a learner's device; each case that WebKit's driver can drive names
// webkit among its engines.
// Usage: node learner_test.js [--browser chromium|webkit] --page DIR --out DIR --case NAME
//          [--scene FILE --desktop DIR] [--ratio R] [--version V]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { PNG } from 'pngjs';
import { openLearnerPage } from './support/learner_session.js';
import { openPage, pageFiles, waitForFirstFrame } from './support/session.js';
import { Player, canvasOrigin, clickCanvas, openMenus, pollPicture, waitForMenus } from './support/player.js';
import { TouchPlayer, longPress } from './support/touch_player.js';
import { readScene } from './support/scene.js';
import { assertAxeClean } from './support/axe.js';
import { assertTargetsStill } from './support/still_targets.js';
import {
  canvasPicture, colorNear, differingPixels, hex, locateMarker, pixelAt, probeFailures, readPpm, samePicture,
  screenshotPicture, writePng,
} from './support/picture.js';

const { values: options } = parseArgs({
  options: {
    page: { type: 'string' }, out: { type: 'string' }, case: { type: 'string' }, scene: { type: 'string' },
    desktop: { type: 'string' }, ratio: { type: 'string' }, version: { type: 'string' }, viewport: { type: 'string' },
    browser: { type: 'string', default: 'chromium' },
  },
});

const scenes = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'scenes');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const log = (text) => console.log(`${options.case}: ${text}`);

// A scene of tests/scenes played with the mouse and keys; with checks
// false, only its actions (its probes and its watching of the marker are
// made for a picture of 512 x 512 device pixels), a watch becoming a wait.
async function playScene(session, name, { checks = true } = {}) {
  const scene = readScene(path.join(scenes, `${name}.scene`));
  if (!checks) {
    scene.steps = scene.steps.filter((step) => ['press', 'enter', 'menu', 'watch-turn'].includes(step.verb));
  }
  const player = new Player(session.driver, scene, log);
  if (!checks) {
    const play = player.run.bind(player);
    player.run = (step) => (step.verb === 'watch-turn' ? sleep(step.numbers[0]) : play(step));
  }
  await player.play();
}

// The canvas once it has stopped changing.
const stillPicture = (driver) => new Player(driver, { steps: [] }, log).stillPicture();

const focusedId = (driver) => driver.evaluate(() => document.activeElement?.id ?? '');
const clickButton = async (driver, id) => {
  const box = await driver.evaluate((which) => document.getElementById(which).getBoundingClientRect().toJSON(), id);
  await driver.click(box.x + box.width / 2, box.y + box.height / 2);
};
const waitForProbes = (driver, probes, what) => pollPicture(driver, (picture) => probeFailures(picture, probes), what);

// The runs of black pixels through (x, y) of a picture in device pixels:
// along the row and along the column, each as [first, last].
function blackRuns(picture, x, y) {
  const black = (px, py) => px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
    colorNear(pixelAt(picture, px, py), 0);
  if (!black(x, y)) return null;
  const run = (dx, dy) => {
    let from = 0;
    while (black(x - (from + 1) * dx, y - (from + 1) * dy)) from++;
    let to = 0;
    while (black(x + (to + 1) * dx, y + (to + 1) * dy)) to++;
    return dx ? [x - from, x + to] : [y - from, y + to];
  };
  return { row: run(1, 0), column: run(0, 1) };
}

const length = ([first, last]) => last - first + 1;
const middle = ([first, last]) => (first + last + 1) / 2;

// Where a point of the unturned drawing shows once the drawing is turned
// counter-clockwise by the given degrees about the window's centre.
function turned([x, y], degrees, side = 512) {
  const angle = (degrees * Math.PI) / 180;
  const dx = x - side / 2;
  const dy = side / 2 - y;
  return [Math.round(side / 2 + dx * Math.cos(angle) - dy * Math.sin(angle)),
    Math.round(side / 2 - (dx * Math.sin(angle) + dy * Math.cos(angle)))];
}

function readSaved(saved) {
  const png = PNG.sync.read(saved.data);
  return { width: png.width, height: png.height, data: new Uint8Array(png.data) };
}

async function serviceWorkerFacts(driver) {
  return driver.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const kept = await Promise.all(names.map(async (name) => (await (await caches.open(name)).keys())
      .map((request) => new URL(request.url).pathname)));
    return { state: registration.active.state, names, kept, controlled: Boolean(navigator.serviceWorker.controller) };
  });
}

async function waitFor(what, check, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await check();
    if (last.done) return last;
    if (Date.now() > deadline) throw new Error(`${what}: ${JSON.stringify(last)}`);
    await sleep(50);
  }
}

// Plays a scene with a finger and compares the picture it ends on with the
// desktop program's picture of the same scene; returns that picture.
async function playByTouchLikeDesktop(session, scene) {
  const player = new TouchPlayer(session.driver, scene, log);
  await player.play();
  const still = await player.stillPicture();
  const final = await screenshotPicture(session.driver);
  const desktop = readPpm(path.join(options.desktop, `${scene.name}.ppm`));
  const differing = differingPixels(final, desktop);
  log(`${scene.name} by touch: ${differing} of ${final.width * final.height} pixels differ from the desktop's picture`);
  for (const held of player.holds) log(`the menu showed ${held.toFixed(0)} ms after the finger came down`);
  if (differing > 0) {
    fs.mkdirSync(options.out, { recursive: true });
    writePng(final, path.join(options.out, `touch-${scene.name}-canvas.png`));
    throw new Error(`the picture differs from the desktop's in ${differing} pixels`);
  }
  return still;
}

// The phone's screen in page pixels (--viewport WxH), and the window size
// its scene opens with (the scene's first step, a resize to it).
const phoneScreen = () => options.viewport?.split('x').map(Number);
const sceneWindow = (scene) => (scene.steps[0]?.verb === 'resize' ? scene.steps[0].numbers : null);

// The world point under a window pixel of a window of width x height, as
// the program maps it, and the pixel of the same point in another window.
function windowToWorld([x, y], [width, height]) {
  const up = height - y;
  return height / width < 1 ? [(2 * x - width) / height, (2 * up) / height - 1]
    : [(2 * x) / width - 1, (2 * up - height) / width];
}
function worldToWindow([wx, wy], [width, height]) {
  const [x, up] = height / width < 1 ? [(wx * height + width) / 2, ((wy + 1) * height) / 2]
    : [((wx + 1) * width) / 2, (wy * width + height) / 2];
  return [Math.round(x), Math.round(height - up)];
}

// Where the window and its grip are, and whether both are on the screen.
// The window, its grip, Finish and the step bar's buttons on the first
// screen, as the phone shows it.
const stepButtons = ['step-first', 'step-back', 'step-forward', 'step-last', 'step-play'];
async function windowOnScreen(driver) {
  const facts = await driver.evaluate((buttons) => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { screen: [window.innerWidth, window.innerHeight], canvas: box('canvas'), grip: box('resize-grip'),
      controls: ['finish', ...buttons].map(box),
      buffer: [document.getElementById('canvas').width, document.getElementById('canvas').height] };
  }, stepButtons);
  const inside = (box) => box.left >= 0 && box.top >= 0 && box.right <= facts.screen[0] && box.bottom <= facts.screen[1];
  return { ...facts, size: [facts.canvas.width, facts.canvas.height],
    onScreen: inside(facts.canvas) && inside(facts.grip) && facts.controls.every(inside) };
}

const cases = {
  // A scene played with a finger gives the desktop program's picture, pixel
  // for pixel: taps for presses, Finish for Enter, a long press and taps
  // for the menu.
  'touch-scene': {
    open: { touch: true },
    async run(session) {
      await playByTouchLikeDesktop(session, readScene(options.scene));
    },
  },

  // A phone: the page opens the window at the largest size its screen has
  // room for, with the whole drawing area, its grip, Finish and the step
  // bar on the screen (the bar's targets a finger's size, and working); a
  // scene tapped there gives the desktop program's picture at the same
  // window size, pixel for pixel. Turned on its side, the window fits the
  // new screen and shows the same drawing (each fill where the program's
  // view puts it for the new size); turned back, the very same picture.
  phone: {
    open: () => {
      const [width, height] = phoneScreen();
      return { touch: true, mobile: true, viewport: { width, height }, windowSize: sceneWindow(readScene(options.scene)) };
    },
    async run(session) {
      const { driver } = session;
      const scene = readScene(options.scene);
      const upright = await windowOnScreen(driver);
      assert.ok(upright.onScreen, `the window or its grip is off the screen: ${JSON.stringify(upright)}`);
      assert.deepEqual(upright.size, sceneWindow(scene), 'the window is not the size the scene was made for');
      log(`on a screen of ${phoneScreen().join(' x ')}, a window of ${upright.size.join(' x ')}`);
      // The window already has the scene's size: the rest is tapped.
      const before = await playByTouchLikeDesktop(session, { ...scene, steps: scene.steps.slice(1) });
      // The step bar by finger: targets of 44 pixels; a step back and
      // forward again gives the same picture.
      for (const button of upright.controls.slice(1)) {
        assert.ok(button.width >= 44 && button.height >= 44, `a step button of ${button.width} x ${button.height}`);
      }
      const steps = await driver.evaluate(() => window.Module.trianglade.count());
      for (const [index, shown] of [[1, steps - 1], [2, steps]]) {
        const button = upright.controls[1 + index];
        await driver.touch.tap(button.x + button.width / 2, button.y + button.height / 2);
        await waitFor(`the step bar at step ${shown}`, () => driver.evaluate((k) => ({
          done: window.Module.trianglade.shown() == k && window.Module.trianglade.settled(),
        }), shown));
      }
      await pollPicture(driver, (picture) => (samePicture(picture, before) ? null
        : `${differingPixels(picture, before)} pixels differ after a step back and forward`), 'stepped by finger');
      // A finger does not hover: Finish, tapped, looks as Save PNG, never tapped.
      const colours = await driver.evaluate(() => ['finish', 'save-png']
        .map((id) => getComputedStyle(document.getElementById(id)).backgroundColor));
      assert.equal(colours[0], colours[1], 'Finish keeps a hover colour after the taps');

      const [width, height] = phoneScreen();
      await driver.setViewport(height, width);
      const turned = await waitFor('the window fitted to the turned screen', async () => {
        const facts = await windowOnScreen(driver);
        const picture = await canvasPicture(driver);
        return { ...facts, done: facts.onScreen && picture.width === facts.buffer[0] &&
          (facts.size[0] !== upright.size[0] || facts.size[1] !== upright.size[1]) };
      });
      const fills = scene.steps.filter((step) => step.verb === 'probes').flatMap((step) => step.probes)
        .filter((probe) => [0xff0000, 0x00ff00, 0x0000ff].includes(probe.color))
        .map((probe) => {
          const [x, y] = worldToWindow(windowToWorld([probe.x, probe.y], upright.size), turned.size);
          return { x, y, color: probe.color };
        })
        .filter(({ x, y }) => x >= 8 && y >= 8 && x < turned.size[0] - 8 && y < turned.size[1] - 8);
      assert.ok(fills.length >= 2, `only ${fills.length} fills stay inside the turned window`);
      await waitForProbes(driver, fills, `the drawing in a window of ${turned.size.join(' x ')}`);
      log(`turned: a window of ${turned.size.join(' x ')}, ${fills.length} fills where the view puts them`);

      await driver.setViewport(width, height);
      await waitFor('the window back at its size', async () => {
        const facts = await windowOnScreen(driver);
        return { ...facts, done: facts.onScreen && facts.size[0] === upright.size[0] && facts.size[1] === upright.size[1] };
      });
      await pollPicture(driver, (picture) => (samePicture(picture, before) ? null
        : `${differingPixels(picture, before)} pixels differ from the drawing before the turn`), 'turned back');
      log('turned back: the same picture');
    },
  },

  // A phone: Finish, the step bar, the buttons under it and the grip
  // stand still under a finger while a drawing is made, opened, stepped
  // through and cleared (the phone's own layout: targets of a finger's
  // size, the rows beside the drawing on a phone on its side).
  'phone-targets': {
    open: () => {
      const [width, height] = phoneScreen();
      return { touch: true, mobile: true, viewport: { width, height }, windowSize: null };
    },
    async run(session) {
      const { driver } = session;
      await assertTargetsStill(driver, { player: new TouchPlayer(driver, { steps: [] }, log),
        press: (x, y) => driver.touch.tap(x, y), log });
    },
  },

  // A finger does not hover, also on a touch screen beside a mouse (the
  // browser's pointer a mouse, which hovers; the finger's taps through
  // Chromium's touch input): Finish and a step button, tapped, keep the
  // hover state a tap gives them but look as the buttons no finger touched;
  // the mouse over them still gets the hover colours.
  'touch-hover': {
    open: { touch: false },
    async run(session) {
      const { driver } = session;
      const tap = async (x, y) => {
        await driver.touch.send('touchStart', [{ x, y }]);
        await driver.touch.send('touchEnd', []);
      };
      const boxOf = (id) => driver.evaluate((which) => document.getElementById(which).getBoundingClientRect().toJSON(), id);
      const centreOf = async (id) => {
        const box = await boxOf(id);
        return [box.x + box.width / 2, box.y + box.height / 2];
      };
      const looks = (ids) => driver.evaluate((which) => which.map((id) => {
        const element = document.getElementById(id);
        const style = getComputedStyle(element);
        return { id, hovered: element.matches(':hover'), background: style.backgroundColor, color: style.color };
      }), ids);
      assert.ok(await driver.evaluate(() => matchMedia('(hover: hover)').matches), 'the browser\'s pointer does not hover');
      const canvas = await boxOf('canvas');
      for (const [x, y] of [[100, 400], [400, 400], [250, 100]]) await tap(canvas.x + x, canvas.y + y);
      await waitFor('three tapped vertices', () => driver.evaluate(() => ({ done: window.Module.trianglade.count() == 3 })));
      // Each tap's work done (Finish: an Enter among the steps; a step back:
      // the step before the last shown), and the tap's hover state given.
      const rows = [
        { tapped: 'finish', like: 'save-png', done: () => window.Module.trianglade.count() == 4 },
        { tapped: 'step-back', like: 'step-first', done: () => window.Module.trianglade.shown() == 3 },
      ];
      for (const row of rows) {
        await tap(...(await centreOf(row.tapped)));
        await waitFor(`${row.tapped} tapped`, async () => ({ done: await driver.evaluate(row.done) }));
        await waitFor(`${row.tapped} in the tap's hover state`, async () => ({ done: (await looks([row.tapped]))[0].hovered }));
        const [tapped, like] = await looks([row.tapped, row.like]);
        assert.deepEqual([tapped.background, tapped.color], [like.background, like.color],
          `${row.tapped}, tapped, does not look as ${row.like}: ${JSON.stringify([tapped, like])}`);
        log(`${row.tapped} tapped: ${tapped.background} on ${tapped.color}, as ${row.like}`);
      }
      for (const row of rows) {
        await driver.move(...(await centreOf(row.tapped)));
        const hovered = await waitFor(`the mouse over ${row.tapped}`, async () => {
          const [over, like] = await looks([row.tapped, row.like]);
          return { over, like, done: over.hovered && over.background !== like.background };
        });
        log(`the mouse over ${row.tapped}: ${hovered.over.background}, not ${hovered.like.background}`);
      }
    },
  },

  // What a finger does and does not do: a hold much shorter than the long
  // press is a tap, a long press opens the menu where the finger is (with
  // entries a finger can hit) and places nothing, a touch on the canvas
  // closes an open menu and goes no further, a second finger or a
  // wandering finger places nothing, and fingers dragged or spread over
  // the canvas never scroll or zoom the page (the same beside it do).
  'touch-gestures': {
    open: { touch: true, viewport: { width: 700, height: 664 } },
    async run(session) {
      const { driver } = session;
      const touch = driver.touch.send;

      const origin = await canvasOrigin(driver);
      await touch('touchStart', [{ x: origin.x + 100, y: origin.y + 300 }]);
      await sleep(150);
      await touch('touchEnd', []);
      await waitForProbes(driver, [{ x: 100, y: 300, color: 0 }, { x: 94, y: 300, color: 0xffffff }], 'a short hold');
      assert.equal((await openMenus(driver)).length, 0, 'a short hold opened the menu');

      const held = await longPress(driver, 200, 150);
      log(`the menu showed ${held.toFixed(0)} ms after the finger came down`);
      // Never before the half second; a busy machine may show it late.
      assert.ok(held >= 450 && held < 2000, `the menu showed after ${held.toFixed(0)} ms`);
      const [menu] = await waitForMenus(driver, 1, 'after the long press');
      assert.ok(Math.abs(menu.box.x - 200) <= 1 && Math.abs(menu.box.y - 150) <= 1, `the menu at ${menu.box.x}, ${menu.box.y}`);
      for (const item of menu.items) assert.ok(item.box.height >= 44, `"${item.text}" is ${item.box.height} px tall`);
      const before = await stillPicture(driver);
      await driver.touch.tap(400, 300);
      await waitForMenus(driver, 0, 'after a tap outside the menu');
      assert.ok(samePicture(before, await stillPicture(driver)), 'the long press or the tap that closed the menu drew');

      await touch('touchStart', [{ x: 300, y: 100, id: 1 }, { x: 340, y: 100, id: 2 }]);
      await touch('touchEnd', []);
      await touch('touchStart', [{ x: 300, y: 100 }]);
      for (let step = 1; step <= 8; step++) await touch('touchMove', [{ x: 300, y: 100 + step * 25 }]);
      await touch('touchEnd', []);
      const scrolls = () => driver.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
      assert.deepEqual(await scrolls(), [0, 0, 1]);
      assert.ok(samePicture(before, await stillPicture(driver)), 'two fingers or a moving finger drew');

      const drag = async (x, y) => {
        await touch('touchStart', [{ x, y }]);
        for (let step = 1; step <= 10; step++) {
          await touch('touchMove', [{ x, y: y - step * 15 }]);
          await sleep(16);
        }
        await touch('touchEnd', []);
        await sleep(300);
      };
      // On a busy machine the browser may take a gesture for another one:
      // each control, which shows that the check could fail, gets a few tries.
      const control = async (gesture, took, what) => {
        for (let tries = 1; tries <= 4; tries++) {
          await gesture();
          if (took(await scrolls())) return tries;
        }
        throw new Error(`${what} beside the canvas did not move the page either: the check proves nothing`);
      };
      await drag(300, 420);
      assert.deepEqual(await scrolls(), [0, 0, 1], 'a drag over the canvas moved the page');
      const dragTries = await control(() => drag(620, 420), ([, y]) => y > 0, 'the same drag');
      const spread = async (x, y) => {
        await touch('touchStart', [{ x: x - 10, y, id: 1 }, { x: x + 10, y, id: 2 }]);
        for (let step = 1; step <= 15; step++) {
          await touch('touchMove', [{ x: x - 10 - step * 5, y, id: 1 }, { x: x + 10 + step * 5, y, id: 2 }]);
          await sleep(16);
        }
        await touch('touchEnd', []);
        await sleep(300);
      };
      await spread(300, 200);
      assert.equal((await scrolls())[2], 1, 'two fingers spread over the canvas zoomed the page');
      const spreadTries = await control(() => spread(610, 200), ([, , scale]) => scale > 1, 'the same spread');
      log(`beside the canvas the drag scrolled (${dragTries} tries) and the spread zoomed to ` +
        `${(await scrolls())[2].toFixed(2)} (${spreadTries} tries)`);
    },
  },

  // Finish does what Enter does and leaves the focus on the canvas, so the
  // keys still reach the program; with the menu open, a press on it only
  // closes the menu.
  'finish-focus': {
    engines: ['chromium', 'webkit'],
    async run(session) {
      const { driver } = session;
      for (const [x, y] of [[100, 400], [400, 400], [250, 100]]) await clickCanvas(driver, x, y);
      assert.equal(await focusedId(driver), 'canvas');
      await clickCanvas(driver, 40, 40, { button: 'right' });
      await waitForMenus(driver, 1, 'after the right press');
      await clickButton(driver, 'finish');
      await waitForMenus(driver, 0, 'after the press on Finish');
      const onTheEdge = { x: 250, y: 400, color: 0 };
      await sleep(200);
      assert.notEqual(probeFailures(await canvasPicture(driver), [onTheEdge]), null,
        'the press that closed the menu finished the primitive');
      await clickButton(driver, 'finish');
      await waitForProbes(driver, [onTheEdge, { x: 250, y: 300, color: 0xff0000 }], 'after Finish');
      assert.equal(await focusedId(driver), 'canvas', 'Finish took the focus');
      for (const [x, y] of [[100, 200], [200, 200], [150, 120]]) await clickCanvas(driver, x, y);
      await driver.key('Enter');
      await waitForProbes(driver, [{ x: 150, y: 200, color: 0 }], 'Enter after Finish');
    },
  },

  // At a device pixel ratio the canvas holds as many device pixels as the
  // screen shows, and the program still sees 512 x 512 page pixels: dots
  // are 10 and lines 5 page pixels wide, and both sit under the presses.
  'pixel-ratio': {
    engines: ['chromium', 'webkit'],
    open: () => ({ pixelRatio: Number(options.ratio) }),
    async run(session) {
      const { driver } = session;
      const ratio = session.pixelRatio;
      const facts = await driver.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const rect = canvas.getBoundingClientRect();
        return { ratio: window.devicePixelRatio, css: [rect.width, rect.height], buffer: [canvas.width, canvas.height] };
      });
      assert.equal(facts.ratio, ratio);
      assert.deepEqual(facts.css, [512, 512]);
      assert.deepEqual(facts.buffer, [512 * ratio, 512 * ratio]);
      // A triangle with a vertical and a horizontal edge, then a lone dot.
      for (const [x, y] of [[100, 100], [100, 400], [400, 400]]) await clickCanvas(driver, x, y);
      await driver.key('Enter');
      await clickCanvas(driver, 300, 160);
      const dotSide = Math.floor(10 * ratio + 0.5);
      const lineWidth = Math.floor(5 * ratio + 0.5);
      const at = (value) => Math.floor(value * ratio);
      const picture = await pollPicture(driver, (seen) => (blackRuns(seen, at(300), at(160)) ? null : 'no dot yet'), 'the dot');
      const dot = blackRuns(picture, at(300), at(160));
      const vertical = blackRuns(picture, at(100), at(250));
      const horizontal = blackRuns(picture, at(250), at(400));
      log(`ratio ${ratio}: dot ${length(dot.row)} x ${length(dot.column)}, lines ${length(vertical.row)} and ` +
        `${length(horizontal.column)} device pixels`);
      assert.deepEqual([length(dot.row), length(dot.column)], [dotSide, dotSide], 'the dot\'s size');
      assert.equal(length(vertical.row), lineWidth, 'the vertical edge\'s width');
      assert.equal(length(horizontal.column), lineWidth, 'the horizontal edge\'s width');
      const near = (seen, expected, what) => assert.ok(Math.abs(seen - expected) <= 1, `${what} at ${seen}, not ${expected}`);
      near(middle(dot.row), 300 * ratio, 'the dot\'s middle across');
      near(middle(dot.column), 160 * ratio, 'the dot\'s middle down');
      near(middle(vertical.row), 100 * ratio, 'the vertical edge');
      near(middle(horizontal.column), 400 * ratio, 'the horizontal edge');
      const fill = pixelAt(picture, at(200), at(350));
      assert.ok(colorNear(fill, 0xff0000), `the fill is ${hex(fill)}`);
    },
  },

  // Save PNG downloads trianglade.png: the canvas's own pixels at its own
  // resolution, the turned drawing as it stands. When the browser cannot
  // make the picture, the page says so.
  'save-png': {
    engines: ['chromium', 'webkit'],
    open: { pixelRatio: 2 },
    async run(session) {
      const { driver } = session;
      await playScene(session, 'turned', { checks: false });
      const shown = await stillPicture(driver);
      const file = await driver.downloads.next(() => clickButton(driver, 'save-png'));
      assert.equal(file.name, 'trianglade.png');
      const saved = readSaved(file);
      assert.deepEqual([saved.width, saved.height], [512 * session.pixelRatio, 512 * session.pixelRatio]);
      assert.equal(differingPixels(saved, shown), 0, 'the saved picture differs from the canvas');
      assert.ok(samePicture(saved, shown), 'the saved picture is not the canvas\'s exact pixels');
      log(`saved ${saved.width} x ${saved.height} pixels, the canvas's own`);

      // A browser that will not make the picture: the page says so, and the
      // next press that works takes the message away.
      const status = () => driver.evaluate(() => {
        const element = document.getElementById('save-status');
        return { shown: !element.hidden && element.getBoundingClientRect().height > 0, text: element.textContent,
          role: element.getAttribute('role') };
      });
      assert.equal((await status()).shown, false, 'a message about saving shows after a save that worked');
      await driver.evaluate(() => {
        window.makesPictures = HTMLCanvasElement.prototype.toDataURL;
        HTMLCanvasElement.prototype.toDataURL = () => {
          throw new DOMException('The canvas cannot be read', 'SecurityError');
        };
      });
      const downloads = await driver.downloads.count();
      await clickButton(driver, 'save-png');
      const refused = await waitFor('the message that nothing was saved', async () => {
        const facts = await status();
        return { ...facts, done: facts.shown };
      });
      assert.match(refused.text, /could not/);
      assert.equal(refused.role, 'alert');
      await driver.evaluate(() => {
        HTMLCanvasElement.prototype.toDataURL = window.makesPictures;
      });
      const again = await driver.downloads.next(() => clickButton(driver, 'save-png'));
      assert.equal(again.name, 'trianglade.png');
      assert.equal(await driver.downloads.count(), downloads + 1, 'the refused press still downloaded a file');
      assert.equal((await status()).shown, false, 'the message stays after a save that worked');
      log(`refused: "${refused.text}"`);
    },
  },

  // Opened once, the page is kept: with the server gone and the browser
  // offline, a reload opens it from the service worker's cache and it
  // draws a triangle from three presses and Enter.
  offline: {
    engines: ['chromium', 'webkit'],
    async run(session) {
      const { driver } = session;
      const kept = await waitFor('the service worker and its cache', async () => {
        const facts = await serviceWorkerFacts(driver);
        return { ...facts, done: facts.state === 'activated' && facts.names.length === 1 };
      });
      const version = options.version.replace(/\./g, '\\.');
      assert.match(kept.names[0], new RegExp(`^trianglade-${version}-[0-9a-f]{16}$`));
      const expected = ['/', ...pageFiles.filter((name) => name !== 'service-worker.js').map((name) => `/${name}`)];
      assert.deepEqual([...kept.kept[0]].sort(), expected.sort(), 'the files kept');
      await session.server.stop();
      // WebKit's driver cannot take the browser offline: there the server
      // alone is gone.
      if (session.goOffline) await session.goOffline();
      const started = Date.now();
      await driver.reload();
      await waitForFirstFrame(driver);
      log(`reloaded offline in ${Date.now() - started} ms, from the cache ${kept.names[0]} (${kept.kept[0].length} files)`);
      if (session.goOffline) assert.ok(await driver.evaluate(() => navigator.onLine === false), 'the browser was not offline');
      await playScene(session, 'triangle');
      await driver.key('Enter');
      await waitForProbes(driver, [{ x: 250, y: 400, color: 0 }, { x: 250, y: 300, color: 0xff0000 }], 'offline, after Enter');
    },
  },

  // A new version (here: the same page with its service worker's version
  // changed) fills a cache of its own while the old page goes on, and
  // takes over, deleting the old cache, once no tab shows the old page.
  'new-version': {
    engines: ['chromium', 'webkit'],
    folder: () => {
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'trianglade-page-'));
      for (const name of fs.readdirSync(options.page)) fs.copyFileSync(path.join(options.page, name), path.join(copy, name));
      return copy;
    },
    async run(session, folder) {
      const { context } = session;
      const first = await waitFor('the first service worker', async () => {
        const facts = await serviceWorkerFacts(session.driver);
        return { ...facts, done: facts.state === 'activated' && facts.controlled };
      });
      const [oldName] = first.names;
      const worker = path.join(folder, 'service-worker.js');
      const newName = oldName.replace(`trianglade-${options.version}-`, 'trianglade-99.0.0-');
      assert.notEqual(newName, oldName, 'the cache is not named after the version');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(oldName, newName));
      await session.driver.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      const waiting = await waitFor('the new worker, installed and waiting', () => session.driver.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return { done: Boolean(registration.waiting), names: (await caches.keys()).sort() };
      }));
      assert.deepEqual(waiting.names, [oldName, newName].sort(), 'the new worker did not fill a cache of its own');
      // With the last tab of the old page gone, the new worker activates;
      // a page opened before it has would still be the old worker's. Only
      // playwright sees the workers themselves; WebKit's driver keeps a blank
      // tab meanwhile and sees the worker's state from the page alone.
      await session.closeTab();
      if (context) await waitFor('the new worker active with no tab open', async () => {
        for (const worker of context.serviceWorkers()) {
          const facts = await worker.evaluate(() => ({ cache: cacheName, state: self.serviceWorker.state }))
            .catch(() => ({}));
          if (facts.cache === newName) return { ...facts, done: facts.state === 'activated' };
        }
        return { done: false, workers: context.serviceWorkers().length };
      });
      await session.openTab(session.url);
      const after = await waitFor('the new worker in charge, the old cache gone', async () => {
        const facts = await serviceWorkerFacts(session.driver);
        return { ...facts, done: facts.names.length === 1 && facts.names[0] === newName && facts.controlled };
      });
      log(`${oldName} replaced by ${after.names[0]}`);
      await waitForFirstFrame(session.driver);
    },
  },

  // The graphics taken away and given back (WEBGL_lose_context): the page
  // says so meanwhile, then the same turned drawing comes back, and the
  // next primitive still has the kind and colour chosen before (a blue
  // triangle strip, turned with the rest).
  'context-lost': {
    engines: ['chromium', 'webkit'],
    async run(session) {
      const { driver } = session;
      await playScene(session, 'turned');
      const before = await stillPicture(driver);
      const { step } = locateMarker(before);
      assert.ok(Number.isInteger(step), 'no marker before the loss');
      const notice = () => driver.evaluate(() => {
        const element = document.getElementById('graphics-lost');
        return { shown: !element.hidden && element.getBoundingClientRect().height > 0, text: element.textContent,
          role: element.getAttribute('role') };
      });
      assert.equal((await notice()).shown, false, 'the notice shows with the graphics there');
      await driver.evaluate(() => {
        window.loseContext = window.Module.ctx.getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      const lost = await waitFor('the notice while the graphics are lost', async () => {
        const facts = { ...(await notice()), lost: await driver.evaluate(() => window.Module.ctx.isContextLost()) };
        return { ...facts, done: facts.shown && facts.lost };
      });
      assert.match(lost.text, /graphics/);
      assert.equal(lost.role, 'alert');
      await sleep(300);
      await driver.evaluate(() => window.loseContext.restoreContext());
      await pollPicture(driver, (picture) => (samePicture(picture, before) ? null
        : `${differingPixels(picture, before)} pixels differ from the drawing before the loss`), 'after the restore');
      assert.equal((await notice()).shown, false, 'the notice stays after the restore');
      // A zigzag of four vertices: its second triangle exists only in a strip.
      for (const [x, y] of [[90, 350], [140, 440], [190, 350], [240, 440]]) await clickCanvas(driver, x, y);
      const probes = [[140, 380], [190, 410]].map((point) => {
        const [x, y] = turned(point, step * 10);
        return { x, y, color: 0x0000ff };
      });
      await waitForProbes(driver, probes, `the new strip, turned by ${step * 10} degrees`);
      log(`the drawing came back turned by ${step * 10} degrees; the next strip is blue`);
    },
  },

  // Installable: the manifest names the program, opens standalone and
  // gives the icon at 192 and 512 pixels (the sizes they declare), and
  // Chromium finds nothing that keeps the page from being installed.
  installable: {
    async run(session) {
      const { driver } = session;
      await waitFor('the service worker', async () => {
        const facts = await serviceWorkerFacts(driver);
        return { ...facts, done: facts.state === 'activated' };
      });
      const cdp = await session.context.newCDPSession(session.page);
      const manifest = await cdp.send('Page.getAppManifest', {});
      assert.deepEqual(manifest.errors, [], 'the manifest has errors');
      const declared = JSON.parse(manifest.data);
      assert.equal(declared.name, 'Trianglade');
      assert.equal(declared.short_name, 'Trianglade');
      assert.equal(declared.display, 'standalone');
      const sizes = [];
      for (const icon of declared.icons.filter((entry) => entry.type === 'image/png')) {
        const response = await fetch(new URL(icon.src, session.url));
        const png = PNG.sync.read(Buffer.from(await response.arrayBuffer()));
        assert.equal(`${png.width}x${png.height}`, icon.sizes, `${icon.src}'s size`);
        sizes.push(icon.sizes);
      }
      assert.deepEqual(sizes.sort(), ['192x192', '512x512']);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'Chromium would not install the page');
      log(`installable, icons ${sizes.join(' and ')}`);
    },
  },

  // From the keyboard alone: Tab goes from the canvas to the grip, Finish,
  // the step bar and Save PNG; Enter on Finish finishes, Space on Save PNG
  // saves. The
  // canvas says what it is and how it is used. axe-core, at the end and
  // with the notice of lost graphics shown, finds every control named and
  // every text in contrast with its background.
  'keyboard-and-contrast': {
    engines: ['chromium', 'webkit'],
    async run(session) {
      const { driver } = session;
      const canvas = await driver.evaluate(() => {
        const element = document.getElementById('canvas');
        return { role: element.getAttribute('role'), label: element.getAttribute('aria-label') ?? '' };
      });
      assert.equal(canvas.role, 'application');
      for (const words of [/vertex/, /tap/, /Enter/, /Finish/, /long press/, /menu/]) assert.match(canvas.label, words);
      for (const [x, y] of [[100, 400], [400, 400], [250, 100]]) await clickCanvas(driver, x, y);
      const order = [];
      for (let i = 0; i < 4; i++) {
        await driver.key('Tab');
        order.push(await focusedId(driver));
      }
      // The step bar is one stop, at its first button.
      assert.deepEqual(order, ['resize-grip', 'finish', 'step-first', 'save-png']);
      await driver.keyDown('Shift');
      await driver.key('Tab');
      await driver.key('Tab');
      await driver.keyUp('Shift');
      assert.equal(await focusedId(driver), 'finish');
      await driver.key('Enter');
      await waitForProbes(driver, [{ x: 250, y: 400, color: 0 }], 'Enter on Finish');
      await driver.key('Tab');
      await driver.key('Tab');
      const download = await driver.downloads.next(() => driver.key(' '));
      assert.equal(download.name, 'trianglade.png');
      await assertAxeClean(driver, 'after the keys', log);
      await driver.evaluate(() => window.Module.ctx.getExtension('WEBGL_lose_context').loseContext());
      await waitFor('the notice of lost graphics', () => driver.evaluate(() => ({
        done: !document.getElementById('graphics-lost').hidden,
      })));
      await assertAxeClean(driver, 'with the notice of lost graphics shown', log);
    },
  },
};

const name = options.case;
const test = cases[name];
if (!test) {
  console.error(`no case ${name}; the cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
if (!(test.engines || ['chromium']).includes(options.browser)) {
  console.error(`${name} runs in ${(test.engines || ['chromium']).join(' and ')} only, not in ${options.browser}`);
  process.exit(2);
}
const folder = test.folder ? test.folder() : options.page;
const openOptions = typeof test.open === 'function' ? test.open() : test.open;
// Chromium as a learner's device through playwright-core; WebKit as a
// desktop browser through selenium-webdriver, with a pixel ratio only.
const session = options.browser === 'chromium' ? await openLearnerPage(folder, openOptions)
  : await openPage(options.browser, folder, { pixelRatio: openOptions?.pixelRatio ?? 1 });
const label = `${name}${options.scene ? ` ${path.basename(options.scene)}` : ''}${options.ratio ? ` at ${options.ratio}` : ''}` +
  ` in ${options.browser}`;
let failed = false;
try {
  await test.run(session, folder);
  await session.assertClean();
  console.log(`learner ${label}: passed`);
} catch (error) {
  failed = true;
  console.error(`learner ${label}: FAILED: ${error.stack || error.message}`);
  console.error((await session.problems()).join('\n'));
  await session.leaveScreenshot(options.out, `learner-${label.replace(/[^a-z0-9.]+/gi, '-')}`);
} finally {
  await session.close();
  if (folder !== options.page) fs.rmSync(folder, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
