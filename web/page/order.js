/**
 * Order: the order that makes the drawing, shown over the picture and
 * never in it. Switched on (the Order button, or O in the drawing area),
 * each vertex's number in its glBegin ... glEnd stands beside its dot,
 * counted from 0 as OpenGL counts them, and each triangle (a quad, a
 * polygon or a line in a changed frame) has its number, counted from 1 as
 * the step's words count them, with an arrow turning as OpenGL judges it
 * in the window: counter-clockwise is front-facing. The mark under the
 * mouse, the keyboard's crosshair or a finger moved over the drawing is
 * lit and named from what the layer says painted that pixel (record.pick),
 * and its calls are marked in the Calls panel when it is open. The step's
 * vertex and the triangle it made are marked too, and with Order on the
 * step's words and Describe say which vertices make each triangle.
 *
 * Labels never cover one another or a dot: each takes the nearest free
 * spot, with a thin leader to its vertex when it stands away; where they
 * cannot all fit, only the newest primitive and the one pointed at are
 * numbered, clear of their own dots, and the line under the controls says
 * so. The marks follow
 * every frame the page shows: the program's, or the Calls panel's (a
 * frame drawn up to a call, or changed).
 *
 * Defines TriangladeOrder: start(program, button) and, for the tests,
 * elementsOf, turning, labelsFor and placeLabels.
 */
(function () {
  'use strict';
  const GL_POINTS = 0;
  const GL_LINE_LOOP = 2;
  const GL_TRIANGLES = 4;
  const GL_QUADS = 7;
  const GL_POLYGON = 9;
  const GL_FRONT = 0x0404;
  const GL_BACK = 0x0405;
  const GL_FRONT_AND_BACK = 0x0408;
  const GL_POINT = 0x1B00;
  const svgSpace = 'http://www.w3.org/2000/svg';
  // More labels than this are a crowd, placed only for the primitives in
  // view of the learner.
  const mostLabels = 400;
  const labelHeight = 16;
  const digitWidth = 7;
  const arrowWidth = 14;
  // How far from its anchor a label may stand, with its leader.
  const rings = [0, 16, 24, 34, 46];

  // OpenGL's shapes of n vertices in a mode, in its order: each with its
  // vertices as OpenGL takes them (a strip's odd triangles swap their first
  // two, so that all keep the first one's turning).
  function elementsOf(mode, n) {
    const made = [];
    const add = (...vertices) => made.push(vertices);
    if (mode == GL_POINTS) for (let i = 0; i < n; ++i) add(i);
    if (mode == 1) for (let i = 0; i + 1 < n; i += 2) add(i, i + 1);
    if (mode == GL_LINE_LOOP || mode == 3) for (let i = 0; i + 1 < n; ++i) add(i, i + 1);
    if (mode == GL_LINE_LOOP && n > 1) add(n - 1, 0);
    if (mode == GL_TRIANGLES) for (let i = 0; i + 2 < n; i += 3) add(i, i + 1, i + 2);
    if (mode == 5) for (let i = 0; i + 2 < n; ++i) add(i + (i & 1), i + 1 - (i & 1), i + 2);
    if (mode == 6) for (let i = 0; i + 2 < n; ++i) add(0, i + 1, i + 2);
    if (mode == GL_QUADS) for (let i = 0; i + 3 < n; i += 4) add(i, i + 1, i + 2, i + 3);
    if (mode == 8) for (let i = 0; i + 3 < n; i += 2) add(i, i + 1, i + 3, i + 2);
    if (mode == GL_POLYGON && n > 2) add(...Array.from({ length: n }, (_, i) => i));
    return made;
  }

  // The turning of a shape by its corners in the window (y up): 1
  // counter-clockwise, -1 clockwise, 0 none (a line, or no area).
  function turning(points) {
    if (points.length < 3) return 0;
    let twiceArea = 0;
    points.forEach((p, i) => {
      const q = points[(i + 1) % points.length];
      twiceArea += p[0] * q[1] - q[0] * p[1];
    });
    return Math.sign(twiceArea);
  }

  const overlap = (a, b) => a.x0 < b.x1 + 1 && b.x0 < a.x1 + 1 && a.y0 < b.y1 + 1 && b.y0 < a.y1 + 1;

  // Each label {anchor: [x, y], width, height, inside} takes the first
  // spot, nearest its anchor first, where its box lies within the bounds
  // and covers no placed label and no dot ({x, y, half}); a label inside
  // (a triangle's) may stand on its anchor. Each placed label gets its box
  // and, standing away, a leader from its anchor to the box's nearest
  // point. Returns whether every label found a spot; those that found
  // none have no box.
  function placeLabels(labels, dots, bounds) {
    const cell = 32;
    const grid = new Map();
    const cells = (box, visit) => {
      for (let i = Math.floor(box.x0 / cell); i <= Math.floor(box.x1 / cell); ++i) {
        for (let j = Math.floor(box.y0 / cell); j <= Math.floor(box.y1 / cell); ++j) {
          if (visit(i * 65536 + j) === false) return false;
        }
      }
      return true;
    };
    const add = (box) => cells(box, (key) => { (grid.get(key) || grid.set(key, []).get(key)).push(box); });
    const free = (box) => box.x0 >= bounds.x0 && box.y0 >= bounds.y0 && box.x1 <= bounds.x1 && box.y1 <= bounds.y1 &&
      cells(box, (key) => !(grid.get(key) || []).some((other) => overlap(box, other)));
    dots.forEach((dot) => add({ x0: dot.x - dot.half, y0: dot.y - dot.half, x1: dot.x + dot.half, y1: dot.y + dot.half }));
    return labels.filter((label) => {
      const [x, y] = label.anchor;
      const w = label.width / 2;
      const h = label.height / 2;
      const near = (label.half || 0) + 2;
      const spots = label.inside ? [[0, 0]] : [];
      // Beside the dot: right, left, above, below, then the corners.
      [[1, 0], [-1, 0], [0, -1], [0, 1], [1, -1], [-1, -1], [-1, 1], [1, 1]].forEach(([dx, dy]) => {
        spots.push([dx * (near + w), dy * (near + h)]);
      });
      rings.slice(1).forEach((radius) => {
        for (let k = 0; k < 16; ++k) {
          const angle = k * Math.PI / 8;
          spots.push([Math.cos(angle) * (radius + w), Math.sin(angle) * (radius + h)]);
        }
      });
      return spots.some(([dx, dy], at) => {
        const box = { x0: x + dx - w, y0: y + dy - h, x1: x + dx + w, y1: y + dy + h };
        if (!free(box)) return false;
        add(box);
        label.box = box;
        label.leader = at >= spots.length - 16 * (rings.length - 1)
          ? [x, y, Math.max(box.x0, Math.min(x, box.x1)), Math.max(box.y0, Math.min(y, box.y1))] : null;
        return true;
      });
    }).length == labels.length;
  }

  // A frame's blocks as the page shows them: each glBegin ... glEnd with
  // its mode, the polygon modes of its faces, and each vertex's call and
  // place in the window (page pixels, y down, and y up for the turning),
  // read from the frame's calls and the state it starts in; and every
  // segment (a block, or a call outside one) for the names of the blocks.
  function blocksOf(record, frame, last, windowHeight) {
    const state = record.state(frame);
    const p = state.projection;
    const m = state.modelView;
    const [vx, vy, vw, vh] = state.viewport;
    // Projection times model-view, row by row for x, y and w.
    const row = (r) => [0, 1, 2, 3].map((c) => p[r] * m[4 * c] + p[4 + r] * m[4 * c + 1] + p[8 + r] * m[4 * c + 2] +
      p[12 + r] * m[4 * c + 3]);
    const [rx, ry, rw] = [row(0), row(1), row(3)];
    const words = frame.words;
    const numbers = frame.numbers;
    const faces = state.polygonMode.slice();
    const blocks = [];
    const segments = [];
    let block = null;
    for (let i = 0; i <= last; ++i) {
      const fn = words[16 * i] & 255;
      if (fn == 0) {
        block = { first: i, last: i, mode: words[16 * i + 1], faces: faces.slice(), vertices: [], block: true };
        const pass = block.mode == GL_POINTS ? 'dots' : block.mode < GL_TRIANGLES ? 'lines'
          : (['dots', 'outline', 'fill'][faces[0] - GL_POINT] || 'fill') + (faces[1] == faces[0] ? '' : ' in front');
        block.pass = pass;
        blocks.push(block);
        segments.push(block);
        continue;
      }
      if (block && fn == 2) {
        const [x, y, z] = numbers.subarray(8 * i + 2, 8 * i + 5);
        const w = rw[0] * x + rw[1] * y + rw[2] * z + rw[3];
        const up = vy + ((ry[0] * x + ry[1] * y + ry[2] * z + ry[3]) / w + 1) * vh / 2;
        block.vertices.push({ call: i, x: vx + ((rx[0] * x + rx[1] * y + rx[2] * z + rx[3]) / w + 1) * vw / 2,
          y: windowHeight - up, up });
      }
      if (block) {
        block.last = i;
        if (fn == 1) block = null;
        continue;
      }
      if (fn == 4) {
        const [face, mode] = words.subarray(16 * i + 1, 16 * i + 3);
        if (mode - GL_POINT >>> 0 < 3) {
          if (face == GL_FRONT || face == GL_FRONT_AND_BACK) faces[0] = mode;
          if (face == GL_BACK || face == GL_FRONT_AND_BACK) faces[1] = mode;
        }
      }
      segments.push({ first: i, last: i, fn });
    }
    // Named as the C writer names them, by their vertices' count.
    const named = segments.map((segment) => (segment.block ? { ...segment, vertices: segment.vertices.length } : segment));
    TriangladeCProgram.namePrimitives(named, (first) => (words[16 * first] & 255) == 4);
    named.forEach((segment, at) => Object.assign(segments[at], { name: segment.name, primitive: segment.primitive }));
    return blocks;
  }

  const shapeNames = { 1: 'point', 2: 'line', 3: 'triangle', 4: 'quad' };
  const shapeName = (mode, corners) => mode == GL_POLYGON ? 'polygon' : shapeNames[Math.min(corners, 4)];
  const list = (words) => words.length < 2 ? words.join('') : words.slice(0, -1).join(', ') + ' and ' + words[words.length - 1];
  const turningWords = (turn) => turn > 0 ? 'counter-clockwise' : turn < 0 ? 'clockwise' : 'with no area';

  // A shape of a block in words: "triangle 3: vertices 4, 3 and 5,
  // clockwise".
  function shapeWords(block, element) {
    const corners = elementsOf(block.mode, block.vertices.length)[element];
    const name = shapeName(block.mode, corners.length);
    const turn = turning(corners.map((v) => [block.vertices[v].x, block.vertices[v].up]));
    return name + ' ' + (element + 1) + ': ' + (corners.length == 1 ? 'vertex ' : 'vertices ') + list(corners) +
      (corners.length > 2 ? ', ' + turningWords(turn) : '');
  }

  // The labels of the blocks chosen: a vertex's number beside its dot
  // (of half the point size), and a shape's number with its turning inside
  // it, each once where blocks (a primitive's dots, outline and fill) draw
  // it in one place, and only where it lies in the window.
  function labelsFor(blocks, half, width, height) {
    const seen = new Set();
    const labels = [];
    const add = (label) => {
      const [x, y] = label.anchor;
      if (!(x >= 0 && y >= 0 && x <= width && y <= height)) return;
      const key = label.text + ':' + label.turn + ':' + Math.round(label.anchor[0] * 4) + ':' + Math.round(label.anchor[1] * 4);
      if (seen.has(key)) return;
      seen.add(key);
      labels.push(label);
    };
    blocks.forEach((block) => {
      block.vertices.forEach((vertex, at) => {
        const text = String(at);
        add({ text, anchor: [vertex.x, vertex.y], width: digitWidth * text.length + 6, height: labelHeight, half, vertex: true });
      });
      if (block.mode == GL_POINTS) return;
      elementsOf(block.mode, block.vertices.length).forEach((corners, element) => {
        const points = corners.map((v) => block.vertices[v]);
        const text = String(element + 1);
        const anchor = [points.reduce((sum, p) => sum + p.x, 0) / points.length,
          points.reduce((sum, p) => sum + p.y, 0) / points.length];
        const turn = turning(points.map((p) => [p.x, p.up]));
        add({ text, anchor, turn, inside: corners.length > 2, height: labelHeight,
          width: digitWidth * text.length + 6 + (turn ? arrowWidth : 0) });
      });
    });
    return labels;
  }

  function start(program, button) {
    const record = program.record;
    const canvas = document.getElementById('canvas');
    const marks = document.createElementNS(svgSpace, 'svg');
    marks.setAttribute('class', 'order-marks');
    marks.setAttribute('aria-hidden', 'true');
    canvas.parentNode.insertBefore(marks, canvas.nextSibling);
    const line = document.createElement('p');
    line.id = 'order-status';
    line.className = 'order-status';
    line.setAttribute('aria-live', 'polite');
    line.hidden = true;
    const controls = document.getElementById('controls');
    controls.parentNode.insertBefore(line, controls.nextSibling);
    let on = false;
    let shown = null; // {frame, last, blocks, pointSize}
    let pointedAt = null; // the window pixel pointed at, page pixels
    let pointed = null; // the mark found there
    let crowdNote = '';

    const make = (tag, attributes, parent) => {
      const element = document.createElementNS(svgSpace, tag);
      for (const name in attributes) element.setAttribute(name, attributes[name]);
      return parent.appendChild(element);
    };
    // A line or outline black on white, seen over any fill and over white.
    const edged = (tag, attributes, parent, width) => {
      make(tag, Object.assign({ fill: 'none', stroke: '#fff', 'stroke-width': width + 2, 'stroke-linejoin': 'round' },
        attributes), parent);
      make(tag, Object.assign({ fill: 'none', stroke: '#000', 'stroke-width': width, 'stroke-linejoin': 'round' },
        attributes), parent);
    };

    // The frame the page shows and the call it is drawn up to.
    function shownFrame() {
      const panel = TriangladePage.shown && TriangladePage.shown();
      if (panel) return panel;
      const frame = record.current();
      return { frame, last: frame.count - 1 };
    }

    // The newest primitive's last vertex and the shape it completed, if
    // the step shown placed it.
    function stepMark(blocks) {
      const step = program.shown() > 0 && program.step(program.shown() - 1);
      if (!step || step.verb != 'press' || !blocks.length) return null;
      const newest = blocks.filter((block) => block.primitive == blocks[0].primitive);
      const telling = newest.filter((block) => block.mode != GL_POINTS).pop() || newest[0];
      const n = telling.vertices.length;
      const elements = elementsOf(telling.mode, n);
      const made = telling.mode == GL_POINTS ? -1 : elements.findIndex((corners) => Math.max(...corners) == n - 1);
      return { block: telling, vertex: n - 1, element: made };
    }

    function drawLabel(label, parent) {
      const group = make('g', { class: label.vertex ? 'order-vertex' : 'order-shape' }, parent);
      if (!label.vertex) group.dataset.turning = turningWords(label.turn);
      if (label.leader) {
        const [x1, y1, x2, y2] = label.leader;
        edged('line', { x1, y1, x2, y2 }, group, 1);
      }
      const box = label.box;
      make('rect', { x: box.x0, y: box.y0, width: box.x1 - box.x0, height: box.y1 - box.y0, rx: 3, fill: '#fff',
        stroke: '#000' }, group);
      const textX = label.turn ? box.x0 + arrowWidth + (box.x1 - box.x0 - arrowWidth) / 2 : (box.x0 + box.x1) / 2;
      make('text', { x: textX, y: box.y0 + labelHeight / 2, 'text-anchor': 'middle', 'dominant-baseline': 'central' },
        group).textContent = label.text;
      if (label.turn) {
        // A three-quarter circle turning as the shape turns, its head at
        // the bottom, heading right when counter-clockwise.
        const cx = box.x0 + 2 + arrowWidth / 2;
        const cy = box.y0 + labelHeight / 2 - 1;
        const r = 4.5;
        const way = label.turn > 0 ? 1 : -1;
        make('path', { d: 'M' + (cx + way * r) + ' ' + cy + 'A' + r + ' ' + r + ' 0 1 ' + (way > 0 ? 0 : 1) + ' ' + cx + ' ' +
          (cy + r), fill: 'none', stroke: '#000', 'stroke-width': 1.6 }, group);
        make('path', { d: 'M' + (cx + way * 3.5) + ' ' + (cy + r) + 'l' + (-way * 4.5) + ' -3.2v6.4z', fill: '#000' }, group);
      }
    }

    // A shape of a block lit: its outline, and a ring at each vertex.
    function drawShape(block, element, vertex, parent, dashed) {
      const dash = dashed ? { 'stroke-dasharray': '4 3' } : {};
      if (element >= 0) {
        const corners = elementsOf(block.mode, block.vertices.length)[element] || [];
        const points = corners.map((v) => block.vertices[v].x + ',' + block.vertices[v].y).join(' ');
        // Lit: lightened, over any colour.
        if (!dashed && corners.length > 2) make('polygon', { points, fill: '#fff', 'fill-opacity': 0.45 }, parent);
        if (corners.length > 1) edged(corners.length > 2 ? 'polygon' : 'polyline', Object.assign({ points }, dash), parent, 2);
        corners.forEach((v) => edged('circle', { cx: block.vertices[v].x, cy: block.vertices[v].y, r: 6 }, parent, 1.5));
      }
      if (vertex >= 0 && block.vertices[vertex]) {
        edged('circle', Object.assign({ cx: block.vertices[vertex].x, cy: block.vertices[vertex].y, r: 8 }, dash), parent, 2);
      }
    }

    // The marks over the frame shown, drawn afresh.
    function draw() {
      const width = canvas.clientWidth;
      const height = canvas.clientHeight;
      marks.setAttribute('width', width);
      marks.setAttribute('height', height);
      marks.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
      marks.replaceChildren();
      const { blocks, pointSize } = shown;
      const half = pointSize / 2;
      const dotsOf = (chosen) => chosen.filter((block) => block.mode == GL_POINTS || block.faces.includes(GL_POINT))
        .flatMap((block) => block.vertices.map((v) => ({ x: v.x, y: v.y, half })));
      const bounds = { x0: 0, y0: 0, x1: width, y1: height };
      // A primitive's vertices come in its dots, outline and fill alike.
      const many = blocks.reduce((sum, block) => sum + block.vertices.length, 0) > 3 * mostLabels;
      let labels = many ? [] : labelsFor(blocks, half, width, height);
      crowdNote = '';
      if (many || labels.length > mostLabels || !placeLabels(labels, dotsOf(blocks), bounds)) {
        // Too many to number: the newest primitive and the one pointed at,
        // their labels clear of each other and of their own dots, over the
        // others' dots where those leave no room.
        const wanted = new Set([blocks.length && blocks[0].primitive, pointed && pointed.block.primitive]);
        const chosen = blocks.filter((block) => wanted.has(block.primitive));
        labels = labelsFor(chosen, half, width, height);
        placeLabels(labels, dotsOf(chosen), bounds);
        labels = labels.filter((label) => label.box);
        crowdNote = 'Too many vertices to number them all: the newest primitive and the one pointed at are numbered.';
      }
      const step = stepMark(blocks);
      if (step) drawShape(step.block, step.element, step.vertex, make('g', { class: 'order-step' }, marks), true);
      if (pointed) {
        const lit = make('g', { class: 'order-lit' }, marks);
        drawShape(pointed.block, pointed.kind == 'point' ? -1 : pointed.element,
          pointed.kind == 'point' ? pointed.vertices[0] : -1, lit, false);
      }
      const group = make('g', { class: 'order-labels', 'font-size': 11, 'font-family': 'sans-serif' }, marks);
      labels.forEach((label) => drawLabel(label, group));
    }

    // What the layer says painted the pixel pointed at, in words.
    function pointedWords() {
      if (!pointed) return 'Nothing is drawn here.';
      const block = pointed.block;
      const name = block.name || block.pass;
      if (pointed.kind == 'point' && (block.mode == GL_POINTS || !block.faces.includes(GL_POINT))) {
        return name + ': vertex ' + pointed.vertices[0] + '.';
      }
      const words = name + ', ' + shapeWords(block, pointed.element);
      const corners = elementsOf(block.mode, block.vertices.length)[pointed.element];
      if (corners.length < 3) return words + '.';
      const turn = turning(corners.map((v) => [block.vertices[v].x, block.vertices[v].up]));
      return words + (turn ? ' in the window, so OpenGL takes it as ' + (turn > 0 ? 'front' : 'back') + '-facing' : '') +
        (pointed.kind == 'point' ? ', its dot of vertex ' + pointed.vertices[0] : '') + '.';
    }

    function say() {
      const text = [pointedAt ? pointedWords() : '', crowdNote].filter(Boolean).join(' ');
      if (line.textContent != text) line.textContent = text;
    }

    // The mark at the window pixel pointed at, found anew.
    function find() {
      pointed = null;
      if (!pointedAt) return;
      const ratio = canvas.width / canvas.clientWidth;
      const x = Math.floor(pointedAt[0] * ratio);
      const y = canvas.height - 1 - Math.floor(pointedAt[1] * ratio);
      const found = record.pick(shown.frame, shown.last, x, y);
      if (!found || !shown.blocks[found.block]) return;
      pointed = Object.assign({}, found, { block: shown.blocks[found.block] });
    }

    function markCalls() {
      if (!TriangladePage.markCalls) return;
      if (!pointed) return TriangladePage.markCalls([]);
      const block = pointed.block;
      const corners = pointed.kind == 'point' ? pointed.vertices
        : elementsOf(block.mode, block.vertices.length)[pointed.element] || [];
      TriangladePage.markCalls([block.first].concat(corners.map((v) => block.vertices[v].call)));
    }

    // The frame shown changed (the program drew, the panel drew up to a
    // call or a changed frame, the window changed size): all afresh.
    function refresh() {
      if (!on) return;
      const { frame, last } = shownFrame();
      shown = { frame, last, blocks: blocksOf(record, frame, Math.min(last, frame.count - 1), canvas.clientHeight),
        pointSize: record.state(frame).pointSize };
      find();
      draw();
      say();
    }

    // Pointing: at most one search a frame, however fast the pointer.
    let asked = 0;
    function pointAt(at) {
      pointedAt = at;
      if (!on || asked) return;
      asked = requestAnimationFrame(() => {
        asked = 0;
        if (!on) return;
        find();
        draw();
        say();
        markCalls();
      });
    }
    const place = (event) => {
      const box = canvas.getBoundingClientRect();
      return [event.clientX - box.left, event.clientY - box.top];
    };
    let fingerDown = false;
    canvas.addEventListener('pointerdown', (event) => { fingerDown = event.pointerType == 'touch'; });
    canvas.addEventListener('pointerup', () => { fingerDown = false; });
    canvas.addEventListener('pointermove', (event) => {
      if (event.pointerType != 'touch' || fingerDown) pointAt(place(event));
    });
    canvas.addEventListener('pointerleave', (event) => {
      if (event.pointerType != 'touch') pointAt(null);
    });
    // The keyboard's crosshair, where the window script puts it.
    new MutationObserver(() => {
      const crosshair = canvas.parentNode.querySelector('.crosshair');
      if (crosshair && !crosshair.hidden) pointAt([parseFloat(crosshair.style.left) + 0.5, parseFloat(crosshair.style.top) + 0.5]);
    }).observe(canvas.parentNode, { subtree: true, attributes: true, attributeFilter: ['style', 'hidden'] });

    // The step's words and Describe, with the triangles by their vertices.
    const words = TriangladeWords;
    const plainStep = words.step;
    const plainDescribe = words.describe;
    const current = () => {
      const frame = record.current();
      return blocksOf(record, frame, frame.count - 1, canvas.clientHeight);
    };
    const kindWords = { 5: ' of the strip', 6: ' of the fan' };
    words.step = function (given) {
      const text = plainStep.apply(words, arguments);
      if (!on || given.verb != 'press' || !/: it makes triangle \d+$/.test(text)) return text;
      const step = stepMark(current());
      if (!step || step.element < 0) return text;
      const shape = shapeWords(step.block, step.element);
      return text + (kindWords[step.block.mode] || '') + shape.slice(shape.indexOf(':'));
    };
    words.describe = function () {
      const text = plainDescribe.apply(words, arguments);
      if (!on) return text;
      const fills = current().filter((block) => block.mode != GL_POINTS && block.pass.startsWith('fill'));
      if (!fills.length) return text;
      return text + ' Their triangles, newest primitive first. ' + fills.map((block) => {
        const shapes = elementsOf(block.mode, block.vertices.length).map((_, at) => shapeWords(block, at));
        return block.name.replace(/^fill of /, '').replace(/^./, (first) => first.toUpperCase()) + ': ' +
          (shapes.length ? shapes.join('; ') : 'no triangle yet') + '.';
      }).join(' ');
    };

    function toggle(to) {
      on = to;
      button.setAttribute('aria-pressed', on);
      marks.hidden = line.hidden = !on;
      if (on) refresh();
      else {
        pointed = pointedAt = null;
        if (TriangladePage.markCalls) TriangladePage.markCalls([]);
      }
    }
    button.onclick = () => toggle(!on);
    program.onFrame(refresh);
    TriangladePage.onShown = refresh;
    toggle(true);
  }

  globalThis.TriangladeOrder = Object.freeze({ start, elementsOf, turning, labelsFor, placeLabels });
})();
