// Plays a scene from the keyboard alone, as a learner without a mouse does:
// Tab to the drawing area, the arrow keys to bring the crosshair to each
// press's pixel (8 pixels a press, 1 with Shift), Space to place the
// vertex, Enter to finish, Shift+F10 and the arrow keys for the menu. Only
// the scene's presses, Enters and menu choices are played; its checks are
// the caller's.
import { Player, SceneError } from './player.js';

const step = 8;

export class KeyboardPlayer extends Player {
  constructor(driver, scene, log) {
    super(driver, scene, log);
    this.at = null; // the crosshair, once the window's centre is known
  }

  // Tab from the page's start: the drawing area is its first stop.
  async start() {
    await this.driver.evaluate(() => {
      document.activeElement?.blur();
      window.scrollTo(0, 0);
    });
    await this.driver.key('Tab');
    const focused = await this.driver.evaluate(() => document.activeElement.id);
    if (focused !== 'canvas') throw new SceneError(`Tab from the page's start reached "${focused}", not the drawing area`);
    const size = await this.driver.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return [Math.round(box.width), Math.round(box.height)];
    });
    this.at = [Math.floor(size[0] / 2), Math.floor(size[1] / 2)];
  }

  async moveAlong(axis, distance) {
    const keys = axis === 0 ? ['ArrowLeft', 'ArrowRight'] : ['ArrowUp', 'ArrowDown'];
    const key = keys[distance < 0 ? 0 : 1];
    const length = Math.abs(distance);
    for (let i = 0; i < Math.floor(length / step); i++) await this.driver.key(key);
    if (length % step) {
      await this.driver.keyDown('Shift');
      for (let i = 0; i < length % step; i++) await this.driver.key(key);
      await this.driver.keyUp('Shift');
    }
  }

  async press(x, y) {
    await this.moveAlong(0, x - this.at[0]);
    await this.moveAlong(1, y - this.at[1]);
    this.at = [x, y];
    await this.driver.key(' ');
  }

  async run(step) {
    switch (step.verb) {
      case 'press': return this.press(step.numbers[0], step.numbers[1]);
      case 'enter': return this.driver.key('Enter');
      case 'menu': return this.chooseWithKeys(step);
      default: throw new SceneError(`line ${step.line}: the keyboard player plays presses, Enter and menus, not ${step.verb}`);
    }
  }
}
