// One scene in one browser: serves the page, opens it, plays the scene
// and its checks, then compares the final picture with the desktop
// program's picture of the same scene (written by the X11 driver in this
// test run): an unrotated drawing must match pixel for pixel, a drawing
// left turned by Rotate in all but 0.5% of its pixels. Prints the figure;
// on failure leaves the page's screenshot in the output folder.
// Usage: node scene_test.js --browser chromium|firefox|webkit --scene FILE --page DIR --desktop DIR --out DIR
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { openPage } from './support/session.js';
import { Player } from './support/player.js';
import { readScene } from './support/scene.js';
import { differingPixels, locateMarker, readPpm, screenshotPicture, writePng } from './support/picture.js';

const turnedLimit = 0.005;

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string' }, scene: { type: 'string' }, page: { type: 'string' },
    desktop: { type: 'string' }, out: { type: 'string' },
  },
});

const scene = readScene(options.scene);
const label = `${scene.name} in ${options.browser}`;
const log = (text) => console.log(`${label}: ${text}`);

function desktopPicture(final) {
  let name = `${scene.name}.ppm`;
  if (scene.rotates) {
    const seen = locateMarker(final);
    if (seen.problem) throw new Error(`the final picture's marker: ${seen.problem}`);
    name = `${scene.name}.turn-${String(seen.step).padStart(2, '0')}.ppm`;
  }
  const file = path.join(options.desktop, name);
  if (!fs.existsSync(file)) throw new Error(`no desktop picture ${file} (the X11 driver writes it in the same test run)`);
  return { file, picture: readPpm(file) };
}

const session = await openPage(options.browser, options.page);
let failed = false;
try {
  const player = new Player(session.driver, scene, log);
  await player.play();
  // A scene ends on a still picture.
  await player.stillPicture();
  const final = await screenshotPicture(session.driver);
  const desktop = desktopPicture(final);
  const differing = differingPixels(final, desktop.picture);
  const share = differing / (final.width * final.height);
  log(`parity with the desktop (${path.basename(desktop.file)}): ${differing} of ${final.width * final.height} pixels differ (${(share * 100).toFixed(3)}%)`);
  const allowed = scene.rotates ? turnedLimit : 0;
  if (share > allowed) {
    fs.mkdirSync(options.out, { recursive: true });
    const file = path.join(options.out, `${options.browser}-${scene.name}-canvas.png`);
    writePng(final, file);
    throw new Error(`the picture differs from the desktop's in more than ${(allowed * 100).toFixed(1)}% of its pixels (canvas saved as ${file})`);
  }
  await session.assertClean();
} catch (error) {
  failed = true;
  console.error(`${label}: FAILED: ${error.message}`);
  console.error((await session.problems()).join('\n'));
  await session.leaveScreenshot(options.out, `${options.browser}-${scene.name}`);
} finally {
  await session.close();
}
process.exit(failed ? 1 : 0);
