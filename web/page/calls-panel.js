// The Calls panel: the OpenGL calls of the last frame the program drew,
// read from the layer's own record of it (record.js) and written as C
// exactly as the program made them (OpenGL's enum names, each number as the
// shortest C literal that is the same double), under the state the frame
// starts in. A WAI-ARIA tree: each glBegin ... glEnd draw folds to one line
// (its pass, named from its primitive type and the polygon mode it is drawn
// in, its mode and its vertex count) and opens to its calls; the arrow
// keys, Home, End and the page keys move, Right and Left open and fold,
// Enter and Space too. Choosing a call (a click, a tap, a key) shows the
// frame drawn up to and including it, replayed by the layer from its
// record; Escape or closing the panel (Calls again) shows the whole frame
// again.
// The panel follows the program: each new frame is shown with the calls
// the frame before did not make marked new; the same frame again keeps
// the call chosen. Only the rows on the screen are page elements, so the
// fullest drawing's 60,000 calls cost no more than a few. Copy gives the
// frame as C text. page.js loads this script when Calls is first pressed;
// it loads its style, then opens the panel.
function TriangladeCallsPanel(program, button) {
  'use strict';
  const record = program.record;
  const panel = document.getElementById('calls-panel');
  const style = document.head.appendChild(document.createElement('link'));
  style.rel = 'stylesheet';
  style.onload = () => show(true);
  style.href = 'calls-panel.css';

  // The layer's functions in its order (gl_call.h), each with how many
  // numbers it takes and the kinds of its enums: m a glBegin mode, e an
  // enum, b a mask.
  const functions = ('Begin:0:m End Vertex3d:3 Color3d:3 PolygonMode:0:ee PointSize:1 LineWidth:1 MatrixMode:0:e ' +
    'LoadIdentity Ortho:6 Rotatef:4 Viewport:4 ClearColor:4 ClearDepth:1 Enable:0:e Disable:0:e Clear:0:b Flush')
    .split(' ').map((shape) => shape.split(':'));
  const modes = 'POINTS LINES LINE_LOOP LINE_STRIP TRIANGLES TRIANGLE_STRIP TRIANGLE_FAN QUADS QUAD_STRIP POLYGON'.split(' ');
  const names = { 1028: 'FRONT', 1029: 'BACK', 1032: 'FRONT_AND_BACK', 6912: 'POINT', 6913: 'LINE', 6914: 'FILL',
    5888: 'MODELVIEW', 5889: 'PROJECTION', 2929: 'DEPTH_TEST' };

  // An enum by its name (a mask by its bits' names); one with none as its
  // number.
  function enumName(kind, value) {
    const name = (kind == 'm' ? modes : names)[value];
    if (kind != 'b') return name ? 'GL_' + name : value;
    const parts = ['COLOR', 'DEPTH'].filter((bit, at) => value & (at ? 256 : 16384)).map((bit) => 'GL_' + bit + '_BUFFER_BIT');
    return parts.concat(value & ~16640 || !parts.length ? value & ~16640 : []).join(' | ');
  }

  // The shortest decimal that C reads as the same double (a negative zero
  // as one, and math.h's names for what is not a number); a float of the
  // state as the shortest that reads as the same float.
  const number = (value) => value !== value ? 'NAN' : Math.abs(value) == Infinity ? (value < 0 ? '-' : '') + 'INFINITY'
    : Object.is(value, -0) ? '-0.0' : String(value);

  function single(value) {
    let digits = 1;
    while (digits < 9 && Math.fround(+value.toPrecision(digits)) !== value) ++digits;
    return number(digits < 9 ? +value.toPrecision(digits) : value);
  }

  const written = (name, args) => name + '(' + args.join(', ') + ');';

  // Call i of the frame shown: its 16 words (record.js) and 8 doubles.
  function callText(i) {
    const words = frame.words;
    const [name, numbers, kinds = ''] = functions[words[16 * i] & 255];
    const args = [...kinds].map((kind, at) => enumName(kind, words[16 * i + 1 + at]));
    for (let n = 0; n < (numbers || 0); ++n) args.push(number(frame.numbers[8 * i + 2 + n]));
    return written('gl' + name, args);
  }

  const drawText = (draw) => draw.pass + ': ' + enumName('m', draw.mode) + ', ' + draw.vertices +
    (draw.vertices == 1 ? ' vertex' : ' vertices');

  // The state the frame starts in (fixed_pipeline.h's PipelineState: its
  // words, and the same words as floats), as the calls that set it up.
  function stateText(words) {
    const floats = new Float32Array(words.buffer);
    const list = (from, count) => Array.from(floats.subarray(from, from + count), single);
    const mode = (at) => enumName('e', words[at]);
    return [['glClearColor', 46, 4], ['glClearDepth', 50, 1], ['glPointSize', 40, 1], ['glLineWidth', 41, 1]]
      .map(([name, from, count]) => written(name, list(from, count)))
      .concat(written(words[51] & 255 ? 'glEnable' : 'glDisable', ['GL_DEPTH_TEST']),
        (words[38] == words[39] ? [['FRONT_AND_BACK', 38]] : [['FRONT', 38], ['BACK', 39]])
          .map(([face, at]) => written('glPolygonMode', ['GL_' + face, mode(at)])),
        written('glColor4f', list(33, 4)), written('glViewport', Array.from(words.subarray(42, 46), (w) => w | 0)),
        ['PROJECTION', 'MODELVIEW'].map((name, at) => written('glMatrixMode', ['GL_' + name]) + '\n' +
          written('glLoadMatrixf', ['(const GLfloat[16]){' + list(16 * at, 16).join(', ') + '}'])),
        written('glMatrixMode', [mode(32)])).join('\n');
  }

  // An element with its attributes and children, made as elements: no
  // markup is ever parsed here.
  const make = (tag, attributes = {}, ...children) => {
    const element = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
    element.append(...children);
    return element;
  };
  const copyButton = make('button', { type: 'button', class: 'control' }, 'Copy');
  const where = make('p', { id: 'calls-where' });
  const statePre = make('pre');
  const tree = make('div', { class: 'calls-tree', role: 'tree', tabindex: '0', 'aria-labelledby': 'calls-title',
    'aria-describedby': 'calls-where' });
  const list = make('div', { class: 'calls-list' }, tree);
  const status = make('p', { role: 'status' });
  panel.replaceChildren(make('div', { class: 'calls-head' }, make('h2', { id: 'calls-title' }, 'OpenGL calls'), copyButton),
    where, make('h3', {}, 'The state the frame starts in'), statePre, list, status);

  // The frame shown: its record copied (the layer's is the next frame's as
  // soon as one is drawn), its segments and draws, and which calls are new.
  let frame = null;
  // The keys of the draws open.
  const opened = new Set();
  // A row is a draw's line or one of its calls, or a call outside draws.
  let rows = [];
  let active = 0;
  let chosen = -1; // the row the picture is drawn up to; -1: the whole frame
  const elements = [];
  let rowHeight = 24;

  // The last frame's segments (each draw, and each call outside one) and
  // draws, read from the record as it is now.
  function describe() {
    const words = record.calls();
    const count = words.length / 16;
    const now = { words, count, segments: [], draws: [] };
    const start = record.start();
    const faces = [start[38], start[39]]; // the polygon modes of the front and back faces
    const fn = (at) => words[16 * at] & 255;
    for (let first = 0, last; first < count; first = last + 1) {
      last = first;
      const [mode, polygonMode] = words.subarray(16 * first + 1, 16 * first + 3); // glBegin's; glPolygonMode's face and mode
      // As the pipeline takes it: GL_FRONT, GL_BACK or both, and GL_POINT, GL_LINE or GL_FILL.
      if (fn(first) == 4 && polygonMode - 6912 >>> 0 < 3) {
        if (mode == 1028 || mode == 1032) faces[0] = polygonMode;
        if (mode == 1029 || mode == 1032) faces[1] = polygonMode;
      }
      if (fn(first) == 0) {
        let vertices = 0;
        while (last + 1 < count && fn(last) != 1 && fn(last + 1) != 0) vertices += fn(++last) == 2;
        now.draws.push({ first, last, mode, vertices, pass: mode == 0 ? 'dots' : mode < 4 ? 'lines'
          : ['dots', 'outline', 'fill'][faces[0] - 6912] + (faces[1] == faces[0] ? '' : ' in front') });
      }
      now.segments.push({ first, last });
    }
    // A draw stays open by its pass and its place among that pass's draws
    // from the frame's end: the older primitives are drawn last, so each
    // keeps its key when a newer one, or a newer outline, is added.
    const counts = {};
    now.draws.reduceRight((_, draw) => { draw.key = draw.pass + (counts[draw.pass] = (counts[draw.pass] || 0) + 1); }, 0);
    return now;
  }

  // Whether call i of a and call j of b are the same call: function, enums
  // and numbers (the other words are padding).
  function sameCall(a, i, b, j) {
    for (let w = 0; w < 16; ++w) {
      if (w != 3 && (a.words[16 * i + w] ^ b.words[16 * j + w]) & (w ? -1 : 255)) return false;
    }
    return true;
  }

  function sameSegment(a, s, b, t) {
    for (let c = 0; c <= s.last - s.first; ++c) if (!sameCall(a, s.first + c, b, t.first + c)) return false;
    return s.last - s.first == t.last - t.first;
  }

  // The calls of now that then did not make: the segments the two frames
  // start and end with alike are old; when as many lie between them in
  // each, each is new where it differs from its fellow of then; otherwise
  // all of them are new.
  function markNew(now, then) {
    const marks = new Uint8Array(now.count);
    const a = now.segments;
    const b = then.segments;
    let head = 0;
    let tail = 0;
    while (head < a.length && head < b.length && sameSegment(now, a[head], then, b[head])) ++head;
    while (tail < a.length - head && tail < b.length - head &&
      sameSegment(now, a[a.length - 1 - tail], then, b[b.length - 1 - tail])) ++tail;
    a.slice(head, a.length - tail).forEach((s, at) => {
      const t = a.length == b.length && b[head + at];
      let from = s.first;
      let to = s.last;
      if (t) {
        for (let c = t.first; from <= to && c <= t.last && sameCall(now, from, then, c); ++c) ++from;
        for (let c = t.last; to >= from && c >= t.first && sameCall(now, to, then, c); --c) --to;
      }
      marks.fill(1, from, to + 1);
    });
    return marks;
  }

  const isOpen = (draw) => opened.has(frame.draws[draw].key);

  // The rows, every draw open or those opened; the rows shown are kept.
  function build(all) {
    const built = [];
    let top = 0;
    frame.segments.forEach(({ first, last }) => {
      const draw = frame.draws.findIndex((d) => d.first == first);
      built.push({ call: first, draw, line: draw >= 0, level: 1, place: ++top });
      if (draw >= 0 && (all || isOpen(draw))) {
        for (let c = first; c <= last; ++c) {
          built.push({ call: c, draw, level: 2, place: c - first + 1, of: last - first + 1, inner: c > first && c < last });
        }
      }
    });
    built.forEach((row) => { row.of = row.of || top; });
    if (all) return built;
    rows = built;
    active = Math.min(active, rows.length - 1);
  }

  const rowText = (row) => row.line ? drawText(frame.draws[row.draw]) : callText(row.call);

  // The call the picture is drawn up to for a row: a draw's line, its last.
  const target = (row) => row.line ? frame.draws[row.draw].last : row.call;

  function render() {
    rowHeight = parseFloat(getComputedStyle(tree).getPropertyValue('--row'));
    tree.style.height = rows.length * rowHeight + 'px';
    const first = Math.floor(list.scrollTop / rowHeight);
    const last = Math.min(rows.length, Math.ceil((list.scrollTop + list.clientHeight) / rowHeight));
    while (elements.length < last - first) {
      const element = tree.appendChild(document.createElement('div'));
      element.setAttribute('role', 'treeitem');
      element.append(make('span'), make('span', { class: 'calls-new' }, ' new'));
      elements.push(element);
    }
    while (elements.length > Math.max(0, last - first)) elements.pop().remove();
    elements.forEach((element, i) => {
      const r = first + i;
      const row = rows[r];
      element.id = 'calls-row-' + r;
      element.className = 'calls-row' + (row.line ? ' calls-draw' : '') + (row.inner ? ' calls-inner' : '') +
        (r == active ? ' calls-active' : '');
      element.style.top = r * rowHeight + 'px';
      const attributes = { 'aria-level': row.level, 'aria-posinset': row.place, 'aria-setsize': row.of, 'aria-selected': r == chosen };
      if (row.line) attributes['aria-expanded'] = isOpen(row.draw);
      else element.removeAttribute('aria-expanded');
      for (const name in attributes) element.setAttribute(name, attributes[name]);
      element.firstChild.textContent = rowText(row);
      element.lastChild.hidden = !frame.marks.subarray(row.call, target(row) + 1).includes(1);
    });
    if (active >= first && active < last) tree.setAttribute('aria-activedescendant', 'calls-row-' + active);
    else tree.removeAttribute('aria-activedescendant');
    where.textContent = frame.count + ' calls in ' + frame.draws.length + ' draws' +
      (chosen < 0 ? '.' : ', drawn up to call ' + (target(rows[chosen]) + 1) + '. Escape shows all.');
  }

  const replay = () => record.replay(chosen < 0 ? frame.count - 1 : target(rows[chosen]));

  function choose(r) {
    chosen = active = Math.max(0, Math.min(r, rows.length - 1));
    list.scrollTop = Math.max(Math.min(list.scrollTop, active * rowHeight), (active + 1) * rowHeight - list.clientHeight);
    replay();
    render();
  }

  function live() {
    chosen = -1;
    replay();
    render();
  }

  // Opens or folds a draw; its line is the row at hand.
  function fold(draw, open) {
    opened[open ? 'add' : 'delete'](frame.draws[draw].key);
    build();
    active = rows.findIndex((row) => row.line && row.draw == draw);
    if (chosen >= 0) choose(active);
    else render();
  }

  // A frame drawn by the program: a new one is shown whole, with its new
  // calls marked; the same calls again keep the call chosen and the draws
  // open. The state shown is always the frame's own: a reshape or a tick of
  // the rotation changes it and not the calls.
  function onFrame() {
    if (panel.hidden) return;
    const now = describe();
    const state = stateText(record.start().slice());
    if (statePre.textContent != state) statePre.textContent = state;
    if (frame && now.segments.length == frame.segments.length &&
      now.segments.every((s, i) => sameSegment(now, s, frame, frame.segments[i]))) {
      frame.state = state;
      if (chosen >= 0) replay();
      return;
    }
    now.marks = frame ? markNew(now, frame) : new Uint8Array(now.count);
    now.words = now.words.slice();
    now.numbers = new Float64Array(now.words.buffer);
    now.state = state;
    frame = now;
    chosen = -1;
    build();
    render();
  }

  tree.addEventListener('keydown', (event) => {
    const row = rows[active];
    if (!row) return;
    const open = row.line && isOpen(row.draw);
    const page = Math.max(1, Math.floor(list.clientHeight / rowHeight) - 1);
    const key = event.key == ' ' ? 'Enter' : event.key;
    const moves = { ArrowDown: active + 1, ArrowUp: active - 1, PageDown: active + page, PageUp: active - page,
      Home: 0, End: rows.length - 1, ArrowRight: open ? active + 1 : null, Enter: row.line ? null : active };
    if (moves[key] != null) choose(moves[key]);
    else if (row.line && (key == 'Enter' || key == 'ArrowRight' || (key == 'ArrowLeft' && open))) fold(row.draw, !open);
    else if (key == 'ArrowLeft' && row.level == 2) choose(rows.findIndex((r) => r.line && r.draw == row.draw));
    else if (key == 'Escape' && chosen >= 0) live();
    else return;
    event.preventDefault();
  });

  tree.addEventListener('click', (event) => {
    const element = event.target.closest('[role="treeitem"]');
    if (!element) return;
    const row = rows[+element.id.slice(10)];
    if (row.line && event.clientX - element.getBoundingClientRect().left < rowHeight) fold(row.draw, !isOpen(row.draw));
    else choose(+element.id.slice(10));
  });

  // The frame as C: its state, then every call, each draw's after a comment
  // with its line, the calls between its glBegin and glEnd indented.
  copyButton.addEventListener('click', () => {
    const lines = build(true).map((row) => (row.line ? '// ' : row.inner ? '    ' : '') + rowText(row));
    navigator.clipboard.writeText(['// The state the frame starts in:', frame.state,
      '// The frame: ' + frame.count + ' calls in ' + frame.draws.length + ' draws.', ...lines, ''].join('\n')).then(
      () => { status.textContent = 'Copied ' + frame.count + ' calls as C.'; },
      () => { status.textContent = 'The browser did not allow copying.'; });
  });

  function show(open) {
    panel.hidden = !open;
    button.setAttribute('aria-expanded', open);
    if (open) {
      frame = null;
      onFrame();
      tree.focus();
    } else {
      if (panel.contains(document.activeElement)) button.focus();
      if (chosen >= 0) live();
    }
  }

  list.addEventListener('scroll', render, { passive: true });
  window.addEventListener('resize', () => { if (!panel.hidden) render(); });
  button.addEventListener('click', () => show(panel.hidden));
  program.onFrame(onFrame);
}
