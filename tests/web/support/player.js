// Plays a scene in the page as a person would, in any engine through the
// driver interface of drivers/driver.js: real mouse presses and keys
// through the browser's input, the HTML menu found by its role and the
// entries' visible text, the window resized by dragging its corner grip.
// Each check polls the canvas until it holds or 5 seconds pass.
import {
  canvasPicture, differingPixels, locateMarker, markerFromRing, marker, onlyDotsFailures, probeFailures, samePicture,
} from './picture.js';
import { gridPoints } from './scene.js';

const effectTimeoutMs = 5000;
const stillGapMs = 300;
const stillTimeoutMs = 4000;
const tickMs = 50;
const fewestStepsInWatch = 5;
const menuTimeoutMs = 3000;
// Where a menu is opened for a choice: near the top-left corner, as the
// desktop driver opens freeglut's.
export const menuOpening = { x: 30, y: 30 };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const keyNames = { space: ' ', Escape: 'Escape', Tab: 'Tab', BackSpace: 'Backspace', Delete: 'Delete', Return: 'Enter' };
const specialNames = {
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  Page_Up: 'PageUp', Page_Down: 'PageDown', Insert: 'Insert',
};

export class SceneError extends Error {}

function keyFor(step) {
  if (step.verb === 'special') {
    if (/^F([1-9]|1[0-2])$/.test(step.key)) return step.key;
    if (step.key in specialNames) return specialNames[step.key];
  } else if (/^[a-zA-Z0-9]$/.test(step.key)) {
    return step.key;
  } else if (step.key in keyNames) {
    return keyNames[step.key];
  }
  throw new SceneError(`line ${step.line}: no key named ${step.key}`);
}

export async function pollPicture(driver, check, what) {
  const deadline = Date.now() + effectTimeoutMs;
  let last = 'the canvas could not be read';
  for (;;) {
    const picture = await canvasPicture(driver);
    last = picture.width > 0 ? check(picture) : last;
    if (last === null) return picture;
    if (Date.now() > deadline) throw new SceneError(`${what}:\n${last}`);
    await sleep(20);
  }
}

// The open menus, first level first: each with its entries' text and boxes.
export function openMenus(driver) {
  return driver.evaluate(() => [...document.querySelectorAll('[role="menu"]')].map((menu) => ({
    box: menu.getBoundingClientRect().toJSON(),
    items: [...menu.querySelectorAll('[role="menuitem"]')].map((item) => ({
      text: item.textContent, box: item.getBoundingClientRect().toJSON(), submenu: item.hasAttribute('aria-haspopup'),
    })),
  })));
}

export async function waitForMenus(driver, count, what) {
  const deadline = Date.now() + menuTimeoutMs;
  for (;;) {
    const menus = await openMenus(driver);
    if (menus.length === count) return menus;
    if (Date.now() > deadline) throw new SceneError(`${what}: ${menus.length} menus open instead of ${count}`);
    await sleep(10);
  }
}

export function entryIn(menu, label, step) {
  const index = menu.items.findIndex((item) => item.text === label);
  if (index < 0) throw new SceneError(`line ${step.line}: the menu has no entry "${label}" (${menu.items.map((i) => i.text).join(', ')})`);
  return index;
}

export const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

// The canvas's place and size in the page, in page pixels.
export function canvasOrigin(driver) {
  return driver.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return { x: rect.left, y: rect.top, width: rect.width, height: rect.height };
  });
}

// A click at a window pixel (x, y), wherever the page has put the canvas.
export async function clickCanvas(driver, x, y, options = {}) {
  const origin = await canvasOrigin(driver);
  await driver.click(origin.x + x, origin.y + y, options);
}

// Shift+F10, which opens the menu from the keyboard.
export async function shiftF10(driver) {
  await driver.keyDown('Shift');
  await driver.key('F10');
  await driver.keyUp('Shift');
}

// Plays through the driver interface of drivers/driver.js, so in any engine.
export class Player {
  constructor(driver, scene, log) {
    this.driver = driver;
    this.scene = scene;
    this.log = log;
    this.remembered = null;
    this.rotateAt = null; // page time of the last Rotate chosen
    this.stepAtStop = null;
    this.rotating = false;
    this.stepAtStart = 0;
  }

  canvasOrigin() {
    return canvasOrigin(this.driver);
  }

  click(x, y, button = 'left') {
    return clickCanvas(this.driver, x, y, { button });
  }

  async play() {
    for (const step of this.scene.steps) {
      try {
        await this.run(step);
      } catch (error) {
        if (error instanceof SceneError && !error.message.startsWith('line ')) {
          error.message = `line ${step.line} (${step.verb}): ${error.message}`;
        }
        throw error;
      }
    }
  }

  async run(step) {
    const driver = this.driver;
    const n = step.numbers;
    switch (step.verb) {
      case 'press': return this.click(n[0], n[1]);
      case 'press-grid':
        for (const [x, y] of gridPoints(n)) await this.click(x, y);
        return undefined;
      case 'dot-grid':
        for (const [x, y] of gridPoints(n)) {
          await this.click(x, y);
          await driver.key('Enter');
        }
        return undefined;
      case 'enter': return driver.key('Enter');
      case 'keypad-enter': return driver.key('NumpadEnter');
      case 'key':
      case 'special': return driver.key(keyFor(step));
      case 'motion': {
        const origin = await this.canvasOrigin();
        return driver.move(origin.x + n[0], origin.y + n[1], { steps: 4 });
      }
      case 'drag': {
        const origin = await this.canvasOrigin();
        await driver.move(origin.x + n[0], origin.y + n[1]);
        await driver.down({ button: 'middle' });
        await driver.move(origin.x + n[2], origin.y + n[3], { steps: 5 });
        return driver.up({ button: 'middle' });
      }
      case 'menu': return this.chooseWithMouse(step);
      case 'menu-keys': return this.chooseWithKeys(step);
      case 'menu-cancel': return this.cancelMenu(step);
      case 'resize': return this.resize(n[0], n[1]);
      case 'watch-turn': return this.watchTurn(n[0]);
      case 'wait-still': return this.waitStill();
      case 'remember':
        this.remembered = await this.stillPicture();
        return undefined;
      case 'expect-unchanged': return this.expectUnchanged();
      case 'probes':
        return pollPicture(driver, (picture) => probeFailures(picture, step.probes), `line ${step.line}: the probes`);
      case 'expect-only-dots': {
        const dots = [];
        for (let i = 0; i < n.length; i += 2) dots.push([n[i], n[i + 1]]);
        return pollPicture(driver, (picture) => onlyDotsFailures(picture, dots), `line ${step.line}: only dots`);
      }
      case 'expect-only-dots-grid':
        return pollPicture(driver, (picture) => onlyDotsFailures(picture, gridPoints(n)), `line ${step.line}: only dots`);
      // The page's clock runs in real time here, so a number of ticks cannot
      // be given exactly: the page's own tests open such a scene as a
      // drawing, with the page's clock in their hands.
      case 'ticks':
        throw new SceneError(`line ${step.line}: ticks ${n[0]}: real input cannot give the rotation timer an exact ` +
          'number of ticks; open the scene as a drawing in the page instead');
      default:
        throw new SceneError(`line ${step.line}: the browser driver cannot play ${step.verb}`);
    }
  }

  // A Rotate that starts the turning counts its steps from where the marker
  // stands before it, and its time from the moment its menu opens.
  async noteRotate(step) {
    if (step.entries.length === 1 && step.entries[0] === 'Rotate') {
      if (!this.rotating) {
        const seen = locateMarker(await canvasPicture(this.driver));
        this.stepAtStart = seen.step ?? 0;
      }
      this.rotateAt = await this.driver.evaluate(() => performance.now());
      this.rotating = !this.rotating;
      return true;
    }
    return false;
  }

  async afterRotate() {
    if (!this.rotating) {
      // The step the program stopped at, once a frame has shown it: a
      // busy browser may draw a step or two behind its timer.
      await this.driver.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const seen = locateMarker(await canvasPicture(this.driver));
      this.stepAtStop = seen.step ?? null;
    }
  }

  // Right press at the opening point, then each entry: a submenu is opened
  // by moving onto its entry, a command is clicked.
  async chooseWithMouse(step) {
    const isRotate = await this.noteRotate(step);
    await this.click(menuOpening.x, menuOpening.y, 'right');
    let menus = await waitForMenus(this.driver, 1, 'after the right press');
    let entryY = 0; // of the entry that opened the submenu
    for (let depth = 0; depth < step.entries.length; depth++) {
      const menu = menus[depth];
      const item = menu.items[entryIn(menu, step.entries[depth], step)];
      const at = centre(item.box);
      if (depth > 0) {
        // Into the submenu level with the entry that opened it, then along
        // it: a slant across the parent's other entries would close it.
        await this.driver.move(menu.box.x + 8, entryY, { steps: 3 });
      }
      await this.driver.move(at.x, at.y, { steps: 3 });
      entryY = at.y;
      if (item.submenu) {
        menus = await waitForMenus(this.driver, depth + 2, `after moving onto "${item.text}"`);
      } else {
        await this.driver.click(at.x, at.y);
      }
    }
    await waitForMenus(this.driver, 0, 'after the choice');
    if (isRotate) await this.afterRotate();
  }

  // Shift+F10 opens the menu with its first entry active; the arrows move
  // to each entry, Right opens a submenu, Enter chooses.
  async chooseWithKeys(step) {
    const isRotate = await this.noteRotate(step);
    const driver = this.driver;
    await shiftF10(driver);
    let menus = await waitForMenus(this.driver, 1, 'after Shift+F10');
    for (let depth = 0; depth < step.entries.length; depth++) {
      const menu = menus[depth];
      const index = entryIn(menu, step.entries[depth], step);
      for (let i = 0; i < index; i++) await driver.key('ArrowDown');
      if (menu.items[index].submenu) {
        await driver.key('ArrowRight');
        menus = await waitForMenus(this.driver, depth + 2, `after Right on "${menu.items[index].text}"`);
      } else {
        await driver.key('Enter');
      }
    }
    await waitForMenus(this.driver, 0, 'after the choice');
    if (isRotate) await this.afterRotate();
  }

  async cancelMenu(step) {
    const [x0, y0, x1, y1] = step.numbers;
    await this.click(x0, y0, 'right');
    const [menu] = await waitForMenus(this.driver, 1, 'after the right press');
    const origin = await this.canvasOrigin();
    const box = menu.box;
    const px = origin.x + x1;
    const py = origin.y + y1;
    if (px >= box.x && px < box.x + box.width && py >= box.y && py < box.y + box.height) {
      throw new SceneError(`line ${step.line}: (${x1}, ${y1}) is inside the open menu`);
    }
    await this.click(x1, y1);
    await waitForMenus(this.driver, 0, 'after the click outside');
  }

  // The grip sits just outside the canvas's bottom-right corner: dragged by
  // the size change, it gives the canvas exactly the new size.
  async resize(width, height) {
    const driver = this.driver;
    const grip = await driver.evaluate(() => document.getElementById('resize-grip').getBoundingClientRect().toJSON());
    const origin = await this.canvasOrigin();
    const from = centre(grip);
    await driver.move(from.x, from.y);
    await driver.down();
    await driver.move(from.x + width - origin.width, from.y + height - origin.height, { steps: 8 });
    await driver.up();
    const deadline = Date.now() + effectTimeoutMs;
    for (;;) {
      const now = await this.canvasOrigin();
      const picture = await canvasPicture(driver);
      if (now.width === width && now.height === height && picture.width === width && picture.height === height) return;
      if (Date.now() > deadline) throw new SceneError(`the canvas is ${now.width}x${now.height}, not ${width}x${height}`);
      await sleep(20);
    }
  }

  // Samples the marker at every frame in the page, for ms milliseconds.
  async sampleMarker(ms) {
    // One argument, as every driver takes it.
    const samples = await this.driver.evaluate(async ({ watchMs, radius, band }) => {
      const gl = window.Module.ctx;
      const found = [];
      const start = performance.now();
      const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
      while (performance.now() - start < watchMs) {
        await frame();
        const width = gl.drawingBufferWidth;
        const height = gl.drawingBufferHeight;
        const pixels = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        const ring = [];
        for (let row = 0; row < height; row++) {
          const y = height - 1 - row; // rows from the top
          for (let x = 0; x < width; x++) {
            const i = (row * width + x) * 4;
            if (pixels[i] <= 3 && pixels[i + 1] <= 3 && pixels[i + 2] <= 3 &&
                Math.abs(Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) - radius) <= band) {
              ring.push(x, y);
            }
          }
        }
        found.push({ time: performance.now(), ring, width, height });
      }
      return found;
    }, { watchMs: ms, radius: marker.radius, band: marker.band });
    return samples.map((sample) => ({ time: sample.time, ...markerFromRing(sample.ring, sample.width, sample.height) }));
  }

  // Never faster than a step per 50 ms (plus one) since Rotate, never
  // clockwise, and at least a few steps in the time.
  async watchTurn(ms) {
    if (this.rotateAt === null) throw new SceneError('watch-turn before any Rotate');
    const samples = await this.sampleMarker(ms);
    let turned = 0;
    let last = this.stepAtStart;
    let firstWatched = null;
    let firstTime = null;
    for (const sample of samples) {
      const sinceOn = sample.time - this.rotateAt;
      if (sample.problem) throw new SceneError(`${sample.problem} after ${sinceOn.toFixed(0)} ms`);
      turned += (sample.step - last + 36) % 36;
      last = sample.step;
      if (firstWatched === null) {
        firstWatched = turned;
        firstTime = sample.time;
      }
      if (turned > Math.floor(sinceOn / tickMs) + 1) {
        throw new SceneError(`turned ${turned * 10} degrees in ${sinceOn.toFixed(0)} ms: faster than 10 degrees per ${tickMs} ms, or clockwise`);
      }
    }
    const watched = samples.length ? samples[samples.length - 1].time - firstTime : 0;
    if (!(turned > firstWatched)) throw new SceneError('the marker did not move while watched');
    if (turned < fewestStepsInWatch) throw new SceneError(`only ${turned} steps in ${ms} ms`);
    const pace = ((turned - firstWatched) * 1000) / watched;
    this.log(`Rotate's pace: ${pace.toFixed(1)} steps of 10 degrees per second (${turned - firstWatched} steps in ${watched.toFixed(0)} ms; due: 20)`);
  }

  async stillPicture() {
    const deadline = Date.now() + stillTimeoutMs;
    let earlier = await canvasPicture(this.driver);
    for (;;) {
      await sleep(stillGapMs);
      const later = await canvasPicture(this.driver);
      if (samePicture(earlier, later)) return later;
      if (Date.now() > deadline) throw new SceneError(`the picture kept changing for ${stillTimeoutMs} ms`);
      earlier = later;
    }
  }

  async waitStill() {
    const still = await this.stillPicture();
    if (this.stepAtStop !== null) {
      const seen = locateMarker(still);
      if (seen.problem) throw new SceneError(seen.problem);
      const moved = (seen.step - this.stepAtStop + 36) % 36;
      if (moved > 1) throw new SceneError(`turned from step ${this.stepAtStop} to ${seen.step} after Rotate again`);
      this.log(`stopped at step ${seen.step}, ${moved} after the stop was chosen`);
    }
  }

  async expectUnchanged() {
    if (!this.remembered) throw new SceneError('expect-unchanged with nothing remembered');
    const now = await this.stillPicture();
    if (!samePicture(this.remembered, now)) {
      const differing = differingPixels(this.remembered, now);
      throw new SceneError(`the picture changed since remember (${differing} pixels by more than 3/255)`);
    }
  }
}
