// The built program reaches WebGL only through the layer: none of the
// OpenGL 1.1 functions it calls is imported from Emscripten's JavaScript
// libraries (a C definition of the same name would silently replace them,
// and a missing one would be taken from them), and every WebGL call the
// wasm imports goes by Emscripten's emscripten_gl* name, which only the
// layer uses. Reads the import table from trianglade.js: the one object
// whose every entry names an imported function (minified, the table's own
// name is shortened, the functions' names are kept).
// Usage: node layer_calls_test.js PAGE_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

const programCalls = [
  'glBegin', 'glEnd', 'glVertex3d', 'glColor3d', 'glPolygonMode', 'glPointSize', 'glLineWidth', 'glMatrixMode',
  'glLoadIdentity', 'glOrtho', 'glRotatef', 'glViewport', 'glClear', 'glClearColor', 'glClearDepth', 'glEnable',
];

const script = fs.readFileSync(path.join(process.argv[2], 'trianglade.js'), 'utf8');
const table = script.match(/=\s*\{((?:\s*"?[\w$]+"?\s*:\s*_[\w$]+\s*,)+\s*"?[\w$]+"?\s*:\s*_[\w$]+\s*)\}/);
assert.ok(table, 'no import table in trianglade.js');
const imported = [...table[1].matchAll(/"?[\w$]+"?\s*:\s*_?([\w$]+)/g)].map((match) => match[1]);
assert.ok(imported.length > 10, `only ${imported.length} imports read`);

const fromLibrary = programCalls.filter((name) => imported.includes(name));
assert.deepEqual(fromLibrary, [], `taken from Emscripten's library instead of the layer: ${fromLibrary.join(', ')}`);
const plainGL = imported.filter((name) => /^gl[A-Z]/.test(name));
assert.deepEqual(plainGL, [], `WebGL called by a plain gl name: ${plainGL.join(', ')}`);
const webgl = imported.filter((name) => name.startsWith('emscripten_gl'));
assert.ok(webgl.includes('emscripten_glDrawElements'), 'the layer draws with glDrawElements');
const glut = imported.filter((name) => name.startsWith('glut'));
assert.ok(!glut.includes('glutSwapBuffers'), 'glutSwapBuffers is the layer\'s own');
console.log(`trianglade.wasm imports ${webgl.length} WebGL calls, all as emscripten_gl*, and ${glut.length} GLUT calls; ` +
  `none of the program's ${programCalls.length} OpenGL 1.1 calls`);
