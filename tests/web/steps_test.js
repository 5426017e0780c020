// The step bar, in one browser, one case per run. A drawing played by
// mouse is kept as the steps the program received; stepped back one step
// at a time and forward again with the bar, the picture after each step k
// is the picture a fresh program shows after steps 1..k (a new page opened
// on a link to them), and back then forward gives the same picture; Play
// reaches the last step. The bar's keys, its words for each step, and the
// question an input at an earlier step asks are cases of their own.
// Usage: node steps_test.js --browser chromium|firefox|webkit --page DIR --out DIR --case NAME [--scene FILE]
import assert from 'node:assert/strict';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { openPage } from './support/session.js';
import { runCase, stateTimeoutMs, waitInPage } from './support/page_state.js';
import { Player, clickCanvas, pollPicture } from './support/player.js';
import { readScene } from './support/scene.js';
import { loadDrawing, sceneDrawing } from './support/drawing_script.js';
import { canvasPicture, differingPixels, probeFailures, samePicture } from './support/picture.js';

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string' }, page: { type: 'string' }, out: { type: 'string' }, case: { type: 'string' },
    scene: { type: 'string' },
  },
});

const scenes = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'scenes');
const drawing = loadDrawing();
const log = (text) => console.log(`${options.case}: ${text}`);


// The bar's state once the picture shows it.
function barState(driver, what) {
  return waitInPage(driver, what, () => {
    const program = window.Module && window.Module.trianglade;
    if (!program || !program.settled()) return { done: false };
    return {
      count: program.count(), shown: program.shown(),
      status: document.getElementById('step-status').textContent,
      asking: !document.getElementById('go-on').hidden,
    };
  });
}

async function shownAfter(driver, shown, what) {
  return waitInPage(driver, what, (k) => {
    const program = window.Module && window.Module.trianglade;
    return { done: Boolean(program) && program.shown() == k && program.settled(), shown: program && program.shown() };
  }, shown);
}

async function clickButton(driver, id) {
  const box = await driver.evaluate((which) => document.getElementById(which).getBoundingClientRect().toJSON(), id);
  await driver.click(box.x + box.width / 2, box.y + box.height / 2);
}

// A scene's actions played by mouse, without its checks.
async function playActions(driver, file) {
  const scene = readScene(file);
  scene.steps = scene.steps.filter((step) => ['press', 'enter', 'menu'].includes(step.verb));
  await new Player(driver, scene, log).play();
}

async function linkTo(steps) {
  return drawing.fragment({ embed: false, drawing: await drawing.encode(drawing.write(steps)) });
}

// The picture a fresh program shows after the steps: a new page (another
// address, so the browser loads it whole) opened on a link to them.
async function freshPicture(session, steps, k) {
  const hash = k ? await linkTo(steps.slice(0, k)) : '';
  await session.driver.goto(`${session.url}?fresh=${k}${hash}`);
  await waitInPage(session.driver, `a fresh page with steps 1..${k}`, (count) => {
    const program = window.Module && window.Module.trianglade;
    return Boolean(program) && program.frames() > 0 && program.count() == count && program.settled();
  }, k);
  return canvasPicture(session.driver);
}

function assertSame(seen, expected, what) {
  assert.ok(samePicture(seen, expected), `${what}: ${differingPixels(seen, expected)} pixels differ`);
}

const cases = {
  // The scene's drawing, stepped through with the bar, against fresh
  // programs given its first k steps.
  async stepping(session) {
    const { driver } = session;
    await playActions(driver, options.scene);
    const expected = sceneDrawing(options.scene).steps;
    const kept = await driver.evaluate(() => window.Module.trianglade.steps());
    assert.deepEqual(kept, expected, 'the page kept other steps than the scene gave it');
    const n = kept.length;
    let state = await barState(driver, 'the drawing played');
    assert.equal(state.status.startsWith(`Step ${n} of ${n}: `), true, state.status);
    const byStep = [];
    byStep[n] = await canvasPicture(driver);
    for (let k = n - 1; k >= 0; k--) {
      await clickButton(driver, 'step-back');
      state = await shownAfter(driver, k, `back to step ${k}`);
      byStep[k] = await canvasPicture(driver);
    }
    state = await barState(driver, 'at the first step');
    assert.equal(state.status, `Step 0 of ${n}: the empty drawing, before the first step.`);
    for (let k = 1; k <= n; k++) {
      await clickButton(driver, 'step-forward');
      await shownAfter(driver, k, `forward to step ${k}`);
      assertSame(await canvasPicture(driver), byStep[k], `step ${k} back then forward`);
    }
    // Play from the first step reaches the last, a step at a time.
    await clickButton(driver, 'step-first');
    await shownAfter(driver, 0, 'the first step');
    await clickButton(driver, 'step-play');
    // A step every half second; the limit leaves room for a slow machine.
    await waitInPage(driver, 'play to the last step', (last) => {
      const program = window.Module.trianglade;
      return program.shown() == last && program.settled() &&
        !document.getElementById('step-play').classList.contains('playing');
    }, n, stateTimeoutMs + n * 500 * 3);
    assertSame(await canvasPicture(driver), byStep[n], 'the last step after Play');
    for (let k = 0; k <= n; k++) {
      assertSame(byStep[k], await freshPicture(session, kept, k), `step ${k} against a fresh program`);
    }
    log(`${path.basename(options.scene)}: ${n} steps, each the picture of a fresh program given steps 1..k`);
  },

  // The bar from the keyboard: one tab stop, the arrows, Home and End move
  // within it, Space and Enter press; the line says each step.
  async 'bar-keys'(session) {
    const { driver } = session;
    await playActions(driver, path.join(scenes, 'kind_fan.scene'));
    const n = (await barState(driver, 'the fan drawn')).count;
    await driver.evaluate(() => document.getElementById('finish').focus());
    await driver.key('Tab');
    const focused = () => driver.evaluate(() => document.activeElement.id);
    assert.equal(await focused(), 'step-first');
    await driver.key('End');
    assert.equal(await focused(), 'step-play');
    await driver.key('Home');
    assert.equal(await focused(), 'step-first');
    await driver.key(' ');
    await shownAfter(driver, 0, 'Space on First step');
    await driver.key('ArrowRight');
    await driver.key('ArrowRight');
    assert.equal(await focused(), 'step-forward');
    await driver.key('Enter');
    await shownAfter(driver, 1, 'Enter on Step forward');
    await driver.key(' ');
    await shownAfter(driver, 2, 'Space on Step forward');
    // Tab leaves the bar; back into it, the focus is where it was.
    await driver.key('Tab');
    assert.notEqual(await focused(), 'step-forward');
    await driver.keyDown('Shift');
    await driver.key('Tab');
    await driver.keyUp('Shift');
    assert.equal(await focused(), 'step-forward');
    // The keys stayed with the bar: the program got no Enter.
    const state = await barState(driver, 'after the keys');
    assert.deepEqual([state.count, state.shown], [n, 2]);
    assert.equal(state.status, `Step 2 of ${n}: vertex 1 of a triangle fan, red, at x -0.609, y -0.172: 2 more make ` +
      'the next triangle.');
  },

  // What the line says after each step of a drawing that uses every kind
  // of step.
  async words(session) {
    const { driver } = session;
    const steps = [
      { verb: 'menu', path: ['Primitives', 'Triangle Strip'] },
      { verb: 'menu', path: ['Colors', 'Green'] },
      { verb: 'press', x: 100, y: 100 }, { verb: 'press', x: 200, y: 100 }, { verb: 'press', x: 150, y: 200 },
      { verb: 'enter' },
      { verb: 'menu', path: ['Primitives', 'Triangle Fan'] },
      { verb: 'menu', path: ['Colors', 'Blue'] },
      { verb: 'press', x: 300, y: 300 }, { verb: 'press', x: 400, y: 300 }, { verb: 'press', x: 400, y: 400 },
      { verb: 'enter' },
      { verb: 'menu', path: ['Primitives', 'Triangles'] },
      { verb: 'menu', path: ['Colors', 'Red'] },
      { verb: 'press', x: 50, y: 400 },
      { verb: 'menu', path: ['Rotate'] },
      { verb: 'ticks', count: 3 },
      { verb: 'menu', path: ['Rotate'] },
      { verb: 'ticks', count: 1 },
      { verb: 'resize', width: 400, height: 300 },
      { verb: 'menu', path: ['Clear'] },
    ];
    const said = [
      'Triangle Strip: the next primitive is a triangle strip',
      'Green: the next vertices are green',
      'vertex 1 of a triangle strip, green, at x -0.609, y 0.609: 2 more make the next triangle',
      'vertex 2 of a triangle strip, green, at x -0.219, y 0.609: 1 more makes the next triangle',
      'vertex 3 of a triangle strip, green, at x -0.414, y 0.219: it makes triangle 1',
      'Enter: the strip is finished: 1 triangle',
      'Triangle Fan: the next primitive is a triangle fan',
      'Blue: the next vertices are blue',
      'vertex 1 of a triangle fan, blue, at x 0.172, y -0.172: 2 more make the next triangle',
      'vertex 2 of a triangle fan, blue, at x 0.563, y -0.172: 1 more makes the next triangle',
      'vertex 3 of a triangle fan, blue, at x 0.563, y -0.562: it makes triangle 1',
      'Enter: the fan is finished: 1 triangle',
      'Triangles: the next primitive is separate triangles',
      'Red: the next vertices are red',
      'vertex 1 of separate triangles, red, at x -0.805, y -0.562: 2 more make the next triangle',
      'Rotate: turning',
      '3 ticks of Rotate: the drawing stands turned by 30 degrees',
      'Rotate: the turning stops',
      '1 tick of Rotate: the drawing stands turned by 40 degrees',
      'the window: 400 by 300 pixels',
      'Clear: the drawing is empty',
    ];
    await driver.goto(`${session.url}?words${await linkTo(steps)}`);
    await waitInPage(driver, 'the drawing opened', (n) => window.Module && window.Module.trianglade &&
      window.Module.trianglade.count() == n, steps.length);
    await clickButton(driver, 'step-first');
    await shownAfter(driver, 0, 'the first step');
    const wrong = [];
    for (let k = 1; k <= steps.length; k++) {
      await clickButton(driver, 'step-forward');
      await shownAfter(driver, k, `step ${k}`);
      const expected = `Step ${k} of ${steps.length}: ${said[k - 1]}.`;
      const status = await waitInPage(driver, `the words of step ${k}`, (text) => {
        const seen = document.getElementById('step-status').textContent;
        return { done: seen == text, seen };
      }, expected).catch((error) => ({ seen: error.message }));
      if (status.seen !== expected) wrong.push(`step ${k}: expected "${expected}", saw "${status.seen}"`);
    }
    assert.deepEqual(wrong, []);
  },

  // The graphics lost and given back, then a step back: the program's
  // first state is put back but the context's objects are the ones the
  // page has now, so the earlier step draws as a fresh program draws it.
  async 'context-lost'(session) {
    const { driver } = session;
    await playActions(driver, path.join(scenes, 'kind_strip.scene'));
    const { count } = await barState(driver, 'the strip drawn');
    await driver.evaluate(() => {
      window.lose = window.Module.ctx.getExtension('WEBGL_lose_context');
      window.lose.loseContext();
    });
    await waitInPage(driver, 'the notice of lost graphics', () => !document.getElementById('graphics-lost').hidden);
    await driver.evaluate(() => window.lose.restoreContext());
    await waitInPage(driver, 'the graphics back', () => document.getElementById('graphics-lost').hidden &&
      window.Module.trianglade.settled());
    for (let k = count - 1; k >= count - 3; k--) {
      await clickButton(driver, 'step-back');
      await shownAfter(driver, k, `back to step ${k}`);
    }
    const earlier = await canvasPicture(driver);
    const steps = await driver.evaluate(() => window.Module.trianglade.steps());
    assertSame(earlier, await freshPicture(session, steps, count - 3), 'three steps back after the graphics came back');
  },

  // An input at an earlier step asks, over the drawing, whether to go on
  // from there; kept, nothing changes; gone on, the later steps are
  // dropped and the input is given. The link opened stays in the address
  // bar.
  async 'go-on'(session) {
    const { driver } = session;
    const steps = [[100, 100], [300, 100], [200, 250], [400, 400], [450, 300], [350, 450]]
      .map(([x, y]) => ({ verb: 'press', x, y }));
    const hash = await linkTo(steps);
    await driver.goto(`${session.url}?go-on${hash}`);
    await waitInPage(driver, 'the drawing opened', (n) => window.Module && window.Module.trianglade &&
      window.Module.trianglade.count() == n && window.Module.trianglade.settled(), steps.length);
    await clickButton(driver, 'step-back');
    await clickButton(driver, 'step-back');
    await shownAfter(driver, 4, 'two steps back');
    const atFour = await canvasPicture(driver);
    for (const [input, give] of [
      ['a press', () => clickCanvas(driver, 60, 450)],
      ['Enter', async () => { await driver.evaluate(() => document.getElementById('canvas').focus()); await driver.key('Enter'); }],
      ['Finish', () => clickButton(driver, 'finish')],
    ]) {
      await give();
      const asked = await waitInPage(driver, `the question after ${input}`, () => {
        const box = document.getElementById('go-on');
        return { done: !box.hidden, text: box.textContent, focused: document.activeElement.id };
      });
      assert.match(asked.text, /step 4 of 6/);
      assert.match(asked.text, /drop the 2 steps/);
      assert.equal(asked.focused, 'go-on-yes');
      await clickButton(driver, 'go-on-no');
      const kept = await barState(driver, `kept after ${input}`);
      assert.deepEqual([kept.count, kept.shown, kept.asking], [6, 4, false], input);
      assertSame(await canvasPicture(driver), atFour, `the picture after ${input} was kept`);
    }
    await clickCanvas(driver, 60, 450);
    await waitInPage(driver, 'the question', () => !document.getElementById('go-on').hidden);
    await clickButton(driver, 'go-on-yes');
    const goneOn = await barState(driver, 'gone on from step 4');
    assert.deepEqual([goneOn.count, goneOn.shown, goneOn.asking], [5, 5, false]);
    const now = await driver.evaluate(() => ({ steps: window.Module.trianglade.steps(), hash: location.hash }));
    assert.deepEqual(now.steps, [...steps.slice(0, 4), { verb: 'press', x: 60, y: 450 }]);
    assert.equal(now.hash, hash, 'the link opened left the address bar');
    await pollPicture(driver, (picture) => probeFailures(picture, [{ x: 59, y: 449, color: 0 }, { x: 449, y: 299, color: 0xffffff }]),
      'the new vertex, and no later step');
  },
};

const name = options.case;
const test = cases[name];
if (!test) {
  console.error(`no case ${name}; the cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
const label = `${name}${options.scene ? ` (${path.basename(options.scene)})` : ''} in ${options.browser}`;
const session = await openPage(options.browser, options.page);
process.exit(await runCase(session, { label, out: options.out, screenshotName: `${options.browser}-steps-${name}` }, test));
