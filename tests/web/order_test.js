// Order in one browser, one case per run:
// - pixels: every scene of tests/scenes opened as a drawing, its canvas
//   and its Save PNG (the canvas's PNG) with Order on, a mark lit, the
//   same as with it off;
// - pointing: every scene, spots inside fills, on outlines and on dots,
//   each named as what painted its pixel: held against the frame drawn
//   again with each point, line and triangle in a colour of its own;
// - positions: each vertex's number standing by its dot (its leader ending
//   within a pixel of the dot's centre, or its box within its width of
//   it), the dots' places worked out here from the drawing's vertices and
//   the view, at 512 x 512, after the drawing area is dragged to 1024 x
//   512 and after 9 of Rotate's steps there (with --ratio 2, at a pixel
//   density of 2);
// - turning: triangles, strips whose first triangle turns either way and a
//   fan, each triangle's arrow turning as its vertices do in the window,
//   before and after Rotate's steps;
// - follow: the step's vertex and triangle marked through the step bar,
//   the step's words and Describe naming each triangle's vertices, the
//   Calls panel's scrub and a changed frame's quad numbered, what is
//   pointed at marked among the panel's calls, the keyboard's crosshair
//   naming what it is over, and O switching Order;
// - crowds: the fullest drawing numbered only for the newest primitive and
//   the one pointed at, the page saying so, no label over another or over
//   a dot of those two;
// - touch (Chromium as a learner): a finger moved over the drawing names
//   what it is over and places no vertex, where a tap still places one.
// Usage: node order_test.js --browser chromium|firefox|webkit --page DIR --out DIR --case NAME [--ratio 2]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fullestDrawing, sceneDrawing } from './support/drawing_script.js';
import { openLearnerPage } from './support/learner_session.js';
import { openPage } from './support/session.js';
import { clickElement, loadSteps, runCase, waitInPage } from './support/page_state.js';
import { canvasPicture } from './support/picture.js';

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' }, case: { type: 'string' },
    ratio: { type: 'string', default: '1' },
  },
});
const log = (text) => console.log(`${options.case}: ${text}`);
const scenes = new URL('../scenes/', import.meta.url).pathname;
const sceneFiles = fs.readdirSync(scenes).filter((name) => name.endsWith('.scene')).sort();
const GL = { POINTS: 0, TRIANGLES: 4, TRIANGLE_STRIP: 5, TRIANGLE_FAN: 6, QUADS: 7, LINE: 0x1B01, POINT: 0x1B00 };
const kinds = { [GL.TRIANGLES]: 'triangles', [GL.TRIANGLE_STRIP]: 'triangle strip', [GL.TRIANGLE_FAN]: 'triangle fan' };

// Order switched on or off by its button, once its marks show the frame.
async function switchOrder(driver, on) {
  await clickElement(driver, '#show-order');
  await waitInPage(driver, `Order ${on ? 'on' : 'off'}`, (wanted) => {
    const marks = document.querySelector('.order-marks');
    return document.getElementById('show-order').getAttribute('aria-pressed') == String(wanted) &&
      (wanted ? marks && !marks.hidden : !marks || marks.hidden);
  }, on);
}

// The canvas's box on the page and its device pixels per page pixel.
const canvasBox = (driver) => driver.evaluate(() => {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  return { x: box.x, y: box.y, width: box.width, height: box.height, ratio: canvas.width / box.width };
});

// The mouse over a device pixel of the canvas (rows from the top).
async function pointAtPixel(driver, box, x, y) {
  await driver.move(box.x + (x + 0.5) / box.ratio, box.y + (y + 0.5) / box.ratio);
}

// Order's line once it says what is expected (or, failing, what it said).
async function lineSays(driver, what, expected) {
  try {
    await waitInPage(driver, what, (text) => document.getElementById('order-status').textContent.startsWith(text),
      expected, 10000);
  } catch (error) {
    const seen = await driver.evaluate(() => document.getElementById('order-status').textContent);
    throw new Error(`${what}: Order says ${JSON.stringify(seen)}, not ${JSON.stringify(expected)}`);
  }
}

// The last frame drawn again with each point, line and triangle in a
// colour of its own (its number from 1, as red, green and blue), each
// triangle of a strip or fan a glBegin(GL_TRIANGLES) of its own with its
// vertices in OpenGL's order, each point a glBegin(GL_POINTS) of its own;
// the calls outside the blocks as they were. Read back, then the frame
// drawn as it was. Gives the picture of numbers and what each number is:
// the block (its place among the frame's glBegins), its mode, the polygon
// mode it was drawn in, the shape's number in it and its vertices, with
// their window places (y up) and each block's vertex count.
async function pictureOfMarks(driver) {
  const marks = await driver.evaluate(() => {
    const record = window.Module.trianglade.record;
    const frame = record.current();
    const words = frame.words;
    const fn = (i) => words[16 * i] & 255;
    const template = {};
    for (let i = 0; i < frame.count; ++i) template[fn(i)] = template[fn(i)] || words.slice(16 * i, 16 * i + 16);
    const out = [];
    const marks = [];
    const call = (number, change) => {
      const copy = template[number].slice();
      change(copy, new Float64Array(copy.buffer));
      out.push(copy);
    };
    const begin = (mode) => call(0, (w) => { w[1] = mode; });
    const end = () => call(1, () => {});
    const color = (id) => call(3, (w, n) => { n[2] = (id >> 16 & 255) / 255; n[3] = (id >> 8 & 255) / 255; n[4] = (id & 255) / 255; });
    const state = record.state(frame);
    let face = state.polygonMode[0];
    let block = -1;
    for (let i = 0; i < frame.count; ++i) {
      if (fn(i) == 4) face = words[16 * i + 2];
      if (fn(i) != 0) {
        out.push(words.slice(16 * i, 16 * i + 16));
        continue;
      }
      ++block;
      const mode = words[16 * i + 1];
      const vertices = [];
      let j = i + 1;
      for (; j < frame.count && fn(j) != 1; ++j) if (fn(j) == 2) vertices.push(words.slice(16 * j, 16 * j + 16));
      i = j;
      const shapes = [];
      if (mode == 0) vertices.forEach((_, v) => shapes.push([v]));
      if (mode == 4) for (let v = 0; v + 2 < vertices.length; v += 3) shapes.push([v, v + 1, v + 2]);
      if (mode == 5) for (let v = 0; v + 2 < vertices.length; ++v) shapes.push(v % 2 ? [v + 1, v, v + 2] : [v, v + 1, v + 2]);
      if (mode == 6) for (let v = 0; v + 2 < vertices.length; ++v) shapes.push([0, v + 1, v + 2]);
      shapes.forEach((corners, shape) => {
        marks.push({ block, mode, face, shape, corners, count: vertices.length });
        begin(corners.length == 1 ? 0 : 4);
        color(marks.length);
        corners.forEach((v) => out.push(vertices[v]));
        end();
      });
    }
    const changed = new Uint32Array(16 * out.length);
    out.forEach((one, at) => changed.set(one, 16 * at));
    window.orderMarksFrame = record.copy(frame, changed);
    return marks;
  });
  await driver.evaluate(() => {
    const frame = window.orderMarksFrame;
    window.Module.trianglade.record.replay(frame, frame.count - 1);
  });
  const picture = await canvasPicture(driver);
  await driver.evaluate(() => {
    const record = window.Module.trianglade.record;
    const frame = record.current();
    record.replay(frame, frame.count - 1);
  });
  return { picture, marks };
}

// The vertices of the last frame's blocks in the window, y up, worked out
// here from each glVertex3d and the frame's matrices and viewport.
const windowVertices = (driver) => driver.evaluate(() => {
  const record = window.Module.trianglade.record;
  const frame = record.current();
  const state = record.state(frame);
  const times = (m, v) => [0, 1, 2, 3].map((r) => m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3]);
  const blocks = [];
  record.calls(frame).forEach(([name, ...args]) => {
    if (name == 'glBegin') blocks.push({ mode: args[0], vertices: [] });
    if (name == 'glVertex3d' && blocks.length) {
      const clip = times(state.projection, times(state.modelView, [args[0], args[1], args[2], 1]));
      const [x, y, w, h] = state.viewport;
      blocks[blocks.length - 1].vertices.push([x + (clip[0] / clip[3] + 1) * w / 2, y + (clip[1] / clip[3] + 1) * h / 2]);
    }
  });
  return { blocks, height: window.Module.canvas.clientHeight };
});

const turningOf = (points) => {
  let twice = 0;
  points.forEach((p, i) => {
    const q = points[(i + 1) % points.length];
    twice += p[0] * q[1] - q[0] * p[1];
  });
  return Math.sign(twice);
};
const list = (words) => words.length < 2 ? words.join('') : `${words.slice(0, -1).join(', ')} and ${words[words.length - 1]}`;

// What Order must say of a mark: its block's pass and primitive, its
// shape and vertices, and how OpenGL takes its turning.
function expectedWords(mark, primitive, kind, places) {
  if (mark.mode == GL.POINTS) return `dots of ${kind} ${primitive}: vertex ${mark.corners[0]}.`;
  const pass = mark.face == GL.LINE ? 'outline' : 'fill';
  const turn = turningOf(mark.corners.map((v) => places[v]));
  const facing = turn ? ` in the window, so OpenGL takes it as ${turn > 0 ? 'front' : 'back'}-facing` : '';
  return `${pass} of ${kind} ${primitive}, triangle ${mark.shape + 1}: vertices ${list(mark.corners)}, ` +
    `${turn > 0 ? 'counter-clockwise' : turn < 0 ? 'clockwise' : 'with no area'}${facing}.`;
}

// The labels Order shows: each vertex's number and each shape's, with its
// box, its leader's ends and its turning, in page pixels of the canvas.
const shownLabels = (driver) => driver.evaluate(() => {
  const canvas = document.getElementById('canvas').getBoundingClientRect();
  return [...document.querySelectorAll('.order-marks .order-vertex, .order-marks .order-shape')].map((group) => {
    const box = group.querySelector('rect').getBoundingClientRect();
    const leader = group.querySelector('line');
    return {
      vertex: group.classList.contains('order-vertex'), text: group.querySelector('text').textContent,
      turning: group.dataset.turning || null,
      box: { x0: box.left - canvas.left, y0: box.top - canvas.top, x1: box.right - canvas.left, y1: box.bottom - canvas.top },
      leader: leader && ['x1', 'y1', 'x2', 'y2'].map((name) => Number(leader.getAttribute(name))),
    };
  });
});

// Every vertex of the drawing numbered, and each number by its dot.
async function assertLabelsByDots(driver, what) {
  const { blocks, height } = await windowVertices(driver);
  const labels = (await shownLabels(driver)).filter((label) => label.vertex);
  const dots = blocks.filter((block) => block.mode == GL.POINTS)
    .flatMap((block) => block.vertices.map(([x, y], at) => ({ at, x, y: height - y })));
  assert.ok(dots.length > 0, `${what}: a drawing with dots`);
  for (const dot of dots) {
    const near = labels.filter((label) => label.text == String(dot.at)).some((label) => {
      if (label.leader) return Math.hypot(label.leader[0] - dot.x, label.leader[1] - dot.y) <= 1;
      const dx = Math.max(label.box.x0 - dot.x, 0, dot.x - label.box.x1);
      const dy = Math.max(label.box.y0 - dot.y, 0, dot.y - label.box.y1);
      return Math.hypot(dx, dy) <= label.box.x1 - label.box.x0;
    });
    assert.ok(near, `${what}: no label ${dot.at} by the dot at ${dot.x.toFixed(1)}, ${dot.y.toFixed(1)}`);
  }
  for (const label of labels) {
    const by = dots.some((dot) => String(dot.at) == label.text &&
      (label.leader ? Math.hypot(label.leader[0] - dot.x, label.leader[1] - dot.y) <= 1
        : Math.hypot(Math.max(label.box.x0 - dot.x, 0, dot.x - label.box.x1), Math.max(label.box.y0 - dot.y, 0, dot.y - label.box.y1)) <=
          label.box.x1 - label.box.x0));
    assert.ok(by, `${what}: label ${label.text} at ${JSON.stringify(label.box)} stands by no dot of its number`);
  }
  return dots.length;
}

// No label over another, nor over a dot (the point size's square) of the
// primitives numbered (all of them, unless the drawing is a crowd).
async function assertLabelsClear(driver, what, numbered = () => true) {
  const { blocks: all, height } = await windowVertices(driver);
  const starts = [];
  all.forEach((block, at) => { if (block.mode == GL.POINTS) starts.push(at); });
  const blocks = all.filter((_, at) => numbered(starts.length - starts.filter((start) => start <= at).length + 1));
  const half = await driver.evaluate(() => {
    const record = window.Module.trianglade.record;
    return record.state(record.current()).pointSize / 2;
  });
  const labels = await shownLabels(driver);
  const over = (a, b) => a.x0 < b.x1 - 0.5 && b.x0 < a.x1 - 0.5 && a.y0 < b.y1 - 0.5 && b.y0 < a.y1 - 0.5;
  const dots = blocks.filter((block) => block.mode == GL.POINTS).flatMap((block) => block.vertices)
    .map(([x, y]) => ({ x0: x - half, y0: height - y - half, x1: x + half, y1: height - y + half }));
  labels.forEach((label, i) => {
    for (const other of labels.slice(i + 1)) assert.ok(!over(label.box, other.box), `${what}: labels ${label.text} and ${other.text} overlap`);
    for (const dot of dots) assert.ok(!over(label.box, dot), `${what}: label ${label.text} covers the dot at ${dot.x0 + half}, ${dot.y0 + half}`);
  });
  return labels.length;
}

// A strip, a fan and separate triangles, each finished, at window pixels.
const strip = [[80, 420], [120, 300], [180, 430], [220, 310], [280, 440]];
const fan = [[380, 120], [300, 60], [460, 70], [470, 200], [340, 220]];
const triangles = [[60, 60], [160, 80], [90, 170], [200, 180], [260, 240], [170, 250]];
const press = ([x, y]) => ({ verb: 'press', x, y });
const drawingSteps = [
  { verb: 'menu', path: ['Primitives', 'Triangle Strip'] }, { verb: 'menu', path: ['Colors', 'Blue'] }, ...strip.map(press),
  { verb: 'enter' }, { verb: 'menu', path: ['Primitives', 'Triangle Fan'] }, { verb: 'menu', path: ['Colors', 'Green'] },
  ...fan.map(press), { verb: 'enter' }, { verb: 'menu', path: ['Primitives', 'Triangles'] },
  { verb: 'menu', path: ['Colors', 'Red'] }, ...triangles.map(press), { verb: 'enter' },
];

// Each scene opened as a drawing, in turn, and held still: a drawing left
// turning by Rotate is stopped by Rotate once more.
async function eachScene(driver, visit) {
  for (const file of sceneFiles) {
    const { steps } = sceneDrawing(path.join(scenes, file));
    const rotates = steps.filter((step) => step.verb == 'menu' && step.path[0] == 'Rotate').length;
    const given = rotates % 2 ? [...steps, { verb: 'menu', path: ['Rotate'] }] : steps;
    // A tick armed before Rotate stopped the turning still comes, and is a
    // step of its own.
    await driver.evaluate((loaded) => window.Module.trianglade.load(loaded), given);
    await waitInPage(driver, `${file} loaded and still`, (count) => {
      const program = window.Module.trianglade;
      return program.count() >= count && !program.turning() && program.settled();
    }, given.length, 60000);
    await visit(file.replace(/\.scene$/, ''));
  }
}

const pngOf = (driver) => driver.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
const samePixels = (a, b) => a.width == b.width && a.height == b.height && Buffer.compare(Buffer.from(a.data), Buffer.from(b.data)) == 0;

const cases = {
  async pixels({ driver }) {
    let compared = 0;
    let on = false;
    await eachScene(driver, async (scene) => {
      if (on) await switchOrder(driver, (on = false));
      const before = await canvasPicture(driver);
      const saved = await pngOf(driver);
      await switchOrder(driver, (on = true));
      const box = await canvasBox(driver);
      await pointAtPixel(driver, box, Math.floor(box.width / 2), Math.floor(box.height / 2));
      await waitInPage(driver, 'the pointer named', () => document.getElementById('order-status').textContent != '');
      const after = await canvasPicture(driver);
      assert.ok(samePixels(before, after), `${scene}: the canvas changed with Order on`);
      assert.equal(await pngOf(driver), saved, `${scene}: Save PNG's picture changed with Order on`);
      compared++;
    });
    log(`${compared} scenes: the canvas and Save PNG the same with Order on, the pointer naming, as off`);
  },

  async pointing({ driver }) {
    await switchOrder(driver, true);
    const named = { dots: 0, outline: 0, fill: 0 };
    await eachScene(driver, async (scene) => {
      const { picture, marks } = await pictureOfMarks(driver);
      if (!marks.length) return;
      const { blocks } = await windowVertices(driver);
      const box = await canvasBox(driver);
      // Each mark's pixels well inside it: the 3 x 3 around all its own.
      const inside = new Map();
      const id = (x, y) => {
        const at = 4 * (y * picture.width + x);
        return (picture.data[at] << 16) | (picture.data[at + 1] << 8) | picture.data[at + 2];
      };
      for (let y = 1; y + 1 < picture.height; ++y) {
        for (let x = 1; x + 1 < picture.width; ++x) {
          const mark = id(x, y);
          if (mark == 0 || mark > marks.length) continue;
          let all = true;
          for (let dy = -1; dy <= 1 && all; ++dy) for (let dx = -1; dx <= 1 && all; ++dx) all = id(x + dx, y + dy) == mark;
          if (all) (inside.get(mark) || inside.set(mark, []).get(mark)).push([x, y]);
        }
      }
      // Primitives are numbered from the oldest, drawn last: a GL_POINTS
      // block starts each.
      const starts = [];
      blocks.forEach((block, at) => { if (block.mode == GL.POINTS) starts.push(at); });
      const primitiveOf = (block) => starts.length - starts.filter((start) => start <= block).length + 1;
      // Its kind is its fill's, the last of its blocks.
      const kindOf = (block) => kinds[blocks[(starts.find((first) => first > block) ?? blocks.length) - 1].mode];
      // A few marks of each pass, spread over the frame.
      const chosen = [];
      for (const pass of ['dots', 'outline', 'fill']) {
        const ofPass = [...inside.keys()].filter((mark) => {
          const { mode, face } = marks[mark - 1];
          return (mode == GL.POINTS ? 'dots' : face == GL.LINE ? 'outline' : 'fill') == pass;
        });
        const step = Math.max(1, Math.floor(ofPass.length / 4));
        for (let k = 0; k < ofPass.length && chosen.length < 12 * 3; k += step) chosen.push([pass, ofPass[k]]);
      }
      for (const [pass, number] of chosen) {
        const mark = marks[number - 1];
        const spots = inside.get(number);
        const [x, y] = spots[Math.floor(spots.length / 2)];
        await pointAtPixel(driver, box, x, y);
        const places = blocks[mark.block].vertices;
        await lineSays(driver, `${scene}: the ${pass} at ${x}, ${y}`,
          expectedWords(mark, primitiveOf(mark.block), kindOf(mark.block), places));
        named[pass]++;
      }
    });
    assert.ok(named.dots > 0 && named.outline > 0 && named.fill > 0, `dots, outlines and fills named: ${JSON.stringify(named)}`);
    log(`every scene: ${named.dots} dots, ${named.outline} outlines and ${named.fill} fills named as what painted them`);
  },

  async positions({ driver }) {
    await loadSteps(driver, drawingSteps);
    await switchOrder(driver, true);
    const at512 = await assertLabelsByDots(driver, '512 x 512');
    // The grip, just outside the drawing's bottom-right corner, dragged
    // by the change of size.
    const box = await canvasBox(driver);
    const grip = await driver.evaluate(() => document.getElementById('resize-grip').getBoundingClientRect().toJSON());
    await driver.move(grip.x + grip.width / 2, grip.y + grip.height / 2);
    await driver.down();
    await driver.move(grip.x + grip.width / 2 + 1024 - box.width, grip.y + grip.height / 2 + 512 - box.height, { steps: 8 });
    await driver.up();
    await waitInPage(driver, 'a frame at 1024 x 512', () => {
      const record = window.Module.trianglade.record;
      return record.state(record.current()).viewport[2] == 1024 && window.Module.trianglade.settled();
    });
    const wide = await assertLabelsByDots(driver, '1024 x 512');
    await loadSteps(driver, [...drawingSteps, { verb: 'ticks', count: 9 }]);
    const turned = await assertLabelsByDots(driver, 'after 9 of Rotate\'s steps');
    const clear = await assertLabelsClear(driver, 'after 9 of Rotate\'s steps');
    log(`${at512}, ${wide} and ${turned} dots each with its number by it at 512 x 512, 1024 x 512 and turned` +
      ` (pixel ratio ${options.ratio}); ${clear} labels clear of each other and the dots`);
  },

  async turning({ driver }) {
    // Strips whose first triangle turns each way, a fan and triangles of
    // both turnings, as window pixels (y down).
    const down = strip;
    const up = strip.map(([x, y]) => [x, 880 - y - 400]);
    const steps = [
      { verb: 'menu', path: ['Primitives', 'Triangle Strip'] }, ...down.map(press), { verb: 'enter' },
      ...up.map(([x, y]) => press([x + 200, y])), { verb: 'enter' },
      { verb: 'menu', path: ['Primitives', 'Triangle Fan'] }, ...fan.map(press), { verb: 'enter' },
      { verb: 'menu', path: ['Primitives', 'Triangles'] }, ...triangles.map(press), { verb: 'enter' },
    ];
    const expected = (primitives) => primitives.flatMap(([mode, points]) => {
      const made = [];
      for (let i = 0; i + 2 < points.length; i += mode == GL.TRIANGLES ? 3 : 1) {
        const corners = mode == GL.TRIANGLES ? [i, i + 1, i + 2] : mode == GL.TRIANGLE_FAN ? [0, i + 1, i + 2]
          : i % 2 ? [i + 1, i, i + 2] : [i, i + 1, i + 2];
        // Window pixels have y down: the turning in the window is the
        // other way round.
        const turn = -turningOf(corners.map((v) => points[v]));
        made.push(`${made.length + 1} ${turn > 0 ? 'counter-clockwise' : 'clockwise'}`);
      }
      return made;
    }).sort();
    const table = expected([[GL.TRIANGLE_STRIP, down], [GL.TRIANGLE_STRIP, up.map(([x, y]) => [x + 200, y])],
      [GL.TRIANGLE_FAN, fan], [GL.TRIANGLES, triangles]]);
    assert.ok(table.some((row) => row.endsWith(' clockwise')) && table.some((row) => row.endsWith('counter-clockwise')),
      'the drawing has triangles of both turnings');
    await loadSteps(driver, steps);
    await switchOrder(driver, true);
    for (const ticks of [0, 9, 13]) {
      if (ticks) await loadSteps(driver, [...steps, { verb: 'ticks', count: ticks }]);
      const seen = (await shownLabels(driver)).filter((label) => !label.vertex).map((label) => `${label.text} ${label.turning}`).sort();
      assert.deepEqual(seen, table, `each triangle's arrow after ${ticks} of Rotate's steps`);
    }
    log(`${table.length} triangles' arrows as their vertices turn in the window, unturned and after 9 and 13 of Rotate's steps`);
  },

  async follow({ driver }) {
    await switchOrder(driver, true);
    // A strip drawn vertex by vertex: the step's words name the triangle.
    const points = strip.slice(0, 4);
    await loadSteps(driver, [{ verb: 'menu', path: ['Primitives', 'Triangle Strip'] }, ...points.map(press)]);
    const status = () => driver.evaluate(() => document.getElementById('step-status').textContent);
    const turn = (corners) => (-turningOf(corners.map((v) => points[v])) > 0 ? 'counter-clockwise' : 'clockwise');
    await waitInPage(driver, 'the step\'s words', () => /it makes triangle 2/.test(document.getElementById('step-status').textContent));
    assert.match(await status(), new RegExp(`it makes triangle 2 of the strip: vertices 2, 1 and 3, ${turn([2, 1, 3])}\\.$`));
    // The step's vertex and its triangle marked; a step back marks the one before.
    // The step's triangle marked, corner for corner within a hundredth of
    // a pixel; a step back marks the one before.
    const stepMarked = (corners) => waitInPage(driver, `the step's triangle ${corners} marked`, (wanted) => {
      const outline = document.querySelector('.order-marks .order-step polygon');
      if (!outline) return false;
      const seen = outline.getAttribute('points').split(' ').map((pair) => pair.split(',').map(Number));
      return seen.length == wanted.length && seen.every(([x, y], at) => Math.abs(x - wanted[at][0]) < 0.01 &&
        Math.abs(y - wanted[at][1]) < 0.01);
    }, corners.map((v) => points[v]));
    await stepMarked([2, 1, 3]);
    await clickElement(driver, '#step-back');
    await waitInPage(driver, 'a step back', () => window.Module.trianglade.shown() == window.Module.trianglade.count() - 1 &&
      window.Module.trianglade.settled());
    await stepMarked([0, 1, 2]);
    assert.match(await status(), new RegExp(`it makes triangle 1 of the strip: vertices 0, 1 and 2, ${turn([0, 1, 2])}\\.$`));
    await clickElement(driver, '#step-last');
    await waitInPage(driver, 'the last step', () => window.Module.trianglade.shown() == window.Module.trianglade.count() &&
      window.Module.trianglade.settled());
    // Describe names every triangle.
    await clickElement(driver, '#describe');
    await waitInPage(driver, 'the description', () => /Their triangles/.test(document.getElementById('description').textContent));
    const described = await driver.evaluate(() => document.getElementById('description').textContent);
    assert.match(described, new RegExp(`Triangle strip 1: triangle 1: vertices 0, 1 and 2, ${turn([0, 1, 2])}; ` +
      `triangle 2: vertices 2, 1 and 3, ${turn([2, 1, 3])}\\.`));
    // The Calls panel: the frame drawn up to a call numbers only what is
    // drawn; pointing marks the calls of what is under the pointer.
    await clickElement(driver, '#show-calls');
    await waitInPage(driver, 'the panel open', () => Boolean(document.querySelector('#calls-panel [role="treeitem"]')));
    const shapes = () => driver.evaluate(() => [...document.querySelectorAll('.order-marks .order-shape text')]
      .map((text) => text.textContent).sort().join(' '));
    assert.equal(await shapes(), '1 2', 'both triangles numbered');
    // The fill's draw chosen, then its third vertex: the frame up to it.
    const fillRow = await driver.evaluate(() => [...document.querySelectorAll('#calls-panel [role="treeitem"]')]
      .findIndex((row) => /^fill: GL_TRIANGLE_STRIP/.test(row.textContent)));
    assert.ok(fillRow >= 0, 'the fill\'s draw in the panel');
    const rowBox = await driver.evaluate((r) => [...document.querySelectorAll('#calls-panel [role="treeitem"]')][r]
      .getBoundingClientRect().toJSON(), fillRow);
    await driver.click(rowBox.x + rowBox.width / 2, rowBox.y + rowBox.height / 2);
    // Opened, then down past its glBegin and first two vertices, each a
    // colour and a vertex, to the third vertex.
    await driver.key('ArrowRight');
    for (let k = 0; k < 7; ++k) await driver.key('ArrowDown');
    await waitInPage(driver, 'one triangle numbered', () => [...document.querySelectorAll('.order-marks .order-shape')].length == 1);
    await driver.key('Escape');
    await waitInPage(driver, 'both again', () => [...document.querySelectorAll('.order-marks .order-shape')].length == 2);
    // Pointing at the first triangle's fill marks its glBegin and its vertices' calls.
    const box = await canvasBox(driver);
    const centre = [0, 1, 2].reduce((sum, v) => [sum[0] + points[v][0] / 3, sum[1] + points[v][1] / 3], [0, 0]);
    await driver.move(box.x + centre[0], box.y + centre[1]);
    await lineSays(driver, 'the first triangle pointed at', 'fill of triangle strip 1, triangle 1: vertices 0, 1 and 2');
    const marked = await waitInPage(driver, 'its calls marked', () => {
      const rows = [...document.querySelectorAll('#calls-panel .calls-pointed')].map((row) => row.textContent);
      return rows.length >= 4 && rows;
    });
    assert.ok(marked.some((text) => /glBegin\(GL_TRIANGLE_STRIP\)|fill: GL_TRIANGLE_STRIP/.test(text)), `the glBegin marked: ${marked}`);
    assert.equal(marked.filter((text) => /glVertex3d/.test(text)).length, 3, `its three vertices marked: ${marked}`);
    // The fill's glBegin changed to GL_QUADS: its four vertices one quad.
    await driver.evaluate(() => document.querySelector('#calls-panel [role="tree"]').focus());
    const drawRow = await driver.evaluate(() => [...document.querySelectorAll('#calls-panel [role="treeitem"]')]
      .find((row) => /^fill: GL_TRIANGLE_STRIP/.test(row.textContent)).getBoundingClientRect().toJSON());
    await driver.click(drawRow.x + drawRow.width / 2, drawRow.y + drawRow.height / 2);
    await driver.key('F2');
    await waitInPage(driver, 'the glBegin\'s editor', () => Boolean(document.querySelector('.call-editor select')));
    await driver.evaluate(() => { document.querySelector('.call-editor select').value = '7'; });
    await clickElement(driver, '.call-editor-buttons .control:not(.quiet)');
    await waitInPage(driver, 'one quad numbered', () => {
      const shapes = [...document.querySelectorAll('.order-marks .order-shape text')].map((text) => text.textContent);
      return shapes.length == 1 && shapes[0] == '1';
    });
    await driver.move(box.x + 150, box.y + 370);
    await lineSays(driver, 'the quad pointed at', 'fill of quads 1, quad 1: vertices 0, 1, 2 and 3');
    // The keyboard's crosshair names what it is over: from the window's
    // centre, 16 presses left and down, 8 pixels each, into the first
    // triangle of the strip, its quad undone.
    await clickElement(driver, '#calls-panel .calls-changes button');
    await waitInPage(driver, 'the change undone', () => document.querySelectorAll('.order-marks .order-shape').length == 2);
    await driver.evaluate(() => document.getElementById('finish').focus());
    await driver.keyDown('Shift');
    await driver.key('Tab');
    await driver.key('Tab');
    await driver.keyUp('Shift');
    await waitInPage(driver, 'the drawing area focused', () => document.activeElement.id == 'canvas');
    for (let k = 0; k < 16; ++k) await driver.key('ArrowLeft');
    for (let k = 0; k < 16; ++k) await driver.key('ArrowDown');
    await lineSays(driver, 'the crosshair at 128, 384', 'fill of triangle strip 1, triangle 1: vertices 0, 1 and 2');
    // O switches Order off and on again in the drawing area.
    await driver.key('o');
    await waitInPage(driver, 'Order off by its key', () => document.querySelector('.order-marks').hidden);
    await driver.key('o');
    await waitInPage(driver, 'Order on by its key', () => !document.querySelector('.order-marks').hidden);
    log('the step\'s words and triangle through the step bar, Describe, the scrub, a changed mode\'s quad, the calls of ' +
      'what is pointed at, the crosshair, and O');
  },

  async crowds({ driver }) {
    await loadSteps(driver, fullestDrawing());
    await switchOrder(driver, true);
    await waitInPage(driver, 'the page says the numbers are few', () =>
      /Too many vertices to number them all/.test(document.getElementById('order-status').textContent));
    const labels = await shownLabels(driver);
    const vertexLabels = labels.filter((label) => label.vertex).length;
    assert.ok(vertexLabels > 0 && vertexLabels <= 100, `the newest primitive's numbers alone: ${vertexLabels}`);
    // The newest primitive, drawn first, is number 100.
    const clear = await assertLabelsClear(driver, 'the fullest drawing', (primitive) => primitive == 100);
    // The primitive pointed at numbered too.
    const box = await canvasBox(driver);
    await driver.move(box.x + 40, box.y + 40);
    await waitInPage(driver, 'something named', () => /^(fill|outline|dots) of/.test(document.getElementById('order-status').textContent));
    const pointed = Number((await driver.evaluate(() => document.getElementById('order-status').textContent))
      .match(/^\S+ of [a-z ]+? (\d+)/)[1]);
    const both = await assertLabelsClear(driver, 'the fullest drawing, a primitive pointed at',
      (primitive) => primitive == 100 || primitive == pointed);
    assert.ok(pointed == 100 || both > clear, `primitive ${pointed}, pointed at, numbered too: ${both} labels, ${clear} before`);
    log(`the fullest drawing: ${vertexLabels} vertices numbered, the page saying why; ${clear} labels clear of each other and the dots`);
  },
};

const learnerCases = {
  async touch({ driver }) {
    await loadSteps(driver, drawingSteps);
    await switchOrder(driver, true);
    const box = await canvasBox(driver);
    const count = () => driver.evaluate(() => window.Module.trianglade.count());
    const before = await count();
    // A finger moved over the strip's first triangle, then lifted.
    const centre = [0, 1, 2].reduce((sum, v) => [sum[0] + strip[v][0] / 3, sum[1] + strip[v][1] / 3], [0, 0]);
    const touch = (type, [x, y]) => driver.touch.send(type, type == 'touchEnd' ? [] : [{ x: box.x + x, y: box.y + y, id: 1 }]);
    await touch('touchStart', [centre[0] - 60, centre[1]]);
    for (let k = 1; k <= 6; ++k) await touch('touchMove', [centre[0] - 60 + 10 * k, centre[1]]);
    await lineSays(driver, 'the finger named the triangle', 'fill of triangle strip 1, triangle 1: vertices 0, 1 and 2');
    await touch('touchEnd', centre);
    await waitInPage(driver, 'settled', () => window.Module.trianglade.settled());
    assert.equal(await count(), before, 'a finger moved placed no vertex');
    await driver.touch.tap(box.x + 450, box.y + 450);
    await waitInPage(driver, 'a tap placed a vertex', (was) => window.Module.trianglade.count() == was + 1, before);
    log('a finger moved over the drawing names the triangle under it and places nothing; a tap still places a vertex');
  },
  async positions(session) {
    await cases.positions(session);
  },
};

const name = options.case;
const ratio = Number(options.ratio);
const learner = options.browser == 'chromium' && (name == 'touch' || ratio != 1);
const test = learner ? learnerCases[name] : cases[name];
if (!test) {
  console.error(`no case ${name}; the cases: ${Object.keys(cases).join(', ')}, and touch in chromium`);
  process.exit(2);
}
const label = `${name}${ratio != 1 ? ` at a pixel ratio of ${ratio}` : ''} in ${options.browser}`;
const session = learner ? await openLearnerPage(options.page, { pixelRatio: ratio, touch: name == 'touch' })
  : await openPage(options.browser, options.page, { pixelRatio: ratio });
process.exit(await runCase(session, { label, out: options.out, screenshotName: `${options.browser}-order-${name}` }, test));
