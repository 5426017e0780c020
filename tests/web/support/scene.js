// Reads a scene file (tests/scenes/README.md has the format) into a list of
// steps: the header line first, then actions, and checks with the
// consecutive expect lines grouped into one (comments between them do not
// split them). A wrong header or a malformed line is an error naming the
// file and line; the end-to-end suite's reader checks the files more closely
// still (scene_file_test).
import fs from 'node:fs';
import path from 'node:path';

// The first line of every scene: the format's name and its version.
export const sceneHeader = 'trianglade-scene 1';
const formatVersion = 1;

const colors = { white: 0xffffff, black: 0x000000, red: 0xff0000, green: 0x00ff00, blue: 0x0000ff };

// Statement -> the numbers it takes (a count, or a test of the count).
const numbered = {
  'press': 2, 'press-grid': 6, 'dot-grid': 6, 'motion': 2, 'drag': 4, 'menu-cancel': 4, 'resize': 2,
  'watch-turn': 1, 'expect-dot': 2, 'expect-only-dots-grid': 6, 'ticks': 1,
};
const bare = new Set(['enter', 'keypad-enter', 'wait-still', 'remember', 'expect-unchanged']);

function parseColor(word) {
  if (word in colors) return colors[word];
  if (/^#[0-9a-fA-F]{6}$/.test(word)) return parseInt(word.slice(1), 16);
  return null;
}

export function gridPoints([x, y, dx, dy, columns, rows]) {
  const points = [];
  for (let r = 0; r < rows; r++) for (let c = 0; c < columns; c++) points.push([x + c * dx, y + r * dy]);
  return points;
}

function parseLine(words, fail) {
  const [verb, ...rest] = words;
  if (bare.has(verb)) {
    if (rest.length) fail(`${verb} takes nothing`);
    return { verb };
  }
  if (verb in numbered) {
    const numbers = rest.map(Number);
    if (rest.length !== numbered[verb] || numbers.some((n) => !Number.isInteger(n))) {
      fail(`${verb} takes ${numbered[verb]} whole number${numbered[verb] === 1 ? '' : 's'}`);
    }
    if (verb === 'ticks' && numbers[0] < 1) fail('a number of ticks must be at least 1');
    return { verb, numbers };
  }
  switch (verb) {
    case 'key':
    case 'special':
      if (rest.length !== 1) fail(`${verb} takes one key name`);
      return { verb, key: rest[0] };
    case 'menu':
    case 'menu-keys': {
      const entries = rest.join(' ').split('>').map((entry) => entry.trim());
      if (entries.some((entry) => entry === '') || entries.length > 2) fail(`${verb} takes ENTRY or ENTRY > SUBENTRY`);
      return { verb, entries };
    }
    case 'expect': {
      const numbers = rest.slice(0, 2).map(Number);
      const color = parseColor(rest[2] ?? '');
      if (rest.length !== 3 || numbers.some((n) => !Number.isInteger(n)) || color === null) {
        fail('expect takes X Y COLOR');
      }
      return { verb, numbers, color };
    }
    case 'expect-only-dots': {
      const numbers = rest.map(Number);
      if (rest.length % 2 !== 0 || numbers.some((n) => !Number.isInteger(n))) fail('expect-only-dots takes pairs X Y');
      return { verb, numbers };
    }
    default:
      fail(`unknown statement "${verb}"`);
  }
  return null;
}

// What is wrong with a scene's first line, or null. A greater version was
// written by a newer Trianglade, whose statements this reader may not know.
function headerProblem(line) {
  if (line === sceneHeader) return null;
  const version = /^trianglade-scene ([0-9]+)$/.exec(line);
  if (version && BigInt(version[1]) > BigInt(formatVersion)) {
    return `made by a newer Trianglade: it is in version ${BigInt(version[1])} of the scene format, ` +
      `and this one reads version ${formatVersion}`;
  }
  return `not a Trianglade scene: a scene starts with the line "${sceneHeader}"`;
}

export function readScene(file) {
  const name = path.basename(file, '.scene');
  const steps = [];
  let probes = null;
  const lines = fs.readFileSync(file, 'utf8').split('\n').map((text) => text.replace(/\r$/, ''));
  const wrongHeader = headerProblem(lines[0]);
  if (wrongHeader) throw new Error(`${file}:1: ${wrongHeader}`);
  lines.forEach((text, index) => {
    if (index === 0) return;
    const fail = (why) => {
      throw new Error(`${file}:${index + 1}: ${why}: ${text.trim()}`);
    };
    const words = text.trim().split(/\s+/).filter(Boolean);
    if (words.length === 0 || words[0].startsWith('#')) return;
    const statement = parseLine(words, fail);
    statement.line = index + 1;
    if (statement.verb === 'expect' || statement.verb === 'expect-dot') {
      if (!probes) {
        probes = { verb: 'probes', probes: [], line: statement.line };
        steps.push(probes);
      }
      const [x, y] = statement.numbers;
      probes.probes.push(statement.verb === 'expect' ? { x, y, color: statement.color } : { x: x - 1, y: y - 1, color: 0 });
      return;
    }
    probes = null;
    steps.push(statement);
  });
  return { name, file, steps, rotates: steps.some((step) => step.verb === 'watch-turn') };
}
