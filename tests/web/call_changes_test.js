// The Calls panel's changes to a frame (web/page/frame-changes.js) and its
// editor's reading of typed values (web/page/call-editor.js), in node:
// calls changed, removed and repeated, each undone in turn back to the
// frame's own words, Reset, the count of calls changed; then a table of
// typed values with the call each gives or the message it gets.
// Usage: node call_changes_test.js
import assert from 'node:assert/strict';
import fs from 'node:fs';
import vm from 'node:vm';

const page = new URL('../../web/page/', import.meta.url).pathname;
for (const file of ['frame-changes.js', 'call-editor.js']) vm.runInThisContext(fs.readFileSync(page + file, 'utf8'), { filename: file });
const changes = globalThis.TriangladeFrameChanges;
const editor = globalThis.TriangladeCallEditor;

// A frame of calls as the record keeps them, 16 words each: the function's
// number, two enums, then doubles.
const functions = ['glBegin', 'glEnd', 'glVertex3d', 'glColor3d'];
function callWords([name, ...args]) {
  const words = new Uint32Array(16);
  const doubles = new Float64Array(words.buffer);
  words[0] = functions.indexOf(name);
  if (name == 'glBegin') words[1] = args[0];
  else args.forEach((arg, at) => { doubles[2 + at] = arg; });
  return words;
}
const frameOf = (calls) => {
  const words = new Uint32Array(16 * calls.length);
  calls.forEach((call, i) => words.set(callWords(call), 16 * i));
  return words;
};
const base = frameOf([['glBegin', 4], ['glColor3d', 1, 0, 0], ['glVertex3d', 0, 0, -1], ['glColor3d', 0, 1, 0],
  ['glVertex3d', 0.5, 0, -1], ['glVertex3d', 0, 0.5, -1], ['glEnd']]);
const callOf = (words, i) => {
  const doubles = new Float64Array(words.buffer, words.byteOffset + 64 * i, 8);
  const name = functions[words[16 * i] & 255];
  return name == 'glBegin' ? [name, words[16 * i + 1]] : name == 'glEnd' ? [name] : [name, ...doubles.slice(2, 5)];
};
const callsOf = (words) => Array.from({ length: words.length / 16 }, (_, i) => callOf(words, i));

const failures = [];
const check = (name, test) => {
  try {
    test();
  } catch (error) {
    failures.push(`${name}: ${error.message}`);
  }
};

const baseStart = Uint32Array.from({ length: 53 }, (_, i) => 1000 + i);

check('changes, each undone in turn, give the frame back', () => {
  const made = changes.start(base, baseStart);
  assert.equal(changes.changedCount(made), 0);
  changes.set(made, 4, callWords(['glVertex3d', 0.75, 0, -1]));
  changes.set(made, 0, callWords(['glBegin', 6]));
  changes.repeat(made, 3);
  changes.remove(made, 6); // the last vertex, after the repeated colour
  assert.deepEqual(callsOf(made.words), [['glBegin', 6], ['glColor3d', 1, 0, 0], ['glVertex3d', 0, 0, -1],
    ['glColor3d', 0, 1, 0], ['glColor3d', 0, 1, 0], ['glVertex3d', 0.75, 0, -1], ['glEnd']]);
  assert.equal(changes.changedCount(made), 4, 'two changed, one repeated, one removed');
  assert.deepEqual([...changes.marks(made)], [1, 0, 0, 0, 1, 1, 0]);
  assert.deepEqual(callsOf(base)[4], ['glVertex3d', 0.5, 0, -1], 'the frame itself is never changed');
  const undone = [];
  for (let change; (change = changes.undo(made));) undone.push([change.at, changes.changedCount(made)]);
  assert.deepEqual(undone, [[6, 3], [3, 2], [0, 1], [4, 0]], 'each undo names the call it was made at');
  assert.deepEqual([...made.words], [...base], 'the frame\'s own words again');
  assert.equal(changes.undo(made), null);
});

check('the state\'s calls changed, kept on a new state, undone', () => {
  const made = changes.start(base, baseStart);
  changes.setStart(made, 'pointSize', [[40, 7]]);
  changes.setStart(made, 'polygonMode', [[38, 6913], [39, 6913]]);
  changes.setStart(made, 'pointSize', [[40, 9]]);
  assert.deepEqual([made.startWords[40], made.startWords[38], made.startWords[39]], [9, 6913, 6913]);
  assert.equal(changes.changedCount(made), 2, 'two lines of the state');
  assert.equal(baseStart[40], 1040, 'the frame\'s own state is never changed');
  const turned = baseStart.map((word) => word + 1);
  changes.rebase(made, turned);
  assert.deepEqual([made.startWords[40], made.startWords[41]], [9, 1042], 'the changes on the new state, the rest its own');
  assert.deepEqual(changes.undo(made), { kind: 'start', line: 'pointSize', words: [[40, 9]] });
  assert.equal(made.startWords[40], 7);
  changes.reset(made);
  assert.deepEqual([...made.startWords], [...turned]);
  assert.equal(changes.changedCount(made), 0);
});

check('a call changed back is no call changed, and Reset takes back all', () => {
  const made = changes.start(base, baseStart);
  changes.set(made, 2, callWords(['glVertex3d', 9, 9, 9]));
  changes.set(made, 2, callWords(['glVertex3d', 0, 0, -1]));
  assert.equal(changes.changedCount(made), 0);
  assert.equal(made.done.length, 2, 'both changes can still be undone');
  changes.remove(made, 0);
  changes.remove(made, 0);
  assert.equal(changes.changedCount(made), 2);
  changes.reset(made);
  assert.deepEqual([...made.words], [...base]);
  assert.equal(made.done.length, 0);
});

check('the same calls again, and another frame', () => {
  assert.ok(changes.sameCalls(base, base.slice()));
  const other = base.slice();
  other[16 * 2 + 3] = 12345; // padding
  assert.ok(changes.sameCalls(base, other), 'padding is no part of a call');
  other[16 * 2 + 4] ^= 1;
  assert.ok(!changes.sameCalls(base, other));
  assert.ok(!changes.sameCalls(base, base.subarray(0, 16 * 6)));
});

// Typed values: each field's text, the call it gives or the message its
// field gets, and the call keeps its value.
const limits = { pointSize: 255, lineWidth: 255 };
const typed = [
  // [what, call, field texts, expected call or { field: message part }]
  ['a vertex moved', ['glVertex3d', 0, 0, -1], { x: '0.25', y: '-.5', z: '-1' }, ['glVertex3d', 0.25, -0.5, -1]],
  ['exponents and signs', ['glVertex3d', 0, 0, -1], { x: '+1e-3', y: '2.', z: '-0' }, ['glVertex3d', 0.001, 2, -0]],
  ['spaces around a number', ['glVertex3d', 0, 0, 0], { x: ' 1 ', y: '0', z: '0' }, ['glVertex3d', 1, 0, 0]],
  ['empty', ['glVertex3d', 0, 0, 0], { x: '', y: '0', z: '0' }, { x: 'Nothing is typed: x takes a number from -1000 to 1000.' }],
  ['letters', ['glVertex3d', 0, 0, 0], { x: '0', y: 'abc', z: '0' }, { y: '\u201cabc\u201d is not a number' }],
  ['1e999', ['glVertex3d', 0, 0, 0], { x: '1e999', y: '0', z: '0' }, { x: '\u201c1e999\u201d is too large for a double' }],
  ['NaN', ['glVertex3d', 0, 0, 0], { x: '0', y: '0', z: 'NaN' }, { z: '\u201cNaN\u201d is not a finite number' }],
  ['Infinity', ['glVertex3d', 0, 0, 0], { x: '-Infinity', y: '0', z: '0' }, { x: 'not a finite number' }],
  ['0x10', ['glVertex3d', 0, 0, 0], { x: '0x10', y: '0', z: '0' }, { x: '\u201c0x10\u201d is hexadecimal; type it in decimal' }],
  ['a vertex far away', ['glVertex3d', 0, 0, 0], { x: '1000.5', y: '0', z: '0' }, { x: 'out of range: x takes a number from -1000 to 1000' }],
  ['two fields wrong', ['glVertex3d', 0, 0, 0], { x: '', y: '1,5', z: '0' }, { x: 'Nothing is typed', y: 'is not a number' }],
  ['a long text quoted in part', ['glVertex3d', 0, 0, 0], { x: 'x'.repeat(100), y: '0', z: '0' }, { x: `\u201c${'x'.repeat(23)}\u2026\u201d` }],
  ['a colour beyond 1, clamped when drawn', ['glColor3d', 0, 0, 0], { red: '1.5', green: '-2', blue: '0.5' }, ['glColor3d', 1.5, -2, 0.5]],
  ['a colour not a number', ['glColor3d', 0, 0, 0], { red: 'red', green: '0', blue: '0' }, { red: 'red takes a number (drawn clamped to 0 .. 1' }],
  ['a point size', ['glPointSize', 10], { size: '255' }, ['glPointSize', 255]],
  ['a point size of 0', ['glPointSize', 10], { size: '0' }, { size: 'out of range: size takes a number greater than 0 and at most 255' }],
  ['a point size of -0', ['glPointSize', 10], { size: '-0' }, { size: 'out of range' }],
  ['a point size one past the largest', ['glPointSize', 10], { size: '256' }, { size: 'out of range' }],
  ['a line width', ['glLineWidth', 5], { width: '0.5' }, ['glLineWidth', 0.5]],
  ['a line width below 0', ['glLineWidth', 5], { width: '-1' }, { width: 'greater than 0 and at most 255' }],
  ['a mode', ['glBegin', 4], { mode: '9' }, ['glBegin', 9]],
  ['no such mode', ['glBegin', 4], { mode: '10' }, { mode: 'Choose one of GL_POINTS' }],
  ['a polygon mode', ['glPolygonMode', 1032, 6914], { face: '1029', mode: '6912' }, ['glPolygonMode', 1029, 6912]],
  ['the depth test', ['glEnable', 2929], { 'the depth test': 'glDisable' }, ['glDisable', 2929]],
];
for (const [what, call, texts, expected] of typed) {
  check(`typed: ${what}`, () => {
    const read = editor.readCall(call, texts, limits);
    if (Array.isArray(expected)) {
      assert.deepEqual(read, { call: expected });
      assert.ok(Object.is(read.call.at(-1), expected.at(-1)), 'a negative zero stays one');
      return;
    }
    assert.ok(read.problems, `gives ${JSON.stringify(read.call)}`);
    assert.deepEqual(Object.keys(read.problems).sort(), Object.keys(expected).sort());
    for (const [field, part] of Object.entries(expected)) {
      assert.ok(read.problems[field].includes(part), `${field}: ${JSON.stringify(read.problems[field])} lacks ${JSON.stringify(part)}`);
    }
  });
}

check('what can be changed', () => {
  assert.equal(editor.fieldsOf(['glClear', 16640]), null);
  assert.equal(editor.fieldsOf(['glEnable', 3042]), null, 'only the depth test is switched');
  assert.deepEqual(editor.fieldsOf(['glBegin', 0])[0].choices[9], 'GL_POLYGON');
  assert.equal(Object.keys(editor.fieldsOf(['glBegin', 0])[0].choices).length, 10, 'the ten modes of OpenGL 1.1');
});

for (const failure of failures) console.error(`FAILED ${failure}`);
console.log(`${typed.length + 5 - failures.length} of ${typed.length + 5} cases passed`);
process.exit(failures.length ? 1 : 0);
