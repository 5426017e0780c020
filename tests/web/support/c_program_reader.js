// Reads a program the C writer wrote back into what it does, as C would:
// the window main opens (its size and title), and the calls its display
// makes, each with its arguments as C reads their literals (a decimal as
// the nearest double, one with an f suffix as the nearest float, OpenGL's
// names as their values, a table's rows through its loop), and the line
// each glBegin stands under. It knows only the shapes the writer writes
// and throws on any other line, so a program it reads is one it has
// understood whole.

const names = {
  GL_POINTS: 0, GL_LINES: 1, GL_LINE_LOOP: 2, GL_LINE_STRIP: 3, GL_TRIANGLES: 4, GL_TRIANGLE_STRIP: 5,
  GL_TRIANGLE_FAN: 6, GL_QUADS: 7, GL_QUAD_STRIP: 8, GL_POLYGON: 9, GL_FRONT: 0x0404, GL_BACK: 0x0405,
  GL_FRONT_AND_BACK: 0x0408, GL_POINT: 0x1B00, GL_LINE: 0x1B01, GL_FILL: 0x1B02, GL_MODELVIEW: 0x1700,
  GL_PROJECTION: 0x1701, GL_DEPTH_TEST: 0x0B71, GL_COLOR_BUFFER_BIT: 0x4000, GL_DEPTH_BUFFER_BIT: 0x0100,
};

// The exact value of a finite double as a fraction of BigInts.
function fraction(value) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, value);
  const high = view.getUint32(0);
  const sign = high >>> 31 ? -1n : 1n;
  const exponent = (high >>> 20) & 0x7ff;
  let mantissa = (BigInt(high & 0xfffff) << 32n) | BigInt(view.getUint32(4));
  if (exponent) mantissa |= 1n << 52n;
  const power = (exponent || 1) - 1075;
  return power >= 0 ? [sign * (mantissa << BigInt(power)), 1n] : [sign * mantissa, 1n << BigInt(-power)];
}

const floatBits = new Float32Array(1);
const floatWord = new Uint32Array(floatBits.buffer);
const nextFloat = (value, up) => {
  if (value === 0) return (up ? 1 : -1) * 2 ** -149;
  floatBits[0] = value;
  floatWord[0] += (up === value > 0) ? 1 : -1;
  return floatBits[0];
};

// A decimal literal read straight to the nearest float, ties to even, as
// C reads one with an f suffix: exactly, from its digits.
export function decimalToFloat(literal) {
  const match = /^(-?)(\d*)\.?(\d*)(?:e([+-]?\d+))?$/i.exec(literal);
  const digits = BigInt(match[2] + match[3] || '0');
  const exponent = Number(match[4] || 0) - match[3].length;
  const [num, den] = exponent >= 0 ? [digits * 10n ** BigInt(exponent), 1n] : [digits, 10n ** BigInt(-exponent)];
  const magnitude = Math.abs(Math.fround(Number(literal)));
  if (!isFinite(magnitude)) return Number(literal);
  const abs = (x) => (x < 0n ? -x : x);
  const distance = (float) => {
    const [fn, fd] = fraction(float);
    return [abs(num * fd - fn * den), den * fd];
  };
  let best = null;
  for (const candidate of [nextFloat(magnitude, false), magnitude, nextFloat(magnitude, true)]) {
    if (candidate < 0 || !isFinite(candidate)) continue;
    const [dn, dd] = distance(candidate);
    floatBits[0] = candidate;
    const even = (floatWord[0] & 1) == 0;
    if (!best || dn * best.dd < best.dn * dd || (dn * best.dd == best.dn * dd && even)) best = { candidate, dn, dd };
  }
  return match[1] ? -best.candidate : best.candidate;
}

const largestInteger = 2n ** 63n - 1n;

// One literal as C reads it.
export function literalValue(text) {
  if (text == 'NAN') return NaN;
  if (text == 'INFINITY' || text == '-INFINITY') return text[0] == '-' ? -Infinity : Infinity;
  if (/^-?\d+$/.test(text)) {
    if (BigInt(text.replace('-', '')) > largestInteger) throw new Error(`${text}: no integer type of C holds it`);
    return Number(text);
  }
  if (/^-?(\d+\.\d*|\d*\.\d+|\d+(\.\d*)?e[+-]?\d+|\.\d+e[+-]?\d+)f$/i.test(text)) return decimalToFloat(text.slice(0, -1));
  if (/^-?(\d+\.\d*|\d*\.\d+)(e[+-]?\d+)?$|^-?\d+e[+-]?\d+$/i.test(text)) return Number(text);
  if (/^0x[0-9A-F]+$/.test(text)) return parseInt(text, 16);
  if (/^GL_\w+( \| (GL_\w+|0x[0-9A-F]+))*$/.test(text)) {
    return text.split(' | ').reduce((mask, part) => {
      const value = part.startsWith('0x') ? parseInt(part, 16) : names[part];
      if (value === undefined) throw new Error(`${part}: no name of OpenGL`);
      return (mask | value) >>> 0;
    }, 0);
  }
  throw new Error(`${text}: not a literal the writer writes`);
}

// A C string literal's text: its escapes, then its UTF-8 bytes.
function stringValue(literal) {
  const bytes = [];
  for (let at = 1; at < literal.length - 1; ++at) {
    if (literal[at] != '\\') {
      bytes.push(literal.charCodeAt(at));
    } else if (/[0-7]{3}/.test(literal.substr(at + 1, 3))) {
      bytes.push(parseInt(literal.substr(at + 1, 3), 8));
      at += 3;
    } else {
      bytes.push(literal.charCodeAt(++at));
    }
  }
  return new TextDecoder('utf-8', { fatal: true }).decode(new Uint8Array(bytes));
}

const callLine = /^(\w+)\((.*)\);$/;

export function readProgram(text) {
  const lines = text.split('\n');
  const window = {};
  const size = /^ {4}glutInitWindowSize\((\d+), (\d+)\);$/;
  const title = /^ {4}glutCreateWindow(\(".*"\));$/;
  for (const line of lines) {
    if (size.test(line)) [window.width, window.height] = size.exec(line).slice(1).map(Number);
    if (title.test(line)) window.title = stringValue(title.exec(line)[1].slice(1, -1));
  }
  const start = lines.indexOf('static void display(void)');
  const end = lines.indexOf('}', start);
  if (start < 0 || lines[start + 1] != '{' || end < 0) throw new Error('no display function');
  const body = lines.slice(start + 2, end);
  const calls = [];
  const titles = []; // { title, call }: the line over each glBegin, and where that glBegin is
  let pendingTitle = null;
  let modelView = null;
  let table = null;
  let at = 0;
  const fail = (why) => { throw new Error(`display, line ${at + 1}: ${why}: ${JSON.stringify(body[at])}`); };

  function argumentsOf(list, row) {
    return list === '' ? [] : list.split(', ').map((argument) => {
      const cell = /^vertices\[i\]\[(\d+)\]$/.exec(argument);
      if (!cell) return literalValue(argument);
      if (!table || row == null || +cell[1] >= table.columns) fail('a table cell out of place');
      return table.rows[row][+cell[1]];
    });
  }

  function emit(line, row) {
    const match = callLine.exec(line.trim());
    if (!match) fail('not a call');
    const [, name, list] = match;
    if (name == 'reshape') {
      if (list != 'glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)') fail('reshape of anything but the window');
      calls.push(['reshape', window.width, window.height]);
      return;
    }
    if (name == 'glLoadMatrixf') {
      if (list != 'modelView' || !modelView) fail('glLoadMatrixf of no matrix');
      calls.push(['glLoadMatrixf', ...modelView]);
      return;
    }
    if (name == 'glBegin') {
      titles.push({ title: pendingTitle, call: calls.length });
      pendingTitle = null;
    }
    calls.push([name, ...argumentsOf(list, row)]);
  }

  for (; at < body.length; ++at) {
    const line = body[at].trim();
    if (line == '' || line == '{') continue;
    if (line == '}') {
      table = null;
      continue;
    }
    if (line.startsWith('/*')) {
      while (!body[at].endsWith('*/')) ++at;
      const comment = /^\/\* (.*) \*\/$/.exec(line);
      if (comment && /^(dots|outline|fill|lines)/.test(comment[1])) pendingTitle = comment[1];
      continue;
    }
    if (line == 'static const GLfloat modelView[16] = {') {
      modelView = body.slice(at + 1, at + 5).flatMap((row) => row.trim().replace(/,$/, '').split(', ').map(literalValue));
      at += 5;
      if (modelView.length != 16 || body[at].trim() != '};') fail('a model-view matrix of other than 16 floats');
      continue;
    }
    const declaration = /^static const GLdouble vertices\[(\d+)\]\[(\d+)\] = \{$/.exec(line);
    if (declaration) {
      const [count, columns] = declaration.slice(1).map(Number);
      if (!/^\/\* [a-z, ]+ \*\/$/.test(body[at + 1].trim())) fail('a table without its columns named');
      const rows = body.slice(at + 2, at + 2 + count).map((row) => {
        const cells = /^\{(.*)\},$/.exec(row.trim());
        if (!cells) fail('a row that is not one');
        return cells[1].split(', ').map(literalValue);
      });
      at += 2 + count;
      if (body[at].trim() != '};' || rows.some((row) => row.length != columns)) fail('a table of other rows');
      table = { rows, columns };
      continue;
    }
    const loop = /^for \(int i = 0; i < (\d+); \+\+i\) \{$/.exec(line);
    if (loop) {
      const inside = [];
      while (body[++at].trim() != '}') inside.push(body[at]);
      if (table && table.rows.length != +loop[1]) fail('a loop over other rows than its table');
      for (let row = 0; row < +loop[1]; ++row) inside.forEach((call) => emit(call, row));
      continue;
    }
    emit(line, null);
  }
  return { window, calls, titles };
}
