// The browser's picture of a scene: plays it in the page in headless
// Chromium, as the scene tests do, and writes what the canvas shows at the
// end as a PNG (scripts/screenshot.sh makes docs/screenshot-web.png so).
// Usage: node screenshot.js --scene FILE --page DIR --out PNG
import { parseArgs } from 'node:util';
import { openPage } from './support/session.js';
import { Player } from './support/player.js';
import { readScene } from './support/scene.js';
import { screenshotPicture, writePng } from './support/picture.js';

const { values: options } = parseArgs({
  options: { scene: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' } },
});

const scene = readScene(options.scene);
const session = await openPage('chromium', options.page);
let failed = false;
try {
  await new Player(session.page, scene, (text) => console.error(text), 'chromium').play();
  writePng(await screenshotPicture(session.page), options.out);
  session.assertClean();
} catch (error) {
  failed = true;
  console.error(`screenshot of ${scene.name}: ${error.message}`);
} finally {
  await session.close();
}
process.exit(failed ? 1 : 0);
