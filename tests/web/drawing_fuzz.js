// Properties of the drawing's reader and writer and the link's codec
// (web/page/drawing.js), checked with fast-check on inputs it makes up:
// - read never throws, on any string or on near-valid drawings (valid ones
//   with lines changed, repeated, cut, numbers at and past their ranges),
//   and anything it accepts keeps every limit (counted here as the program
//   counts) and is written back to the same steps;
// - every valid list of steps goes through write and read, and through
//   encode and decode, unchanged;
// - decode never rejects, on any string, on base64url of any bytes or on a
//   valid link cut or changed, and gives a text or a plain problem; a
//   changed link that still decodes gives the drawing it held;
// - the fragment's parts are read back as they were written.
// The time is shared among the properties. A failure prints fast-check's
// counterexample and the command that replays it.
// Usage: node drawing_fuzz.js [--seconds 30] [--seed S] [--property NAME [--path P]]
import assert from 'node:assert/strict';
import zlib from 'node:zlib';
import fc from 'fast-check';
import { loadDrawing, menuPaths } from './support/drawing_script.js';
import { runProperties } from './support/property_runner.js';

const drawing = loadDrawing();

const maxTextBytes = 1000000;
const maxSteps = 50000;
const maxTicks = 200000;
const maxSide = 8192;

// What is wrong with a list of steps, counted as the program counts (the
// window's size for the presses, its 100 primitives of 100 vertices), or
// null when it is a drawing the program holds whole.
function brokenLimit(steps) {
  if (steps.length > maxSteps) return `${steps.length} steps`;
  const program = { width: 512, height: 512, primitives: 0, editing: false, vertices: 0, ticks: 0 };
  const whole = (value, low, high) => Number.isInteger(value) && value >= low && value <= high;
  for (const [index, step] of steps.entries()) {
    const where = `step ${index}, ${JSON.stringify(step)}`;
    const keys = Object.keys(step).sort().join(' ');
    switch (step.verb) {
      case 'resize':
        if (keys !== 'height verb width' || !whole(step.width, 1, maxSide) || !whole(step.height, 1, maxSide)) return where;
        program.width = step.width;
        program.height = step.height;
        break;
      case 'press':
        if (keys !== 'verb x y' || !whole(step.x, 0, program.width - 1) || !whole(step.y, 0, program.height - 1)) return where;
        if (!program.editing) {
          if (program.primitives === 100) return `${where}: the program ignores it`;
          program.editing = true;
          program.vertices = 0;
        }
        if (program.vertices === 100) {
          program.primitives += 1;
          program.editing = false;
        } else {
          program.vertices += 1;
        }
        break;
      case 'enter':
        if (keys !== 'verb') return where;
        if (program.editing) program.primitives += 1;
        program.editing = false;
        break;
      case 'menu':
        if (keys !== 'path verb' || !menuPaths.some((path) => JSON.stringify(path) === JSON.stringify(step.path))) return where;
        if (step.path[0] === 'Clear') {
          program.primitives = 0;
          program.editing = false;
        }
        break;
      case 'ticks':
        if (keys !== 'count verb' || !whole(step.count, 1, 100000)) return where;
        program.ticks += step.count;
        if (program.ticks > maxTicks) return `${where}: ${program.ticks} ticks in all`;
        break;
      default:
        return where;
    }
  }
  return null;
}

// Made-up steps, and the valid drawing made of them: each press put in the
// window in effect, Clear before a press the program would ignore, the
// ticks held to their total. A fill is many one-vertex primitives and a
// run many presses on one, so that lists reach the program's limits.
const rawStep = fc.oneof(
  { weight: 8, arbitrary: fc.record({ verb: fc.constant('press'), x: fc.nat(8191), y: fc.nat(8191) }) },
  { weight: 3, arbitrary: fc.constant({ verb: 'enter' }) },
  { weight: 3, arbitrary: fc.constantFrom(...menuPaths).map((path) => ({ verb: 'menu', path })) },
  { weight: 1, arbitrary: fc.record({ verb: fc.constant('resize'), width: fc.integer({ min: 1, max: maxSide }),
    height: fc.integer({ min: 1, max: maxSide }) }) },
  { weight: 1, arbitrary: fc.record({ verb: fc.constant('ticks'), count: fc.integer({ min: 1, max: 100000 }) }) },
  { weight: 1, arbitrary: fc.record({ verb: fc.constant('run'), presses: fc.oneof(fc.integer({ min: 1, max: 3 }),
    fc.integer({ min: 98, max: 102 })) }) },
  { weight: 1, arbitrary: fc.record({ verb: fc.constant('fill'), primitives: fc.integer({ min: 1, max: 101 }) }) },
);

function validSteps(raw) {
  const steps = [];
  let width = 512;
  let height = 512;
  let primitives = 0;
  let editing = false;
  let vertices = 0;
  let ticks = 0;
  const press = (x, y) => {
    if (!editing && primitives === 100) {
      steps.push({ verb: 'menu', path: ['Clear'] });
      primitives = 0;
    }
    if (!editing) vertices = 0;
    editing = true;
    if (vertices === 100) {
      primitives += 1;
      editing = false;
    } else {
      vertices += 1;
    }
    steps.push({ verb: 'press', x: x % width, y: y % height });
  };
  const enter = () => {
    if (editing) primitives += 1;
    editing = false;
    steps.push({ verb: 'enter' });
  };
  for (const step of raw) {
    if (step.verb === 'press') {
      press(step.x, step.y);
    } else if (step.verb === 'run') {
      for (let count = 0; count < step.presses; count++) press(7, 9);
    } else if (step.verb === 'fill') {
      for (let count = 0; count < step.primitives; count++) {
        press(count, count);
        enter();
      }
    } else if (step.verb === 'enter') {
      enter();
    } else if (step.verb === 'menu') {
      if (step.path[0] === 'Clear') {
        primitives = 0;
        editing = false;
      }
      steps.push({ verb: 'menu', path: step.path });
    } else if (step.verb === 'resize') {
      width = step.width;
      height = step.height;
      steps.push({ verb: 'resize', width, height });
    } else if (step.verb === 'ticks' && ticks < maxTicks) {
      const count = Math.min(step.count, maxTicks - ticks);
      ticks += count;
      steps.push({ verb: 'ticks', count });
    }
  }
  return steps.slice(0, maxSteps);
}

const drawingSteps = fc.oneof({ weight: 3, arbitrary: fc.array(rawStep, { maxLength: 30 }) },
  { weight: 1, arbitrary: fc.array(rawStep, { maxLength: 300 }) }).map(validSteps);

// Words a drawing's lines are made of, good and bad: the steps, the scene
// format's other statements, menu labels, numbers at and past each range
// and numbers that are no plain whole numbers.
const numberWords = ['0', '1', '2', '99', '100', '101', '511', '512', '599', '600', '8191', '8192', '8193', '99999', '100000',
  '100001', '200000', '200001', '9999999', '-1', '+1', '01', '00', '1.0', '1e3', '0x1', '\u0661', '', ' '];
const words = fc.oneof(
  fc.constantFrom('press', 'enter', 'menu', 'resize', 'ticks', 'expect', 'expect-dot', 'key', 'press-grid', 'Press',
    'trianglade-scene', '#', '>', 'Colors', 'Blue', 'Primitives', 'Triangle', 'Strip', 'Clear', 'Rotate', 'colors', 'blue',
    'CLEAR', 'rotate', 'constructor', '__proto__', 'toString'),
  fc.constantFrom(...numberWords),
  fc.nat().map(String),
  fc.string({ maxLength: 6 }),
  fc.string({ unit: 'binary', maxLength: 4 }),
);
const separators = fc.constantFrom(' ', ' ', ' ', '  ', '\t', ' \t ', '>', ' > ', '\r', '\u00a0');
const madeUpLine = fc.array(fc.tuple(words, separators), { maxLength: 5 })
  .map((pairs) => pairs.map(([word, separator]) => word + separator).join(''));

// One change to a drawing's lines; the numbers pick where, modulo the
// lines there are. All but the header's own change leave the header be.
const headerChange = fc.record({ kind: fc.constant('header'), to: fc.oneof(fc.constantFrom('trianglade-scene 2',
  'trianglade-scene 0', 'trianglade-scene', 'trianglade-scene 1 ', ''), madeUpLine) });
const lineChange = fc.oneof(
  fc.record({ kind: fc.constant('number'), line: fc.nat(), word: fc.nat(), to: fc.constantFrom(...numberWords) }),
  fc.record({ kind: fc.constant('word'), line: fc.nat(), word: fc.nat(), to: words }),
  fc.record({ kind: fc.constant('repeat'), line: fc.nat(), count: fc.oneof(
    { weight: 20, arbitrary: fc.integer({ min: 1, max: 5 }) },
    { weight: 5, arbitrary: fc.integer({ min: 95, max: 105 }) },
    { weight: 1, arbitrary: fc.integer({ min: maxSteps - 5, max: maxSteps + 5 }) }) }),
  fc.record({ kind: fc.constant('cut'), at: fc.nat() }),
  fc.record({ kind: fc.constant('drop'), line: fc.nat() }),
  fc.record({ kind: fc.constant('insert'), line: fc.nat(), text: madeUpLine }),
  fc.record({ kind: fc.constant('swap'), line: fc.nat(), other: fc.nat() }),
  fc.record({ kind: fc.constant('crlf') }),
  fc.record({ kind: fc.constant('case'), line: fc.nat(), upper: fc.boolean() }),
  fc.record({ kind: fc.constant('character'), at: fc.nat(), text: fc.string({ unit: 'binary', minLength: 1, maxLength: 2 }) }),
);
const mutation = fc.oneof({ weight: 1, arbitrary: headerChange }, { weight: 20, arbitrary: lineChange });

// A place in the text after its first line, picked by `pick`.
function afterHeader(text, pick) {
  const end = text.indexOf('\n');
  const start = end < 0 ? text.length : end + 1;
  return start + (pick % (text.length - start + 1));
}

function mutate(text, changes) {
  let lines = text.split('\n');
  for (const change of changes) {
    const line = lines.length > 1 ? 1 + (change.line % (lines.length - 1)) : 0;
    switch (change.kind) {
      case 'header':
        lines[0] = change.to;
        break;
      case 'number': {
        const lineWords = lines[line].split(' ');
        lineWords[lineWords.length > 1 ? 1 + (change.word % (lineWords.length - 1)) : 0] = change.to;
        lines[line] = lineWords.join(' ');
        break;
      }
      case 'word': {
        const lineWords = lines[line].split(' ');
        lineWords[change.word % lineWords.length] = change.to;
        lines[line] = lineWords.join(' ');
        break;
      }
      case 'repeat':
        lines.splice(line, 0, ...Array(change.count).fill(lines[line]));
        break;
      case 'cut': {
        const joined = lines.join('\n');
        lines = joined.slice(0, afterHeader(joined, change.at)).split('\n');
        break;
      }
      case 'drop':
        lines.splice(line, 1);
        if (lines.length === 0) lines = [''];
        break;
      case 'insert':
        lines.splice(line, 0, change.text);
        break;
      case 'swap': {
        const other = lines.length > 1 ? 1 + (change.other % (lines.length - 1)) : 0;
        [lines[line], lines[other]] = [lines[other], lines[line]];
        break;
      }
      case 'case':
        lines[line] = change.upper ? lines[line].toUpperCase() : lines[line].toLowerCase();
        break;
      case 'crlf':
        lines = lines.map((each) => `${each}\r`);
        break;
      case 'character': {
        const joined = lines.join('\n');
        const at = afterHeader(joined, change.at);
        lines = (joined.slice(0, at) + change.text + joined.slice(at)).split('\n');
        break;
      }
      default:
        throw new Error(`no mutation ${change.kind}`);
    }
  }
  return lines.join('\n');
}

// A plain sentence that follows "This link cannot be opened: ", quoting
// little of the input.
function assertPlain(problem) {
  assert.equal(typeof problem, 'string', 'a problem that is not text');
  assert.match(problem, /^[a-z].*\.$/su, `not a sentence that follows a colon: ${problem}`);
  assert.doesNotMatch(problem, /\p{C}|(?! )\p{Z}/u, `a character that does not show: ${JSON.stringify(problem)}`);
  assert.ok(problem.length <= 240, `a message of ${problem.length} characters: ${problem}`);
}

// The statements of an accepted text as write puts them: the lines but
// comments and blank ones, each without its line end, its words one
// space apart and a menu path's entries " > " apart.
function statementLines(text) {
  return text.split('\n').map((line) => line.replace(/\r$/, '').split(/[ \t]+/).filter(Boolean).join(' '))
    .filter((line, index) => index === 0 || (line !== '' && !line.startsWith('#')))
    .map((line) => (line.startsWith('menu ') ? line.replace(/ ?> ?/g, ' > ') : line));
}

// What read gives: steps or a problem, never both; steps that keep every
// limit, from a text within the size limit, that says exactly what write
// writes of them (no number, word or label read loosely), written back to
// the same steps.
function assertReading(text, read) {
  assert.deepEqual(Object.keys(read).length, 1, `neither steps nor a problem: ${JSON.stringify(read).slice(0, 200)}`);
  if ('problem' in read) {
    assertPlain(read.problem);
    return;
  }
  assert.ok(Array.isArray(read.steps), 'steps that are not a list');
  assert.equal(brokenLimit(read.steps), null, 'accepted steps that break a limit');
  assert.ok(Buffer.byteLength(text) <= maxTextBytes, `accepted ${Buffer.byteLength(text)} bytes`);
  assert.deepEqual(statementLines(text), statementLines(drawing.write(read.steps)),
    'accepted lines that are not as write writes them');
  assert.deepEqual(drawing.read(drawing.write(read.steps)), read, 'written and read again');
}

const base64url = (bytes) => Buffer.from(bytes).toString('base64url');

// A link's value decodes to text within the size limit, or to a problem;
// only the encoding's name and base64url's letters decode.
function assertDecoded(value, decoded) {
  assert.equal(Object.keys(decoded).length, 1, `neither text nor a problem: ${JSON.stringify(decoded).slice(0, 200)}`);
  if ('problem' in decoded) {
    assertPlain(decoded.problem);
    return;
  }
  assert.equal(typeof decoded.text, 'string');
  assert.match(value, /^deflate:[A-Za-z0-9_-]*$/, 'decoded a value that is not deflate: and base64url');
  assert.ok(Buffer.byteLength(decoded.text) <= maxTextBytes, `${Buffer.byteLength(decoded.text)} bytes unpacked`);
}

// Each property with its share of the time.
const properties = {
  'read-any-string': [2, fc.property(fc.oneof(
    fc.string({ unit: 'binary', maxLength: 300 }),
    fc.string({ unit: 'binary', maxLength: 300 }).map((text) => `${drawing.header}\n${text}`),
    fc.array(madeUpLine, { maxLength: 30 }).map((lines) => `${drawing.header}\n${lines.join('\n')}`),
    fc.array(madeUpLine, { maxLength: 30 }).map((lines) => lines.join('\r\n')),
  ), (text) => assertReading(text, drawing.read(text)))],
  'read-near-valid': [3, fc.property(drawingSteps, fc.array(mutation, { minLength: 1, maxLength: 4 }), (steps, changes) => {
    const text = mutate(drawing.write(steps), changes);
    assertReading(text, drawing.read(text));
  })],
  'write-read': [1, fc.property(drawingSteps, (steps) => {
    assert.equal(brokenLimit(steps), null, 'the generator made an invalid drawing');
    const text = drawing.write(steps);
    assert.equal(text.split('\n').length, steps.length + 2, 'one line a step, the header and a final newline');
    assert.deepEqual(drawing.read(text), { steps });
  })],
  'encode-decode': [1, fc.asyncProperty(drawingSteps, async (steps) => {
    const value = await drawing.encode(drawing.write(steps));
    assert.match(value, /^deflate:[A-Za-z0-9_-]*$/);
    const decoded = await drawing.decode(value);
    assert.deepEqual(decoded, { text: drawing.write(steps) });
    assert.deepEqual(drawing.read(decoded.text), { steps });
  })],
  'decode-any-value': [2, fc.asyncProperty(fc.oneof(
    fc.string({ unit: 'binary', maxLength: 200 }),
    fc.string({ unit: 'binary', maxLength: 200 }).map((text) => `deflate:${text}`),
    fc.uint8Array({ maxLength: 300 }).map((bytes) => `deflate:${base64url(bytes)}`),
    // A zlib header, so that the bytes after it reach the decompressor.
    fc.uint8Array({ maxLength: 300 }).map((bytes) => `deflate:${base64url([0x78, 0x9c, ...bytes])}`),
    fc.tuple(fc.constantFrom('gzip', 'deflate-raw', '', 'Deflate'), fc.base64String()).map(([name, text]) => `${name}:${text}`),
    // A drawing packed right but written in base64's other letters.
    drawingSteps.map((steps) => `deflate:${zlib.deflateSync(drawing.write(steps)).toString('base64')}`),
  ), async (value) => assertDecoded(value, await drawing.decode(value)))],
  'decode-damaged-link': [2, fc.asyncProperty(drawingSteps, fc.oneof(
    fc.record({ kind: fc.constant('cut'), at: fc.nat() }),
    fc.record({ kind: fc.constant('letter'), at: fc.nat(), to: fc.nat(63) }),
    fc.record({ kind: fc.constant('insert'), at: fc.nat(), to: fc.nat(63) }),
    fc.record({ kind: fc.constant('drop'), at: fc.nat() }),
    fc.record({ kind: fc.constant('bit'), at: fc.nat(), bit: fc.nat(7) }),
  ), async (steps, change) => {
    const text = drawing.write(steps);
    const letters = (await drawing.encode(text)).slice('deflate:'.length);
    const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
    const at = change.at % (letters.length + 1);
    let damaged;
    if (change.kind === 'cut') damaged = letters.slice(0, at);
    else if (change.kind === 'letter') damaged = letters.slice(0, at) + alphabet[change.to] + letters.slice(at + 1);
    else if (change.kind === 'insert') damaged = letters.slice(0, at) + alphabet[change.to] + letters.slice(at);
    else if (change.kind === 'drop') damaged = letters.slice(0, at) + letters.slice(at + 1);
    else {
      const bytes = Buffer.from(letters, 'base64url');
      bytes[change.at % bytes.length] ^= 1 << change.bit;
      damaged = base64url(bytes);
    }
    const decoded = await drawing.decode(`deflate:${damaged}`);
    assertDecoded(`deflate:${damaged}`, decoded);
    // zlib's checksum: what still unpacks is the drawing itself (a change
    // to bits that carry nothing, or letters after the end).
    if ('text' in decoded) assert.equal(decoded.text, text, 'a changed link unpacked to another text');
  })],
  'fragment': [1, fc.property(
    fc.record({ embed: fc.boolean(), drawing: fc.option(fc.string().filter((text) => !text.includes('&')), { nil: null }) },
      { noNullPrototype: true }),
    fc.string({ unit: 'binary', maxLength: 50 }),
    (parts, hash) => {
      assert.deepEqual(drawing.readFragment(drawing.fragment(parts)), parts);
      const read = drawing.readFragment(hash);
      assert.equal(typeof read.embed, 'boolean');
      assert.ok(read.drawing === null || typeof read.drawing === 'string');
    })],
};

await runProperties('drawing_fuzz.js', properties);
