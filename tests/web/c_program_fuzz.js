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
import { displayCalls, expectedDisplay, firstDifference, GL, loadCProgram, primitive, programState } from './support/c_program_script.js';
import { readProgram } from './support/c_program_reader.js';
import { runProperties } from './support/property_runner.js';

const writer = loadCProgram();

const edgeDoubles = [-0, 0, 5e-324, -5e-324, 2.2250738585072014e-308, 2.225073858507201e-308, Number.MAX_VALUE,
  -Number.MAX_VALUE, 2 ** 53, 2 ** 53 + 2, -(2 ** 53) - 2, 2 ** 63, 2 ** 64, 1e21, 1e-7, 1e-6, 999999999999999900000, 0.1,
  1 / 3, 1e300, 1e-300, 123456789012345680000, NaN, Infinity, -Infinity, 1, -1, 0.5, 100];
const double = fc.oneof(
  { weight: 4, arbitrary: fc.double() },
  { weight: 2, arbitrary: fc.constantFrom(...edgeDoubles) },
  { weight: 2, arbitrary: fc.integer({ min: -512, max: 512 }).map((n) => n / 256) },
  { weight: 1, arbitrary: fc.integer() },
);
const edgeFloats = [0, -0, 2 ** -149, -(2 ** -149), 1.1754943508222875e-38, 1.1754942106924411e-38, 3.4028234663852886e+38,
  -3.4028234663852886e+38, 1, 0.5, 10, 5, Math.fround(0.1), Math.fround(1 / 3), 16777216, 16777218, 123456792, NaN,
  Infinity, -Infinity];
// The state's floats as the layer keeps them, and now and then a double
// that is none, which the writer takes as the float it rounds to.
const float = fc.oneof(
  { weight: 4, arbitrary: fc.float() },
  { weight: 2, arbitrary: fc.constantFrom(...edgeFloats) },
  { weight: 1, arbitrary: fc.double() },
);
const anyEnum = fc.integer({ min: 0, max: 0xFFFFFFFF });
const someEnum = (...known) => fc.oneof({ weight: 4, arbitrary: fc.constantFrom(...known) }, { weight: 1, arbitrary: anyEnum });
const polygonMode = someEnum(GL.POINT, GL.LINE, GL.FILL);
const mode = someEnum(0, 1, 2, 3, 4, 5, 6, 7, 8, 9);

const state = fc.record({
  clearColor: fc.array(float, { minLength: 4, maxLength: 4 }), clearDepth: float, pointSize: float, lineWidth: float,
  depthTest: fc.boolean(), polygonMode: fc.array(polygonMode, { minLength: 2, maxLength: 2 }),
  color: fc.array(float, { minLength: 4, maxLength: 4 }),
  modelView: fc.oneof(fc.constant(programState().modelView), fc.array(float, { minLength: 16, maxLength: 16 }),
    fc.integer({ min: 0, max: 35 }).map((step) => {
      const m = programState().modelView.slice();
      m[0] = m[5] = Math.fround(Math.cos(step * Math.PI / 18));
      m[1] = Math.fround(Math.sin(step * Math.PI / 18));
      m[4] = -m[1];
      return m;
    })),
  projection: fc.array(float, { minLength: 16, maxLength: 16 }),
  viewport: fc.array(fc.integer({ min: 0, max: 8192 }), { minLength: 4, maxLength: 4 }),
  matrixMode: someEnum(GL.MODELVIEW, GL.PROJECTION),
}, { noNullPrototype: true });

const triple = fc.tuple(double, double, double);
const int32 = fc.integer({ min: -(2 ** 31), max: 2 ** 31 - 1 });
const looseCall = fc.oneof(
  triple.map((v) => ['glVertex3d', ...v]), triple.map((v) => ['glColor3d', ...v]),
  fc.tuple(someEnum(GL.FRONT, GL.BACK, GL.FRONT_AND_BACK), polygonMode).map((v) => ['glPolygonMode', ...v]),
  double.map((v) => ['glPointSize', v]), double.map((v) => ['glLineWidth', v]),
  someEnum(GL.MODELVIEW, GL.PROJECTION).map((v) => ['glMatrixMode', v]), fc.constant(['glLoadIdentity']),
  fc.array(double, { minLength: 6, maxLength: 6 }).map((v) => ['glOrtho', ...v]),
  fc.array(double, { minLength: 4, maxLength: 4 }).map((v) => ['glRotatef', ...v]),
  fc.array(int32, { minLength: 4, maxLength: 4 }).map((v) => ['glViewport', ...v]),
  fc.array(double, { minLength: 4, maxLength: 4 }).map((v) => ['glClearColor', ...v]),
  double.map((v) => ['glClearDepth', v]), someEnum(GL.DEPTH_TEST).map((v) => ['glEnable', v]),
  someEnum(GL.DEPTH_TEST).map((v) => ['glDisable', v]),
  someEnum(0x4100, 0x4000, 0x0100, 0).map((v) => ['glClear', v]), fc.constant(['glFlush']),
  fc.constant(['glBegin', 4]), fc.constant(['glEnd']),
);
// A block of colour and vertex pairs, short or long, some of their six
// numbers the same in every pair; now and then with other calls inside or
// no glEnd.
const block = fc.record({
  mode, count: fc.oneof(fc.integer({ min: 0, max: 12 }), fc.integer({ min: 9, max: 40 })),
  base: fc.array(double, { minLength: 6, maxLength: 6 }), constant: fc.array(fc.boolean(), { minLength: 6, maxLength: 6 }),
  rows: fc.array(fc.array(double, { minLength: 6, maxLength: 6 }), { minLength: 40, maxLength: 40 }),
  inside: fc.option(fc.tuple(fc.nat(), looseCall)), closed: fc.boolean(),
}).map(({ mode, count, base, constant, rows, inside, closed }) => {
  const calls = [['glBegin', mode]];
  for (let at = 0; at < count; ++at) {
    const row = rows[at].map((value, column) => (constant[column] ? base[column] : value));
    calls.push(['glColor3d', ...row.slice(0, 3)], ['glVertex3d', ...row.slice(3)]);
  }
  if (inside) calls.splice(1 + (inside[0] % calls.length), 0, inside[1]);
  return closed || count == 0 ? [...calls, ['glEnd']] : calls;
});
const calls = fc.array(fc.oneof({ weight: 2, arbitrary: block }, { weight: 1, arbitrary: looseCall.map((call) => [call]) }),
  { maxLength: 14 }).map((parts) => parts.flat());
const title = fc.oneof(fc.constant('Trianglade'), fc.string({ unit: 'binary', maxLength: 20 }));
const frame = fc.record({ width: fc.integer({ min: 1, max: 65535 }), height: fc.integer({ min: 1, max: 65535 }), title,
  state, calls }, { noNullPrototype: true });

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

// A drawing's primitives as the store keeps them, oldest first.
const drawnPrimitive = fc.record({
  mode: fc.constantFrom(GL.TRIANGLES, GL.TRIANGLE_STRIP, GL.TRIANGLE_FAN),
  points: fc.array(fc.tuple(fc.integer({ min: 0, max: 511 }), fc.integer({ min: 0, max: 511 }),
    fc.constantFrom([1, 0, 0], [0, 1, 0], [0, 0, 1])), { minLength: 1, maxLength: 30 }),
  long: fc.boolean(),
}).map(({ mode, points, long }) => primitive(mode, (long ? [...points, ...points, ...points, ...points] : points)
  .slice(0, 100).map(([x, y, color]) => ({ x: x / 256 - 1, y: 1 - y / 256, color })), true));
const drawing = fc.array(drawnPrimitive, { minLength: 1, maxLength: 8 }).chain((primitives) =>
  fc.tuple(fc.constant(primitives), fc.boolean()).map(([list, editing]) => {
    if (editing) list[list.length - 1].finished = false;
    return list;
  }));
const kindOf = { [GL.TRIANGLES]: 'triangles', [GL.TRIANGLE_STRIP]: 'triangle strip', [GL.TRIANGLE_FAN]: 'triangle fan' };

const change = fc.oneof(
  fc.record({ kind: fc.constant('remove'), at: fc.nat() }),
  fc.record({ kind: fc.constant('repeat'), at: fc.nat() }),
  fc.record({ kind: fc.constant('enum'), at: fc.nat(), to: fc.oneof(mode, polygonMode, anyEnum) }),
  fc.record({ kind: fc.constant('number'), at: fc.nat(), argument: fc.nat(), to: double }),
);

function changed(list, { kind, at, to, argument }) {
  const calls = list.map((call) => call.slice());
  const where = at % calls.length;
  const call = calls[where];
  if (kind == 'remove') calls.splice(where, 1);
  if (kind == 'repeat') calls.splice(where, 0, call.slice());
  if (kind == 'enum' && ['glBegin', 'glPolygonMode', 'glClear'].includes(call[0])) call[call.length - 1] = to;
  if (kind == 'number' && ['glVertex3d', 'glColor3d'].includes(call[0])) call[1 + (argument % 3)] = to;
  return calls;
}

// Anything at all, or a frame with one of its parts, or one of its
// state's, replaced by anything.
const anything = fc.anything({ withBigInt: true, withBoxedValues: true, withMap: true, withSet: true, withTypedArray: true,
  withSparseArray: true, withNullPrototype: true });
const damaged = fc.oneof(
  anything,
  fc.tuple(frame, fc.constantFrom('width', 'height', 'title', 'state', 'calls'), anything)
    .map(([whole, part, value]) => ({ ...whole, [part]: value })),
  fc.tuple(frame, fc.constantFrom(...Object.keys(programState())), anything)
    .map(([whole, part, value]) => ({ ...whole, state: { ...whole.state, [part]: value } })),
  fc.tuple(frame, fc.nat(), anything).map(([whole, at, value]) => {
    const list = whole.calls.slice();
    list.splice(at % (list.length + 1), 0, value);
    return { ...whole, calls: list };
  }),
  fc.tuple(frame, fc.nat(), fc.nat(), anything).map(([whole, at, argument, value]) => {
    if (!whole.calls.length) return whole;
    const list = whole.calls.map((call) => call.slice());
    const call = list[at % list.length];
    call[argument % (call.length + 1)] = value;
    return { ...whole, calls: list };
  }),
);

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
