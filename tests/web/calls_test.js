// The Calls panel in one browser, one case per run. A scene played by
// mouse (or opened as a drawing when it gives ticks), then the panel's text
// for the last frame (what Copy puts on the clipboard) compared, line for
// line, with the frame the desktop program draws for the same scene as the
// recording stand-in writes it (support/scene_calls.cpp); scrubbing a fan
// over a strip, by pixels; the fullest drawing, held to the rows on the
// screen; the tree from the keyboard and what a screen reader is told, with
// axe-core; new calls marked while the program draws on and turns; and
// Copy through the browser's own clipboard.
// Usage: node calls_test.js --browser chromium|firefox|webkit --page DIR --out DIR --case NAME [--scene FILE --desktop DIR]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { assertAxeClean } from './support/axe.js';
import { fullestDrawing, sceneDrawing } from './support/drawing_script.js';
import { openLearnerPage } from './support/learner_session.js';
import { openPage } from './support/session.js';
import { clickElement, loadSteps, runCase, waitInPage } from './support/page_state.js';
import { Player, clickCanvas } from './support/player.js';
import { readScene } from './support/scene.js';
import { canvasPicture, colorNear, differingPixels, onlyDotsFailures, pixelAt, samePicture } from './support/picture.js';

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' }, case: { type: 'string' },
    scene: { type: 'string' }, desktop: { type: 'string' },
  },
});

const log = (text) => console.log(`${options.case}: ${text}`);


// Until the picture shows the program as it stands.
const settled = (driver, what) => waitInPage(driver, what, () => {
  const program = window.Module && window.Module.trianglade;
  return Boolean(program) && program.frames() > 0 && program.settled();
});

// The panel as the page shows it: the line saying what the picture shows,
// the tree's active row, and the rows that are page elements, each with
// its text and what a screen reader is told of it.
function panelState(driver) {
  return driver.evaluate(() => {
    const panel = document.getElementById('calls-panel');
    const tree = panel.querySelector('[role="tree"]');
    const list = tree && tree.parentElement;
    const rows = tree ? [...tree.querySelectorAll('[role="treeitem"]')] : [];
    rows.sort((a, b) => a.offsetTop - b.offsetTop);
    return {
      hidden: panel.hidden,
      expanded: document.getElementById('show-calls').getAttribute('aria-expanded'),
      where: (document.getElementById('calls-where') || {}).textContent,
      state: (panel.querySelector('pre') || {}).textContent,
      active: tree && tree.getAttribute('aria-activedescendant'),
      focused: document.activeElement === tree,
      list: list ? { top: list.scrollTop, height: list.clientHeight, scrollHeight: list.scrollHeight,
        box: list.getBoundingClientRect().toJSON() } : null,
      rows: rows.map((row) => ({
        id: row.id, text: row.firstChild.textContent, box: row.getBoundingClientRect().toJSON(),
        level: row.getAttribute('aria-level'), place: row.getAttribute('aria-posinset'),
        of: row.getAttribute('aria-setsize'), expanded: row.getAttribute('aria-expanded'),
        selected: row.getAttribute('aria-selected'), fresh: !row.lastChild.hidden,
      })),
    };
  });
}

// Calls pressed: the panel open, once it shows the last frame.
async function openPanel(driver) {
  await clickElement(driver, '#show-calls');
  return waitInPage(driver, 'the panel open', () => {
    const panel = document.getElementById('calls-panel');
    const where = document.getElementById('calls-where');
    return !panel.hidden && where && /calls in/.test(where.textContent) &&
      panel.querySelector('[role="treeitem"]') && document.activeElement === panel.querySelector('[role="tree"]');
  }).then(() => panelState(driver));
}

// What Copy gives: the clipboard's writeText seen from the page, as every
// engine lets a page replace it, so that the text is the panel's own.
async function copiedText(driver) {
  await driver.evaluate(() => {
    window.copiedCalls = null;
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: (text) => { window.copiedCalls = text; return Promise.resolve(); } },
    });
  });
  await clickElement(driver, '#calls-panel button');
  const { text } = await waitInPage(driver, 'the copied calls', () => window.copiedCalls && { text: window.copiedCalls });
  return text;
}

const frameLines = (text) => text.slice(text.indexOf('// The frame: ')).split('\n');

function assertSameLines(seen, expected, what, files) {
  const first = seen.findIndex((line, i) => line !== expected[i]);
  if (first < 0 && seen.length === expected.length) return;
  fs.mkdirSync(options.out, { recursive: true });
  fs.writeFileSync(files.seen, seen.join('\n'));
  const at = first < 0 ? Math.min(seen.length, expected.length) : first;
  throw new Error(`${what}: line ${at + 1} is ${JSON.stringify(seen[at])}, the desktop's ` +
    `${JSON.stringify(expected[at])} (${seen.length} lines against ${expected.length}; the panel's text is in ${files.seen}, ` +
    `the desktop's in ${files.expected})`);
}

// A strip of four green vertices, then a fan of five blue ones over it,
// each finished: window pixels, as a person clicks them.
const strip = [[120, 300], [180, 160], [240, 300], [300, 160]];
const fan = [[260, 420], [100, 250], [220, 120], [360, 140], [440, 300]];

async function drawFanOverStrip(driver) {
  const player = new Player(driver, { steps: [] }, log);
  const menu = (entries) => player.run({ verb: 'menu', entries, line: 0 });
  await menu(['Primitives', 'Triangle Strip']);
  await menu(['Colors', 'Green']);
  for (const [x, y] of strip) await clickCanvas(driver, x, y);
  await driver.key('Enter');
  await menu(['Primitives', 'Triangle Fan']);
  await menu(['Colors', 'Blue']);
  for (const [x, y] of fan) await clickCanvas(driver, x, y);
  await driver.key('Enter');
  await settled(driver, 'the fan over the strip drawn');
}

function assertSamePicture(seen, expected, what) {
  assert.ok(samePicture(seen, expected), `${what}: ${differingPixels(seen, expected)} pixels differ`);
}

// The picture as the program draws it with only its black dots and
// outlines: no pixel of a fill's colour.
function colouredPixels(picture) {
  let count = 0;
  for (let i = 0; i < picture.data.length; i += 4) {
    const [r, g, b] = picture.data.subarray(i, i + 3);
    if (Math.max(r, g, b) - Math.min(r, g, b) > 3) count++;
  }
  return count;
}

// A picture with the black pixels of another (its dots and outlines, which
// the program draws over every fill) laid over it.
function withBlackOf(picture, over) {
  const data = picture.data.slice();
  for (let i = 0; i < data.length; i += 4) {
    if (colorNear((over.data[i] << 16) | (over.data[i + 1] << 8) | over.data[i + 2], 0)) data.set(over.data.subarray(i, i + 4), i);
  }
  return { ...picture, data };
}

// The picture at each glVertex3d of the newest primitive's draw of a pass:
// the draw's line reached from the top with the keys, opened, then each of
// its calls chosen in turn down to its glEnd.
async function picturesAtVertices(driver, pass) {
  const activeRow = async () => {
    const state = await panelState(driver);
    return { state, row: state.rows.find((row) => row.id === state.active) };
  };
  await focusTree(driver);
  await driver.key('Home');
  for (let at = await activeRow(); !at.row.text.startsWith(`${pass}:`); at = await activeRow()) await driver.key('ArrowDown');
  await driver.key('ArrowRight');
  await driver.key('ArrowRight');
  const pictures = [];
  for (let at = await activeRow(); at.row.text !== 'glEnd();'; at = await activeRow()) {
    if (at.row.text.startsWith('glVertex3d(')) {
      assert.equal(at.row.selected, 'true', `${pass}: ${at.row.text} is not chosen`);
      assert.match(at.state.where, /drawn up to call \d+\. Escape/);
      pictures.push(await canvasPicture(driver));
    }
    await driver.key('ArrowDown');
  }
  return pictures;
}

async function focusTree(driver) {
  await driver.evaluate(() => document.querySelector('#calls-panel [role="tree"]').focus());
}

// A red triangle, finished, and a green strip of two vertices in progress.
async function drawTriangleAndStrip(driver) {
  for (const [x, y] of [[100, 100], [400, 100], [250, 400]]) await clickCanvas(driver, x, y);
  await driver.key('Enter');
  const player = new Player(driver, { steps: [] }, log);
  await player.run({ verb: 'menu', entries: ['Primitives', 'Triangle Strip'], line: 0 });
  await player.run({ verb: 'menu', entries: ['Colors', 'Green'], line: 0 });
  await clickCanvas(driver, 100, 450);
  await clickCanvas(driver, 200, 300);
  await settled(driver, 'the triangle and the strip drawn');
}

// Calls pressed from the keyboard: Enter on the button. Keys sent to
// Firefox ESR over WebDriver BiDi press no button (they arrive as keydown
// and keyup alone), so there it is clicked.
async function pressCalls(driver) {
  if (driver.engine === 'firefox') {
    await clickElement(driver, '#show-calls');
    return;
  }
  await driver.evaluate(() => document.getElementById('show-calls').focus());
  await driver.key('Enter');
}


// The line over the calls on calls changed: its text, and which of its
// buttons show.
const changesState = (driver) => driver.evaluate(() => ({
  hidden: document.querySelector('.calls-changes').hidden,
  text: document.getElementById('calls-changes-text').textContent,
  buttons: [...document.querySelectorAll('.calls-changes button')].filter((button) => !button.hidden)
    .map((button) => button.textContent),
}));

const waitForChanges = (driver, what, pattern) => waitInPage(driver, what, (source) => {
  const bar = document.querySelector('.calls-changes');
  const text = document.getElementById('calls-changes-text').textContent;
  return source === null ? bar.hidden : !bar.hidden && new RegExp(source).test(text);
}, pattern === null ? null : pattern.source);

// The triangle's fill is the frame's last draw: its last vertex chosen.
async function chooseTriangleFillVertex(driver) {
  await focusTree(driver);
  await driver.key('End');
  await driver.key('ArrowRight');
  await driver.key('End');
  await driver.key('ArrowUp');
  const state = await panelState(driver);
  return state.rows.find((row) => row.id === state.active);
}

// The editor open on the call at hand (Enter on its row), its fields.
async function openEditor(driver, key = 'Enter') {
  await driver.key(key);
  return waitInPage(driver, 'the editor open', () => {
    const editor = document.querySelector('.call-editor');
    return editor && editor.contains(document.activeElement) && [...editor.querySelectorAll('input, select')]
      .map((field) => ({ label: field.getAttribute('aria-label'), value: field.value, tag: field.tagName }));
  });
}

// Fields of the editor typed into (by their argument's name), then Enter.
async function applyFields(driver, values) {
  await driver.evaluate((given) => {
    for (const [name, value] of Object.entries(given)) {
      const field = document.getElementById('call-editor-' + name.replace(/\W+/g, '-'));
      field.value = value;
      field.focus();
    }
  }, values);
  await driver.key('Enter');
}

// The triangle's last vertex moved in its fill alone, to x 0.5.
async function moveTriangleFillVertex(driver, x = '0.5') {
  const row = await chooseTriangleFillVertex(driver);
  assert.equal(row.text, 'glVertex3d(-0.0234375, -0.5625, -1);', 'the triangle\'s third vertex, at window pixel (250, 400)');
  await openEditor(driver);
  await applyFields(driver, { x });
  await waitInPage(driver, 'the editor closed', () => !document.querySelector('.call-editor'));
}

// Inside the triangle with its third vertex at x 0.5 (window pixel 384),
// outside the triangle as drawn: red only in the changed frame.
const movedFill = [370, 380];
const isRed = (picture) => colorNear(pixelAt(picture, ...movedFill), 0xff0000);
const isWhite = (picture) => colorNear(pixelAt(picture, ...movedFill), 0xffffff);

// What Share gives: the link, through a clipboard the test holds.
async function sharedLink(driver) {
  await driver.evaluate(() => {
    window.sharedLink = null;
    Object.defineProperty(navigator, 'share', { configurable: true, value: undefined });
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: (text) => { window.sharedLink = text; return Promise.resolve(); } },
    });
  });
  await clickElement(driver, '#share');
  const { link } = await waitInPage(driver, 'the link shared', () => window.sharedLink && { link: window.sharedLink });
  return link;
}

async function pressWithControl(driver, key) {
  await driver.keyDown('Control');
  await driver.key(key);
  await driver.keyUp('Control');
}

// The state the panel shows, beside the state the layer's record holds
// for the last frame (record.js: the viewport's words, the projection's
// and the model-view's floats), read at one moment.
const shownState = (driver) => driver.evaluate(() => {
  const start = window.Module.trianglade.record.current().start;
  const floats = new Float32Array(start.buffer, start.byteOffset, start.length);
  return {
    text: document.querySelector('#calls-panel pre').textContent,
    viewport: Array.from(start.subarray(42, 46), (word) => word | 0),
    projection: Array.from(floats.subarray(0, 16)), modelView: Array.from(floats.subarray(16, 32)),
    frames: window.Module.trianglade.frames(), settled: window.Module.trianglade.settled(),
    turning: window.Module.trianglade.turning(),
  };
});

// The numbers of the glLoadMatrixf after glMatrixMode(GL_name) in a state's text.
function matrixIn(text, name) {
  const lines = text.split('\n');
  const load = /^glLoadMatrixf\(\(const GLfloat\[16\]\)\{(.*)\}\);$/.exec(lines[lines.indexOf(`glMatrixMode(GL_${name});`) + 1]);
  assert.ok(load, `no matrix after glMatrixMode(GL_${name}) in:\n${text}`);
  return load[1].split(', ').map(Number);
}

// The panel's state is the record's, number for number (each written as
// the shortest that reads as the same float).
function assertFramesState(state, what) {
  assert.ok(state.text.split('\n').includes(`glViewport(${state.viewport.join(', ')});`),
    `${what}: the record's viewport is ${state.viewport.join(', ')}; the panel says:\n${state.text}`);
  for (const [name, matrix] of [['PROJECTION', state.projection], ['MODELVIEW', state.modelView]]) {
    assert.deepEqual(matrixIn(state.text, name).map(Math.fround), matrix, `${what}: the ${name} matrix shown is not the frame's`);
  }
}

const rowsOf = (state) => state.rows.map((row) => [row.text.split('(')[0].split(':')[0], row.level, row.place, row.of,
  row.expanded]);

const cases = {
  // The panel's text for the scene's last frame against the desktop's.
  async scene(session) {
    const { driver } = session;
    const scene = readScene(options.scene);
    const drawing = sceneDrawing(options.scene);
    if (drawing.steps.some((step) => step.verb === 'ticks')) {
      await loadSteps(driver, drawing.steps);
    } else {
      const player = new Player(driver, scene, log);
      await player.play();
      await player.stillPicture();
    }
    await settled(driver, 'the scene played');
    const opened = await openPanel(driver);
    const text = await copiedText(driver);
    const expectedFile = path.join(options.desktop, `${scene.name}.c`);
    const expected = fs.readFileSync(expectedFile, 'utf8').split('\n');
    assertSameLines(frameLines(text), expected, `${scene.name}'s last frame`,
      { seen: path.join(options.out, `${options.browser}-${scene.name}-calls.c`), expected: expectedFile });
    // The rows on the screen are lines of that text.
    // A long call wraps where the panel is narrow: its lines joined again.
    const shown = opened.rows.map((row) => row.text.replace(/\n */g, ' '));
    const top = [];
    let inDraw = false;
    for (const line of expected.slice(1)) {
      if (line.startsWith('// ')) top.push(line.slice(3));
      else if (!inDraw && line) top.push(line);
      inDraw = line.startsWith('// ') || (inDraw && line !== 'glEnd();');
    }
    assert.deepEqual(shown, top.slice(0, shown.length), 'the rows shown are the frame\'s top-level lines');
    assert.match(opened.where, new RegExp(`^${expected[0].match(/(\d+) calls in (\d+) draws/)[0]}\\.$`));
    log(`${scene.name}: ${expected.length - 2} lines of the last frame as the desktop program's, ${shown.length} rows shown`);
  },

  // Up to the end of the first draw, the newest primitive's dots alone; up
  // to its fill, that primitive whole and nothing older (a fresh program
  // given the fan alone draws the same picture); up to the last call, the
  // live picture, as Escape shows it again.
  async 'scrub-fan-over-strip'(session) {
    const { driver } = session;
    await drawFanOverStrip(driver);
    const live = await canvasPicture(driver);
    const opened = await openPanel(driver);
    assert.deepEqual(opened.rows.map((row) => row.text.split(':')[0]).slice(0, 6),
      ['glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);', 'dots', 'glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);',
        'outline', 'glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);', 'fill']);
    await driver.key('Home');
    await driver.key('ArrowDown');
    const dots = onlyDotsFailures(await canvasPicture(driver), fan);
    assert.equal(dots, null, `up to the first draw's end: ${dots}`);
    let state = await panelState(driver);
    assert.equal(state.rows[1].selected, 'true');
    assert.match(state.where, /drawn up to call 13\. Escape/);
    for (let i = 0; i < 4; i++) await driver.key('ArrowDown');
    const fanWhole = await canvasPicture(driver);
    await driver.key('End');
    assertSamePicture(await canvasPicture(driver), live, 'up to the last call');
    state = await panelState(driver);
    assert.equal(state.rows.at(-1).selected, 'true');
    await driver.key('Home');
    await driver.key('Escape');
    assertSamePicture(await canvasPicture(driver), live, 'after Escape');
    state = await panelState(driver);
    assert.ok(state.rows.every((row) => row.selected === 'false'), 'Escape leaves no call chosen');
    assert.match(state.where, /draws\.$/);
    // The same, by a click on a row: the first draw's line.
    const row = state.rows[1];
    await driver.click(row.box.x + row.box.width / 2, row.box.y + row.box.height / 2);
    assert.equal(onlyDotsFailures(await canvasPicture(driver), fan), null, 'a click on the first draw\'s line');
    await clickElement(driver, '#show-calls');
    assertSamePicture(await canvasPicture(driver), live, 'the panel closed');
    assert.equal((await panelState(driver)).expanded, 'false');
    // The fan alone, in a fresh program.
    await loadSteps(driver, [{ verb: 'menu', path: ['Primitives', 'Triangle Fan'] }, { verb: 'menu', path: ['Colors', 'Blue'] },
      ...fan.map(([x, y]) => ({ verb: 'press', x, y })), { verb: 'enter' }]);
    assertSamePicture(fanWhole, await canvasPicture(driver), 'up to the newest primitive\'s fill against the fan alone');
    log('the first draw shows the fan\'s dots alone, its fill the fan alone (0 pixels off), the last call the live picture');
  },

  // A call inside a draw: the frame up to exactly that vertex. In the fan's
  // dots, only the dots up to it; in the fan's fill, its dots and outline
  // (the black of a fresh program given the whole fan) over the fill a
  // fresh program draws of the fan's vertices up to it.
  async 'scrub-vertices'(session) {
    const { driver } = session;
    await drawFanOverStrip(driver);
    await openPanel(driver);
    const dots = await picturesAtVertices(driver, 'dots');
    const fills = await picturesAtVertices(driver, 'fill');
    assert.deepEqual([dots.length, fills.length], [fan.length, fan.length], 'a glVertex3d row for each of the fan\'s vertices');
    dots.forEach((picture, k) => {
      const failures = onlyDotsFailures(picture, fan.slice(0, k + 1));
      assert.equal(failures, null, `up to the dots' vertex ${k + 1}: ${failures}`);
    });
    const fanSteps = (k) => [{ verb: 'menu', path: ['Primitives', 'Triangle Fan'] }, { verb: 'menu', path: ['Colors', 'Blue'] },
      ...fan.slice(0, k).map(([x, y]) => ({ verb: 'press', x, y }))];
    await loadSteps(driver, [...fanSteps(fan.length), { verb: 'enter' }]);
    const wholeFan = await canvasPicture(driver);
    for (let k = 1; k <= fan.length; k++) {
      await loadSteps(driver, fanSteps(k));
      const expected = withBlackOf(await canvasPicture(driver), wholeFan);
      assertSamePicture(fills[k - 1], expected, `up to the fill's vertex ${k} against a fresh fan of ${k} vertices`);
    }
    assertSamePicture(fills.at(-1), wholeFan, 'up to the fill\'s last vertex against the whole fan');
    log(`each of the ${fan.length} vertices of the fan's dots and of its fill draws the frame up to it, 0 pixels off`);
  },

  // What painted a pixel, as the record names it (record.pick): the fan's
  // first dot at its vertex, its outline between two vertices, its fill
  // inside its first triangle, nothing outside; with the frame drawn only
  // up to its dots, the dot and no fill. Each pick leaves the canvas's
  // pixels as they were, and names a glBegin of the frame.
  async pick(session) {
    const { driver } = session;
    await drawFanOverStrip(driver);
    const live = await canvasPicture(driver);
    const picks = await driver.evaluate((at) => {
      const record = window.Module.trianglade.record;
      const frame = record.current();
      const height = window.Module.ctx.drawingBufferHeight;
      const dotsEnd = [...Array(frame.count).keys()].find((i) => record.functionOf(frame, i).name == 'glEnd');
      return at.map(([x, y, whole]) => {
        const named = record.pick(frame, whole ? frame.count - 1 : dotsEnd, x, height - y);
        if (!named) return null;
        const begins = [...Array(named.begin).keys()].filter((i) => record.functionOf(frame, i).name == 'glBegin');
        return { ...named, beginCall: record.functionOf(frame, named.begin).name, beginsBefore: begins.length };
      });
    }, [[...fan[0], true], [180, 335, true], [193, 263, true], [500, 20, true], [...fan[0], false], [193, 263, false]]);
    const [dot, outline, fill, outside, dotAlone, noFill] = picks;
    const expected = (block, element, kind, vertices) => ({ block, element, kind, vertices, beginCall: 'glBegin', beginsBefore: block });
    const without = ({ begin, ...rest }) => rest;
    assert.deepEqual(without(dot), expected(0, 0, 'point', [0]), 'the fan\'s first dot');
    assert.deepEqual(without(outline), expected(1, 0, 'line', [0, 1]), 'the fan\'s outline from vertex 0 to 1');
    assert.deepEqual(without(fill), expected(2, 0, 'area', [0, 1, 2]), 'the fan\'s first triangle\'s fill');
    assert.equal(outside, null, 'nothing outside the drawing');
    assert.deepEqual(without(dotAlone), expected(0, 0, 'point', [0]), 'the dot, up to the dots\' end');
    assert.equal(noFill, null, 'no fill up to the dots\' end');
    assertSamePicture(await canvasPicture(driver), live, 'the canvas after the picks');
    log('a dot, an outline and a fill named where the frame painted them, nothing outside; the canvas 0 pixels off');
  },

  // chooses the last call, with elements only for the rows on the screen,
  // folded and open.
  async 'fullest-drawing'(session) {
    const { driver } = session;
    await loadSteps(driver, fullestDrawing());
    const live = await canvasPicture(driver);
    const check = (state, what) => {
      const { list } = state;
      const onScreen = Math.ceil(list.height / Math.min(...state.rows.map((row) => row.box.height))) + 1;
      assert.ok(state.rows.length > 0 && state.rows.length <= onScreen,
        `${what}: ${state.rows.length} rows are page elements, room for ${onScreen}`);
      for (const row of state.rows) {
        assert.ok(row.box.bottom > list.box.top && row.box.top < list.box.bottom, `${what}: ${row.id} is off the screen`);
      }
    };
    const opened = await openPanel(driver);
    assert.match(opened.where, /^60801 calls in 300 draws\.$/);
    check(opened, 'opened');
    await driver.key('End');
    let state = await panelState(driver);
    assert.ok(state.list.top + state.list.height >= state.list.scrollHeight - 1, 'at the list\'s end');
    assert.equal(state.rows.at(-1).text, 'fill: GL_TRIANGLES, 100 vertices');
    assert.equal(state.rows.at(-1).selected, 'true');
    assert.match(state.where, /drawn up to call 60801\./);
    check(state, 'at the end');
    assertSamePicture(await canvasPicture(driver), live, 'up to the last call');
    // The last draw open: its 202 calls, and still only the rows on the screen.
    await driver.key('ArrowRight');
    await driver.key('End');
    state = await panelState(driver);
    assert.equal(state.rows.at(-1).text, 'glEnd();');
    assert.deepEqual([state.rows.at(-1).level, state.rows.at(-1).place, state.rows.at(-1).of], ['2', '202', '202']);
    assert.match(state.where, /drawn up to call 60801\./);
    check(state, 'the last draw open, at the end');
    assertSamePicture(await canvasPicture(driver), live, 'up to the last call, the last draw open');
    log(`${state.rows.length} of 60801 rows are page elements at the end; the last call's picture is the live one`);
  },

  // The tree from the keyboard alone: Calls pressed with Enter gives it the
  // focus; the arrows, Home, End, Enter and Escape do as the WAI-ARIA tree
  // does, the active row is the one a screen reader is told of, each row
  // says its level, place and number of siblings, and a draw whether it is
  // open; none of the keys reaches the program. axe-core finds nothing
  // amiss with the panel open and a call chosen.
  async keyboard(session) {
    const { driver } = session;
    await drawTriangleAndStrip(driver);
    const steps = await driver.evaluate(() => window.Module.trianglade.count());
    await pressCalls(driver);
    await waitInPage(driver, 'the tree focused', () => document.activeElement.getAttribute('role') === 'tree');
    let state = await panelState(driver);
    assert.equal(state.expanded, 'true');
    const strip = (expanded) => [['glClear', '1', '1', '9', null], ['dots', '1', '2', '9', expanded], ['glPolygonMode', '1', '3', '9', null],
      ['fill', '1', '4', '9', 'false']];
    assert.deepEqual(rowsOf(state).slice(0, 4), strip('false'));
    assert.equal(state.rows.length, 9, 'the strip\'s dots and fill, the triangle\'s dots, outline and fill, and their glClear and glPolygonMode');
    assert.equal(state.active, 'calls-row-0');
    for (const line of ['glClearColor(1, 1, 1, 1);', 'glPointSize(10);', 'glLineWidth(5);', 'glEnable(GL_DEPTH_TEST);',
      'glViewport(0, 0, 512, 512);', 'glLoadMatrixf((const GLfloat[16]){1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.2, 0, 0, 0, -1, 1});']) {
      assert.ok(state.state.split('\n').includes(line), `the state says ${line}:\n${state.state}`);
    }
    await driver.key('ArrowDown');
    await driver.key('ArrowRight');
    state = await panelState(driver);
    assert.equal(state.active, 'calls-row-1');
    assert.deepEqual(rowsOf(state).slice(0, 9), [...strip('true').slice(0, 2),
      ['glBegin', '2', '1', '6', null], ['glColor3d', '2', '2', '6', null], ['glVertex3d', '2', '3', '6', null],
      ['glColor3d', '2', '4', '6', null], ['glVertex3d', '2', '5', '6', null], ['glEnd', '2', '6', '6', null],
      ['glPolygonMode', '1', '3', '9', null]]);
    assert.equal(state.rows[1].selected, 'true');
    await driver.key('ArrowRight');
    state = await panelState(driver);
    assert.deepEqual([state.active, state.rows[2].selected], ['calls-row-2', 'true'], 'Right on an open draw: its first call');
    await driver.key('ArrowLeft');
    assert.equal((await panelState(driver)).active, 'calls-row-1', 'Left on a call of a draw: its line');
    await driver.key('ArrowLeft');
    state = await panelState(driver);
    assert.deepEqual(rowsOf(state).slice(0, 4), strip('false'), 'Left on an open draw folds it');
    await driver.key('Enter');
    assert.equal((await panelState(driver)).rows[1].expanded, 'true', 'Enter opens a draw');
    await driver.key(' ');
    assert.equal((await panelState(driver)).rows[1].expanded, 'false', 'Space folds it');
    await driver.key('End');
    state = await panelState(driver);
    assert.deepEqual([state.active, state.rows.at(-1).selected], ['calls-row-8', 'true']);
    await driver.key('Home');
    state = await panelState(driver);
    assert.deepEqual([state.active, state.rows[0].selected], ['calls-row-0', 'true']);
    await driver.key('ArrowDown');
    await assertAxeClean(driver, 'with the calls panel open and a call chosen', log);
    await driver.key('Escape');
    state = await panelState(driver);
    assert.ok(state.rows.every((row) => row.selected === 'false'), 'Escape: no call chosen');
    assert.equal(state.focused, true);
    assert.equal(await driver.evaluate(() => window.Module.trianglade.count()), steps, 'no key reached the program');
    await pressCalls(driver);
    state = await panelState(driver);
    assert.deepEqual([state.hidden, state.expanded], [true, 'false'], 'Calls again closes the panel');
    log('the tree\'s keys, its rows\' levels, places and sizes, the state above it, axe-core with a call chosen');
  },

  // New calls marked against the frame before: a vertex's in each draw of
  // its primitive, a new outline whole; they stay marked while the drawing
  // turns and the frames stay the same, as the call chosen stays drawn.
  async 'new-calls'(session) {
    const { driver } = session;
    await drawTriangleAndStrip(driver);
    let state = await openPanel(driver);
    assert.ok(state.rows.every((row) => !row.fresh), 'nothing new when the panel opens');
    await clickCanvas(driver, 300, 450);
    await settled(driver, 'a third vertex');
    // 44 calls: glClear; the strip's dots and fill (8 each) and a glPolygonMode;
    // the triangle's dots, outline and fill and two more.
    state = await waitInPage(driver, 'the frame shown', () => /^44 calls/.test(document.getElementById('calls-where').textContent))
      .then(() => panelState(driver));
    assert.deepEqual(state.rows.map((row) => row.fresh), [false, true, false, true, false, false, false, false, false]
      .slice(0, state.rows.length), 'the strip\'s dots and fill are new');
    await focusTree(driver);
    await driver.key('Home');
    await driver.key('ArrowDown');
    await driver.key('ArrowRight');
    state = await panelState(driver);
    assert.deepEqual(state.rows.slice(2, 10).map((row) => [row.text.split('(')[0], row.fresh]), [['glBegin', false],
      ['glColor3d', false], ['glVertex3d', false], ['glColor3d', false], ['glVertex3d', false], ['glColor3d', true],
      ['glVertex3d', true], ['glEnd', false]], 'the new vertex\'s colour and vertex in the dots');
    await driver.evaluate(() => document.getElementById('canvas').focus());
    await driver.key('Enter');
    await settled(driver, 'the strip finished');
    state = await waitInPage(driver, 'the outline shown', () => /^53 calls/.test(document.getElementById('calls-where').textContent))
      .then(() => panelState(driver));
    const marked = state.rows.filter((row) => row.fresh).map((row) => row.text);
    assert.deepEqual(marked, ['glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);', 'outline: GL_TRIANGLE_STRIP, 3 vertices'],
      'the new outline and its polygon mode');
    // Turning, with the strip's dots chosen: each frame is the same, and is
    // drawn up to them again.
    await focusTree(driver);
    await driver.key('Home');
    await driver.key('ArrowDown');
    const framesBefore = await driver.evaluate(() => window.Module.trianglade.frames());
    await new Player(driver, { steps: [] }, log).run({ verb: 'menu', entries: ['Rotate'], line: 0 });
    await waitInPage(driver, 'five turned frames', (from) => window.Module.trianglade.frames() >= from + 5, framesBefore);
    const turning = await canvasPicture(driver);
    assert.equal(colouredPixels(turning), 0, 'while turning, the picture is the strip\'s dots alone');
    state = await panelState(driver);
    assert.equal(state.rows[1].selected, 'true', 'the choice kept while the frames are the same');
    assert.deepEqual(state.rows.filter((row) => row.fresh).map((row) => row.text)[1], 'outline: GL_TRIANGLE_STRIP, 3 vertices');
    await new Player(driver, { steps: [] }, log).run({ verb: 'menu', entries: ['Rotate'], line: 0 });
    await focusTree(driver);
    await driver.key('Escape');
    await settled(driver, 'the rotation stopped');
    assert.ok(colouredPixels(await canvasPicture(driver)) > 1000, 'Escape: the fills again');
    log('new calls marked for a vertex and an outline, and kept with the call chosen while the drawing turned');
  },

  // A vertex of the fill moved: the fill moves, the dots and outline stay;
  // Undo, Ctrl+Z and Reset give the live picture back, 0 pixels off; the
  // drawing's link is the same throughout.
  async 'change-undo-reset'(session) {
    const { driver } = session;
    await drawTriangleAndStrip(driver);
    const link = await sharedLink(driver);
    const steps = await driver.evaluate(() => window.Module.trianglade.count());
    const live = await canvasPicture(driver);
    assert.ok(isWhite(live), 'the spot is outside the triangle as drawn');
    await openPanel(driver);
    await moveTriangleFillVertex(driver);
    await waitForChanges(driver, 'one call changed', /^1 call changed\. The changes live only in this frame and in its C program/);
    assert.ok(isRed(await canvasPicture(driver)), 'the changed fill covers the spot');
    let state = await panelState(driver);
    assert.equal(state.rows.find((row) => row.id === state.active).text, 'glVertex3d(0.5, -0.5625, -1);');
    assert.ok(state.rows.find((row) => row.id === state.active).fresh, 'the changed call is marked');
    assert.equal(state.focused, true, 'the focus back on the calls');
    assert.deepEqual((await changesState(driver)).buttons, ['Undo', 'Reset']);
    await clickElement(driver, '#calls-undo');
    await waitForChanges(driver, 'no call changed after Undo', null);
    assertSamePicture(await canvasPicture(driver), live, 'after Undo');

    await moveTriangleFillVertex(driver);
    await waitForChanges(driver, 'changed again', /^1 call changed/);
    await focusTree(driver);
    await pressWithControl(driver, 'z');
    await waitForChanges(driver, 'no call changed after Ctrl+Z', null);
    assertSamePicture(await canvasPicture(driver), live, 'after Ctrl+Z');

    // Two calls: the vertex, and the colour given before it.
    await moveTriangleFillVertex(driver);
    await driver.key('ArrowUp');
    assert.match((await panelState(driver)).rows.find((row) => row.selected === 'true').text, /^glColor3d\(1, 0, 0\);$/);
    await openEditor(driver);
    await applyFields(driver, { red: '0', green: '0', blue: '1' });
    await waitForChanges(driver, 'two calls changed', /^2 calls changed\./);
    assert.ok((pixelAt(await canvasPicture(driver), ...movedFill) & 0xff) > 100, 'the spot shaded towards blue');
    assert.equal(await sharedLink(driver), link, 'Share gives the drawing as the program made it');
    await clickElement(driver, '#calls-reset');
    await waitForChanges(driver, 'no call changed after Reset', null);
    assertSamePicture(await canvasPicture(driver), live, 'after Reset');
    assert.equal(await driver.evaluate(() => window.Module.trianglade.count()), steps, 'no step made or lost');
    assert.equal(await sharedLink(driver), link);
    log('a moved vertex moves the fill; Undo, Ctrl+Z and Reset give the live picture back, 0 pixels off; the link the same');
  },

  // Typed values that the layer cannot draw get a message at their field,
  // naming what it takes; the call and the picture stay as they were.
  async 'bad-values'(session) {
    const { driver } = session;
    await drawTriangleAndStrip(driver);
    const live = await canvasPicture(driver);
    await openPanel(driver);
    const typed = [
      ['vertex', 'x', '', /^Nothing is typed: x takes a number from -1000 to 1000\.$/],
      ['vertex', 'y', 'abc', /^“abc” is not a number; type one in decimal, such as 0\.5: y takes/],
      ['vertex', 'x', '1e999', /^“1e999” is too large for a double: x takes/],
      ['vertex', 'z', 'NaN', /^“NaN” is not a finite number: z takes/],
      ['vertex', 'x', '0x10', /^“0x10” is hexadecimal; type it in decimal, such as 0\.5: x takes/],
      ['glPointSize', 'size', '0', /^“0” is out of range: size takes a number greater than 0 and at most 255\.$/],
      ['glPointSize', 'size', '-0', /^“-0” is out of range: size takes/],
      ['glPointSize', 'size', '256', /^“256” is out of range: size takes a number greater than 0 and at most 255\.$/],
      ['glLineWidth', 'width', '0', /^“0” is out of range: width takes a number greater than 0 and at most 255\.$/],
    ];
    for (const [call, field, text, message] of typed) {
      if (call === 'vertex') {
        await chooseTriangleFillVertex(driver);
        await openEditor(driver);
      } else {
        await clickElement(driver, `.calls-state-line[data-line="${call == 'glPointSize' ? 'pointSize' : 'lineWidth'}"]`);
        await waitInPage(driver, 'the state\'s editor open', () => Boolean(document.querySelector('.call-editor input')));
      }
      await applyFields(driver, { [field]: text });
      const seen = await waitInPage(driver, `the message for ${JSON.stringify(text)}`, (name) => {
        const input = document.getElementById('call-editor-' + name);
        const said = document.getElementById('call-editor-' + name + '-message');
        return input && said.textContent && { said: said.textContent, invalid: input.getAttribute('aria-invalid'),
          focused: document.activeElement === input, describedBy: input.getAttribute('aria-describedby') };
      }, field);
      assert.match(seen.said, message, `${field} = ${JSON.stringify(text)}`);
      assert.deepEqual([seen.invalid, seen.focused, seen.describedBy], ['true', true, `call-editor-${field}-message`]);
      assertSamePicture(await canvasPicture(driver), live, `after ${field} = ${JSON.stringify(text)}`);
      assert.equal((await changesState(driver)).hidden, true, 'no call changed');
      await driver.key('Escape');
      await waitInPage(driver, 'the editor closed', () => !document.querySelector('.call-editor'));
    }
    assertSamePicture(await canvasPicture(driver), live, 'at the end');
    log(`${typed.length} bad values each with its message at its field, the picture as it was`);
  },

  // While calls are changed the program draws on: the same calls turned
  // keep the changes; a new vertex shows the program's own frame, with the
  // changes kept aside and a way to bring them back; nothing of the
  // drawing is lost.
  async 'changes-follow'(session) {
    const { driver } = session;
    await drawTriangleAndStrip(driver);
    await openPanel(driver);
    await moveTriangleFillVertex(driver);
    await waitForChanges(driver, 'one call changed', /^1 call changed\./);
    const steps = await driver.evaluate(() => window.Module.trianglade.count());
    await clickCanvas(driver, 300, 450);
    await settled(driver, 'the strip\'s third vertex');
    await waitForChanges(driver, 'the changes kept aside',
      /^The drawing has changed, so the frame shown is the program's own; your 1 changed call is kept for the frame it was made in\.$/);
    assert.deepEqual((await changesState(driver)).buttons, ['Bring them back', 'Drop them']);
    const programs = await canvasPicture(driver);
    assert.ok(isWhite(programs), 'the program\'s own frame');
    assert.equal(await driver.evaluate(() => window.Module.trianglade.count()), steps + 1, 'the vertex is a step of the drawing');
    await clickElement(driver, '#calls-bring-back');
    await waitForChanges(driver, 'the changes back', /^1 call changed, in the frame as it was before the drawing changed\./);
    assert.ok(isRed(await canvasPicture(driver)), 'the changed frame again');
    await clickCanvas(driver, 350, 420);
    await settled(driver, 'the strip\'s fourth vertex');
    await waitForChanges(driver, 'aside again', /kept for the frame it was made in/);
    await clickElement(driver, '#calls-drop');
    await waitForChanges(driver, 'the changes dropped', null);
    assert.equal(await driver.evaluate(() => window.Module.trianglade.count()), steps + 2);

    // The same calls turned: the change stays, on the turned frame.
    await moveTriangleFillVertex(driver);
    await waitForChanges(driver, 'changed', /^1 call changed\./);
    const changed = await canvasPicture(driver);
    const framesBefore = await driver.evaluate(() => window.Module.trianglade.frames());
    const player = new Player(driver, { steps: [] }, log);
    await player.run({ verb: 'menu', entries: ['Rotate'], line: 0 });
    await waitInPage(driver, 'three turned frames', (from) => window.Module.trianglade.frames() >= from + 3, framesBefore);
    await player.run({ verb: 'menu', entries: ['Rotate'], line: 0 });
    await waitInPage(driver, 'the turning stopped', () => !window.Module.trianglade.turning() && window.Module.trianglade.settled());
    const state = await panelState(driver);
    assert.equal((await changesState(driver)).text.startsWith('1 call changed.'), true, 'the change kept while turning');
    assert.ok(!state.state.includes('glLoadMatrixf((const GLfloat[16]){1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});'),
      `the state shows the turned model-view:\n${state.state}`);
    const turned = await canvasPicture(driver);
    assert.ok(differingPixels(turned, changed) > 1000, 'the changed frame, turned');
    await clickElement(driver, '#calls-undo');
    await waitForChanges(driver, 'undone', null);
    assert.ok(differingPixels(await canvasPicture(driver), turned) > 100, 'the turned frame as the program draws it');
    log('changes kept on the turned frame, set aside and brought back when the drawing changed, the drawing whole');
  },

  // The editor from the keyboard and by the mouse: F2 and Enter open it,
  // Escape leaves the call as it was and gives the focus back; a
  // double-click opens it too; each field says which argument it is; glBegin
  // offers the ten modes; Delete removes a call and a vertex can be
  // repeated; axe-core finds nothing amiss with the editor open, nor with
  // calls changed.
  async editor(session) {
    const { driver } = session;
    await drawTriangleAndStrip(driver);
    const live = await canvasPicture(driver);
    await openPanel(driver);
    await chooseTriangleFillVertex(driver);
    let fields = await openEditor(driver, 'F2');
    assert.deepEqual(fields.map((field) => [field.label, field.value]),
      [['x of glVertex3d', '-0.0234375'], ['y of glVertex3d', '-0.5625'], ['z of glVertex3d', '-1']]);
    assert.equal(await driver.evaluate(() => document.querySelector('.call-editor').getAttribute('aria-label')),
      'Change glVertex3d, call 39');
    await assertAxeClean(driver, 'with a call\'s editor open', log);
    await driver.evaluate(() => { document.getElementById('call-editor-x').value = '0.9'; });
    await driver.key('Escape');
    await waitInPage(driver, 'the editor closed', () => !document.querySelector('.call-editor') &&
      document.activeElement.getAttribute('role') === 'tree');
    assert.equal((await changesState(driver)).hidden, true, 'Escape changes nothing');
    assertSamePicture(await canvasPicture(driver), live, 'after Escape');
    // The draw's line: F2 edits its glBegin.
    await driver.key('Home');
    await driver.key('ArrowDown');
    fields = await openEditor(driver, 'F2');
    assert.equal(fields.length, 1);
    const modes = await driver.evaluate(() => [...document.querySelectorAll('.call-editor option')].map((option) => option.textContent));
    assert.deepEqual(modes, ['GL_POINTS', 'GL_LINES', 'GL_LINE_LOOP', 'GL_LINE_STRIP', 'GL_TRIANGLES', 'GL_TRIANGLE_STRIP',
      'GL_TRIANGLE_FAN', 'GL_QUADS', 'GL_QUAD_STRIP', 'GL_POLYGON']);
    await driver.key('Escape');
    // A double-click on the vertex's row.
    const row = await chooseTriangleFillVertex(driver);
    await driver.doubleClick(row.box.x + row.box.width / 2, row.box.y + row.box.height / 2);
    await waitInPage(driver, 'the editor open by a double-click', () => Boolean(document.querySelector('.call-editor')));
    await clickElement(driver, '.call-editor-buttons button:last-child');
    await waitForChanges(driver, 'a vertex repeated', /^1 call changed\./);
    let state = await panelState(driver);
    assert.deepEqual(state.rows.slice(-3).map((r) => [r.text, r.fresh]), [['glVertex3d(-0.0234375, -0.5625, -1);', false],
      ['glVertex3d(-0.0234375, -0.5625, -1);', true], ['glEnd();', false]]);
    await focusTree(driver);
    await driver.key('ArrowUp');
    await driver.key('Delete');
    await waitForChanges(driver, 'a call removed too', /^2 calls changed\./);
    state = await panelState(driver);
    assert.match(state.where, /^40 calls in 5 draws\./, 'one call more, one fewer');
    await assertAxeClean(driver, 'with calls changed', log);
    await clickElement(driver, '#calls-reset');
    await waitForChanges(driver, 'reset', null);
    assertSamePicture(await canvasPicture(driver), live, 'after Reset');
    log('F2, Enter and a double-click open the editor, Escape leaves it; named fields, the ten modes, repeat and Delete');
  },

  // The state above the calls is the frame's own when a frame makes the
  // same calls as the one before: after the window is resized (its
  // viewport and projection, in the text and in Copy's) and at each tick
  // of Rotate (its model-view, turned), with the draw opened and the call
  // chosen kept.
  async 'state-follows'(session) {
    const { driver } = session;
    await drawTriangleAndStrip(driver);
    await openPanel(driver);
    await driver.key('Home');
    await driver.key('ArrowDown');
    await driver.key('ArrowRight');
    let state = await shownState(driver);
    assertFramesState(state, 'opened');
    assert.deepEqual(state.viewport, [0, 0, 512, 512]);
    // The grip, by keys: 16 pixels a press.
    await driver.evaluate(() => document.getElementById('resize-grip').focus());
    for (let i = 0; i < 5; i++) await driver.key('ArrowLeft');
    state = await waitInPage(driver, 'a frame at 432 x 512', () => {
      const start = window.Module.trianglade.record.current().start;
      return { done: start[44] == 432 && start[45] == 512 && window.Module.trianglade.settled() };
    }).then(() => shownState(driver));
    assertFramesState(state, 'resized to 432 x 512');
    // The shorter side spans -1 to 1: the height is 512 / 432 of it.
    assert.deepEqual(state.projection, [1, 0, 0, 0, 0, 432 / 512, 0, 0, 0, 0, Math.fround(-0.2), 0, 0, 0, -1, 1]);
    const copied = await copiedText(driver);
    assert.equal(copied.slice(0, copied.indexOf('\n// The frame: ')), `// The state the frame starts in:\n${state.text}`,
      'Copy gives another state than the panel shows');
    let panel = await panelState(driver);
    assert.deepEqual([panel.rows[1].expanded, panel.rows[1].selected], ['true', 'true'], 'the dots\' draw open and chosen');
    assert.equal(colouredPixels(await canvasPicture(driver)), 0, 'resized, the picture is the chosen dots alone');

    // Turning, with the dots chosen: each frame's model-view is shown.
    const framesBefore = state.frames;
    await new Player(driver, { steps: [] }, log).run({ verb: 'menu', entries: ['Rotate'], line: 0 });
    const turns = new Set();
    for (let frames = framesBefore; turns.size < 3;) {
      state = await waitInPage(driver, 'a turned frame', (after) => window.Module.trianglade.frames() > after, frames)
        .then(() => shownState(driver));
      assertFramesState(state, `turning, frame ${state.frames}`);
      turns.add(Math.round(Math.atan2(state.modelView[1], state.modelView[0]) * 180 / Math.PI));
      frames = state.frames;
    }
    await new Player(driver, { steps: [] }, log).run({ verb: 'menu', entries: ['Rotate'], line: 0 });
    state = await waitInPage(driver, 'the drawing standing', () => {
      const program = window.Module.trianglade;
      return { done: !program.turning() && program.settled() };
    }).then(() => shownState(driver));
    assertFramesState(state, 'stopped');
    const degrees = Math.atan2(state.modelView[1], state.modelView[0]) * 180 / Math.PI;
    const turn = await driver.evaluate(() => window.Module.trianglade.turn());
    assert.ok(Math.abs(((degrees + 360) % 360) - turn) < 0.01 && turn !== 0,
      `the model-view shown turns by ${degrees} degrees, the drawing by ${turn}`);
    panel = await panelState(driver);
    assert.deepEqual([panel.rows[1].expanded, panel.rows[1].selected], ['true', 'true'], 'turned, the dots\' draw open and chosen');
    log(`the state followed the resize and ${turns.size} turned frames (${[...turns].join(', ')} degrees); it stands at ${turn}`);
  },
};

// The cases that need Chromium through playwright: the clipboard, a phone.
const learnerCases = {
  // Copy through the browser's own clipboard: the panel's text, as Copy
  // gives it, and the status line says so.
  async copy(session) {
    const { driver } = session;
    await session.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.url });
    await drawTriangleAndStrip(driver);
    await openPanel(driver);
    await clickElement(driver, '#calls-panel button');
    await waitInPage(driver, 'the copy said', () => /^Copied 40 calls as C\.$/.test(document.querySelector('#calls-panel [role="status"]').textContent));
    const pasted = await driver.evaluate(() => navigator.clipboard.readText());
    assert.equal(pasted, await copiedText(driver), 'the clipboard holds the panel\'s text');
    assert.ok(pasted.startsWith('// The state the frame starts in:\nglClearColor(1, 1, 1, 1);\n'), pasted.slice(0, 200));
    log(`${pasted.split('\n').length} lines copied`);
  },

  // On a phone the panel is under the drawing, its rows 44 pixels tall, and
  // a tap on one draws the frame up to it.
  async phone(session) {
    const { driver } = session;
    const tap = async (box) => driver.touch.tap(box.x + box.width / 2, box.y + box.height / 2);
    await tap(await driver.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON()));
    await settled(driver, 'a tapped vertex');
    // Calls may lie below the phone's screen: scrolled to, as a finger does.
    await tap(await driver.evaluate(() => {
      const button = document.getElementById('show-calls');
      button.scrollIntoView({ block: 'center' });
      return button.getBoundingClientRect().toJSON();
    }));
    await waitInPage(driver, 'the panel open', () => document.querySelectorAll('#calls-panel [role="treeitem"]').length > 1);
    const state = await panelState(driver);
    const canvas = await driver.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    assert.ok(state.list.box.top >= canvas.bottom, 'the panel under the drawing');
    // A long call wraps to more lines, each 44 pixels tall.
    assert.ok(state.rows.every((row) => row.box.height === 44 * row.text.split('\n').length),
      `rows of 44 pixels a line: ${state.rows.map((row) => `${row.box.height} for ${JSON.stringify(row.text)}`)}`);
    assert.ok(state.rows.every((row) => row.box.right <= state.list.box.right + 0.5),
      `no row runs past the panel's edge: ${state.rows.map((row) => row.box.right)} against ${state.list.box.right}`);
    const row = await driver.evaluate(() => {
      const element = document.getElementById('calls-row-1');
      element.scrollIntoView({ block: 'center' });
      return element.getBoundingClientRect().toJSON();
    });
    await tap(row);
    assert.equal((await panelState(driver)).rows[1].selected, 'true', 'the tapped row chosen');
    assert.equal(colouredPixels(await canvasPicture(driver)), 0, 'the tapped draw: the dot alone');
    // No call runs past the panel's edge: each row's text within the list
    // as it shows on the screen.
    const cut = await driver.evaluate(() => {
      const list = document.querySelector('.calls-list');
      return [...document.querySelectorAll('#calls-panel [role="treeitem"]')]
        .filter((row) => row.scrollWidth > row.clientWidth + 1 || row.offsetLeft + row.scrollWidth > list.clientWidth + 1)
        .map((row) => row.textContent);
    });
    assert.deepEqual(cut, [], 'calls cut off at the panel\'s edge');
    // The chosen call's editor, by a tap on Change the call: on the
    // screen, its fields and buttons a finger's size.
    await tap(await driver.evaluate(() => {
      const element = document.getElementById('calls-edit');
      element.scrollIntoView({ block: 'center' });
      return element.getBoundingClientRect().toJSON();
    }));
    await waitInPage(driver, 'the editor open', () => Boolean(document.querySelector('.call-editor select')));
    const editor = await driver.evaluate(() => {
      const element = document.querySelector('.call-editor');
      element.scrollIntoView({ block: 'nearest' });
      return {
        box: element.getBoundingClientRect().toJSON(), width: document.documentElement.clientWidth,
        targets: [...element.querySelectorAll('input, select, button')].map((target) => target.getBoundingClientRect().height),
      };
    });
    assert.ok(editor.box.left >= 0 && editor.box.right <= editor.width, `the editor fits the screen: ${JSON.stringify(editor.box)}`);
    assert.ok(editor.targets.every((height) => height >= 44), `targets a finger's size: ${editor.targets}`);
    log('the panel under the drawing on a phone, rows of 44 pixels a line, none cut off, a tap chooses, the editor fits');
  },
};
const learnerOptions = { copy: {}, phone: { touch: true, mobile: true, viewport: { width: 390, height: 844 }, windowSize: null } };

const name = options.case;
const test = cases[name] || learnerCases[name];
if (!test) {
  console.error(`no case ${name}; the cases: ${Object.keys({ ...cases, ...learnerCases }).join(', ')}`);
  process.exit(2);
}
const label = `${name}${options.scene ? ` (${path.basename(options.scene)})` : ''} in ${options.browser}`;
const session = learnerCases[name] ? await openLearnerPage(options.page, learnerOptions[name])
  : await openPage(options.browser, options.page);
process.exit(await runCase(session, { label, out: options.out, screenshotName: `${options.browser}-calls-${name}` }, test));
