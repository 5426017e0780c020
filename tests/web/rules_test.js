// The page's rules of time and size, held exactly, with the page's clock
// in the test's hands (playwright-core's clock in headless Chromium), so
// that they hold on any machine however busy and fail when a rule is off
// by any amount a person would notice, one case per run:
// - the rotation's pace: a tick every 50 ms, each counted from when the
//   last was due, so that the drawing turns by a step every 50 ms of the
//   page's clock however late a tick ran, never sooner;
// - the long press: the menu opens after 500 ms of a still finger, not a
//   moment before; a finger lifted sooner taps;
// - a finger's tolerance: one that drifts a few pixels still taps and
//   still long-presses, one that moves further than a tap does neither;
// - the grip's smallest window, 64 x 64, by dragging and by keys.
// Usage: node rules_test.js --page DIR --out DIR --case NAME
import assert from 'node:assert/strict';
import { parseArgs } from 'node:util';
import { openLearnerPage } from './support/learner_session.js';
import { canvasOrigin, clickCanvas, centre } from './support/player.js';
import { canvasPicture, locateMarker, probeFailures } from './support/picture.js';

const { values: options } = parseArgs({
  options: { page: { type: 'string' }, out: { type: 'string' }, case: { type: 'string' } },
});

const log = (text) => console.log(`${options.case}: ${text}`);
const tickMs = 50;
const longPressMs = 500;
const smallest = 64;
// Long enough for an animation frame of the page's clock to draw.
const frameMs = 20;

const pageNow = (page) => page.evaluate(() => performance.now());
const menuCount = (page) => page.evaluate(() => document.querySelectorAll('[role="menu"]').length);

// The page's clock stopped: from here on it moves only when told to.
async function pause(page) {
  await page.clock.pauseAt(Date.now() + 1000);
}

// The drawing's turn in steps of 10 degrees, once a frame has drawn it.
async function turnedSteps(page) {
  await page.clock.runFor(frameMs);
  const seen = locateMarker(await canvasPicture(page));
  if (seen.problem) throw new Error(`the marker: ${seen.problem}`);
  return seen.step;
}

// The picture once a frame has drawn what came before.
async function drawnPicture(page) {
  await page.clock.runFor(frameMs);
  return canvasPicture(page);
}

// A finger through Chromium's own touch input, in page pixels.
function finger(session) {
  const cdp = session.context.newCDPSession(session.page);
  const send = async (type, points) => (await cdp).send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    down: (x, y) => send('touchStart', [{ x, y }]),
    move: (x, y) => send('touchMove', [{ x, y }]),
    up: () => send('touchEnd', []),
  };
}

// Chooses Rotate from the menu with the mouse (the menu opened through the
// driver interface, the entry found by playwright); the clock does not move.
async function chooseRotate(page, driver) {
  await clickCanvas(driver, 30, 30, { button: 'right' });
  const item = page.getByRole('menuitem', { name: 'Rotate', exact: true });
  const box = await item.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  assert.equal(await menuCount(page), 0, 'the menu stayed open after Rotate');
}

const cases = {
  // No step before 50 ms; then ten ticks, each run 20 ms after it was due
  // (as on a busy machine), take 500 ms and 20 ms: each counts from when
  // the one before was due, not from when it ran. Then a step every 50 ms.
  'rotation-pace': {
    async run(session) {
      const { page, driver } = session;
      const lateMs = 20;
      await clickCanvas(driver, 406, 256);
      await page.keyboard.press('Enter');
      await pause(page);
      assert.equal(await turnedSteps(page), 0, 'the drawing turned before Rotate');
      // When each timer the program arms is due; the idle handler's, every
      // 4 ms, are not the rotation's.
      await page.evaluate(() => {
        window.dueTimes = [];
        const setTimer = window.setTimeout;
        window.setTimeout = function (callback, delay, ...rest) {
          if (delay > 4) window.dueTimes.push(performance.now() + delay);
          return setTimer.call(window, callback, delay, ...rest);
        };
      });
      await chooseRotate(page, driver);
      const start = await pageNow(page);
      await page.clock.runFor(tickMs - 1 - frameMs);
      assert.equal(await turnedSteps(page), 0, `turned before ${tickMs} ms`);
      for (let tick = 1; tick <= 10; tick++) {
        const due = await page.evaluate(() => window.dueTimes[window.dueTimes.length - 1]);
        await page.clock.fastForward(Math.max(0, due + lateMs - (await pageNow(page))));
      }
      const tenth = await pageNow(page) - start;
      assert.equal(Math.round(tenth), 10 * tickMs + lateMs, `the tenth tick, ${lateMs} ms late, ran at ${tenth.toFixed(0)} ms`);
      assert.equal(await turnedSteps(page), 10, 'ten late ticks made other than ten steps');
      // Read 45 ms after a tick: its frame has drawn (a frame comes within
      // 16 ms), and the next tick is not yet due.
      await page.clock.runFor(1000 - 15);
      const steps = await turnedSteps(page);
      const at = await pageNow(page) - start;
      assert.equal(steps, Math.floor(at / tickMs) % 36, `at step ${steps} after ${at.toFixed(0)} ms`);
      log(`no step before ${tickMs} ms; ten ticks each ${lateMs} ms late, the tenth at ${tenth.toFixed(0)} ms; ` +
        `step ${steps} at ${at.toFixed(0)} ms: one every ${tickMs} ms of the page's clock`);
    },
  },

  // A finger held still: no menu at 499 ms, the menu at 500 ms, and no
  // vertex from it; lifted at 499 ms, a tap: a vertex and no menu.
  'long-press': {
    open: { touch: true },
    async run(session) {
      const { page } = session;
      const origin = await canvasOrigin(page);
      const hand = finger(session);
      await pause(page);
      await hand.down(origin.x + 200, origin.y + 150);
      await page.clock.runFor(longPressMs - 1);
      assert.equal(await menuCount(page), 0, `the menu opened before ${longPressMs} ms`);
      await page.clock.runFor(1);
      assert.equal(await menuCount(page), 1, `no menu after ${longPressMs} ms of a still finger`);
      await hand.up();
      assert.equal(probeFailures(await drawnPicture(page), [{ x: 199, y: 149, color: 0xffffff }]), null,
        'the long press placed a vertex');
      await page.keyboard.press('Escape');
      assert.equal(await menuCount(page), 0, 'Escape left the menu open');

      await hand.down(origin.x + 300, origin.y + 300);
      await page.clock.runFor(longPressMs - 1);
      await hand.up();
      await page.clock.runFor(longPressMs);
      assert.equal(await menuCount(page), 0, `a finger lifted at ${longPressMs - 1} ms opened the menu`);
      assert.equal(probeFailures(await drawnPicture(page), [{ x: 299, y: 299, color: 0 }]), null,
        `a finger lifted at ${longPressMs - 1} ms placed no vertex`);
      log(`the menu at ${longPressMs} ms of a still finger and not at ${longPressMs - 1}; lifted at ` +
        `${longPressMs - 1} ms, a tap`);
    },
  },

  // A drift of 3 and of 9 pixels (a finger is never quite still) still taps
  // and still long-presses; a move of 11 pixels does neither.
  'tap-tolerance': {
    open: { touch: true },
    async run(session) {
      const { page } = session;
      const origin = await canvasOrigin(page);
      const hand = finger(session);
      await pause(page);
      const table = [
        { drift: [3, 0], x: 100, taps: true },
        { drift: [6, -6.5], x: 200, taps: true },
        { drift: [0, 11], x: 300, taps: false },
      ];
      for (const { drift, x, taps } of table) {
        const distance = Math.hypot(...drift).toFixed(1);
        const [downX, downY] = [origin.x + x, origin.y + 100];
        await hand.down(downX, downY);
        await hand.move(downX + drift[0] / 2, downY + drift[1] / 2);
        await hand.move(downX + drift[0], downY + drift[1]);
        await hand.up();
        // A tap's vertex is where the finger came down.
        const dot = { x: x - 1, y: 99, color: taps ? 0 : 0xffffff };
        assert.equal(probeFailures(await drawnPicture(page), [dot]), null,
          `a finger that moved ${distance} px ${taps ? 'placed no vertex' : 'placed a vertex'}`);
        await hand.down(downX, downY + 200);
        await hand.move(downX + drift[0] / 2, downY + 200 + drift[1] / 2);
        await hand.move(downX + drift[0], downY + 200 + drift[1]);
        await page.clock.runFor(longPressMs);
        assert.equal(await menuCount(page), taps ? 1 : 0,
          `a finger held ${longPressMs} ms after moving ${distance} px ${taps ? 'opened no menu' : 'opened the menu'}`);
        await hand.up();
        if (taps) await page.keyboard.press('Escape');
        await page.keyboard.press('Enter');
        log(`moved ${distance} px: ${taps ? 'a tap and a long press' : 'neither a tap nor a long press'}`);
      }
    },
  },

  // Dragged far past the window's top-left corner, the grip leaves a
  // window of 64 x 64, which the program sees (a press at its centre lands
  // there); the arrow keys do not take it smaller either.
  'grip-smallest': {
    async run(session) {
      const { page, driver } = session;
      const grip = centre(await page.locator('#resize-grip').boundingBox());
      await page.mouse.move(grip.x, grip.y);
      await page.mouse.down();
      await page.mouse.move(grip.x - 900, grip.y - 900, { steps: 6 });
      await page.mouse.up();
      const size = async () => {
        const origin = await canvasOrigin(page);
        const picture = await canvasPicture(page);
        return [origin.width, origin.height, picture.width, picture.height];
      };
      assert.deepEqual(await size(), [smallest, smallest, smallest, smallest], 'the window after the drag');
      await clickCanvas(driver, smallest / 2, smallest / 2);
      await page.clock.runFor(frameMs);
      assert.equal(probeFailures(await canvasPicture(page), [{ x: smallest / 2 - 1, y: smallest / 2 - 1, color: 0 },
        { x: smallest / 2 - 8, y: smallest / 2, color: 0xffffff }]), null, 'the press at the centre of the small window');
      await page.locator('#resize-grip').focus();
      for (const key of ['ArrowLeft', 'ArrowUp', 'Shift+ArrowLeft', 'Shift+ArrowUp']) await page.keyboard.press(key);
      assert.deepEqual(await size(), [smallest, smallest, smallest, smallest], 'the window after the keys');
      log(`dragged and keyed, the window stays ${smallest} x ${smallest}`);
    },
    open: { clock: true },
  },
};

const name = options.case;
const test = cases[name];
if (!test) {
  console.error(`no case ${name}; the cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
const session = await openLearnerPage(options.page, { clock: true, ...test.open });
let failed = false;
try {
  await test.run(session);
  await session.assertClean();
  console.log(`rules ${name}: passed`);
} catch (error) {
  failed = true;
  console.error(`rules ${name}: FAILED: ${error.stack || error.message}`);
  console.error((await session.problems()).join('\n'));
  await session.leaveScreenshot(options.out, `rules-${name}`);
} finally {
  await session.close();
}
process.exit(failed ? 1 : 0);
