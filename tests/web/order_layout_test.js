// Order's geometry (web/page/order.js) in node: which vertices make each
// shape of every mode, in OpenGL's order, as a table; the turning of
// triangles, a strip's even and odd triangles, a fan and quads drawn
// clockwise and counter-clockwise, turned by any angle (which changes no
// turning), as a table; and, as a property over random drawings at the
// window's sizes, that the labels placed cover no other label and no dot,
// stand inside the window, and stand by their vertex: the box within its
// width of it, or a leader that ends on it.
// Usage: node order_layout_test.js [--seconds 5] [--seed S] [--property NAME [--path P]]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import vm from 'node:vm';
import fc from 'fast-check';
import { runProperties } from './support/property_runner.js';

const script = new URL('../../web/page/order.js', import.meta.url);
const context = vm.createContext({});
vm.runInContext(fs.readFileSync(script, 'utf8'), context, { filename: script.pathname });
const order = context.TriangladeOrder;
const plain = (value) => JSON.parse(JSON.stringify(value));

const GL = { POINTS: 0, LINES: 1, LINE_LOOP: 2, LINE_STRIP: 3, TRIANGLES: 4, TRIANGLE_STRIP: 5, TRIANGLE_FAN: 6,
  QUADS: 7, QUAD_STRIP: 8, POLYGON: 9 };

// [mode, vertices, the shapes OpenGL makes of them].
const shapes = [
  [GL.POINTS, 3, [[0], [1], [2]]],
  [GL.LINES, 5, [[0, 1], [2, 3]]],
  [GL.LINE_STRIP, 4, [[0, 1], [1, 2], [2, 3]]],
  [GL.LINE_LOOP, 4, [[0, 1], [1, 2], [2, 3], [3, 0]]],
  [GL.LINE_LOOP, 1, []],
  [GL.TRIANGLES, 8, [[0, 1, 2], [3, 4, 5]]],
  [GL.TRIANGLES, 2, []],
  [GL.TRIANGLE_STRIP, 6, [[0, 1, 2], [2, 1, 3], [2, 3, 4], [4, 3, 5]]],
  [GL.TRIANGLE_STRIP, 2, []],
  [GL.TRIANGLE_FAN, 5, [[0, 1, 2], [0, 2, 3], [0, 3, 4]]],
  [GL.QUADS, 9, [[0, 1, 2, 3], [4, 5, 6, 7]]],
  [GL.QUAD_STRIP, 7, [[0, 1, 3, 2], [2, 3, 5, 4]]],
  [GL.QUAD_STRIP, 3, []],
  [GL.POLYGON, 5, [[0, 1, 2, 3, 4]]],
  [GL.POLYGON, 2, []],
];
for (const [mode, n, expected] of shapes) {
  assert.deepEqual(plain(order.elementsOf(mode, n)), expected, `mode ${mode} of ${n} vertices`);
}

// Turned by an angle about the origin, as Rotate turns the drawing.
const turned = (points, degrees) => {
  const a = degrees * Math.PI / 180;
  return points.map(([x, y]) => [x * Math.cos(a) - y * Math.sin(a), x * Math.sin(a) + y * Math.cos(a)]);
};
const mirrored = (points) => points.map(([x, y]) => [x, -y]);
// A zigzag of vertices for strips, a ring for fans, in the window (y up).
const zigzag = [[0, 0], [10, 40], [30, 0], [40, 40], [60, 0], [70, 40]];
const ring = [[0, 0], [50, 0], [45, 25], [30, 45], [5, 50]];
const square = [[0, 0], [40, 0], [40, 40], [0, 40]];
// [what, mode, points, the turning of each shape: 1 counter-clockwise].
const turnings = [
  ['a triangle counter-clockwise', GL.TRIANGLES, [[0, 0], [40, 0], [0, 40]], [1]],
  ['a triangle clockwise', GL.TRIANGLES, [[0, 0], [0, 40], [40, 0]], [-1]],
  ['two triangles of each turning', GL.TRIANGLES, [[0, 0], [40, 0], [0, 40], [0, 0], [0, 40], [40, 0]], [1, -1]],
  ['a strip whose first triangle is clockwise: its odd triangles too', GL.TRIANGLE_STRIP, zigzag, [-1, -1, -1, -1]],
  ['a strip whose first triangle is counter-clockwise', GL.TRIANGLE_STRIP, mirrored(zigzag), [1, 1, 1, 1]],
  ['a fan counter-clockwise', GL.TRIANGLE_FAN, ring, [1, 1, 1]],
  ['a fan clockwise', GL.TRIANGLE_FAN, mirrored(ring), [-1, -1, -1]],
  ['a quad counter-clockwise', GL.QUADS, square, [1]],
  ['a quad strip', GL.QUAD_STRIP, [[0, 0], [0, 40], [40, 0], [40, 40]], [-1]],
  ['a polygon clockwise', GL.POLYGON, mirrored(ring), [-1]],
  ['a triangle with no area', GL.TRIANGLES, [[0, 0], [10, 10], [20, 20]], [0]],
];
for (const [what, mode, points, expected] of turnings) {
  for (const degrees of [0, 10, 90, 170, 250, 350]) {
    const at = turned(points, degrees);
    const seen = order.elementsOf(mode, at.length).map((corners) => order.turning(corners.map((v) => at[v])));
    assert.deepEqual(plain(seen), expected, `${what}, turned by ${degrees} degrees`);
  }
}
// Each strip triangle taken in the order of its vertices as given, rather
// than OpenGL's, turns the other way every other time: the table above
// holds only because OpenGL swaps the odd ones' first two.
const given = [0, 1, 2, 3].map((i) => order.turning([zigzag[i], zigzag[i + 1], zigzag[i + 2]]));
assert.deepEqual(given, [-1, 1, -1, 1], 'a strip taken as given alternates');
console.log(`order layout: ${shapes.length} modes' shapes and ${turnings.length} turnings at 6 angles as OpenGL has them`);

// A random drawing as the page reads a frame: each primitive its dots,
// outline and fill over the same vertices, in page pixels (y down) and y
// up for the turning.
const windowSize = fc.constantFrom([512, 512], [1024, 512], [512, 1024], [320, 400]);
const primitive = (width, height) => fc.record({
  mode: fc.constantFrom(GL.TRIANGLES, GL.TRIANGLE_STRIP, GL.TRIANGLE_FAN),
  points: fc.array(fc.tuple(fc.integer({ min: 0, max: width - 1 }), fc.integer({ min: 0, max: height - 1 })),
    { minLength: 1, maxLength: 12 }),
});
const drawing = windowSize.chain(([width, height]) => fc.record({
  width: fc.constant(width), height: fc.constant(height),
  primitives: fc.array(primitive(width, height), { minLength: 1, maxLength: 6 }),
  // Some drawings crowd their vertices in a corner.
  squeeze: fc.constantFrom(1, 1, 0.1),
}));

function blocksOf({ height, primitives, squeeze }) {
  const blocks = [];
  for (const { mode, points } of primitives) {
    const vertices = points.map(([x, y]) => ({ x: x * squeeze + 0.5, y: y * squeeze + 0.5, up: height - y * squeeze - 0.5 }));
    blocks.push({ mode: GL.POINTS, vertices }, { mode, vertices }, { mode, vertices });
  }
  return blocks;
}

const half = 2.5;
const overlapping = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
const standsBy = (label) => {
  const [x, y] = label.anchor;
  const box = label.box;
  if (label.leader) {
    const [fromX, fromY, toX, toY] = label.leader;
    return Math.hypot(fromX - x, fromY - y) <= 1 && toX >= box.x0 - 1 && toX <= box.x1 + 1 && toY >= box.y0 - 1 &&
      toY <= box.y1 + 1;
  }
  const dx = Math.max(box.x0 - x, 0, x - box.x1);
  const dy = Math.max(box.y0 - y, 0, y - box.y1);
  return Math.hypot(dx, dy) <= box.x1 - box.x0;
};

await runProperties('order_layout_test.js', {
  labelsKeepClear: [1, fc.property(drawing, (given) => {
    const blocks = blocksOf(given);
    const dots = blocks.filter((block) => block.mode == GL.POINTS)
      .flatMap((block) => block.vertices.map((v) => ({ x: v.x, y: v.y, half })));
    const labels = order.labelsFor(blocks, half, given.width, given.height);
    const all = order.placeLabels(labels, dots, { x0: 0, y0: 0, x1: given.width, y1: given.height });
    const placed = labels.filter((label) => label.box);
    assert.equal(all, placed.length == labels.length, 'says whether every label found a spot');
    placed.forEach((label, i) => {
      const box = label.box;
      assert.ok(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= given.width && box.y1 <= given.height, `label ${label.text} in the window`);
      assert.ok(standsBy(label), `label ${label.text} stands by ${label.anchor}`);
      for (const dot of dots) {
        const dotBox = { x0: dot.x - dot.half, y0: dot.y - dot.half, x1: dot.x + dot.half, y1: dot.y + dot.half };
        assert.ok(!overlapping(box, dotBox), `label ${label.text} at ${JSON.stringify(box)} covers the dot at ${dot.x}, ${dot.y}`);
      }
      for (const other of placed.slice(i + 1)) {
        assert.ok(!overlapping(box, other.box), `labels ${label.text} and ${other.text} overlap`);
      }
    });
    // Every vertex in the window has its number, once for its three blocks.
    const vertexLabels = labels.filter((label) => label.vertex).length;
    const distinct = new Set(blocks.filter((block) => block.mode == GL.POINTS)
      .flatMap((block) => block.vertices.map((v, at) => at + ':' + Math.round(v.x * 4) + ':' + Math.round(v.y * 4)))).size;
    assert.equal(vertexLabels, distinct, 'one number for each vertex');
  })],
});
