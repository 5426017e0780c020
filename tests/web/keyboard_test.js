// Drawing from the keyboard alone, in one browser: a scene's presses,
// Enters and menu choices played with Tab, the arrow keys, Space, Enter and
// Shift+F10 only. The picture must be the desktop program's of the same
// presses, pixel for pixel, with the crosshair shown on the screen and not
// in the canvas's pixels. With --words, the line a screen reader hears
// after each step, and Describe's words at the end, must be the lines of
// that file, one per step and the last Describe's.
// Usage: node keyboard_test.js --browser chromium|firefox|webkit --scene FILE --desktop DIR --page DIR --out DIR [--words FILE]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { openPage } from './support/session.js';
import { runCase, waitInPage } from './support/page_state.js';
import { KeyboardPlayer } from './support/keyboard_player.js';
import { readScene } from './support/scene.js';
import { assertAxeClean } from './support/axe.js';
import { canvasPicture, colorNear, differingPixels, pixelAt, readPpm, screenshotPicture } from './support/picture.js';

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string' }, scene: { type: 'string' }, desktop: { type: 'string' }, page: { type: 'string' },
    out: { type: 'string' }, words: { type: 'string' },
  },
});

const scene = readScene(options.scene);
const label = `${scene.name} by keyboard in ${options.browser}`;
const log = (text) => console.log(`${label}: ${text}`);


// The line after step n, once the picture shows it and the line speaks of
// it.
const spoken = (driver, n, what) => waitInPage(driver, what, (k) => {
  const program = window.Module.trianglade;
  const text = document.getElementById('step-status').textContent;
  return { done: program.settled() && program.count() == k && text.startsWith(`Step ${k} of ${k}: `), text };
}, n);

async function drawByKeyboard(session) {
  const { driver } = session;
  const player = new KeyboardPlayer(driver, scene, log);
  await player.start();
  const actions = scene.steps.filter((step) => ['press', 'enter', 'menu'].includes(step.verb));
  const heard = [];
  for (const step of actions) {
    await player.run(step);
    // Each action of these scenes is one step of the drawing.
    heard.push((await spoken(driver, heard.length + 1, `the words after line ${step.line}`)).text);
  }
  await driver.evaluate(() => document.getElementById('canvas').focus());
  await driver.key('d');
  heard.push((await waitInPage(driver, 'Describe\'s words', () => {
    const line = document.getElementById('description');
    return { done: !line.hidden && line.textContent !== '', text: line.textContent };
  })).text);

  // The crosshair stands on the last press, on the screen but not in the
  // program's picture.
  const picture = await canvasPicture(driver);
  const desktopFile = path.join(options.desktop, `${scene.name}.ppm`);
  const differing = differingPixels(picture, readPpm(desktopFile));
  log(`parity with the desktop (${path.basename(desktopFile)}): ${differing} of ${picture.width * picture.height} pixels differ`);
  assert.equal(differing, 0, 'the keyboard\'s drawing differs from the desktop program\'s picture of the same presses');
  const crosshair = await driver.evaluate(() => {
    const element = document.querySelector('.crosshair');
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    const box = element.getBoundingClientRect();
    return { shown: !element.hidden, x: box.left + box.width / 2 - canvas.left, y: box.top + box.height / 2 - canvas.top };
  });
  assert.ok(crosshair.shown, 'the crosshair is not shown');
  const [x, y] = player.at;
  assert.ok(Math.abs(crosshair.x - (x + 0.5)) <= 1 && Math.abs(crosshair.y - (y + 0.5)) <= 1,
    `the crosshair's centre is at (${crosshair.x}, ${crosshair.y}), not on (${x}, ${y})`);
  // Around the crosshair the screen shows more than the program drew.
  const screen = await screenshotPicture(driver);
  let over = 0;
  for (let py = Math.max(0, y - 20); py <= Math.min(picture.height - 1, y + 20); py++) {
    for (let px = Math.max(0, x - 20); px <= Math.min(picture.width - 1, x + 20); px++) {
      if (!colorNear(pixelAt(screen, px, py), pixelAt(picture, px, py))) over++;
    }
  }
  assert.ok(over >= 40, `the screen shows the crosshair over only ${over} pixels of the drawing`);
  if (options.words) {
    const expected = fs.readFileSync(options.words, 'utf8').split('\n').filter((line) => line && !line.startsWith('#'));
    const wrong = [];
    for (let i = 0; i < Math.max(expected.length, heard.length); i++) {
      if (heard[i] !== expected[i]) wrong.push(`line ${i + 1}: expected "${expected[i]}", heard "${heard[i]}"`);
    }
    assert.deepEqual(wrong, [], `the words differ from ${options.words}`);
    log(`${heard.length} lines heard as ${path.basename(options.words)} has them`);
  } else {
    log(`heard:\n${heard.join('\n')}`);
  }
  await assertAxeClean(driver, 'with the crosshair shown and the words spoken', log);
}

const session = await openPage(options.browser, options.page);
process.exit(await runCase(session, { label, out: options.out, screenshotName: `${options.browser}-keyboard-${scene.name}` },
  drawByKeyboard));
