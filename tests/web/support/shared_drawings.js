// A drawing sent from one page to another, and to the desktop program: the
// folder the share tests hand their drawings on in, the hook that records
// what the page gives the clipboard, how a link is taken from where the
// page put it, and the wait for a drawing rebuilt from a link or a file.
//
// The folder (build-test/shared-drawings/), written by the share tests'
// make cases, read by the desktop program's drawing player and the open
// cases:
//   links/SOURCE.link    the link a page shared (SOURCE: chromium-mouse,
//                        firefox-mouse, webkit-mouse, chromium-touch)
//   links/SOURCE.scene   the drawing that link carries, as the page wrote it
//   NAME_at_WxH.scene    a drawing with the window resized to W x H at its
//                        end: what the desktop program plays, for its
//                        picture of the drawing in a window of that size
//   sizes-ENGINE.json    the window each screen of the tests gives in that
//                        engine: { desktop: [W, H], phone: [W, H] }
import fs from 'node:fs';
import path from 'node:path';
import { canvasOrigin } from './player.js';
import { colorNear, hex, pixelAt } from './picture.js';

// The screens a shared drawing is opened on: a desktop's, where the window
// is the program's own 512 x 512, and a phone's on its side, where it is
// narrowed to the room the page has (every engine here can make its page
// that size; MiniBrowser's window is never narrower than about 450 pixels).
export const screens = {
  desktop: { width: 1280, height: 1200 },
  phone: { width: 844, height: 390 },
};

const rebuiltTimeoutMs = 20000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const sizeName = ([width, height]) => `${width}x${height}`;
export const sizedName = (name, size) => `${name}_at_${sizeName(size)}`;

// Written whole or not at all: the engines' make cases write into the same
// folder at once.
function writeWhole(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const partial = `${file}.${process.pid}.part`;
  fs.writeFileSync(partial, text);
  fs.renameSync(partial, file);
}

export function sharedFolder(root) {
  const links = path.join(root, 'links');
  return {
    root,
    writeLink(source, link, drawingText) {
      writeWhole(path.join(links, `${source}.link`), `${link}\n`);
      writeWhole(path.join(links, `${source}.scene`), drawingText);
    },
    readLink(source) {
      const file = path.join(links, `${source}.link`);
      if (!fs.existsSync(file)) throw new Error(`no ${file}: its make case writes it`);
      return { link: fs.readFileSync(file, 'utf8').trim(), text: fs.readFileSync(path.join(links, `${source}.scene`), 'utf8') };
    },
    // The drawing's text (its last line ended) with the window resized at
    // its end; returns the name the desktop's picture of it takes.
    writeSized(name, drawingText, size) {
      const sized = sizedName(name, size);
      writeWhole(path.join(root, `${sized}.scene`), `${drawingText}resize ${size[0]} ${size[1]}\n`);
      return sized;
    },
    writeSizes(engine, sizes) {
      writeWhole(path.join(root, `sizes-${engine}.json`), `${JSON.stringify(sizes)}\n`);
    },
    readSizes(engine) {
      const file = path.join(root, `sizes-${engine}.json`);
      if (!fs.existsSync(file)) throw new Error(`no ${file}: web.${engine}.share.make writes it`);
      return JSON.parse(fs.readFileSync(file, 'utf8'));
    },
  };
}

// Run in the page before its own scripts: every text the page hands the
// clipboard (or a share sheet, where the browser has one) is kept in
// window.testSharing with how the browser answered, and then handed on.
export function recordSharing() {
  window.testSharing = [];
  const keep = (way, text, promise) => {
    const entry = { way, text: String(text), answer: 'none yet' };
    window.testSharing.push(entry);
    promise.then(() => {
      entry.answer = 'done';
    }, (error) => {
      entry.answer = `refused: ${error && error.name}`;
    });
    return promise;
  };
  const clipboard = navigator.clipboard;
  if (clipboard && clipboard.writeText) {
    const writeText = clipboard.writeText.bind(clipboard);
    clipboard.writeText = (text) => keep('clipboard', text, writeText(text));
  }
  if (navigator.share) {
    const share = navigator.share.bind(navigator);
    navigator.share = (data) => keep('share', data && data.url, share(data));
  }
}

// The centre of an element of the page, in page pixels.
export async function centreOf(driver, id) {
  const box = await driver.evaluate((which) => document.getElementById(which).getBoundingClientRect().toJSON(), id);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// What Share left in the page: its status line, what it gave the
// clipboard, and the link line.
const sharedFacts = (driver) => driver.evaluate(() => {
  const status = document.getElementById('share-status');
  const line = document.getElementById('share-link-line');
  const link = document.getElementById('share-link');
  return {
    status: status.hidden ? '' : status.textContent,
    sharing: window.testSharing || null,
    lineShown: !line.hidden && line.getBoundingClientRect().height > 0,
    value: link.value,
    focused: document.activeElement === link,
    selected: [link.selectionStart, link.selectionEnd],
    address: location.href.split('#')[0],
  };
});

// The link Share gave, once the page has said where it put it: on the
// clipboard (what the page handed it, the browser having taken it), or in
// the link line, shown, focused and selected whole, when the browser
// refused the clipboard. Returns { link, way }.
export async function takeSharedLink(driver) {
  const deadline = Date.now() + rebuiltTimeoutMs;
  let facts;
  for (;;) {
    facts = await sharedFacts(driver);
    const pending = (facts.sharing || []).some((entry) => entry.answer === 'none yet');
    if (facts.status && !pending) break;
    if (Date.now() > deadline) throw new Error(`Share said nothing: ${JSON.stringify(facts)}`);
    await sleep(20);
  }
  if (facts.sharing === null) throw new Error('the hook that records the clipboard did not run before the page');
  const expectLink = (link) => {
    if (!link.startsWith(`${facts.address}#drawing=deflate:`)) {
      throw new Error(`the link ${link.slice(0, 80)} is not the page's address with a drawing`);
    }
    return link;
  };
  if (/is copied/.test(facts.status)) {
    const given = facts.sharing.filter((entry) => entry.way === 'clipboard');
    if (given.length !== 1 || given[0].answer !== 'done') {
      throw new Error(`the page says "${facts.status}", but the clipboard was given ${JSON.stringify(given)}`);
    }
    if (facts.lineShown) throw new Error('the link line shows beside a copied link');
    return { link: expectLink(given[0].text), way: 'the clipboard' };
  }
  if (/copy it from the box/.test(facts.status)) {
    if (!facts.lineShown) throw new Error(`the page says "${facts.status}", but shows no link`);
    if (!facts.focused || facts.selected[0] !== 0 || facts.selected[1] !== facts.value.length) {
      throw new Error(`the shown link is not focused and selected whole: ${JSON.stringify(facts)}`);
    }
    for (const entry of facts.sharing) {
      if (entry.text !== facts.value) throw new Error(`the clipboard was given another link than the one shown: ${entry.text}`);
    }
    return { link: expectLink(facts.value), way: 'the link line, the clipboard refused' };
  }
  throw new Error(`Share said "${facts.status}", which names neither the clipboard nor the link line`);
}

// What the page's program holds and shows: its steps, the step shown,
// whether its picture shows them, the step bar's line and any problem.
export const programFacts = (driver) => driver.evaluate(() => {
  const program = window.Module && window.Module.trianglade;
  const problem = document.getElementById('drawing-problem');
  return {
    started: Boolean(program),
    count: program ? program.count() : -1,
    shown: program ? program.shown() : -1,
    settled: program ? program.settled() : false,
    frames: program ? program.frames() : 0,
    status: document.getElementById('step-status').textContent,
    problem: problem.hidden ? '' : problem.textContent,
  };
});

// Waits until the program holds exactly `count` steps, shows the last, and
// has drawn a frame since (no redraw it asked for is still to come), and
// the step bar says so. A problem shown instead fails at once, unless the
// page has just said one about a file it did not open (withProblem).
export async function waitForRebuilt(driver, count, what, { withProblem = false } = {}) {
  const deadline = Date.now() + rebuiltTimeoutMs;
  let facts;
  for (;;) {
    facts = await programFacts(driver);
    if (facts.problem && !withProblem) throw new Error(`${what}: the page says "${facts.problem}"`);
    if (facts.count === count && facts.shown === count && facts.settled && facts.frames > 0 &&
        facts.status.startsWith(`Step ${count} of ${count}: `)) {
      return facts;
    }
    if (Date.now() > deadline) throw new Error(`${what}: not rebuilt with ${count} steps: ${JSON.stringify(facts)}`);
    await sleep(25);
  }
}

// The window's size in page pixels, as the page has laid it out.
export async function windowSize(driver) {
  const box = await canvasOrigin(driver);
  return [box.width, box.height];
}

// The window sizes a drawing's presses were made in: the program's first
// window, and each resize's.
export function pressWindows(steps) {
  const sizes = new Set();
  let size = [512, 512];
  for (const step of steps) {
    if (step.verb === 'resize') size = [step.width, step.height];
    if (step.verb === 'press') sizes.add(sizeName(size));
  }
  return [...sizes];
}

// Whether the page draws with SwiftShader (Chromium here), which places a
// vertex to a sixteenth of a pixel, where the desktop's Mesa and the
// other engines' WebGL place it to a 256th.
export const drawsWithSwiftShader = (driver) => driver.evaluate(() => {
  const gl = window.Module.ctx;
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  return /SwiftShader/.test(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
});

// The pixels where two pictures differ other than as an edge moved by one
// pixel: each pixel that differs must have, among its eight neighbours in
// the other picture, its colour there, and the other picture's colour
// among its own neighbours. Returns null, or what is off.
export function edgeShiftFailures(page, desktop) {
  const near = (picture, x, y, color) => {
    for (let dy = -1; dy <= 1; dy++) {
      for (let dx = -1; dx <= 1; dx++) {
        const px = x + dx;
        const py = y + dy;
        if (px >= 0 && py >= 0 && px < picture.width && py < picture.height && colorNear(pixelAt(picture, px, py), color)) {
          return true;
        }
      }
    }
    return false;
  };
  const off = [];
  for (let y = 0; y < page.height; y++) {
    for (let x = 0; x < page.width; x++) {
      const seen = pixelAt(page, x, y);
      const expected = pixelAt(desktop, x, y);
      if (colorNear(seen, expected)) continue;
      if (!near(desktop, x, y, seen) || !near(page, x, y, expected)) {
        off.push(`pixel (${x}, ${y}): the desktop's ${hex(expected)}, the page's ${hex(seen)}`);
      }
    }
  }
  if (!off.length) return null;
  return `${off.length} pixels differ by more than an edge moved one pixel, among them:\n${off.slice(0, 12).join('\n')}`;
}
