// The Calls panel: the OpenGL calls of the last frame the program drew,
// read through the record's reader (record.js) and written as C exactly as
// the program made them (OpenGL's enum names, each number as the shortest
// C literal that is the same double), under the state the frame starts in,
// which is each frame's own. A WAI-ARIA tree: each glBegin ... glEnd draw
// folds to one line (its pass, named from its primitive type and the
// polygon mode it is drawn in, its mode and its vertex count) and opens to
// its calls; the arrow keys, Home, End and the page keys move, Right and
// Left open and fold, Enter and Space too. Choosing a call (a click, a
// tap, a key) shows the frame drawn up to and including it, replayed by
// the layer; Escape or closing the panel (Calls again) shows the whole
// frame again. Long calls wrap as C is wrapped.
// A call's arguments change where it stands (Enter or F2 on its row, or a
// double-click, opens its editor, call-editor.js, loaded when first used),
// a call can be removed (Delete) and a colour or vertex repeated; the
// picture then shows the changed frame, the panel says how many calls are
// changed, Undo (and Ctrl+Z) takes back the last change and Reset all.
// The changes live in the panel's copy of the frame alone (frame-changes.js)
// and in the C program written from it, never in the drawing. When the
// program draws the same calls again (the drawing turns, the window is
// resized) the changes stay on the new frame; when it draws another
// (a vertex, a step, Clear) the panel shows the program's own frame and
// keeps the changes aside, saying so, with a way to bring them back.
// The panel follows the program: each new frame is shown with the calls
// the frame before did not make marked new. Only the rows on the screen
// are page elements, so the fullest drawing's 60,000 calls cost no more
// than a few. Copy gives the frame's calls as C; Copy C program and Save C
// program the frame as a program of its own. page.js loads this script
// (and frame-changes.js) when Calls is first pressed; it loads its style,
// then opens the panel.
function TriangladeCallsPanel(program, button) {
  'use strict';
  const record = program.record;
  const changesOf = TriangladeFrameChanges;
  const panel = document.getElementById('calls-panel');
  const style = document.head.appendChild(document.createElement('link'));
  style.rel = 'stylesheet';
  style.onload = () => show(true);
  style.href = 'calls-panel.css';

  const modes = 'POINTS LINES LINE_LOOP LINE_STRIP TRIANGLES TRIANGLE_STRIP TRIANGLE_FAN QUADS QUAD_STRIP POLYGON'.split(' ');
  const names = { 1028: 'FRONT', 1029: 'BACK', 1032: 'FRONT_AND_BACK', 6912: 'POINT', 6913: 'LINE', 6914: 'FILL',
    5888: 'MODELVIEW', 5889: 'PROJECTION', 2929: 'DEPTH_TEST' };
  // The kinds of each function's enums: m a glBegin mode, e an enum, b a mask.
  const enumKinds = { glBegin: 'm', glPolygonMode: 'ee', glMatrixMode: 'e', glEnable: 'e', glDisable: 'e', glClear: 'b' };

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

  // Call i of a frame as C.
  function callText(shown, i) {
    const { name, enums } = record.functionOf(shown, i);
    const kinds = enumKinds[name] || '';
    return written(name, record.args(shown, i).map((arg, at) => (at < enums ? enumName(kinds[at], arg) : number(arg))));
  }

  const drawText = (draw) => draw.pass + ': ' + enumName('m', draw.mode) + ', ' + draw.vertices +
    (draw.vertices == 1 ? ' vertex' : ' vertices');

  // The state the frame starts in, as the calls that set it up, each a
  // line; those a learner may change say how: the call as the editor takes
  // it, and the state's words it sets.
  function stateLines(shown) {
    const state = record.state(shown);
    const list = (values) => values.map(single);
    const floatWord = (value) => new Uint32Array(Float32Array.of(value).buffer)[0];
    const [front, back] = state.polygonMode.map((mode) => enumName('e', mode));
    const faceWords = { 1028: [38], 1029: [39], 1032: [38, 39] };
    const line = (text, key, call, words) => ({ text, key, call, words });
    return [line(written('glClearColor', list(state.clearColor))), line(written('glClearDepth', list([state.clearDepth]))),
      line(written('glPointSize', list([state.pointSize])), 'pointSize', ['glPointSize', state.pointSize],
        ([, size]) => [[40, floatWord(size)]]),
      line(written('glLineWidth', list([state.lineWidth])), 'lineWidth', ['glLineWidth', state.lineWidth],
        ([, width]) => [[41, floatWord(width)]]),
      line(written(state.depthTest ? 'glEnable' : 'glDisable', ['GL_DEPTH_TEST']), 'depthTest',
        [state.depthTest ? 'glEnable' : 'glDisable', 2929], ([name]) => [[51, (shown.start[51] & ~255) | (name == 'glEnable')]]),
      ...(front == back ? [[1032, front]] : [[1028, front], [1029, back]]).map(([face, mode]) =>
        line(written('glPolygonMode', [enumName('e', face), mode]), 'polygonMode' + face,
          ['glPolygonMode', face, state.polygonMode[face == 1029 ? 1 : 0]],
          ([, face, mode]) => faceWords[face].map((word) => [word, mode]))),
      line(written('glColor4f', list(state.color))), line(written('glViewport', state.viewport)),
      ...[['PROJECTION', state.projection], ['MODELVIEW', state.modelView]].map(([name, matrix]) =>
        line(written('glMatrixMode', ['GL_' + name]) + '\n' + written('glLoadMatrixf', ['(const GLfloat[16]){' + list(matrix).join(', ') + '}']))),
      line(written('glMatrixMode', [enumName('e', state.matrixMode)]))];
  }

  // A line of C too long for the columns there are, wrapped as C is: after
  // a comma or an operator, the rest lined up after the call's parenthesis.
  function wrapped(text, columns) {
    if (text.length <= columns || columns < 16) return text;
    const open = text.indexOf('(');
    const indent = ' '.repeat(open >= 0 && open < columns / 2 ? open + 1 : 4);
    const pieces = text.match(/[^,|]*(, |,$| \| |$)/g).filter(Boolean);
    const lines = [];
    let line = '';
    for (const piece of pieces) {
      if (line && (line + piece).trimEnd().length > columns) {
        lines.push(line.trimEnd());
        line = indent;
      }
      line += piece;
    }
    return lines.concat(line.trimEnd()).join('\n');
  }

  // An element with its attributes and children, made as elements: no
  // markup is ever parsed here.
  const make = (tag, attributes = {}, ...children) => {
    const element = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
    element.append(...children);
    return element;
  };
  const control = (text, quiet, id) => make('button', Object.assign({ type: 'button', class: quiet ? 'control quiet' : 'control' },
    id ? { id } : {}), text);
  const copyButton = control('Copy');
  const copyProgramButton = control('Copy C program', true);
  const saveProgramButton = control('Save C program', true);
  const where = make('p', { id: 'calls-where' });
  const statePre = make('pre', { class: 'calls-state' });
  const stateBox = make('div', { class: 'calls-state-box' }, statePre);
  const changesText = make('p', { id: 'calls-changes-text', 'aria-live': 'polite' });
  const undoButton = control('Undo', true, 'calls-undo');
  const resetButton = control('Reset', true, 'calls-reset');
  const bringBackButton = control('Bring them back', true, 'calls-bring-back');
  const dropButton = control('Drop them', true, 'calls-drop');
  const editButton = control('Change the call', true, 'calls-edit');
  const changesBar = make('div', { class: 'calls-changes', hidden: '' }, changesText,
    make('div', { class: 'calls-changes-buttons' }, undoButton, resetButton, bringBackButton, dropButton));
  const tree = make('div', { class: 'calls-tree', role: 'tree', tabindex: '0', 'aria-labelledby': 'calls-title',
    'aria-describedby': 'calls-where calls-help' });
  const measure = make('span', { class: 'calls-measure', 'aria-hidden': 'true' }, '0'.repeat(20));
  const list = make('div', { class: 'calls-list' }, tree, measure);
  const help = make('div', { class: 'calls-help' }, editButton, make('p', { id: 'calls-help' },
    'Enter, F2 or a double-click changes a call; Delete removes it; Ctrl+Z undoes a change.'));
  const status = make('p', { role: 'status' });
  panel.replaceChildren(make('div', { class: 'calls-head' }, make('h2', { id: 'calls-title' }, 'OpenGL calls'),
    make('div', { class: 'calls-head-buttons' }, copyButton, copyProgramButton, saveProgramButton)),
  where, make('h3', {}, 'The state the frame starts in'), stateBox, changesBar, list, help, status);

  // The frame as the program drew it last (a copy, with its segments,
  // draws and the calls new against the frame before), the changes made to
  // it, and changes kept aside from an earlier frame.
  let base = null;
  let changes = null;
  let aside = null;
  // The frame shown: the base, or the base with its changes.
  let frame = null;
  // The keys of the draws open.
  const opened = new Set();
  // A row is a draw's line or one of its calls, or a call outside draws.
  let rows = [];
  let tops = new Float64Array(1);
  let active = 0;
  let chosen = -1; // the row the picture is drawn up to; -1: the whole frame
  const elements = [];
  let rowHeight = 24;
  let editor = null;
  let pointedCalls = new Set();

  const changed = () => Boolean(changes && changes.done.length);

  // A frame's segments (each draw, and each call outside one) and draws.
  function analysed(shown) {
    const { words, count, start } = shown;
    const now = Object.assign({}, shown, { segments: [], draws: [] });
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
      now.segments.push({ first, last, draw: fn(first) == 0 ? now.draws.length - 1 : -1 });
    }
    // A draw stays open by its pass and its place among that pass's draws
    // from the frame's end: the older primitives are drawn last, so each
    // keeps its key when a newer one, or a newer outline, is added.
    const counts = {};
    now.draws.reduceRight((_, draw) => { draw.key = draw.pass + (counts[draw.pass] = (counts[draw.pass] || 0) + 1); }, 0);
    return now;
  }

  const sameCall = (a, i, b, j) => changesOf.sameCall(a.words, i, b.words, j);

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

  // The frame shown made again from the base and its changes: its calls
  // marked new against the frame before, or changed against the base.
  function compose() {
    if (changed()) {
      frame = analysed(record.copy(Object.assign({}, base, { start: changes.startWords }), changes.words));
      frame.marks = changesOf.marks(changes).map((mark) => mark * 2);
      // A draw whose mode changed keeps the key it had: the draws open
      // stay open.
      if (frame.draws.length == base.draws.length) frame.draws.forEach((draw, i) => { draw.key = base.draws[i].key; });
    } else {
      frame = base;
    }
    frame.stateLines = stateLines(frame);
    frame.state = frame.stateLines.map((line) => line.text).join('\n');
  }

  const isOpen = (draw) => opened.has(frame.draws[draw].key);

  // The rows, every draw open or those opened.
  function built(all) {
    const made = [];
    let top = 0;
    frame.segments.forEach(({ first, last, draw }) => {
      made.push({ call: first, draw, line: draw >= 0, level: 1, place: ++top });
      if (draw >= 0 && (all || isOpen(draw))) {
        for (let c = first; c <= last; ++c) {
          made.push({ call: c, draw, level: 2, place: c - first + 1, of: last - first + 1, inner: c > first && c < last });
        }
      }
    });
    made.forEach((row) => { row.of = row.of || top; });
    return made;
  }

  const rowText = (row) => row.line ? drawText(frame.draws[row.draw]) : callText(frame, row.call);

  function build() {
    rows = built(false);
    rows.forEach((row) => { row.text = rowText(row); });
    active = Math.max(0, Math.min(active, rows.length - 1));
    layout();
  }

  // Each row's lines at the width the list has now, and where each row
  // starts: a row is as many lines tall as its call wraps to.
  function layout() {
    rowHeight = parseFloat(getComputedStyle(tree).getPropertyValue('--row'));
    const charWidth = measure.getBoundingClientRect().width / 20 || 8;
    const width = tree.clientWidth - 8;
    const indents = [0, rowHeight, 2 * rowHeight];
    tops = new Float64Array(rows.length + 1);
    rows.forEach((row, r) => {
      const indent = indents[row.level] + (row.inner ? 4 * charWidth : 0);
      row.shown = wrapped(row.text, Math.floor((width - indent) / charWidth));
      tops[r + 1] = tops[r] + rowHeight * (row.shown.split('\n').length);
    });
    showState();
  }

  // The state's lines, those that can change as buttons that open their
  // editor; a line changed is marked so.
  let stateShown = '';
  function showState() {
    const changedLines = changed() ? changesOf.changedLines(changes) : new Set();
    const key = frame.state + [...changedLines].join();
    if (key == stateShown) return;
    stateShown = key;
    statePre.replaceChildren(...frame.stateLines.flatMap((line, at) => {
      const text = line.text + (changedLines.has(line.key) ? '  // changed' : '');
      const end = at + 1 < frame.stateLines.length ? ['\n'] : [];
      if (!line.call) return [make('span', {}, text), ...end];
      const lineButton = make('button', { type: 'button', class: 'calls-state-line', 'data-line': line.key,
        'aria-describedby': 'calls-help' }, text);
      lineButton.addEventListener('click', () => editState(at));
      lineButton.addEventListener('keydown', (event) => {
        if (event.key == 'F2') {
          event.preventDefault();
          editState(at);
        }
      });
      return [lineButton, ...end];
    }));
  }

  // The call the picture is drawn up to for a row: a draw's line, its last.
  const target = (row) => row.line ? frame.draws[row.draw].last : row.call;

  // The first row whose bottom lies below y.
  function rowAt(y) {
    let low = 0;
    let high = rows.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (tops[middle + 1] <= y) low = middle + 1;
      else high = middle;
    }
    return low;
  }

  const marksText = ['', ' new', ' changed'];

  function render() {
    tree.style.height = tops[rows.length] + 'px';
    const first = rowAt(list.scrollTop);
    const last = Math.min(rows.length, rowAt(list.scrollTop + list.clientHeight) + 1);
    while (elements.length < last - first) {
      const element = tree.appendChild(document.createElement('div'));
      element.setAttribute('role', 'treeitem');
      element.append(make('span'), make('span', { class: 'calls-new' }));
      elements.push(element);
    }
    while (elements.length > Math.max(0, last - first)) elements.pop().remove();
    elements.forEach((element, i) => {
      const r = first + i;
      const row = rows[r];
      element.id = 'calls-row-' + r;
      element.className = 'calls-row' + (row.line ? ' calls-draw' : '') + (row.inner ? ' calls-inner' : '') +
        (r == active ? ' calls-active' : '') + (pointedCalls.has(row.call) ? ' calls-pointed' : '');
      element.style.top = tops[r] + 'px';
      element.style.height = tops[r + 1] - tops[r] + 'px';
      const attributes = { 'aria-level': row.level, 'aria-posinset': row.place, 'aria-setsize': row.of, 'aria-selected': r == chosen };
      if (row.line) attributes['aria-expanded'] = isOpen(row.draw);
      else element.removeAttribute('aria-expanded');
      for (const name in attributes) element.setAttribute(name, attributes[name]);
      element.firstChild.textContent = row.shown;
      const mark = Math.max(...frame.marks.subarray(row.call, target(row) + 1), 0);
      element.lastChild.textContent = marksText[mark];
      element.lastChild.hidden = !mark;
    });
    if (active >= first && active < last) tree.setAttribute('aria-activedescendant', 'calls-row-' + active);
    else tree.removeAttribute('aria-activedescendant');
    where.textContent = frame.count + ' calls in ' + frame.draws.length + ' draws' +
      (chosen < 0 ? '.' : ', drawn up to call ' + (target(rows[chosen]) + 1) + '. Escape shows all.');
    if (editor) editor.style.top = editor.top() + 'px';
    sayChanges();
  }

  const plural = (count, one) => count + ' ' + one + (count == 1 ? '' : 's');

  // The line over the calls while calls are changed, or kept aside.
  function sayChanges() {
    const count = changed() ? changesOf.changedCount(changes) : 0;
    const kept = aside ? changesOf.changedCount(aside.changes) : 0;
    changesBar.hidden = !changed() && !aside;
    undoButton.hidden = resetButton.hidden = !changed();
    bringBackButton.hidden = dropButton.hidden = !aside;
    let text = '';
    if (changed()) {
      text = plural(count, 'call') + ' changed' + (base.stale ? ', in the frame as it was before the drawing changed' : '') +
        '. The changes live only in this frame and in its C program: the drawing, its steps, Share and Save ' +
        'drawing keep the calls as the program made them.';
    } else if (aside) {
      text = 'The drawing has changed, so the frame shown is the program\'s own; your ' + plural(kept, 'changed call') +
        (kept == 1 ? ' is' : ' are') + ' kept for the frame ' + (kept == 1 ? 'it was' : 'they were') + ' made in.';
    }
    if (changesText.textContent != text) changesText.textContent = text;
  }

  // The call the picture is drawn up to; the page's marks over the
  // picture (Order) hear when it is drawn again.
  const shownLast = () => (chosen < 0 ? frame.count - 1 : target(rows[chosen]));
  const shownAgain = () => TriangladePage.onShown && TriangladePage.onShown();
  const replay = () => {
    record.replay(frame, shownLast());
    shownAgain();
  };

  function scrollTo(r) {
    const top = tops[r];
    const bottom = tops[r + 1];
    list.scrollTop = Math.max(Math.min(list.scrollTop, top), bottom - list.clientHeight);
  }

  function choose(r) {
    chosen = active = Math.max(0, Math.min(r, rows.length - 1));
    scrollTo(active);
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

  // The frame shown again after a change: the whole frame drawn, the row
  // of the call changed at hand.
  function showChange(call) {
    compose();
    build();
    chosen = -1;
    if (call < 0) {
      replay();
      render();
      return;
    }
    const at = rows.findIndex((row) => !row.line && row.call == call);
    active = at >= 0 ? at : rows.findIndex((row) => row.line && frame.draws[row.draw].first <= call &&
      call <= frame.draws[row.draw].last);
    active = Math.max(0, active);
    scrollTo(active);
    replay();
    render();
  }

  // A frame drawn by the program. The same calls again keep the call
  // chosen and the changes, with the frame's own start state; another
  // frame is shown whole, with its new calls marked, and changes made to
  // the frame before are kept aside.
  function onFrame() {
    if (panel.hidden) return;
    const current = record.current();
    if (base && changesOf.sameCalls(current.words, base.words)) {
      if (base.stale || !changesOf.sameCalls(current.start, base.start)) {
        base = Object.assign(analysed(record.copy(current)), { marks: base.marks });
        if (changes) changesOf.rebase(changes, base.start);
        compose();
        layout();
        render();
      }
      if (chosen >= 0 || changed()) replay();
      return;
    }
    const now = analysed(record.copy(current));
    now.marks = base && !base.stale ? markNew(now, base) : new Uint8Array(now.count);
    if (changed()) aside = { base, changes };
    closeEditor(false);
    base = now;
    changes = null;
    compose();
    chosen = -1;
    build();
    render();
  }

  // The call of a row as [name, ...arguments].
  const callOf = (call) => [record.functionOf(frame, call).name, ...record.args(frame, call)];

  // The call given as [name, ...arguments] in the record's 16 words,
  // over the words of the call it replaces (their padding kept).
  function encoded(call, over) {
    const [name, ...args] = call;
    const fn = record.functions.findIndex((f) => f.name == name);
    const { enums, numbers } = record.functions[fn];
    const words = over.slice();
    words[0] = (words[0] & ~255) | fn;
    const doubles = new Float64Array(words.buffer);
    args.forEach((arg, at) => {
      if (at < enums) words[1 + at] = arg >>> 0;
      else if (at - enums < numbers) doubles[2 + at - enums] = arg;
    });
    return words;
  }

  function change(make, call) {
    if (!changes) changes = changesOf.start(base.words, base.start);
    make(changes);
    aside = null;
    showChange(call);
  }

  const limits = { pointSize: record.largest.pointSize, lineWidth: record.largest.lineWidth };

  function closeEditor(focusTree) {
    if (!editor) return;
    editor.remove();
    editor = null;
    if (focusTree) tree.focus();
  }

  // An editor over the element at `top` in `host`, for the call given.
  function openEditor(host, top, call, where, actions) {
    const start = () => {
      closeEditor(false);
      editor = TriangladeCallEditor.open(host, call, where, limits, actions);
      editor.style.top = top() + 'px';
      editor.top = top;
      editor.querySelector('input, select, button').focus();
    };
    if (window.TriangladeCallEditor) start();
    else TriangladePage.load('call-editor.js', 'The call editor', start);
  }

  // The editor of the call of row r, over the row.
  function edit(r) {
    const row = rows[r];
    if (!row) return;
    const call = row.line ? frame.draws[row.draw].first : row.call;
    const [name] = callOf(call);
    const done = (make) => {
      closeEditor(true);
      change(make, call);
    };
    active = r;
    render();
    openEditor(list, () => tops[r], callOf(call), 'call ' + (call + 1), {
      apply: (made) => {
        const words = encoded(made, frame.words.subarray(16 * call, 16 * call + 16));
        if (changesOf.sameCall(words, 0, frame.words, call)) closeEditor(true);
        else done((c) => changesOf.set(c, call, words));
      },
      cancel: () => closeEditor(true),
      remove: () => done((c) => changesOf.remove(c, call)),
      repeat: name == 'glVertex3d' || name == 'glColor3d' ? () => done((c) => changesOf.repeat(c, call)) : null,
    });
  }

  // The editor of line `at` of the state, over the line; the focus back on
  // the line when it closes.
  function editState(at) {
    const line = frame.stateLines[at];
    const lineButton = () => statePre.querySelector('[data-line="' + line.key + '"]');
    const back = () => {
      closeEditor(false);
      if (lineButton()) lineButton().focus();
    };
    openEditor(stateBox, () => (lineButton() ? lineButton().offsetTop : 0), line.call, 'the state the frame starts in', {
      apply: (made) => {
        back();
        if (made.every((arg, i) => Object.is(arg, line.call[i]))) return;
        change((c) => changesOf.setStart(c, line.key, line.words(made)), -1);
        if (lineButton()) lineButton().focus();
      },
      cancel: back,
      remove: null,
      repeat: null,
    });
  }

  function undo() {
    if (!changed()) return;
    const change = changesOf.undo(changes);
    showChange(change.kind == 'start' ? -1 : change.at);
  }

  function reset() {
    changes = null;
    compose();
    build();
    live();
  }

  tree.addEventListener('keydown', (event) => {
    const row = rows[active];
    if (!row) return;
    const open = row.line && isOpen(row.draw);
    const page = Math.max(1, Math.floor(list.clientHeight / rowHeight) - 1);
    const key = event.key == ' ' ? 'Space' : event.key;
    const moves = { ArrowDown: active + 1, ArrowUp: active - 1, PageDown: active + page, PageUp: active - page,
      Home: 0, End: rows.length - 1, ArrowRight: open ? active + 1 : null, Space: row.line ? null : active };
    if (moves[key] != null) choose(moves[key]);
    else if (row.line && (key == 'Enter' || key == 'Space' || key == 'ArrowRight' || (key == 'ArrowLeft' && open))) fold(row.draw, !open);
    else if (key == 'ArrowLeft' && row.level == 2) choose(rows.findIndex((r) => r.line && r.draw == row.draw));
    else if (key == 'F2' || key == 'Enter') edit(active);
    else if (key == 'Delete' && !row.line) change((c) => changesOf.remove(c, row.call), row.call);
    else if (key == 'Escape' && chosen >= 0) live();
    else return;
    event.preventDefault();
  });

  // Ctrl+Z (Cmd+Z) anywhere in the panel but in a field being typed in.
  panel.addEventListener('keydown', (event) => {
    if (event.key.toLowerCase() != 'z' || !(event.ctrlKey || event.metaKey) || event.shiftKey || event.altKey) return;
    if (event.target.tagName == 'INPUT' || !changed()) return;
    event.preventDefault();
    undo();
  });

  const rowOf = (event) => {
    const element = event.target.closest('[role="treeitem"]');
    return element ? +element.id.slice(10) : -1;
  };

  tree.addEventListener('click', (event) => {
    const r = rowOf(event);
    if (r < 0) return;
    const row = rows[r];
    if (row.line && event.clientX - event.target.closest('[role="treeitem"]').getBoundingClientRect().left < rowHeight) {
      fold(row.draw, !isOpen(row.draw));
    } else {
      choose(r);
    }
  });

  tree.addEventListener('dblclick', (event) => {
    const r = rowOf(event);
    if (r >= 0) edit(r);
  });

  const frameText = () => {
    const lines = built(true).map((row) => (row.line ? '// ' : row.inner ? '    ' : '') + rowText(row));
    return ['// The state the frame starts in:', frame.state,
      '// The frame: ' + frame.count + ' calls in ' + frame.draws.length + ' draws.', ...lines, ''].join('\n');
  };

  // The frame as C: its state, then every call, each draw's after a comment
  // with its line, the calls between its glBegin and glEnd indented.
  copyButton.addEventListener('click', () => {
    navigator.clipboard.writeText(frameText()).then(
      () => { status.textContent = 'Copied ' + frame.count + ' calls as C.'; },
      () => { status.textContent = 'The browser did not allow copying.'; });
  });

  copyProgramButton.addEventListener('click', () => {
    TriangladePage.cProgram(frame, (text) => {
      navigator.clipboard.writeText(text).then(
        () => { status.textContent = 'Copied the frame as a C program (' + plural(frame.count, 'call') + ').'; },
        () => { status.textContent = 'The browser did not allow copying.'; });
    });
  });

  saveProgramButton.addEventListener('click', () => {
    TriangladePage.cProgram(frame, (text) => {
      TriangladePage.download(text, TriangladePage.cProgramFile, 'text/x-csrc');
      status.textContent = 'Saved the frame as ' + TriangladePage.cProgramFile + '.';
    });
  });

  editButton.addEventListener('click', () => edit(active));
  undoButton.addEventListener('click', undo);
  resetButton.addEventListener('click', reset);
  bringBackButton.addEventListener('click', () => {
    base = Object.assign(aside.base, { stale: true });
    changes = aside.changes;
    aside = null;
    showChange(0);
  });
  dropButton.addEventListener('click', () => {
    aside = null;
    render();
  });

  function show(open) {
    panel.hidden = !open;
    button.setAttribute('aria-expanded', open);
    if (open) {
      onFrame();
      layout();
      render();
      if (changed()) replay();
      tree.focus();
    } else {
      closeEditor(false);
      if (panel.contains(document.activeElement)) button.focus();
      if (chosen >= 0 || changed()) {
        chosen = -1;
        const current = record.current();
        record.replay(current, current.count - 1);
        shownAgain();
      }
    }
  }

  // The frame the page's Save C program writes: the one shown here while
  // the panel is open.
  TriangladePage.shownFrame = () => (panel.hidden || !frame ? null : frame);
  TriangladePage.shown = () => (panel.hidden || !frame ? null : { frame, last: shownLast() });
  // The calls of what is pointed at in the picture, marked: its draw opened
  // and scrolled to.
  TriangladePage.markCalls = (calls) => {
    pointedCalls = new Set(calls);
    if (panel.hidden || !frame) return;
    const draw = frame.draws.findIndex((each) => each.first == calls[0]);
    if (draw >= 0 && !isOpen(draw)) {
      opened.add(frame.draws[draw].key);
      build();
    }
    const at = rows.findIndex((row) => !row.line && row.call == calls[calls.length - 1]);
    if (at >= 0) scrollTo(at);
    render();
  };

  list.addEventListener('scroll', render, { passive: true });
  window.addEventListener('resize', () => {
    if (panel.hidden || !frame) return;
    layout();
    render();
  });
  button.addEventListener('click', () => show(panel.hidden));
  program.onFrame(onFrame);
}
