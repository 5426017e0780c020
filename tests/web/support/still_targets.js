// The page's targets stand still while a drawing is made and stepped
// through: a hand on its way to Finish, a step button, Save PNG, the
// drawing's buttons, Calls or the grip must find it where it was. Their
// boxes (in the document, so that a scroll is no move) are taken before the
// first vertex, after it, at the last step of a drawing opened, at step 0
// and back at the last, after Clear from the menu and with the longest line
// the step bar says; every one must equal the first. Works through any
// driver of drivers/driver.js, with a Player (the mouse) or a TouchPlayer
// (a finger) for the presses.
import { loadDrawing, sceneDrawing } from './drawing_script.js';
import { waitInPage } from './page_state.js';
import { centre } from './player.js';

const scenes = new URL('../../scenes/', import.meta.url).pathname;

export const targetIds = ['finish', 'step-first', 'step-back', 'step-forward', 'step-last', 'step-play', 'save-png', 'share',
  'save-drawing', 'open-drawing', 'describe', 'save-c-program', 'show-order', 'show-calls', 'resize-grip'];

// The steps of the longest line the step bar says: a step of five digits,
// the hundredth vertex of separate triangles, green, placed where the world
// x has the most digits (a window 8192 wide and 3 high, its left edge).
export function longestLineDrawing() {
  const drawing = loadDrawing();
  const presses = Array.from({ length: 100 }, () => ({ verb: 'press', x: 0, y: 2 }));
  const steps = [...Array(10000 - 1 - presses.length).fill({ verb: 'menu', path: ['Colors', 'Green'] }),
    { verb: 'resize', width: 8192, height: 3 }, ...presses];
  const read = drawing.read(drawing.write(steps));
  if (read.problem) throw new Error(`the drawing of the longest line does not open: ${read.problem}`);
  return { steps: read.steps, words: 'Step 10000 of 10000: vertex 100 of separate triangles, green, at x -2730.667, ' +
    'y -0.333: 2 more make the next triangle.' };
}

function targetBoxes(driver) {
  return driver.evaluate((ids) => Object.fromEntries(ids.map((id) => {
    const element = document.getElementById(id);
    const box = element.getBoundingClientRect();
    return [id, { shown: element.getClientRects().length > 0, x: box.left + window.scrollX, y: box.top + window.scrollY,
      width: box.width, height: box.height }];
  })), targetIds);
}

// Once the picture shows the program as it stands and the step's line
// says what words (a string, exactly, or a pattern) give.
function lineSays(driver, words, what) {
  return waitInPage(driver, what, ({ source, exact }) => {
    const program = window.Module && window.Module.trianglade;
    const text = document.getElementById('step-status').textContent;
    const says = exact === null ? new RegExp(source).test(text) : text === exact;
    return { done: Boolean(program) && program.settled() && says, text };
  }, typeof words === 'string' ? { source: null, exact: words } : { source: words.source, exact: null }, 60000);
}

async function load(driver, steps) {
  await driver.evaluate((given) => window.Module.trianglade.load(given), steps);
}

// press(x, y): a click or a tap at a point of the page; player: what
// places vertices and chooses from the menu, as the same hand does.
export async function assertTargetsStill(driver, { player, press, log }) {
  const readme = sceneDrawing(`${scenes}screenshot.scene`).steps;
  const n = readme.length;
  const longest = longestLineDrawing();
  const pressButton = async (id) => {
    const at = centre(await driver.evaluate((which) => document.getElementById(which).getBoundingClientRect().toJSON(), id));
    await press(at.x, at.y);
  };
  const states = [
    ['before the first vertex', null, 'No steps yet: place a vertex to begin.'],
    ['after the first vertex', () => player.click(20, 20), /^Step (\d+) of \1: vertex 1 of separate triangles, red, /],
    ['at the last step of the README\'s drawing', () => load(driver, readme), new RegExp(`^Step ${n} of ${n}: `)],
    ['at step 0', () => pressButton('step-first'), `Step 0 of ${n}: the empty drawing, before the first step.`],
    ['back at the last step', () => pressButton('step-last'), new RegExp(`^Step ${n} of ${n}: `)],
    ['after Clear from the menu', () => player.chooseWithMouse({ entries: ['Clear'], line: 0 }),
      `Step ${n + 1} of ${n + 1}: Clear: the drawing is empty.`],
    ['with the longest line the step bar says', () => load(driver, longest.steps), longest.words],
  ];
  let first = null;
  const moved = [];
  for (const [what, act, words] of states) {
    if (act) await act();
    const { text } = await lineSays(driver, words, `the step's line ${what}`);
    const boxes = await targetBoxes(driver);
    const hidden = Object.keys(boxes).filter((id) => !boxes[id].shown);
    if (hidden.length) throw new Error(`${what}: ${hidden.join(', ')} not shown`);
    first ??= boxes;
    const place = (box) => `${box.x}, ${box.y}, ${box.width} x ${box.height}`;
    const off = targetIds.filter((id) => place(first[id]) !== place(boxes[id]));
    if (off.length) {
      moved.push(`${what} ("${text}"): ${off.map((id) => `${id} at ${place(boxes[id])}, not ${place(first[id])}`)
        .join('; ')}`);
    }
  }
  if (moved.length) throw new Error(`targets moved:\n${moved.join('\n')}`);
  const save = first['save-png'];
  log(`${targetIds.length} targets stood still through ${states.length} states (Save PNG at ${save.x}, ${save.y})`);
}
