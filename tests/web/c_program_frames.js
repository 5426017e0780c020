// Frames the C writer's tests write programs of: small ones made by hand
// (a triangle, a turned strip, a fan with smooth colours, each of the ten
// modes, frames with a call removed, repeated or changed, the state's
// variants) and the fullest drawing, each with what its program must show.
// c_program_test.js checks each program's text and what it calls;
// c_program_build_test.js compiles them and runs them.
import { fullestFrame, GL, identity, primitive, programFrame, turnMatrix } from './support/c_program_script.js';

const red = [1, 0, 0];
const green = [0, 1, 0];
const blue = [0, 0, 1];
const vertices = (points, color) => points.map(([x, y], at) => ({ x, y, color: typeof color == 'function' ? color(at) : color }));
const triangle = vertices([[-0.5, -0.5], [0.5, -0.5], [0, 0.5]], red);
const strip = vertices([[-0.75, -0.25], [-0.75, 0.5], [-0.25, -0.25], [-0.25, 0.5]], green);
// A fan about the centre, its colour changing every few vertices.
const fan = (count) => vertices(Array.from({ length: count }, (_, at) =>
  at ? [0.8 * Math.cos(at / 3), 0.8 * Math.sin(at / 3)] : [0, 0]), (at) => [red, green, blue][Math.floor(at / 5) % 3]);

// A frame with its calls changed by edit(calls).
const changed = (frame, edit) => ({ ...frame, calls: edit(frame.calls.map((call) => call.slice())) });
const withState = (frame, state) => ({ ...frame, state: { ...frame.state, ...state } });
// The index of the nth call (from 0) named so.
const nth = (calls, name, n = 0) => calls.reduce((found, call, at) => (call[0] == name && n-- == 0 ? at : found), -1);

const titles = (kind, number, passes) => passes.map(([pass, count]) =>
  `${pass} of ${kind} ${number}: ${count} ${count == 1 ? 'vertex' : 'vertices'}`);
const whole = (kind, number, count, finished = true) =>
  titles(kind, number, [['dots', count], ...(finished ? [['outline', count]] : []), ['fill', count]]);

const kindNames = ['points', 'lines', 'line loop', 'line strip', 'triangles', 'triangle strip', 'triangle fan', 'quads',
  'quad strip', 'polygon'];
const tenModes = programFrame(kindNames.map((_, mode) => primitive(mode, triangle)));

export const goldenCases = [
  {
    name: 'a triangle and a strip in progress',
    file: 'triangle_and_strip.c',
    frame: programFrame([primitive(GL.TRIANGLES, triangle), primitive(GL.TRIANGLE_STRIP, strip, false)],
      { color: [1, 0, 0, 1] }),
  },
  {
    name: 'a fan of 12 vertices, turned by three steps of Rotate',
    file: 'turned_fan.c',
    frame: programFrame([primitive(GL.TRIANGLE_FAN, fan(12))], { modelView: turnMatrix(30), color: [0, 0, 1, 1] }),
  },
];

// Each case: the frame, the lines over its blocks in order, lines its
// program has (strings or patterns) and lines it has not.
export const cases = [
  {
    name: 'a triangle',
    frame: programFrame([primitive(GL.TRIANGLES, triangle)]),
    titles: whole('triangles', 1, 3),
    has: ['    glLoadIdentity();', '    glEnable(GL_DEPTH_TEST);', '    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);',
      '        glVertex3d(-0.5, -0.5, -1);', '    glutInitWindowSize(512, 512);', '    glutCreateWindow("Trianglade");'],
    lacks: [/vertices\[/, /modelView/, /math\.h/, /reshape\(glutGet/],
  },
  {
    name: 'a strip turned by four steps',
    frame: programFrame([primitive(GL.TRIANGLE_STRIP, strip)], { modelView: turnMatrix(40), color: [0, 1, 0, 1] }),
    titles: whole('triangle strip', 1, 4),
    has: ['    /* Rotate has turned the drawing 40 degrees counter-clockwise: the', '    glLoadMatrixf(modelView);',
      '    glColor4f(0, 1, 0, 1);', '        0.76604444, 0.64278764, 0, 0,', '        -0.64278764, 0.76604444, 0, 0,'],
    lacks: [/glColor4f\(0, 1, 0, 1\);\n {4}glLoadIdentity/],
  },
  {
    name: 'a fan of 30 vertices with smooth colours, over a triangle in progress',
    frame: programFrame([primitive(GL.TRIANGLE_FAN, fan(30)), primitive(GL.TRIANGLES, triangle, false)]),
    titles: [...whole('triangles', 2, 3, false), ...whole('triangle fan', 1, 30)],
    has: ['            /* red, green, blue, x, y */', '            /* x, y */', '        static const GLdouble vertices[30][5] = {',
      '            glVertex3d(vertices[i][3], vertices[i][4], -1);', '            glColor3d(0, 0, 0);',
      '        for (int i = 0; i < 30; ++i) {', '            {1, 0, 0, 0, 0},'],
  },
  {
    name: 'each of the ten modes',
    frame: tenModes,
    titles: kindNames.map((kind, mode) => titles(kind, mode + 1, mode == 0 ? [['dots', 3], ['dots', 3], ['dots', 3]]
      : mode < 4 ? [['dots', 3], ['lines', 3], ['lines', 3]] : [['dots', 3], ['outline', 3], ['fill', 3]])).reverse().flat(),
    has: ['    glBegin(GL_LINE_LOOP);', '    glBegin(GL_QUAD_STRIP);', '    glBegin(GL_POLYGON);'],
  },
  {
    name: 'a fan with a glColor3d removed inside its fill',
    frame: changed(programFrame([primitive(GL.TRIANGLE_FAN, fan(30))]), (calls) => {
      calls.splice(nth(calls, 'glColor3d', 60 + 12), 1);
      return calls;
    }),
    titles: whole('triangle fan', 1, 30),
    has: ['            static const GLdouble vertices[12][5] = {', '            static const GLdouble vertices[17][5] = {',
      /^ {8}glVertex3d\(\S+, \S+, -1\);$/m],
  },
  {
    name: 'a triangle with a vertex repeated in its fill and a call past the last block',
    frame: changed(programFrame([primitive(GL.TRIANGLES, triangle)]), (calls) => {
      const last = nth(calls, 'glVertex3d', 8);
      calls.splice(last + 1, 0, calls[last].slice());
      return [...calls, ['glFlush']];
    }),
    titles: titles('triangles', 1, [['dots', 3], ['outline', 3], ['fill', 4]]),
    has: [/^ {4}glEnd\(\);\n\n {4}glFlush\(\);\n\n {4}glutSwapBuffers\(\);$/m],
  },
  {
    name: 'odd polygon modes: the front faces alone as lines, then as points',
    frame: changed(programFrame([primitive(GL.TRIANGLES, triangle), primitive(GL.TRIANGLE_FAN, fan(5))]), (calls) => {
      calls[nth(calls, 'glPolygonMode', 0)] = ['glPolygonMode', GL.FRONT, GL.LINE];
      calls[nth(calls, 'glPolygonMode', 2)] = ['glPolygonMode', GL.FRONT, GL.POINT];
      return calls;
    }),
    titles: [...titles('triangle fan', 2, [['dots', 5], ['outline in front', 5], ['fill', 5]]),
      ...titles('triangles', 1, [['dots', 3], ['dots in front', 3], ['fill', 3]])],
    has: ['    glPolygonMode(GL_FRONT, GL_LINE);', '    glPolygonMode(GL_FRONT, GL_POINT);'],
  },
  {
    name: 'a glEnd removed and a glBegin repeated',
    frame: changed(programFrame([primitive(GL.TRIANGLES, triangle), primitive(GL.TRIANGLE_STRIP, strip)]), (calls) => {
      calls.splice(nth(calls, 'glEnd', 0), 1);
      const begin = nth(calls, 'glBegin', 3);
      calls.splice(begin, 0, calls[begin].slice());
      return calls;
    }),
    // The strip's dots run on to its outline, taking in the glPolygonMode
    // that would have made it one.
    titles: [...titles('triangle strip', 2, [['dots', 4], ['fill', 4], ['fill', 4]]),
      ...titles('triangles', 1, [['dots', 0], ['dots', 3], ['outline', 3], ['fill', 3]])],
  },
  {
    name: 'a fill changed into dots, and the dots of another primitive into a strip',
    frame: changed(programFrame([primitive(GL.TRIANGLES, triangle), primitive(GL.TRIANGLE_STRIP, strip),
      primitive(GL.TRIANGLE_FAN, fan(4))]), (calls) => {
      calls[nth(calls, 'glBegin', 2)] = ['glBegin', GL.POINTS];
      calls[nth(calls, 'glBegin', 6)] = ['glBegin', GL.TRIANGLE_STRIP];
      return calls;
    }),
    titles: [...titles('triangle fan', 3, [['dots', 4], ['outline', 4], ['dots', 4]]), ...whole('triangle strip', 2, 4),
      ...titles('triangles', 1, [['fill', 3], ['outline', 3], ['fill', 3]])],
    has: ['    glBegin(GL_TRIANGLE_STRIP);'],
  },
  {
    name: 'no calls',
    frame: { ...programFrame([]), calls: [] },
    titles: [],
    header: ['makes the frame\'s 0 OpenGL calls in the order Trianglade made them: 0 primitives in 0 glBegin ... glEnd blocks'],
  },
  {
    name: 'a turn and a new view in the calls, the projection selected',
    frame: changed(programFrame([primitive(GL.TRIANGLES, triangle)], { width: 640, height: 400 }), (calls) =>
      [['glLoadIdentity'], ['glOrtho', -2, 2, -1, 1, 0, 10], ['glMatrixMode', GL.MODELVIEW],
        ['glRotatef', 10, 0, 0, 1], ['glViewport', 0, 0, 320, 200], ...calls]),
    titles: whole('triangles', 1, 3),
    has: ['    reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));',
      /glLoadIdentity\(\);\n {4}glMatrixMode\(GL_PROJECTION\);\n\n {4}glLoadIdentity\(\);\n {4}glOrtho\(-2, 2, -1, 1, 0, 10\);/,
      '    glRotatef(10, 0, 0, 1);', '    glViewport(0, 0, 320, 200);', '    glutInitWindowSize(640, 400);'],
  },
  {
    name: 'a turn in the calls, the model-view selected',
    frame: withState(changed(programFrame([primitive(GL.TRIANGLES, triangle)]), (calls) =>
      [['glMatrixMode', GL.MODELVIEW], ['glRotatef', 45, 0, 0, 1], ...calls]), { matrixMode: GL.MODELVIEW }),
    titles: whole('triangles', 1, 3),
    has: [/ {4}glMatrixMode\(GL_MODELVIEW\);\n {4}glLoadIdentity\(\);\n\n {4}glMatrixMode\(GL_MODELVIEW\);/],
    lacks: [/reshape\(glutGet/],
  },
  {
    name: 'the state: no depth test, the faces in two modes, odd floats',
    frame: withState(programFrame([primitive(GL.TRIANGLES, triangle)]), {
      depthTest: false, polygonMode: [GL.LINE, GL.POINT], clearColor: [0.1, 0.2, 0.3, 0.5].map(Math.fround),
      clearDepth: Math.fround(0.1), pointSize: 1.5, lineWidth: Math.fround(2.2), color: [0.25, 0.5, 0.75, 0.125],
    }),
    titles: titles('triangles', 1, [['dots', 3], ['outline', 3], ['fill', 3]]),
    has: ['    glDisable(GL_DEPTH_TEST);', '    glPolygonMode(GL_FRONT, GL_LINE);', '    glPolygonMode(GL_BACK, GL_POINT);',
      '    glClearColor(0.1, 0.2, 0.3, 0.5);', '    glClearDepth(0.1f);', '    glPointSize(1.5);', '    glLineWidth(2.2);',
      '    glColor4f(0.25, 0.5, 0.75, 0.125);'],
  },
  {
    name: 'the state: the faces drawn as lines when the frame starts',
    frame: withState(changed(programFrame([primitive(GL.TRIANGLES, triangle)]), (calls) =>
      calls.filter((call) => call[0] != 'glPolygonMode')), { polygonMode: [GL.LINE, GL.LINE] }),
    titles: titles('triangles', 1, [['dots', 3], ['outline', 3], ['outline', 3]]),
    has: ['    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);'],
  },
  {
    name: 'the state: a model-view that is no turn',
    frame: withState(programFrame([]), { modelView: [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1] }),
    titles: [],
    has: ['    /* The model-view matrix the frame starts with, column by column. */', '        0.5, 0, 0, 1,'],
  },
  {
    name: 'the state: an identity with a negative zero is written as it is',
    frame: withState(programFrame([]), { modelView: identity.map((value, at) => (at == 4 ? -0 : value)) }),
    titles: [],
    has: ['        -0.0, 1, 0, 0,', '    /* Rotate has turned the drawing 0 degrees counter-clockwise: the'],
  },
  {
    name: 'numbers at the edges of what a double holds',
    frame: { ...programFrame([]), calls: [['glVertex3d', -0, 5e-324, -Number.MAX_VALUE], ['glVertex3d', 2 ** 53, 1e21, 1e-7],
      ['glVertex3d', NaN, Infinity, -Infinity], ['glColor3d', 1 / 3, 123456789012345680000, 2.2250738585072014e-308],
      ['glOrtho', 0.1, 1e-300, 4.9406564584124654e-300, 2 ** 63, -(2 ** 64), 1.5e300]] },
    titles: [],
    has: ['#include <math.h>', '    glVertex3d(-0.0, 5e-324, -1.7976931348623157e+308);', '    glVertex3d(9.007199254740992e+15, 1e+21, 1e-7);',
      '    glVertex3d(NAN, INFINITY, -INFINITY);', '    glColor3d(0.3333333333333333, 1.2345678901234568e+20, 2.2250738585072014e-308);',
      '    glOrtho(0.1, 1e-300, 4.9406564584124654e-300, 9.223372036854776e+18, -1.8446744073709552e+19, 1.5e+300);'],
  },
  {
    name: 'floats of the state at the edges of what a float holds',
    frame: withState(programFrame([]), {
      clearColor: [2 ** -149, 3.4028234663852886e+38, 1.1754943508222875e-38, -0], clearDepth: 2 ** -149,
      pointSize: NaN, lineWidth: Infinity, color: [Math.fround(1 / 3), 16777216, 123456792, Math.fround(1e20)],
    }),
    titles: [],
    has: ['    glClearColor(1e-45, 3.4028235e+38, 1.1754944e-38, -0.0);', '    glClearDepth(1e-45f);', '    glPointSize(NAN);',
      '    glLineWidth(INFINITY);', '    glColor4f(0.33333334, 16777216, 123456790, 1e+20);'],
  },
  {
    name: 'a title with quotes, question marks and letters beyond ASCII',
    frame: { ...programFrame([]), title: 'Tri "angle"??/ \\ d\u00e9j\u00e0 \u2713\n' },
    titles: [],
    has: ['    glutCreateWindow("Tri \\"angle\\"\\?\\?/ \\\\ d\\303\\251j\\303\\240 \\342\\234\\223\\012");'],
  },
  {
    name: 'the fullest drawing',
    frame: fullestFrame(),
    titles: Array.from({ length: 100 }, (_, at) => whole(['triangles', 'triangle strip', 'triangle fan'][(99 - at) % 3], 100 - at, 100)).flat(),
    has: ['        static const GLdouble vertices[100][2] = {'],
    lacks: [/^ {8}glVertex3d\(-?\d/m],
  },
];

// Frames that are not frames, each with what the refusal names.
export const refusals = [
  ['nothing', null, 'it is no object'],
  ['a window of no size', { ...programFrame([]), width: 0 }, 'its window has no size'],
  ['a window of a fractional size', { ...programFrame([]), height: 51.5 }, 'its window has no size'],
  ['no title', { ...programFrame([]), title: 7 }, 'its window has no title'],
  ['no state', { ...programFrame([]), state: null }, 'it has no state'],
  ['a clear colour of three', withState(programFrame([]), { clearColor: [1, 1, 1] }), 'its state has no clearColor'],
  ['a model-view of text', withState(programFrame([]), { modelView: identity.map(String) }), 'its state has no modelView'],
  ['a polygon mode that is no enum', withState(programFrame([]), { polygonMode: [GL.FILL, -1] }), 'its state has no polygonMode'],
  ['a depth test that is no boolean', withState(programFrame([]), { depthTest: 1 }), 'its state has no depthTest'],
  ['no calls', { ...programFrame([]), calls: 'glEnd' }, 'it has no calls'],
  ['a function the layer does not record', { ...programFrame([]), calls: [['glEnd'], ['glScaled', 1, 1, 1]] },
    'call 2 is none of the functions the layer records'],
  ['an inherited name as a function', { ...programFrame([]), calls: [['constructor']] }, 'call 1 is none of the functions'],
  ['a call that is no list', { ...programFrame([]), calls: ['glEnd'] }, 'call 1 is none of the functions'],
  ['a vertex of two numbers', { ...programFrame([]), calls: [['glVertex3d', 1, 2]] }, 'call 1, glVertex3d, does not have the arguments it takes'],
  ['a colour of text', { ...programFrame([]), calls: [['glColor3d', 1, '0', 0]] }, 'call 1, glColor3d, does not have'],
  ['a mode of a fraction', { ...programFrame([]), calls: [['glBegin', 0.5]] }, 'call 1, glBegin, does not have'],
  ['a viewport past a GLint', { ...programFrame([]), calls: [['glViewport', 0, 0, 2 ** 31, 1]] }, 'call 1, glViewport, does not have'],
  ['a mask past 32 bits', { ...programFrame([]), calls: [['glClear', 2 ** 32]] }, 'call 1, glClear, does not have'],
];
