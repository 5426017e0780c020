// The page's own C programs, written for the desktop to build and run
// (ProgramFilesTest holds each program's window to the page's pictures, on
// Mesa, pixel for pixel). One case per run, in one browser:
// - scenes: every scene of tests/scenes opened as a drawing, its program
//   taken from Save C program (NAME.c), the canvas's picture (NAME.ppm),
//   then the drawing area dragged to 640 x 400 and its picture there
//   (NAME.second.ppm), which the program must draw after the same reshape;
// - modes: a fan of six vertices, each of its own colour (three changed in
//   the panel), with its dots', outline's and fill's glBegin changed in the
//   panel to each of the ten modes of OpenGL 1.1 in turn: the changed
//   frame's program and its picture (modes-GL_NAME.c and .ppm);
// - changes: the README's drawing with random changes made in the panel
//   (a seeded sample: vertices moved to places a click could give,
//   colours, modes, polygon modes and sizes changed, vertices removed),
//   each frame's program and its picture (changes-N.c and .ppm).
// Usage: node c_programs_test.js --browser B --page DIR --out DIR --programs DIR --case scenes|modes|changes
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { sceneDrawing } from './support/drawing_script.js';
import { openPage } from './support/session.js';
import { clickElement, runCase, waitInPage } from './support/page_state.js';
import { Player, clickCanvas } from './support/player.js';
import { canvasPicture } from './support/picture.js';

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' }, programs: { type: 'string' },
    case: { type: 'string' },
  },
});
const log = (text) => console.log(`${options.case}: ${text}`);
const scenes = new URL('../scenes/', import.meta.url).pathname;
const secondSize = [640, 400];

function writePpm(picture, file) {
  const rgb = Buffer.alloc(picture.width * picture.height * 3);
  for (let i = 0, o = 0; i < picture.data.length; i += 4, o += 3) {
    rgb[o] = picture.data[i];
    rgb[o + 1] = picture.data[i + 1];
    rgb[o + 2] = picture.data[i + 2];
  }
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${picture.width} ${picture.height}\n255\n`), rgb]));
}

const settled = (driver, what) => waitInPage(driver, what, () => {
  const program = window.Module && window.Module.trianglade;
  return Boolean(program) && program.frames() > 0 && program.settled() && !program.turning();
});

// What Save C program (the page's button, or the panel's) saves: the file
// the page hands the browser, caught as it is handed over.
async function savedProgram(driver, selector) {
  await driver.evaluate(() => {
    window.savedFile = null;
    TriangladePage.download = (text, name) => { window.savedFile = { text, name }; };
  });
  await clickElement(driver, selector);
  const { text, name } = await waitInPage(driver, 'the program saved', () => window.savedFile);
  assert.equal(name, 'trianglade-frame.c');
  return text;
}

async function loadSteps(driver, steps) {
  await driver.evaluate((given) => window.Module.trianglade.load(given), steps);
  await waitInPage(driver, 'the drawing loaded', () => {
    const program = window.Module.trianglade;
    return program.shown() == program.count() && program.settled() && !program.turning();
  }, null, 60000);
}

const cases = {
  async scenes(session) {
    const { driver } = session;
    const files = fs.readdirSync(scenes).filter((file) => file.endsWith('.scene')).sort();
    for (const file of files) {
      const name = path.basename(file, '.scene');
      log(name);
      await driver.evaluate(() => window.Module.trianglade.load([]));
      await settled(driver, 'a fresh drawing');
      await new Player(driver, { steps: [] }, log).run({ verb: 'resize', numbers: [512, 512], line: 0 });
      await loadSteps(driver, sceneDrawing(path.join(scenes, file)).steps);
      const program = await savedProgram(driver, '#save-c-program');
      fs.writeFileSync(path.join(options.programs, `${name}.c`), program);
      writePpm(await canvasPicture(driver), path.join(options.programs, `${name}.ppm`));
      await new Player(driver, { steps: [] }, log).run({ verb: 'resize', numbers: secondSize, line: 0 });
      await settled(driver, 'the drawing at its second size');
      const second = await canvasPicture(driver);
      assert.deepEqual([second.width, second.height], secondSize);
      writePpm(second, path.join(options.programs, `${name}.second.ppm`));
    }
    log(`${files.length} scenes' programs and pictures written to ${options.programs}`);
  },

  async modes(session) {
    const { driver } = session;
    // Six vertices round a hexagon; red, green and blue from the menu.
    const player = new Player(driver, { steps: [] }, log);
    await player.run({ verb: 'menu', entries: ['Primitives', 'Triangle Fan'], line: 0 });
    const corners = [[256, 90], [400, 170], [410, 340], [256, 430], [110, 340], [120, 170]];
    const colours = ['Red', 'Green', 'Blue', 'Red', 'Green', 'Blue'];
    for (let i = 0; i < corners.length; i++) {
      await player.run({ verb: 'menu', entries: ['Colors', colours[i]], line: 0 });
      await clickCanvas(driver, ...corners[i]);
    }
    await driver.key('Enter');
    await settled(driver, 'the fan drawn');
    await clickElement(driver, '#show-calls');
    await waitInPage(driver, 'the panel open', () => document.activeElement.getAttribute('role') === 'tree');
    // The rows, folded: glClear, the dots' draw, glPolygonMode, the
    // outline's, glPolygonMode, the fill's, whatever the modes make of
    // their names; the fill's calls under it once it is opened.
    const goTo = async (row) => {
      await driver.evaluate(() => document.querySelector('#calls-panel [role="tree"]').focus());
      await driver.key('Home');
      for (let i = 0; i < row; i++) await driver.key('ArrowDown');
    };
    const [dots, outline, fill] = [1, 3, 5];
    const apply = async (values) => {
      const fields = await waitInPage(driver, 'the editor', () => document.querySelector('.call-editor') &&
        [...document.querySelectorAll('.call-editor [id^="call-editor-"]')].map((field) => field.id));
      for (const field of Object.keys(values)) assert.ok(fields.includes('call-editor-' + field), `no field ${field}: ${fields}`);
      await setAndApply(driver, values);
    };
    // The fill's last three colours made yellow, cyan and magenta.
    await goTo(fill);
    await driver.key('ArrowRight');
    const fillColours = [[8, ['1', '1', '0']], [10, ['0', '1', '1']], [12, ['1', '0', '1']]];
    for (const [offset, [red, green, blue]] of fillColours) {
      await goTo(fill + offset);
      assert.match(await driver.evaluate(() => document.querySelector('.calls-active').firstChild.textContent), /^glColor3d/);
      await driver.key('Enter');
      await apply({ red, green, blue });
    }
    const modes = ['GL_POINTS', 'GL_LINES', 'GL_LINE_LOOP', 'GL_LINE_STRIP', 'GL_TRIANGLES', 'GL_TRIANGLE_STRIP',
      'GL_TRIANGLE_FAN', 'GL_QUADS', 'GL_QUAD_STRIP', 'GL_POLYGON'];
    for (const [value, mode] of modes.entries()) {
      for (const pass of [dots, outline, fill]) {
        await goTo(pass);
        assert.match(await driver.evaluate(() => document.querySelector('.calls-active').firstChild.textContent), /^\w+( in front)?: GL_/,
          `${mode}: row ${pass} is a draw's line`);
        await driver.key('F2');
        await apply({ mode: String(value) });
      }
      const text = await driver.evaluate(() => document.getElementById('calls-changes-text').textContent);
      assert.match(text, /^\d+ calls changed\./, `${mode}: the panel says calls are changed`);
      const program = await savedProgram(driver, '#save-c-program');
      assert.equal(program.split(`glBegin(${mode});`).length - 1, 3, `${mode}: the program draws the three changed blocks`);
      fs.writeFileSync(path.join(options.programs, `modes-${mode}.c`), program);
      writePpm(await canvasPicture(driver), path.join(options.programs, `modes-${mode}.ppm`));
    }
    log(`the ten modes' programs and pictures written to ${options.programs}`);
  },
};

// A small seeded random source (a linear congruential generator, its
// high bits: the low ones of such a generator repeat), so that a failing
// sample can be made again.
function randomSource(seed) {
  let state = seed >>> 0;
  return (count) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return (state >>> 16) % count;
  };
}

cases.changes = async function changes(session) {
  const { driver } = session;
  await loadSteps(driver, sceneDrawing(path.join(scenes, 'screenshot.scene')).steps);
  await clickElement(driver, '#show-calls');
  await waitInPage(driver, 'the panel open', () => document.activeElement.getAttribute('role') === 'tree');
  const seed = Number(process.env.TRIANGLADE_CHANGES_SEED || 20270102);
  const random = randomSource(seed);
  const pick = (list) => list[random(list.length)];
  const rows = () => driver.evaluate(() => document.querySelectorAll('#calls-panel [role="treeitem"]').length);
  const activeText = () => driver.evaluate(() => document.querySelector('.calls-active').firstChild.textContent);
  const samples = 8;
  for (let sample = 0; sample < samples; sample++) {
    const made = [];
    for (let change = 0; change <= random(4); change++) {
      // A row at random: a draw's line opens to its calls.
      await driver.evaluate(() => document.querySelector('#calls-panel [role="tree"]').focus());
      await driver.key('Home');
      for (let i = random(20); i > 0; i--) await driver.key('ArrowDown');
      let text = await activeText();
      if (/^\w[\w ]*: GL_/.test(text)) {
        if (random(2)) {
          await driver.key('F2');
          const mode = random(10);
          await setAndApply(driver, { mode: String(mode) });
          made.push(`mode ${mode}`);
          continue;
        }
        await driver.key('ArrowRight');
        for (let i = 1 + random(8); i > 0; i--) await driver.key('ArrowDown');
        text = await activeText();
      }
      // A place a click could give (the window's pixel grid at 512 x 512):
      // typed decimals off that grid can put an edge within a rounding of
      // a pixel's centre, where the page's single-precision window
      // coordinates and Mesa's may take the pixel on either side.
      const number = () => String((random(2001) - 1000) / 1000);
      if (/^glVertex3d/.test(text) && random(3) == 0) {
        await driver.key('Delete');
        made.push('a vertex removed');
      } else if (/^glVertex3d/.test(text)) {
        await driver.key('Enter');
        await setAndApply(driver, { x: number(), y: number(), z: String(-random(11) / 10) });
        made.push('a vertex moved');
      } else if (/^glColor3d/.test(text)) {
        await driver.key('Enter');
        await setAndApply(driver, { red: String(random(3) / 2), green: String(random(3) / 2), blue: pick(['0', '0.25', '1', '1.5']) });
        made.push('a colour');
      } else if (/^glPolygonMode/.test(text)) {
        await driver.key('Enter');
        await setAndApply(driver, { face: pick(['1028', '1029', '1032']), mode: pick(['6912', '6913', '6914']) });
        made.push('a polygon mode');
      }
    }
    if (random(2)) {
      const line = pick(['pointSize', 'lineWidth']);
      await clickElement(driver, `.calls-state-line[data-line="${line}"]`);
      await setAndApply(driver, { [line == 'pointSize' ? 'size' : 'width']: String(1 + random(20)) });
      made.push(line);
    }
    // The whole frame shown again, not drawn up to the call at hand.
    await driver.evaluate(() => document.querySelector('#calls-panel [role="tree"]').focus());
    await driver.key('Escape');
    await waitInPage(driver, 'the whole frame', () => /draws\.$/.test(document.getElementById('calls-where').textContent));
    const program = await savedProgram(driver, '#save-c-program');
    fs.writeFileSync(path.join(options.programs, `changes-${sample}.c`), program);
    writePpm(await canvasPicture(driver), path.join(options.programs, `changes-${sample}.ppm`));
    log(`sample ${sample} (seed ${seed}, ${await rows()} rows): ${made.join(', ') || 'no change'}`);
  }
  log(`${samples} changed frames' programs and pictures written to ${options.programs}`);
};

// The editor's fields given their texts, then Enter; the editor closed.
async function setAndApply(driver, values) {
  await waitInPage(driver, 'the editor', () => Boolean(document.querySelector('.call-editor')));
  await driver.evaluate((given) => {
    for (const [field, value] of Object.entries(given)) {
      const element = document.getElementById('call-editor-' + field);
      element.value = value;
      element.focus();
    }
  }, values);
  await driver.key('Enter');
  await waitInPage(driver, 'the editor closed', () => !document.querySelector('.call-editor'));
}

const test = cases[options.case];
if (!test) {
  console.error(`no case ${options.case}; the cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
fs.rmSync(options.programs, { recursive: true, force: true });
fs.mkdirSync(options.programs, { recursive: true });
const session = await openPage(options.browser, options.page);
process.exit(await runCase(session, { label: `${options.case} in ${options.browser}`, out: options.out,
  screenshotName: `${options.browser}-c-programs-${options.case}` }, test));
