// The browser's picture of a scene: plays it in the page in headless
// Chromium, as the scene tests do, and writes what the canvas shows at the
// end as a PNG (scripts/screenshot.sh makes docs/screenshot-web.png so).
// With --phone WxH it plays the scene by touch on a phone's screen of that
// size at the pixel ratio --ratio (default 2), and writes the whole screen
// as the phone shows it, page and drawing (docs/screenshot-phone.png); the
// scene's first step is then the window size the phone has room for.
// With --back N it plays the scene's actions with the mouse, steps back N
// steps with the step bar, and writes the drawing with the bar and its line
// under it (docs/screenshot-steps.png).
// With --calls it plays the scene's actions with the mouse, opens the Calls
// panel, opens the newest primitive's fill and chooses its third vertex, and
// writes the drawing, drawn up to that call, with the panel beside it
// (docs/screenshot-calls.png). With --changed it does the same, then
// changes that vertex's x in its editor, and writes the changed frame with
// the panel saying so (docs/screenshot-changed.png).
// With --order it plays the scene's actions with the mouse, switches Order
// on and points at the strip's second triangle (the centre of the newest
// primitive's vertices 1, 2 and 3), and writes the drawing with its
// numbers, the controls and Order's line naming that triangle
// (docs/screenshot-order.png).
// Usage: node screenshot.js --scene FILE --page DIR --out PNG [--phone WxH [--ratio R] | --back N | --calls | --changed | --order]
import fs from 'node:fs';
import { parseArgs } from 'node:util';
import { openPage } from './support/session.js';
import { openLearnerPage } from './support/learner_session.js';
import { Player } from './support/player.js';
import { TouchPlayer } from './support/touch_player.js';
import { readScene } from './support/scene.js';
import { screenshotPicture, writePng } from './support/picture.js';

const { values: options } = parseArgs({
  options: {
    scene: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' }, phone: { type: 'string' },
    ratio: { type: 'string', default: '2' }, back: { type: 'string' }, calls: { type: 'boolean' },
    changed: { type: 'boolean' }, order: { type: 'boolean' },
  },
});

const log = (text) => console.error(text);

async function waitFor(driver, what, check) {
  const deadline = Date.now() + 20000;
  while (!(await driver.evaluate(check))) {
    if (Date.now() > deadline) throw new Error(`${what} did not come`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
// The box round the page's elements of these ids, with the page's margin
// round them.
const clipAround = (driver, ids) => driver.evaluate((given) => {
  const boxes = given.map((id) => document.getElementById(id).getBoundingClientRect());
  const left = Math.min(...boxes.map((box) => box.left)) - 8;
  const top = Math.min(...boxes.map((box) => box.top)) - 8;
  return { x: left, y: top, width: Math.max(...boxes.map((box) => box.right)) + 8 - left,
    height: Math.max(...boxes.map((box) => box.bottom)) + 8 - top };
}, ids);

const scene = readScene(options.scene);
// The scene's actions alone (its checks are made for the desktop's
// picture), played with the mouse in a new page.
const sceneActions = scene.steps.filter((step) => ['press', 'enter', 'menu'].includes(step.verb));
let session;
async function playActions() {
  session = await openPage('chromium', options.page);
  await new Player(session.driver, { ...scene, steps: sceneActions }, log).play();
  return session.driver;
}
let failed = false;
try {
  if (options.phone) {
    const [width, height] = options.phone.split('x').map(Number);
    const [first, ...rest] = scene.steps;
    if (first?.verb !== 'resize') throw new Error(`${scene.name} does not start with the phone's window size`);
    session = await openLearnerPage(options.page, {
      touch: true, mobile: true, viewport: { width, height }, pixelRatio: Number(options.ratio), windowSize: first.numbers,
    });
    // The scene's checks are made for a picture of one device pixel per
    // page pixel: only its actions are played here.
    const actions = rest.filter((step) => ['press', 'enter', 'menu'].includes(step.verb));
    const player = new TouchPlayer(session.driver, { ...scene, steps: actions }, log);
    await player.play();
    await player.stillPicture();
    await session.page.screenshot({ path: options.out, type: 'png' });
  } else if (options.back) {
    const driver = await playActions();
    const target = await driver.evaluate(() => window.Module.trianglade.count()) - Number(options.back);
    const back = await driver.evaluate(() => document.getElementById('step-back').getBoundingClientRect().toJSON());
    for (let i = 0; i < Number(options.back); i++) await driver.click(back.x + back.width / 2, back.y + back.height / 2);
    const deadline = Date.now() + 20000;
    while (!(await driver.evaluate((k) => window.Module.trianglade.shown() == k && window.Module.trianglade.settled(), target))) {
      if (Date.now() > deadline) throw new Error(`the step bar did not reach step ${target}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    // The drawing, its grip, the bar and the step's line.
    await driver.native.screenshot({ path: options.out, type: 'png',
      clip: await clipAround(driver, ['canvas', 'resize-grip', 'step-bar', 'step-status']) });
  } else if (options.calls || options.changed) {
    const driver = await playActions();
    const button = await driver.evaluate(() => document.getElementById('show-calls').getBoundingClientRect().toJSON());
    await driver.click(button.x + button.width / 2, button.y + button.height / 2);
    await waitFor(driver, 'the Calls panel', () => document.activeElement.getAttribute('role') === 'tree');
    // glClear, the newest primitive's dots, its glPolygonMode, its fill:
    // opened, and its glBegin and three vertices with their colours, which
    // make its first triangle.
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowRight', ...Array(6).fill('ArrowDown')]) {
      await driver.key(key);
    }
    if (options.changed) {
      // That vertex moved right in the fill alone: the fill's first
      // triangle leans over, while its dot and outline stay.
      await driver.key('Enter');
      await waitFor(driver, 'the editor', () => Boolean(document.getElementById('call-editor-x')));
      await driver.evaluate(() => {
        const field = document.getElementById('call-editor-x');
        field.value = String(Number(field.value) + 0.5);
        field.focus();
      });
      await driver.key('Enter');
      await waitFor(driver, 'the change', () => /^1 call changed/.test(document.getElementById('calls-changes-text').textContent));
    }
    // The drawing's column and the panel beside it, with the page's margin.
    const clip = await driver.evaluate(() => {
      const box = document.querySelector('.stage').getBoundingClientRect();
      return { x: box.left - 8, y: box.top - 8, width: box.width + 16, height: box.height + 16 };
    });
    await driver.native.screenshot({ path: options.out, type: 'png', clip });
  } else if (options.order) {
    const driver = await playActions();
    const button = await driver.evaluate(() => document.getElementById('show-order').getBoundingClientRect().toJSON());
    await driver.click(button.x + button.width / 2, button.y + button.height / 2);
    await waitFor(driver, 'Order\'s numbers', () => Boolean(document.querySelector('.order-marks .order-vertex')));
    const presses = sceneActions.filter((step) => step.verb == 'press').map((step) => step.numbers);
    const [x, y] = [1, 2, 3].reduce((sum, v) => [sum[0] + presses[v][0] / 3, sum[1] + presses[v][1] / 3], [0, 0]);
    const canvas = await driver.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    const named = () => /, triangle 2: /.test(document.getElementById('order-status').textContent);
    // The drawing, its controls and Order's line. Taking the picture may
    // tell the page the pointer has left it (the browser lays the page out
    // again for it): then the pointer is moved over it again, until the
    // picture is taken with the triangle named.
    for (let attempt = 0; ; ++attempt) {
      await driver.move(canvas.x + x, canvas.y + y);
      await waitFor(driver, 'the triangle named', named);
      const picture = await driver.native.screenshot({ type: 'png',
        clip: await clipAround(driver, ['canvas', 'resize-grip', 'controls', 'order-status']) });
      if (await driver.evaluate(named)) {
        fs.writeFileSync(options.out, picture);
        break;
      }
      if (attempt == 4) throw new Error('the triangle pointed at was not named while its picture was taken');
      await driver.move(canvas.x - 20, canvas.y - 20);
    }
  } else {
    session = await openPage('chromium', options.page);
    await new Player(session.driver, scene, log).play();
    writePng(await screenshotPicture(session.driver), options.out);
  }
  await session.assertClean();
} catch (error) {
  failed = true;
  console.error(`screenshot of ${scene.name}: ${error.message}`);
} finally {
  await session?.close();
}
process.exit(failed ? 1 : 0);
