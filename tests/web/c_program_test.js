// The C writer (web/page/c-program.js) in node, as tables: each frame of
// c_program_frames.js written as a program and read back (its window, the
// calls its display makes, each number as C reads it, the line over each
// block), its text held to the lines it must and must not have, two small
// programs held to their whole text (c_programs/*.c), and the frames that
// are no frames refused with their reasons. Prints what failed and a
// summary; exits non-zero on any failure.
// Usage: node c_program_test.js
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { cases, goldenCases, refusals } from './c_program_frames.js';
import { expectedDisplay, firstDifference, loadCProgram } from './support/c_program_script.js';
import { readProgram } from './support/c_program_reader.js';

const writer = loadCProgram();
const golden = new URL('c_programs/', import.meta.url).pathname;
let failures = 0;
let passes = 0;

function check(name, test) {
  try {
    test();
    passes += 1;
  } catch (error) {
    failures += 1;
    console.error(`FAILED: ${name}: ${error.message}`);
  }
}

// What every program must be for its frame: its window, the calls its
// display makes, and a line over each glBegin.
function assertProgram(frame, text) {
  const read = readProgram(text);
  assert.deepEqual(read.window, { width: frame.width, height: frame.height, title: frame.title }, 'the window');
  const difference = firstDifference(read.calls, expectedDisplay(frame), false);
  assert.equal(difference, null, `display makes other calls than the frame's: ${difference}`);
  const untitled = read.titles.filter(({ title }) => title == null);
  assert.equal(untitled.length, 0, `glBegin at display's call ${untitled[0] && untitled[0].call + 1} has no line over it`);
  return read;
}

// The header comment's sentences, its lines joined.
const prose = (text) => text.slice(0, text.indexOf('*/')).replace(/\n \* ?/g, ' ');

for (const { name, frame, titles, has = [], lacks = [], header = [] } of cases) {
  check(name, () => {
    const text = writer.write(frame);
    const read = assertProgram(frame, text);
    assert.deepEqual(read.titles.map(({ title }) => title), titles, 'the lines over the blocks');
    const lines = text.split('\n');
    for (const line of has) {
      const found = typeof line == 'string' ? (line.includes('\n') ? text.includes(line) : lines.includes(line)) : line.test(text);
      assert.ok(found, `no line ${line}`);
    }
    for (const line of lacks) {
      assert.ok(typeof line == 'string' ? !lines.includes(line) : !line.test(text), `a line ${line}`);
    }
    for (const sentence of header) assert.ok(prose(text).includes(sentence), `the header does not say: ${sentence}`);
    assert.ok(text.endsWith('}\n') && !/[ \t]$/m.test(text) && !text.includes('\t'), 'spaces at line ends or tabs');
  });
}

for (const { name, file, frame } of goldenCases) {
  check(`${name} (${file}, whole)`, () => {
    const text = writer.write(frame);
    assertProgram(frame, text);
    const expected = fs.readFileSync(path.join(golden, file), 'utf8');
    if (text != expected) {
      const seen = path.join(os.tmpdir(), `seen-${file}`);
      fs.writeFileSync(seen, text);
      const lines = text.split('\n');
      const at = expected.split('\n').findIndex((line, index) => line != lines[index]);
      assert.fail(`line ${at + 1} is ${JSON.stringify(lines[at])}, not ${JSON.stringify(expected.split('\n')[at])} ` +
        `(the program written is ${seen})`);
    }
  });
}

for (const [name, frame, reason] of refusals) {
  check(`refuses ${name}`, () => {
    assert.throws(() => writer.write(frame), (error) => {
      assert.equal(error.name, 'Error', 'not an Error');
      assert.match(error.message, /^This is not a frame the C program can be written from: .+\.$/);
      assert.ok(error.message.includes(reason), `the reason given is: ${error.message}`);
      return true;
    });
  });
}

console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
