// The frames the C writer's property test makes up, for fast-check: any
// frame (any state, its floats at their edges; any calls of the layer's
// functions with any numbers; blocks long and short), frames of the
// program's own drawing and changes to them, and things that are no
// frames. c_program_build_test.js compiles a sample of them.
import fc from 'fast-check';
import { GL, primitive, programState } from './c_program_script.js';

const edgeDoubles = [-0, 0, 5e-324, -5e-324, 2.2250738585072014e-308, 2.225073858507201e-308, Number.MAX_VALUE,
  -Number.MAX_VALUE, 2 ** 53, 2 ** 53 + 2, -(2 ** 53) - 2, 2 ** 63, 2 ** 64, 1e21, 1e-7, 1e-6, 999999999999999900000, 0.1,
  1 / 3, 1e300, 1e-300, 123456789012345680000, NaN, Infinity, -Infinity, 1, -1, 0.5, 100];
export const double = fc.oneof(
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
export const anyEnum = fc.integer({ min: 0, max: 0xFFFFFFFF });
const someEnum = (...known) => fc.oneof({ weight: 4, arbitrary: fc.constantFrom(...known) }, { weight: 1, arbitrary: anyEnum });
export const polygonMode = someEnum(GL.POINT, GL.LINE, GL.FILL);
export const mode = someEnum(0, 1, 2, 3, 4, 5, 6, 7, 8, 9);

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
export const frame = fc.record({ width: fc.integer({ min: 1, max: 65535 }), height: fc.integer({ min: 1, max: 65535 }), title,
  state, calls }, { noNullPrototype: true });

// A drawing's primitives as the store keeps them, oldest first.
const drawnPrimitive = fc.record({
  mode: fc.constantFrom(GL.TRIANGLES, GL.TRIANGLE_STRIP, GL.TRIANGLE_FAN),
  points: fc.array(fc.tuple(fc.integer({ min: 0, max: 511 }), fc.integer({ min: 0, max: 511 }),
    fc.constantFrom([1, 0, 0], [0, 1, 0], [0, 0, 1])), { minLength: 1, maxLength: 30 }),
  long: fc.boolean(),
}).map(({ mode, points, long }) => primitive(mode, (long ? [...points, ...points, ...points, ...points] : points)
  .slice(0, 100).map(([x, y, color]) => ({ x: x / 256 - 1, y: 1 - y / 256, color })), true));
export const drawing = fc.array(drawnPrimitive, { minLength: 1, maxLength: 8 }).chain((primitives) =>
  fc.tuple(fc.constant(primitives), fc.boolean()).map(([list, editing]) => {
    if (editing) list[list.length - 1].finished = false;
    return list;
  }));
export const kindOf = { [GL.TRIANGLES]: 'triangles', [GL.TRIANGLE_STRIP]: 'triangle strip', [GL.TRIANGLE_FAN]: 'triangle fan' };

export const change = fc.oneof(
  fc.record({ kind: fc.constant('remove'), at: fc.nat() }),
  fc.record({ kind: fc.constant('repeat'), at: fc.nat() }),
  fc.record({ kind: fc.constant('enum'), at: fc.nat(), to: fc.oneof(mode, polygonMode, anyEnum) }),
  fc.record({ kind: fc.constant('number'), at: fc.nat(), argument: fc.nat(), to: double }),
);

export function changed(list, { kind, at, to, argument }) {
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
export const damaged = fc.oneof(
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
