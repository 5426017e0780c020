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
import { runCase, waitInPage } from './support/page_state.js';
import { Player, clickCanvas } from './support/player.js';
import { readScene } from './support/scene.js';
import { canvasPicture, colorNear, differingPixels, onlyDotsFailures, samePicture } from './support/picture.js';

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

// Scrolled into view first, as a person scrolls to a button under a tall
// window.
async function clickElement(driver, selector) {
  const box = await driver.evaluate((which) => {
    const element = document.querySelector(which);
    element.scrollIntoView({ block: 'nearest' });
    return element.getBoundingClientRect().toJSON();
  }, selector);
  await driver.click(box.x + box.width / 2, box.y + box.height / 2);
}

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

// Loads a drawing's steps into the program, as a drawing opened does.
async function loadSteps(driver, steps) {
  await driver.evaluate((given) => window.Module.trianglade.load(given), steps);
  await waitInPage(driver, 'the drawing loaded', (count) => {
    const program = window.Module.trianglade;
    return program.count() == count && program.settled();
  }, steps.length, 60000);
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

// The state the panel shows, beside the state the layer's record holds
// for the last frame (record.js: the viewport's words, the projection's
// and the model-view's floats), read at one moment.
const shownState = (driver) => driver.evaluate(() => {
  const start = window.Module.trianglade.record.start();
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
    const shown = opened.rows.map((row) => row.text);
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

  // 100 primitives of 100 vertices: the panel opens, goes to its end and
  // chooses the last call, with elements only for the rows on the screen,
  // folded and open.
  async 'fullest-drawing'(session) {
    const { driver } = session;
    await loadSteps(driver, fullestDrawing());
    const live = await canvasPicture(driver);
    const check = (state, what) => {
      const { list } = state;
      const onScreen = Math.ceil(list.height / state.rows[0].box.height) + 1;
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
      const start = window.Module.trianglade.record.start();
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
    await tap(await driver.evaluate(() => document.getElementById('show-calls').getBoundingClientRect().toJSON()));
    await waitInPage(driver, 'the panel open', () => document.querySelectorAll('#calls-panel [role="treeitem"]').length > 1);
    const state = await panelState(driver);
    const canvas = await driver.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    assert.ok(state.list.box.top >= canvas.bottom, 'the panel under the drawing');
    assert.ok(state.rows.every((row) => row.box.height === 44), `rows of 44 pixels: ${state.rows.map((row) => row.box.height)}`);
    const row = await driver.evaluate(() => {
      const element = document.getElementById('calls-row-1');
      element.scrollIntoView({ block: 'center' });
      return element.getBoundingClientRect().toJSON();
    });
    await tap(row);
    assert.equal((await panelState(driver)).rows[1].selected, 'true', 'the tapped row chosen');
    assert.equal(colouredPixels(await canvasPicture(driver)), 0, 'the tapped draw: the dot alone');
    log('the panel under the drawing on a phone, rows of 44 pixels, a tap chooses');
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
