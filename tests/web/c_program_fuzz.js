// Properties of the C writer (web/page/c-program.js), checked with
// fast-check on frames it makes up:
// - any frame (any state, floats at their edges; any calls of the layer's
//   functions with any numbers: negative zero, subnormals, the largest and
//   smallest exponents, whole numbers past 2^53, NaN and infinities; blocks
//   long and short, tables with constant columns) is written as a program
//   that reads back, line by line, as display making exactly the state's
//   calls and the frame's (each double the same double, each float of the
//   state the same float, read straight too where it has an f suffix), in
//   a window of the frame's size and title, in ASCII alone, each glBegin
//   under its line, the primitives numbered from their count down to 1;
// - a frame of the program's own drawing is named as its primitives are:
//   each block's pass, kind, number and vertex count; changed (a call
//   removed, repeated, an enum or a number changed), it is still written
//   and read back whole;
// - anything else given as a frame, or a frame with any one part replaced,
//   is written or refused with the plain Error, never anything else.
// The time is shared among the properties. A failure prints fast-check's
// counterexample and the command that replays it.
// Usage: node c_program_fuzz.js [--seconds 30] [--seed S] [--property NAME [--path P]]
import assert from 'node:assert/strict';
import fc from 'fast-check';
import { change, changed, damaged, drawing, frame, kindOf } from './support/c_frame_arbitraries.js';
import { displayCalls, expectedDisplay, firstDifference, loadCProgram, programState } from './support/c_program_script.js';
import { readProgram } from './support/c_program_reader.js';
import { runProperties } from './support/property_runner.js';

const writer = loadCProgram();

// A text as it reads back from its UTF-8 bytes (a lone surrogate is lost).
const asUtf8 = (text) => new TextDecoder().decode(new TextEncoder().encode(text));

// The line over a block: its pass, kind, primitive and vertices.
const titleForm = /^(dots|outline|fill|lines)( in front)? of (points|lines|line loop|line strip|triangles|triangle strip|triangle fan|quads|quad strip|polygon|primitive) (\d+): (\d+) (vertex|vertices)$/;

// A written program read back: its window, its display's calls as the
// frame's, its text ASCII alone, each block under a well-formed line, its
// primitives numbered down to 1, each block's vertices counted.
function assertWritten(given, text) {
  assert.doesNotMatch(text, /[^\n\x20-\x7e]/, 'a character that is not printable ASCII');
  const read = readProgram(text);
  assert.deepEqual(read.window, { width: given.width, height: given.height, title: asUtf8(given.title) });
  const difference = firstDifference(read.calls, expectedDisplay(given), false);
  assert.equal(difference, null, difference);
  const numbers = read.titles.map(({ title: line, call }) => {
    const match = titleForm.exec(line);
    assert.ok(match, `a block under ${JSON.stringify(line)}`);
    let vertices = 0;
    for (let at = call + 1; at < read.calls.length && !['glEnd', 'glBegin', 'glutSwapBuffers'].includes(read.calls[at][0]); ++at) {
      vertices += read.calls[at][0] == 'glVertex3d';
    }
    assert.equal(Number(match[5]), vertices, `the vertices of ${line}`);
    assert.equal(match[6], vertices == 1 ? 'vertex' : 'vertices');
    const begun = read.calls[call][1];
    if (begun == 0) assert.equal(match[1], 'dots', `${line} of a GL_POINTS block`);
    else if (begun < 4) assert.equal(match[1], 'lines', `${line} of a lines block`);
    return Number(match[4]);
  });
  numbers.forEach((number, at) => {
    const before = at ? numbers[at - 1] : numbers[0];
    assert.ok(number == before || number == before - 1, `primitive ${number} after ${before}`);
  });
  if (numbers.length) assert.equal(numbers[numbers.length - 1], 1, 'the last primitive is not number 1');
  return read;
}

const properties = {
  'any-frame': [3, fc.property(frame, (given) => {
    assertWritten(given, writer.write(given));
  })],
  'drawing-frame': [2, fc.property(drawing, fc.integer({ min: 0, max: 35 }), (primitives, step) => {
    const given = { width: 512, height: 512, title: 'Trianglade', state: programState(), calls: displayCalls(primitives) };
    given.state.modelView = given.state.modelView.map((value, at) => (at == 0 || at == 5 ? Math.fround(Math.cos(step / 6))
      : at == 1 ? Math.fround(Math.sin(step / 6)) : at == 4 ? -Math.fround(Math.sin(step / 6)) : value));
    const read = assertWritten(given, writer.write(given));
    const expected = [...primitives].reverse().flatMap(({ mode: kind, vertices, finished }, at) =>
      ['dots', ...(finished ? ['outline'] : []), 'fill'].map((pass) =>
        `${pass} of ${kindOf[kind]} ${primitives.length - at}: ${vertices.length} ${vertices.length == 1 ? 'vertex' : 'vertices'}`));
    assert.deepEqual(read.titles.map(({ title: line }) => line), expected);
  })],
  'changed-frame': [2, fc.property(drawing, fc.array(change, { minLength: 1, maxLength: 4 }), (primitives, changes) => {
    const given = { width: 640, height: 400, title: 'Trianglade', state: programState({ width: 640, height: 400 }),
      calls: changes.reduce(changed, displayCalls(primitives)) };
    assertWritten(given, writer.write(given));
  })],
  'refuse-anything-else': [1, fc.property(damaged, (given) => {
    let text;
    try {
      text = writer.write(given);
    } catch (error) {
      assert.equal(error?.name, 'Error', `not the writer's refusal: ${error}`);
      assert.match(error.message, /^This is not a frame the C program can be written from: [a-zA-Z0-9 ,]+\.$/);
      return;
    }
    assertWritten(given, text);
  })],
};

await runProperties('c_program_fuzz.js', properties);
