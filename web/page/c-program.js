/**
 * A frame as a C program: write(frame) gives the text of one C99 file that
 * uses GLUT and OpenGL 1.1 alone and draws the frame as the page drew it,
 * in the shape of a textbook's GLUT example: reshape (the view as
 * Trianglade's, the shorter side of the window spanning -1 to 1), display
 * (the state the frame starts in, then the frame's calls in their order,
 * each glBegin ... glEnd block under a line saying what it draws), a
 * keyboard handler that quits on Escape, and main.
 *
 * The frame is plain data: { width, height, title, state, calls }, the
 * window's size in page pixels, its title, the pipeline's state as the
 * frame started (its floats read as the layer keeps them, in single
 * precision) and each call as [name, ...arguments] (enums as numbers).
 * Each number is written as the shortest C literal that reads back as the
 * same double (a float of the state: the same float), so the program makes
 * exactly the calls of the frame; a run of many vertices, each a colour and
 * a vertex, is written as a table and a loop that makes the same calls, so
 * that the fullest drawing stays quick to compile. A frame that is not such
 * data is refused with an Error saying what is wrong. namePrimitives
 * names the blocks of a frame as the program's comments do, for the page's
 * other parts. Defines TriangladeCProgram.
 */
(function () {
  'use strict';

  // The functions the layer records (web/gl/gl_call.h), each with what it
  // takes: m a glBegin mode, f a face, p a polygon mode, x a matrix mode,
  // c a capability, b a mask of buffers, d a double, i an integer.
  const shapes = new Map(Object.entries({
    glBegin: 'm', glEnd: '', glVertex3d: 'ddd', glColor3d: 'ddd', glPolygonMode: 'fp', glPointSize: 'd',
    glLineWidth: 'd', glMatrixMode: 'x', glLoadIdentity: '', glOrtho: 'dddddd', glRotatef: 'dddd',
    glViewport: 'iiii', glClearColor: 'dddd', glClearDepth: 'd', glEnable: 'c', glDisable: 'c', glClear: 'b',
    glFlush: '',
  }));

  const GL_POINTS = 0;
  const GL_FRONT = 0x0404;
  const GL_BACK = 0x0405;
  const GL_FRONT_AND_BACK = 0x0408;
  const GL_POINT = 0x1B00;
  const GL_MODELVIEW = 0x1700;
  const GL_PROJECTION = 0x1701;
  const GL_DEPTH_BUFFER_BIT = 0x0100;
  const GL_COLOR_BUFFER_BIT = 0x4000;

  const modes = ['GL_POINTS', 'GL_LINES', 'GL_LINE_LOOP', 'GL_LINE_STRIP', 'GL_TRIANGLES', 'GL_TRIANGLE_STRIP',
    'GL_TRIANGLE_FAN', 'GL_QUADS', 'GL_QUAD_STRIP', 'GL_POLYGON'];
  // A primitive's kind in words, by its mode.
  const kinds = ['points', 'lines', 'line loop', 'line strip', 'triangles', 'triangle strip', 'triangle fan',
    'quads', 'quad strip', 'polygon'];
  const enumNames = {
    f: { [GL_FRONT]: 'GL_FRONT', [GL_BACK]: 'GL_BACK', [GL_FRONT_AND_BACK]: 'GL_FRONT_AND_BACK' },
    p: { 0x1B00: 'GL_POINT', 0x1B01: 'GL_LINE', 0x1B02: 'GL_FILL' },
    x: { [GL_MODELVIEW]: 'GL_MODELVIEW', [GL_PROJECTION]: 'GL_PROJECTION' },
    c: { 0x0B71: 'GL_DEPTH_TEST' },
  };
  // How many vertices in a row, each a glColor3d and a glVertex3d, are
  // written as a table and a loop rather than call by call.
  const tableRows = 10;
  const indentUnit = '    ';

  // Numbers.

  // The shortest decimal that C reads as the same double, as JavaScript
  // writes it (and as the Calls panel shows it), except where C would read
  // it otherwise: a negative zero as -0.0, a whole number past 2^53 with an
  // exponent (C has no integer type for its digits), and math.h's names for
  // what is not a finite number.
  function double(value) {
    if (value !== value) return 'NAN';
    if (value === Infinity) return 'INFINITY';
    if (value === -Infinity) return '-INFINITY';
    if (Object.is(value, -0)) return '-0.0';
    return Math.abs(value) >= 2 ** 53 ? value.toExponential() : String(value);
  }

  // The same numbers come back in each pass of a primitive: each written
  // once per program (a negative zero, which a Map takes for zero, aside).
  let written = new Map();
  function literal(value) {
    if (value === 0) return double(value);
    let text = written.get(value);
    if (text === undefined) written.set(value, text = double(value));
    return text;
  }

  const floatBits = new Float32Array(1);
  const floatWord = new Uint32Array(floatBits.buffer);

  // Whether a double lies halfway between two floats: C reads a decimal
  // with an f suffix straight to the nearest float, which, for a decimal
  // whose nearest double is such a midpoint, need not be the float that
  // double rounds to.
  function halfwayBetweenFloats(value) {
    const near = Math.fround(value);
    if (near === value || !isFinite(near)) return false;
    if (near === 0) return Math.abs(value) === 2 ** -150;
    floatBits[0] = near;
    floatWord[0] += (value > near) === (near > 0) ? 1 : -1;
    return value - near === floatBits[0] - value;
  }

  // The fewest digits that read back as the float, as a double literal
  // (C rounds it to the float where a float is taken) or, straight, read
  // straight as a float (with an f suffix).
  function floatDigits(value, straight = false) {
    for (let digits = 1; digits < 9; ++digits) {
      const near = Number(value.toPrecision(digits));
      if (Object.is(Math.fround(near), value) && !(straight && halfwayBetweenFloats(near))) return double(near);
    }
    return double(value);
  }

  // A float of the state where OpenGL takes a float: the shortest literal
  // that C turns into the same float.
  function single(value) {
    return floatDigits(Math.fround(value));
  }

  // A float of the state where OpenGL takes a double (glClearDepth): the
  // float's own value, as a double literal when that is as short, else as
  // a float literal, which C widens to exactly the float.
  function singleAsDouble(value) {
    const float = Math.fround(value);
    const exact = double(float);
    const short = floatDigits(float, true);
    if (exact.length <= short.length || !isFinite(float)) return exact;
    return (/[.e]/.test(short) ? short : short + '.0') + 'f';
  }

  const hex = (value) => '0x' + (value >>> 0).toString(16).toUpperCase().padStart(4, '0');

  function enumText(kind, value) {
    if (kind == 'm') return modes[value] || hex(value);
    if (kind != 'b') return enumNames[kind][value] || hex(value);
    const bits = [[GL_COLOR_BUFFER_BIT, 'GL_COLOR_BUFFER_BIT'], [GL_DEPTH_BUFFER_BIT, 'GL_DEPTH_BUFFER_BIT']]
      .filter(([bit]) => value & bit).map(([, name]) => name);
    const rest = (value >>> 0) & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return bits.concat(rest || !bits.length ? [hex(rest)] : []).join(' | ');
  }

  function argumentText(kind, value) {
    if (kind == 'd') return literal(value);
    if (kind == 'i') return String(value);
    return enumText(kind, value);
  }

  const callText = ([name, ...values]) =>
    name + '(' + values.map((value, at) => argumentText(shapes.get(name)[at], value)).join(', ') + ');';

  // A C string literal of any text: its UTF-8 bytes, each that is not
  // plain printable ASCII as an octal escape, and ? escaped so that no two
  // make a trigraph.
  function stringLiteral(text) {
    let literal = '"';
    for (const byte of new TextEncoder().encode(text)) {
      const character = String.fromCharCode(byte);
      if (character == '"' || character == '\\' || character == '?') literal += '\\' + character;
      else if (byte >= 0x20 && byte < 0x7F) literal += character;
      else literal += '\\' + byte.toString(8).padStart(3, '0');
    }
    return literal + '"';
  }

  // The frame checked as data: anything else is refused before a line is
  // written.

  function refuse(what) {
    throw new Error('This is not a frame the C program can be written from: ' + what + '.');
  }

  const isNumber = (value) => typeof value == 'number';
  const isWhole = (value, low, high) => Number.isInteger(value) && value >= low && value <= high;
  const isList = (value, length, check = isNumber) =>
    Array.isArray(value) && value.length == length && Array.from(value).every((item) => check(item));
  const isEnum = (value) => isWhole(value, 0, 0xFFFFFFFF);
  const isInteger = (value) => isWhole(value, -(2 ** 31), 2 ** 31 - 1);

  function checkFrame(frame) {
    if (!frame || typeof frame != 'object') refuse('it is no object');
    if (!isWhole(frame.width, 1, 65535) || !isWhole(frame.height, 1, 65535)) refuse('its window has no size');
    if (typeof frame.title != 'string') refuse('its window has no title');
    const state = frame.state;
    if (!state || typeof state != 'object') refuse('it has no state');
    const fields = { clearColor: [4], clearDepth: [], pointSize: [], lineWidth: [], polygonMode: [2, isEnum],
      color: [4], modelView: [16], projection: [16], viewport: [4], matrixMode: [, isEnum] };
    for (const [name, [length, check = isNumber]] of Object.entries(fields)) {
      if (length ? !isList(state[name], length, check) : !check(state[name])) refuse('its state has no ' + name);
    }
    if (typeof state.depthTest != 'boolean') refuse('its state has no depthTest');
    if (!Array.isArray(frame.calls)) refuse('it has no calls');
    const checks = { d: isNumber, i: isInteger };
    for (let at = 0; at < frame.calls.length; ++at) {
      const call = frame.calls[at];
      const shape = Array.isArray(call) ? shapes.get(call[0]) : undefined;
      if (shape == undefined) refuse('call ' + (at + 1) + ' is none of the functions the layer records');
      let fits = call.length == shape.length + 1;
      for (let i = 0; fits && i < shape.length; ++i) fits = (checks[shape[i]] || isEnum)(call[i + 1]);
      if (!fits) refuse('call ' + (at + 1) + ', ' + call[0] + ', does not have the arguments it takes');
    }
  }

  // The frame's parts.

  // The frame cut into segments, as the Calls panel cuts it: each glBegin
  // with the calls up to its glEnd (or up to the next glBegin), and each
  // call outside those. A block also has the pass it draws, named from its
  // mode and the polygon modes in force when it begins, and its vertices.
  function segmentsOf(frame) {
    const calls = frame.calls;
    const faces = frame.state.polygonMode.slice();
    const segments = [];
    for (let first = 0; first < calls.length;) {
      const [name, face, polygonMode] = calls[first];
      if (name == 'glPolygonMode' && polygonMode - GL_POINT >>> 0 < 3) {
        if (face == GL_FRONT || face == GL_FRONT_AND_BACK) faces[0] = polygonMode;
        if (face == GL_BACK || face == GL_FRONT_AND_BACK) faces[1] = polygonMode;
      }
      let last = first;
      if (name != 'glBegin') {
        segments.push({ first, last });
      } else {
        let vertices = 0;
        while (last + 1 < calls.length && calls[last][0] != 'glEnd' && calls[last + 1][0] != 'glBegin') {
          vertices += calls[++last][0] == 'glVertex3d';
        }
        const mode = calls[first][1];
        const pass = mode == GL_POINTS ? 'dots' : mode < 4 ? 'lines'
          : (['dots', 'outline', 'fill'][faces[0] - GL_POINT] || 'fill') + (faces[1] == faces[0] ? '' : ' in front');
        segments.push({ first, last, mode, pass, vertices, block: true });
      }
      first = last + 1;
    }
    return segments;
  }

  // Each block's primitive, numbered as the user made them. Trianglade
  // draws a primitive as its dots (a GL_POINTS block straight after the
  // block before), its outline once finished and its fill (each after a
  // glPolygonMode), the newest primitive first, so the one drawn last, the
  // first made, is number 1. So a primitive begins at the first block, at
  // a GL_POINTS block after a fill or straight after a block with vertices
  // (no glPolygonMode between), and at any block straight after a fill.
  // Its kind is its fill's mode, else its last block's other than
  // GL_POINTS, else points when it has more blocks than one. Any frame,
  // however changed, is named so. Each block gets its name ("fill of
  // triangle fan 2"), its title (the name and its vertices) and its
  // primitive's number; isPolygonMode tells whether the call outside a
  // block that a segment starts with is a glPolygonMode.
  function namePrimitives(segments, isPolygonMode) {
    const primitives = [];
    let current = null;
    let previous = null;
    let polygonModeSince = false;
    const isFill = (block) => block.pass.startsWith('fill');
    for (const segment of segments) {
      if (!segment.block) {
        polygonModeSince = polygonModeSince || isPolygonMode(segment.first);
        continue;
      }
      const afterFill = current != null && current.some(isFill);
      const straightAfter = previous != null && !polygonModeSince && previous.vertices > 0;
      if (!current || (segment.mode == GL_POINTS && (afterFill || straightAfter)) || (straightAfter && afterFill)) {
        primitives.push(current = []);
      }
      current.push(segment);
      previous = segment;
      polygonModeSince = false;
    }
    primitives.forEach((blocks, at) => {
      const telling = blocks.filter(isFill).pop() || blocks.filter((block) => block.mode != GL_POINTS).pop() ||
        (blocks.length > 1 ? blocks[0] : null);
      const kind = telling && kinds[telling.mode] ? kinds[telling.mode] : 'primitive';
      for (const block of blocks) {
        block.primitive = primitives.length - at;
        block.name = block.pass + ' of ' + kind + ' ' + block.primitive;
        block.title = block.name + ': ' + block.vertices + (block.vertices == 1 ? ' vertex' : ' vertices');
      }
    });
    return primitives.length;
  }

  // The calls inside a block, as runs: tableRows or more vertices in a row,
  // each a glColor3d then a glVertex3d, make a table; any other call stands
  // alone.
  function runsOf(calls, from, to) {
    const runs = [];
    for (let at = from; at <= to;) {
      let end = at;
      while (end + 1 <= to && calls[end][0] == 'glColor3d' && calls[end + 1][0] == 'glVertex3d') end += 2;
      if ((end - at) / 2 >= tableRows) {
        runs.push({ table: calls.slice(at, end) });
        at = end;
      } else {
        runs.push({ call: calls[at] });
        ++at;
      }
    }
    return runs;
  }

  // A run of vertices as a loop that makes its calls, and a table of the
  // numbers that change from vertex to vertex (those that do not are
  // written in the loop's calls), in braces of their own. A block that is
  // this one run gives its glBegin and glEnd, which go around the loop.
  function writeTable(lines, indent, pairs, begin = null, end = null) {
    const rows = [];
    for (let at = 0; at < pairs.length; at += 2) {
      const [color, vertex] = [pairs[at], pairs[at + 1]];
      rows.push([color[1], color[2], color[3], vertex[1], vertex[2], vertex[3]]);
    }
    const names = ['red', 'green', 'blue', 'x', 'y', 'z'];
    const columns = [];
    const argument = (column) => {
      if (rows.every((row) => Object.is(row[column], rows[0][column]))) return literal(rows[0][column]);
      columns.push(column);
      return 'vertices[i][' + (columns.length - 1) + ']';
    };
    const color = 'glColor3d(' + [0, 1, 2].map(argument).join(', ') + ');';
    const vertex = 'glVertex3d(' + [3, 4, 5].map(argument).join(', ') + ');';
    const inner = indent + indentUnit;
    lines.push(indent + '{');
    if (columns.length) {
      lines.push(inner + 'static const GLdouble vertices[' + rows.length + '][' + columns.length + '] = {',
        inner + indentUnit + '/* ' + columns.map((column) => names[column]).join(', ') + ' */');
      for (const row of rows) {
        lines.push(inner + indentUnit + '{' + columns.map((column) => literal(row[column])).join(', ') + '},');
      }
      lines.push(inner + '};');
    }
    if (begin) lines.push(inner + begin);
    lines.push(inner + 'for (int i = 0; i < ' + rows.length + '; ++i) {', inner + indentUnit + color,
      inner + indentUnit + vertex, inner + '}');
    if (end) lines.push(inner + end);
    lines.push(indent + '}');
  }

  // A block: its glBegin, the calls inside it one more step in, its glEnd;
  // a block that is one run of vertices, its table first.
  function writeBlock(lines, calls, block) {
    const closed = block.last > block.first && calls[block.last][0] == 'glEnd';
    const runs = runsOf(calls, block.first + 1, closed ? block.last - 1 : block.last);
    const begin = callText(calls[block.first]);
    if (runs.length == 1 && runs[0].table && closed) {
      writeTable(lines, indentUnit, runs[0].table, begin, callText(calls[block.last]));
      return;
    }
    const inner = indentUnit + indentUnit;
    lines.push(indentUnit + begin);
    for (const run of runs) {
      if (run.table) writeTable(lines, inner, run.table);
      else lines.push(inner + callText(run.call));
    }
    if (closed) lines.push(indentUnit + callText(calls[block.last]));
  }

  // The state.

  const sameList = (a, b) => a.length == b.length && a.every((value, at) => Object.is(value, b[at]));
  const identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

  // The turn about the z axis a model-view matrix is, in degrees from 0 up
  // to 360 (to a thousandth), or null when it is anything else.
  function turnOf(m) {
    const others = [2, 3, 6, 7, 8, 9, 11, 12, 13, 14];
    const length = Math.hypot(m[0], m[1]);
    if (others.some((at) => m[at] != 0) || m[10] != 1 || m[15] != 1 || Math.abs(length - 1) > 1e-5 ||
      Math.abs(m[0] - m[5]) > 1e-5 || Math.abs(m[1] + m[4]) > 1e-5) {
      return null;
    }
    const degrees = Math.round(Math.atan2(m[1], m[0]) * 180 / Math.PI * 1000) / 1000;
    return (degrees + 360) % 360;
  }

  function writeModelView(lines, matrix) {
    const floats = matrix.map(Math.fround);
    if (sameList(floats, identity)) {
      lines.push(indentUnit + 'glLoadIdentity();');
      return;
    }
    const turn = turnOf(floats);
    const words = (turn == null ? 'The model-view matrix the frame starts with' : 'Rotate has turned the drawing ' +
      turn + ' degrees counter-clockwise: the model-view matrix') + ', column by column.';
    comment(lines, words);
    lines.push(indentUnit + 'static const GLfloat modelView[16] = {');
    for (let column = 0; column < 4; ++column) {
      lines.push(indentUnit + indentUnit + floats.slice(4 * column, 4 * column + 4).map(single).join(', ') + ',');
    }
    lines.push(indentUnit + '};');
    lines.push(indentUnit + 'glLoadMatrixf(modelView);');
  }

  // What the frame's calls change that reshape sets up (the viewport, the
  // projection) and whether they need the matrix mode the frame started in:
  // display then sets these up again each time it draws.
  function matrixUse(frame) {
    let mode = frame.state.matrixMode;
    let changesProjection = false;
    let changesMode = false;
    let needsStartMode = false;
    for (const [name, value] of frame.calls) {
      if (name == 'glViewport') changesProjection = true;
      if (name == 'glMatrixMode') {
        changesMode = true;
        mode = value;
      }
      if (name == 'glLoadIdentity' || name == 'glOrtho' || name == 'glRotatef') {
        needsStartMode = needsStartMode || !changesMode;
        changesProjection = changesProjection || mode == GL_PROJECTION;
      }
    }
    return { changesProjection, changesMode, needsStartMode: needsStartMode && frame.state.matrixMode != GL_MODELVIEW };
  }

  function writeState(lines, frame) {
    const state = frame.state;
    const use = matrixUse(frame);
    const put = (text) => lines.push(indentUnit + text);
    if (use.changesProjection) {
      comment(lines, 'The calls below change the viewport or the projection: each frame starts from the window\'s.');
      put('reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));');
    }
    put('/* The state the frame starts in. */');
    put('glClearColor(' + state.clearColor.map(single).join(', ') + ');');
    put('glClearDepth(' + singleAsDouble(state.clearDepth) + ');');
    put('glPointSize(' + single(state.pointSize) + ');');
    put('glLineWidth(' + single(state.lineWidth) + ');');
    put((state.depthTest ? 'glEnable' : 'glDisable') + '(GL_DEPTH_TEST);');
    const [front, back] = state.polygonMode;
    if (front == back) {
      put('glPolygonMode(GL_FRONT_AND_BACK, ' + enumText('p', front) + ');');
    } else {
      put('glPolygonMode(GL_FRONT, ' + enumText('p', front) + ');');
      put('glPolygonMode(GL_BACK, ' + enumText('p', back) + ');');
    }
    put('glColor4f(' + state.color.map(single).join(', ') + ');');
    if (use.changesMode && !use.changesProjection) put('glMatrixMode(GL_MODELVIEW);');
    writeModelView(lines, state.modelView);
    if (use.needsStartMode) put('glMatrixMode(' + enumText('x', state.matrixMode) + ');');
  }

  // The program.

  // Words in lines of at most width characters.
  function wrapped(text, width) {
    const lines = [];
    for (const word of text.split(' ')) {
      if (lines.length && lines[lines.length - 1].length + 1 + word.length <= width) lines[lines.length - 1] += ' ' + word;
      else lines.push(word);
    }
    return lines;
  }

  // A comment in display, its lines within 78 columns.
  function comment(lines, text) {
    wrapped('/* ' + text + ' */', 74).forEach((line, at) => lines.push(indentUnit + (at ? ' * ' : '') + line));
  }

  // display's body: the state, then the frame's calls, each block under
  // its line (with the calls between it and the block before, which set
  // up its pass, such as a glPolygonMode).
  function writeDisplay(frame, segments) {
    const calls = frame.calls;
    const lines = [];
    writeState(lines, frame);
    lines.push('');
    const firstBlock = segments.findIndex((segment) => segment.block);
    let loose = [];
    segments.forEach((segment, at) => {
      if (!segment.block) {
        loose.push(indentUnit + callText(calls[segment.first]));
        return;
      }
      if (at == firstBlock && loose.length) lines.push(...loose, '');
      else if (at != firstBlock) lines.push('');
      lines.push(indentUnit + '/* ' + segment.title + ' */');
      if (at != firstBlock) lines.push(...loose);
      loose = [];
      writeBlock(lines, calls, segment);
    });
    if (loose.length) lines.push(...(firstBlock >= 0 ? [''] : []), ...loose);
    return lines;
  }

  function write(frame) {
    checkFrame(frame);
    written = new Map();
    try {
      return program(frame);
    } finally {
      written = new Map();
    }
  }

  function program(frame) {
    const calls = frame.calls;
    const segments = segmentsOf(frame);
    const primitives = namePrimitives(segments, (first) => calls[first][0] == 'glPolygonMode');
    const blocks = segments.filter((segment) => segment.block).length;
    const body = writeDisplay(frame, segments);
    const summary = 'display() sets up the state the frame started in, then makes the frame\'s ' + calls.length +
      (calls.length == 1 ? ' OpenGL call' : ' OpenGL calls') + ' in the order Trianglade made them: ' + primitives +
      (primitives == 1 ? ' primitive' : ' primitives') + ' in ' + blocks +
      (blocks == 1 ? ' glBegin ... glEnd block' : ' glBegin ... glEnd blocks') +
      ', each under a comment saying what it draws. Trianglade draws the newest primitive first, so primitive 1, ' +
      'the first one made, comes last. Build and run it with';
    const lines = [
      '/*',
      ' * trianglade-frame.c: a frame of Trianglade as a GLUT program.',
      ' *',
      ...wrapped(summary, 74).map((line) => ' * ' + line),
      ' *',
      ' *     cc -std=c99 trianglade-frame.c -lglut -lGL && ./a.out',
      ' *',
      ' * (on Windows with MinGW and freeglut: gcc -std=c99 trianglade-frame.c',
      ' * -lfreeglut -lopengl32). Escape quits.',
      ' */',
      '#include <GL/glut.h>',
    ];
    if (body.some((line) => /\b(NAN|INFINITY)\b/.test(line))) lines.push('#include <math.h>');
    lines.push('#include <stdlib.h>', '');
    return lines.concat(
      '/* The view as Trianglade\'s: the shorter side of the window spans -1 to 1',
      ' * and the longer one keeps the drawing\'s proportions; depths from 0 to -10',
      ' * show. */',
      'static void reshape(int width, int height)',
      '{',
      '    if (width <= 0 || height <= 0)',
      '        return;',
      '    const double aspect = (double)height / width;',
      '    glViewport(0, 0, width, height);',
      '    glMatrixMode(GL_PROJECTION);',
      '    glLoadIdentity();',
      '    if (aspect < 1.0)',
      '        glOrtho(-1.0 / aspect, 1.0 / aspect, -1.0, 1.0, 0.0, 10.0);',
      '    else',
      '        glOrtho(-1.0, 1.0, -aspect, aspect, 0.0, 10.0);',
      '    glMatrixMode(GL_MODELVIEW);',
      '}',
      '',
      'static void display(void)',
      '{',
      ...body,
      '',
      '    glutSwapBuffers();',
      '}',
      '',
      'static void keyboard(unsigned char key, int x, int y)',
      '{',
      '    (void)x;',
      '    (void)y;',
      '    if (key == 27) /* Escape */',
      '        exit(0);',
      '}',
      '',
      'int main(int argc, char **argv)',
      '{',
      '    glutInit(&argc, argv);',
      '    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);',
      '    glutInitWindowSize(' + frame.width + ', ' + frame.height + ');',
      '    glutInitWindowPosition(0, 0);',
      '    glutCreateWindow(' + stringLiteral(frame.title) + ');',
      '    glutReshapeFunc(reshape);',
      '    glutDisplayFunc(display);',
      '    glutKeyboardFunc(keyboard);',
      '    glutMainLoop();',
      '    return 0;',
      '}',
      '').join('\n');
  }

  globalThis.TriangladeCProgram = Object.freeze({ write, namePrimitives });
})();
