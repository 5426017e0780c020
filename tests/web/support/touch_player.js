// Plays a scene with a finger, as a learner on a touch screen would: each
// press is a tap, Enter is a tap on the Finish button, and a menu choice
// is a long press near the canvas's top-left corner (the finger held until
// the menu shows) followed by a tap on each entry. Steps a finger cannot
// make (keys, the right button, motion, resizing) are refused. The touches
// go through the driver's touch, the browser's own touch input (Chromium's
// over CDP), as a touch screen's would: engines without it cannot play.
import { SceneError, Player, centre, entryIn, menuOpening, waitForMenus } from './player.js';

const longPressLimitMs = 3000;
const fingerSteps = new Set(['press', 'press-grid', 'enter', 'menu', 'remember', 'expect-unchanged', 'wait-still',
  'watch-turn', 'probes', 'expect-only-dots', 'expect-only-dots-grid']);

// Holds a finger at (x, y) in the page until the menu shows; returns how
// long that took (the page's own clock, from the touch to the first frame
// with the menu in it).
export async function longPress(driver, x, y) {
  await driver.evaluate(() => {
    window.menuSeenAfter = null;
    const start = performance.now();
    window.addEventListener('pointerdown', () => {
      const from = performance.now();
      const look = () => {
        if (document.querySelector('[role="menu"]')) window.menuSeenAfter = performance.now() - from;
        else if (performance.now() - start < 10000) requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }, { once: true, capture: true });
  });
  await driver.touch.send('touchStart', [{ x, y }]);
  const deadline = Date.now() + longPressLimitMs;
  let held = null;
  while (held === null && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 20));
    held = await driver.evaluate(() => window.menuSeenAfter);
  }
  await driver.touch.send('touchEnd', []);
  if (held === null) throw new SceneError(`no menu after holding a finger still for ${longPressLimitMs} ms`);
  return held;
}

export class TouchPlayer extends Player {
  constructor(driver, scene, log) {
    if (!driver.touch) throw new SceneError(`${driver.engine}'s driver has no touch input`);
    super(driver, scene, log);
    this.holds = [];
  }

  async click(x, y, button = 'left') {
    if (button !== 'left') throw new SceneError('a finger has only taps');
    const origin = await this.canvasOrigin();
    await this.driver.touch.tap(origin.x + x, origin.y + y);
  }

  async run(step) {
    if (!fingerSteps.has(step.verb)) throw new SceneError(`line ${step.line}: a finger cannot play ${step.verb}`);
    if (step.verb === 'enter') {
      const box = await this.driver.evaluate(() => document.getElementById('finish').getBoundingClientRect().toJSON());
      const at = centre(box);
      return this.driver.touch.tap(at.x, at.y);
    }
    return super.run(step);
  }

  async chooseWithMouse(step) {
    const isRotate = await this.noteRotate(step);
    const origin = await this.canvasOrigin();
    this.holds.push(await longPress(this.driver, origin.x + menuOpening.x, origin.y + menuOpening.y));
    let menus = await waitForMenus(this.driver, 1, 'after the long press');
    for (let depth = 0; depth < step.entries.length; depth++) {
      const menu = menus[depth];
      const item = menu.items[entryIn(menu, step.entries[depth], step)];
      const at = centre(item.box);
      await this.driver.touch.tap(at.x, at.y);
      if (item.submenu) menus = await waitForMenus(this.driver, depth + 2, `after tapping "${item.text}"`);
    }
    await waitForMenus(this.driver, 0, 'after the choice');
    if (isRotate) await this.afterRotate();
  }
}
