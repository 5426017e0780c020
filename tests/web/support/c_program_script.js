// The page's c-program.js (web/page/), a classic script, loaded into node
// for its tests in a context of its own with only what the page gives it
// besides the language (TextEncoder). Also here: frames as the program
// draws them (its display handler's calls over a drawing, the state it
// starts in), the fullest drawing's frame, and what a written program's
// display must call for a frame, as OpenGL receives each call.
import fs from 'node:fs';
import vm from 'node:vm';
import { fullestDrawing } from './drawing_script.js';

const script = new URL('../../../web/page/c-program.js', import.meta.url);

export function loadCProgram() {
  const context = vm.createContext({ TextEncoder });
  vm.runInContext(fs.readFileSync(script, 'utf8'), context, { filename: script.pathname });
  return context.TriangladeCProgram;
}

export const GL = {
  POINTS: 0, LINES: 1, LINE_LOOP: 2, LINE_STRIP: 3, TRIANGLES: 4, TRIANGLE_STRIP: 5, TRIANGLE_FAN: 6, QUADS: 7,
  QUAD_STRIP: 8, POLYGON: 9, FRONT: 0x0404, BACK: 0x0405, FRONT_AND_BACK: 0x0408, POINT: 0x1B00, LINE: 0x1B01,
  FILL: 0x1B02, MODELVIEW: 0x1700, PROJECTION: 0x1701, DEPTH_TEST: 0x0B71, DEPTH_BUFFER_BIT: 0x0100,
  COLOR_BUFFER_BIT: 0x4000,
};

export const identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

// glOrtho's matrix in single precision, as the view sets it for a window.
export function viewProjection(width, height) {
  const aspect = height / width;
  const [left, right, bottom, top] = aspect < 1 ? [-1 / aspect, 1 / aspect, -1, 1] : [-1, 1, -aspect, aspect];
  const m = identity.slice();
  m[0] = 2 / (right - left);
  m[5] = 2 / (top - bottom);
  m[10] = -2 / 10;
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = -1;
  return m.map(Math.fround);
}

// A turn about z by degrees, in single precision.
export function turnMatrix(degrees) {
  const m = identity.slice();
  const radians = Math.fround(degrees) * Math.PI / 180;
  m[0] = m[5] = Math.fround(Math.cos(radians));
  m[1] = Math.fround(Math.sin(radians));
  m[4] = -m[1];
  return m;
}

// The state a frame of the program starts in: as start-up sets it, the
// view reshaped to the window, the model-view turned or not, the colour
// the last frame left.
export function programState({ width = 512, height = 512, modelView = identity, color = [1, 1, 1, 1] } = {}) {
  return {
    clearColor: [1, 1, 1, 1], clearDepth: 1, pointSize: 10, lineWidth: 5, depthTest: true,
    polygonMode: [GL.FILL, GL.FILL], color, modelView, projection: viewProjection(width, height),
    viewport: [0, 0, width, height], matrixMode: GL.PROJECTION,
  };
}

// A primitive as the store keeps it: its mode, its vertices (x, y and a
// colour of 0..1 channels) and whether it is finished.
export const primitive = (mode, vertices, finished = true) => ({ mode, vertices, finished });

// The calls of the program's display handler (view/scene.cpp) over the
// primitives, oldest first in the list: glClear, then each primitive
// newest first as its dots, its outline once finished, and its fill.
export function displayCalls(primitives) {
  const calls = [['glClear', GL.COLOR_BUFFER_BIT | GL.DEPTH_BUFFER_BIT]];
  const pass = (mode, z, color) => {
    calls.push(['glBegin', mode]);
    return (vertex) => calls.push(['glColor3d', ...color(vertex)], ['glVertex3d', vertex.x, vertex.y, z]);
  };
  for (const { mode, vertices, finished } of [...primitives].reverse()) {
    vertices.forEach(pass(GL.POINTS, 0, () => [0, 0, 0]));
    calls.push(['glEnd']);
    if (finished) {
      calls.push(['glPolygonMode', GL.FRONT_AND_BACK, GL.LINE]);
      vertices.forEach(pass(mode, 0, () => [0, 0, 0]));
      calls.push(['glEnd']);
    }
    calls.push(['glPolygonMode', GL.FRONT_AND_BACK, GL.FILL]);
    vertices.forEach(pass(mode, -1, (vertex) => vertex.color));
    calls.push(['glEnd']);
  }
  return calls;
}

export function programFrame(primitives, options = {}) {
  const { width = 512, height = 512 } = options;
  return { width, height, title: 'Trianglade', state: programState(options), calls: displayCalls(primitives) };
}

// The drawing point under a window pixel (view/view_state.cpp).
export function windowToWorld(x, y, width, height) {
  const aspect = height / width;
  const py = height - y;
  return aspect < 1 ? [(2 * x - width) / height, 2 * py / height - 1] : [2 * x / width - 1, (2 * py - height) / width];
}

const kindModes = { Triangles: GL.TRIANGLES, 'Triangle Strip': GL.TRIANGLE_STRIP, 'Triangle Fan': GL.TRIANGLE_FAN };
const colors = { Red: [1, 0, 0], Green: [0, 1, 0], Blue: [0, 0, 1] };

// The primitives a drawing's presses, Enters and menu choices leave in the
// store of a 512 x 512 window.
export function drawnPrimitives(steps) {
  const primitives = [];
  let mode = GL.TRIANGLES;
  let color = colors.Red;
  let current = null;
  for (const step of steps) {
    if (step.verb == 'menu' && step.path[0] == 'Primitives') mode = kindModes[step.path[1]];
    if (step.verb == 'menu' && step.path[0] == 'Colors') color = colors[step.path[1]];
    if (step.verb == 'enter' && current) current = (current.finished = true, null);
    if (step.verb == 'press') {
      if (!current) primitives.push(current = primitive(mode, [], false));
      if (current.vertices.length == 100) {
        current = (current.finished = true, null);
        continue;
      }
      const [x, y] = windowToWorld(step.x, step.y, 512, 512);
      current.vertices.push({ x, y, color });
    }
  }
  return primitives;
}

// 100 primitives of 100 vertices, finished: the most the program draws,
// some 60,800 calls.
export const fullestFrame = () => programFrame(drawnPrimitives(fullestDrawing()), { color: [0, 0, 1, 1] });

// Each function a written program calls with the C type of each argument
// as OpenGL takes it: d a double, f a float, e an enum, i an integer.
export const parameterTypes = {
  glBegin: 'e', glEnd: '', glVertex3d: 'ddd', glColor3d: 'ddd', glPolygonMode: 'ee', glPointSize: 'f',
  glLineWidth: 'f', glMatrixMode: 'e', glLoadIdentity: '', glOrtho: 'dddddd', glRotatef: 'ffff', glViewport: 'iiii',
  glClearColor: 'ffff', glClearDepth: 'd', glEnable: 'e', glDisable: 'e', glClear: 'e', glFlush: '', glColor4f: 'ffff',
  glLoadMatrixf: 'f'.repeat(16), reshape: 'ii', glutSwapBuffers: '',
};

// A call's arguments as OpenGL receives them: floats rounded to single
// precision.
export const received = ([name, ...values]) =>
  [name, ...values.map((value, at) => (parameterTypes[name][at] == 'f' ? Math.fround(value) : value))];

// The calls a written program's display makes for a frame, as OpenGL
// receives them, each marked as the state's or the frame's: the view set
// up again first when the frame's calls change it, then the state the
// frame starts in, then the frame's calls.
export function expectedDisplay(frame) {
  const state = frame.state;
  const calls = [];
  const add = (part, call) => calls.push({ part, call: received(call) });
  let mode = state.matrixMode;
  let projection = false;
  let modeChanged = false;
  let startMode = false;
  for (const [name, value] of frame.calls) {
    if (name == 'glViewport') projection = true;
    if (name == 'glMatrixMode') [modeChanged, mode] = [true, value];
    if (['glLoadIdentity', 'glOrtho', 'glRotatef'].includes(name)) {
      startMode = startMode || !modeChanged;
      projection = projection || mode == GL.PROJECTION;
    }
  }
  if (projection) add('state', ['reshape', frame.width, frame.height]);
  const float = (value) => Math.fround(value);
  add('state', ['glClearColor', ...state.clearColor.map(float)]);
  add('state', ['glClearDepth', float(state.clearDepth)]);
  add('state', ['glPointSize', float(state.pointSize)]);
  add('state', ['glLineWidth', float(state.lineWidth)]);
  add('state', [state.depthTest ? 'glEnable' : 'glDisable', GL.DEPTH_TEST]);
  const [front, back] = state.polygonMode;
  if (front == back) add('state', ['glPolygonMode', GL.FRONT_AND_BACK, front]);
  else add('state', ['glPolygonMode', GL.FRONT, front]), add('state', ['glPolygonMode', GL.BACK, back]);
  add('state', ['glColor4f', ...state.color.map(float)]);
  if (modeChanged && !projection) add('state', ['glMatrixMode', GL.MODELVIEW]);
  const modelView = state.modelView.map(float);
  const isIdentity = modelView.every((value, at) => Object.is(value, identity[at]));
  add('state', isIdentity ? ['glLoadIdentity'] : ['glLoadMatrixf', ...modelView]);
  if (startMode && state.matrixMode != GL.MODELVIEW) add('state', ['glMatrixMode', state.matrixMode]);
  for (const call of frame.calls) calls.push({ part: 'frame', call: call.slice() });
  add('state', ['glutSwapBuffers']);
  return calls;
}

// Where two lists of calls part, or null: seen as OpenGL received them
// (asReceived), or as the program's text reads (a frame's call must read
// back as exactly the frame's numbers, a state's float as the same float).
export function firstDifference(seen, expected, asReceived) {
  const text = (call) => call && '[' + call.map((value) => (Object.is(value, -0) ? '-0' : String(value))).join(', ') + ']';
  for (let at = 0; at < Math.max(seen.length, expected.length); ++at) {
    const { part, call } = expected[at] || {};
    const want = call && (asReceived ? received(call) : call);
    const got = seen[at] && (asReceived || part == 'state' ? received(seen[at]) : seen[at]);
    if (!want || !got || want.length != got.length || !want.every((value, i) => Object.is(value, got[i]))) {
      return `call ${at + 1}: expected ${text(want)}, saw ${text(got)}`;
    }
  }
  return null;
}
