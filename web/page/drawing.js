/**
 * A drawing as text and as a link. A drawing is a scene (the format of
 * tests/scenes/README.md, first line "trianglade-scene 1") whose statements
 * are the steps a person gives the program: resize, press, enter, menu and
 * ticks. read turns such a text into a list of steps and write turns the
 * list back into the text; encode packs the text into the value of the
 * page's address's fragment (#drawing=deflate:...) and decode unpacks one;
 * readFragment and fragment take the fragment apart and put it together.
 *
 * A link and a file come from anywhere, so read and decode check
 * everything (the version, each statement, each number's range, every
 * limit of size, and the size of what a link unpacks to while it is
 * unpacked), never throw or reject, and say what is wrong in one plain
 * sentence that the page puts after "This link cannot be opened: ". Their
 * messages quote little of the input and nothing that does not show.
 * Defines TriangladeDrawing.
 */
(function () {
  'use strict';

  const header = 'trianglade-scene 1';
  const headerWord = 'trianglade-scene';
  const encoding = 'deflate';

  // What a text may hold: far more than a person gives a drawing, little
  // enough to read and replay at once.
  const maxTextBytes = 1000000;
  const maxSteps = 50000;
  const maxTicksAtOnce = 100000;
  const maxTicks = 200000;
  const maxSide = 8192;
  // Longer numbers are past every range.
  const maxDigits = 6;
  // The program's window at start-up and its store, as it counts them.
  const firstSide = 512;
  const maxPrimitives = 100;
  const maxVertices = 100;
  // A link's value; deflate packs a drawing's text to well under this.
  const maxLinkCharacters = 400000;
  // Compressed bytes handed to the decompressor at a time. Chromium's
  // DecompressionStream unpacks all of a chunk it is given before its
  // reader sees any (a link of 290 MB of zeros took it a second); a slice
  // of zeros unpacks to about a megabyte, so such a link is stopped after
  // little more than the limit, at once, in every engine.
  const sliceBytes = 1024;
  // What a message quotes of the input at most, and of that, what a word
  // it quotes besides its line may take.
  const maxQuoted = 40;
  const quotedWord = 16;

  // The other statements of the scene format, which the program's tests
  // play and check but a drawing does not hold.
  const testActions = new Set(['press-grid', 'dot-grid', 'keypad-enter', 'key', 'special', 'motion', 'drag',
    'menu-keys', 'menu-cancel', 'watch-turn', 'wait-still', 'remember']);
  const testChecks = new Set(['expect', 'expect-dot', 'expect-only-dots', 'expect-only-dots-grid',
    'expect-unchanged']);

  const damaged = 'its drawing is damaged or was not copied whole.';

  // The input as a message may show it: at most `limit` characters, each
  // one that does not show (controls, invisible formatting, separators
  // other than the plain space, halves of a broken pair) replaced by "?".
  function quote(text, limit) {
    const characters = Array.from(text.slice(0, 2 * limit + 2));
    const shown = characters.slice(0, limit).join('').replace(/\p{C}|(?! )\p{Z}/gu, '?');
    return '"' + shown + (characters.length > limit ? '...' : '') + '"';
  }

  function thousands(count) {
    return String(count).replace(/\B(?=(\d{3})+$)/g, ',');
  }

  function utf8Bytes(text) {
    let bytes = 0;
    for (let i = 0; i < text.length; ++i) {
      const unit = text.charCodeAt(i);
      if (unit < 0x80) {
        bytes += 1;
      } else if (unit < 0x800) {
        bytes += 2;
      } else if (unit >= 0xd800 && unit < 0xdc00 && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
        bytes += 4;
        ++i;
      } else {
        bytes += 3; // a lone half of a pair is written as U+FFFD
      }
    }
    return bytes;
  }

  // A plain decimal whole number: digits only, no sign, no leading zero.
  // More digits than any range allows reads as Infinity, out of range.
  function readNumber(word) {
    if (!/^[0-9]+$/.test(word)) return { problem: 'is not a whole number written in digits' };
    if (word.length > 1 && word[0] === '0') return { problem: 'is written with a leading zero' };
    return { value: word.length > maxDigits ? Infinity : Number(word) };
  }

  // The numbers after a step's word, or the reason they are not numbers.
  function readNumbers(words, count, what) {
    if (words.length !== count + 1) return { problem: words[0] + ' takes ' + what };
    const values = [];
    for (const word of words.slice(1)) {
      const number = readNumber(word);
      if (number.problem) return { problem: quote(word, quotedWord) + ' ' + number.problem, quotes: true };
      values.push(number.value);
    }
    return { values };
  }

  // The menu path after "menu", walked through the program's menu tree:
  // each label must name an entry where the walk has got to, and the path
  // must end on an entry that does something.
  function readMenuPath(words, menus) {
    if (words.length === 1) return { problem: 'menu names an entry of the menu, such as "Colors > Blue"' };
    // The words are one space apart, so an entry has at most one space on
    // each side of its ">".
    const parts = words.slice(1).join(' ').split(/ ?> ?/);
    if (parts.includes('')) {
      return { problem: 'a menu path names entries separated by ">", such as "Colors > Blue"' };
    }
    let entries = Array.isArray(menus) ? menus : [];
    let within = null;
    const path = [];
    for (const part of parts) {
      if (entries === null) return { problem: '"' + within + '" does something itself and has no entries' };
      const entry = entries.find((candidate) => candidate && candidate.label === part);
      if (!entry) {
        const where = within === null ? 'the menu' : 'the ' + within + ' menu';
        return { problem: where + ' has no entry ' + quote(part, quotedWord), quotes: true };
      }
      path.push(entry.label);
      entries = Array.isArray(entry.entries) ? entry.entries : null;
      within = entry.label;
    }
    if (entries !== null) {
      const example = entries.length > 0 && entries[0] ? ', such as "' + within + ' > ' + entries[0].label + '"' : '';
      return { problem: '"' + within + '" only opens a list: name one of its entries' + example };
    }
    return { path };
  }

  // What the program holds as the steps are given, counted as it counts:
  // the window's size, for the presses, and its store of primitives.
  function freshProgram() {
    return { width: firstSide, height: firstSide, primitiveCount: 0, editing: false, vertexCount: 0 };
  }

  // Gives the program a press, or says why it would ignore it.
  function press(program) {
    if (!program.editing) {
      if (program.primitiveCount >= maxPrimitives) {
        return 'which would start a ' + (maxPrimitives + 1) + 'st primitive: the program holds at most ' +
          maxPrimitives + ' and would ignore it';
      }
      program.editing = true;
      program.vertexCount = 0;
    }
    if (program.vertexCount >= maxVertices) {
      finish(program);
    } else {
      program.vertexCount += 1;
    }
    return null;
  }

  function finish(program) {
    if (!program.editing) return;
    program.primitiveCount += 1;
    program.editing = false;
  }

  // Each step's reader: the step, or why the line is not one.
  const stepReaders = new Map([
    ['resize', (words, program) => {
      const numbers = readNumbers(words, 2, 'two numbers, the width and the height');
      if (numbers.problem) return numbers;
      const [width, height] = numbers.values;
      if (width < 1 || width > maxSide || height < 1 || height > maxSide) {
        return { problem: 'a window\'s sides are 1 to ' + maxSide + ' pixels' };
      }
      program.width = width;
      program.height = height;
      return { step: { verb: 'resize', width, height } };
    }],
    ['press', (words, program) => {
      const numbers = readNumbers(words, 2, 'two numbers, X and Y');
      if (numbers.problem) return numbers;
      const [x, y] = numbers.values;
      if (x >= program.width || y >= program.height) {
        return { problem: 'the window is ' + program.width + ' x ' + program.height + ' pixels, so X is 0 to ' +
          (program.width - 1) + ' and Y 0 to ' + (program.height - 1) };
      }
      const ignored = press(program);
      if (ignored) return { problem: ignored };
      return { step: { verb: 'press', x, y } };
    }],
    ['enter', (words, program) => {
      if (words.length !== 1) return { problem: 'enter takes nothing after it' };
      finish(program);
      return { step: { verb: 'enter' } };
    }],
    ['menu', (words, program, menus) => {
      const menu = readMenuPath(words, menus);
      if (menu.problem) return menu;
      if (menu.path.length === 1 && menu.path[0] === 'Clear') {
        program.primitiveCount = 0;
        program.editing = false;
      }
      return { step: { verb: 'menu', path: menu.path } };
    }],
    ['ticks', (words, program) => {
      const numbers = readNumbers(words, 1, 'one number, how many ticks');
      if (numbers.problem) return numbers;
      const [count] = numbers.values;
      if (count < 1 || count > maxTicksAtOnce) {
        return { problem: 'one ticks step gives 1 to ' + thousands(maxTicksAtOnce) + ' ticks' };
      }
      return { step: { verb: 'ticks', count } };
    }],
  ]);

  // "line N says "LINE", which ..." or "..., but ...": the line quoted in
  // the room the reason leaves, so that no message quotes more than
  // maxQuoted characters of the input.
  function lineProblem(number, words, reason) {
    const quoted = quote(words.join(' '), reason.quotes ? maxQuoted - quotedWord : maxQuoted);
    const joint = reason.problem.startsWith('which ') ? ', ' : ', but ';
    return { problem: 'line ' + number + ' says ' + quoted + joint + reason.problem + '.' };
  }

  // Why a line whose first word is no step is not one.
  function notAStep(verb) {
    if (testChecks.has(verb)) return 'which is a check of the program\'s tests, not a step of a drawing';
    if (testActions.has(verb)) return 'which is an action of the program\'s tests, not a step of a drawing';
    if (verb === headerWord) return 'which only the first line says';
    return 'which is not a step of a drawing';
  }

  function read(text, menus) {
    if (typeof text !== 'string') return { problem: 'it is not text.' };
    if (text.length > maxTextBytes || utf8Bytes(text) > maxTextBytes) {
      return { problem: 'it is larger than ' + thousands(maxTextBytes) + ' bytes, more than a drawing can be.' };
    }
    if (/^\s*$/.test(text)) return { problem: 'it is empty.' };
    const lines = text.split('\n').map((line) => (line.endsWith('\r') ? line.slice(0, -1) : line));
    if (lines[0] !== header) {
      const version = /^trianglade-scene ([1-9][0-9]*)$/.exec(lines[0]);
      if (version) {
        return { problem: 'it was made by a newer Trianglade (drawing version ' + quote(version[1], 12).slice(1, -1) +
          '); this page reads version 1.' };
      }
      return { problem: 'it does not start with "' + header + '", so it is not a Trianglade drawing.' };
    }
    const program = freshProgram();
    const steps = [];
    let ticks = 0;
    for (let index = 1; index < lines.length; ++index) {
      const words = lines[index].split(/[ \t]+/).filter((word) => word !== '');
      if (words.length === 0 || words[0][0] === '#') continue;
      const number = index + 1;
      const verb = words[0];
      const reader = stepReaders.get(verb);
      if (!reader) return lineProblem(number, words, { problem: notAStep(verb) });
      const found = reader(words, program, menus);
      if (found.problem) return lineProblem(number, words, found);
      if (steps.length === maxSteps) {
        return { problem: 'it has more than ' + thousands(maxSteps) + ' steps, more steps than a person gives a ' +
          'drawing.' };
      }
      if (found.step.verb === 'ticks') {
        ticks += found.step.count;
        if (ticks > maxTicks) {
          return lineProblem(number, words, { problem: 'which brings its ticks to more than ' + thousands(maxTicks) +
            ' in all, more turning than a drawing needs' });
        }
      }
      steps.push(found.step);
    }
    return { steps };
  }

  function stepLine(step) {
    switch (step.verb) {
      case 'resize': return 'resize ' + step.width + ' ' + step.height;
      case 'press': return 'press ' + step.x + ' ' + step.y;
      case 'enter': return 'enter';
      case 'menu': return 'menu ' + step.path.join(' > ');
      case 'ticks': return 'ticks ' + step.count;
      default: throw new TypeError('a drawing has no step "' + step.verb + '"');
    }
  }

  function write(steps) {
    return [header].concat(steps.map(stepLine)).join('\n') + '\n';
  }

  // Hands the bytes to the stream a slice at a time, each when the stream
  // has room for it, so that what comes out is read as it comes. A failed
  // or cancelled stream ends the feeding; its reader reports why.
  async function feed(writer, bytes) {
    const ignore = () => {};
    try {
      for (let at = 0; at < bytes.length; at += sliceBytes) {
        await writer.ready;
        writer.write(bytes.subarray(at, at + sliceBytes)).catch(ignore);
      }
      await writer.ready;
      await writer.close();
    } catch (error) {
      // The stream failed or was cancelled: its reader says which.
    }
  }

  // The bytes passed through a CompressionStream or DecompressionStream,
  // or null as soon as more than `limit` bytes have come out. Rejects when
  // the stream fails.
  async function pass(stream, bytes, limit) {
    const reader = stream.readable.getReader();
    feed(stream.writable.getWriter(), bytes);
    const chunks = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.byteLength;
      if (total > limit) {
        reader.cancel().catch(() => {});
        return null;
      }
      chunks.push(value);
    }
    const joined = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
      joined.set(chunk, at);
      at += chunk.byteLength;
    }
    return joined;
  }

  function toBase64url(bytes) {
    let binary = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The bytes of unpadded base64url, or null when the letters do not make
  // whole bytes (one letter too many or too few).
  function fromBase64url(text) {
    if (text.length % 4 === 1) return null;
    let binary;
    try {
      binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '=='.slice(0, (4 - (text.length % 4)) % 4));
    } catch (error) {
      return null;
    }
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  async function encode(text) {
    const packed = await pass(new CompressionStream(encoding), new TextEncoder().encode(text), Infinity);
    return encoding + ':' + toBase64url(packed);
  }

  async function decode(value) {
    if (typeof value !== 'string' || value === '') return { problem: 'it holds no drawing.' };
    const colon = value.indexOf(':');
    if (colon < 0) return { problem: 'it does not say how its drawing is encoded, so this page cannot read it.' };
    const name = value.slice(0, colon);
    if (name !== encoding) {
      return { problem: 'its drawing is encoded as ' + quote(name, 20) + ', which this page does not know.' };
    }
    if (value.length > maxLinkCharacters) {
      return { problem: 'it is longer than ' + thousands(maxLinkCharacters) + ' characters, more than a drawing ' +
        'needs.' };
    }
    const letters = value.slice(colon + 1);
    const stray = /[^A-Za-z0-9_-]/u.exec(letters);
    if (stray) {
      const what = /^[\p{C}\p{Z}]$/u.test(stray[0]) ? 'a space or a character that does not show' : quote(stray[0], 1);
      return { problem: 'its drawing holds ' + what + ', which a Trianglade link never has, so it was changed on ' +
        'the way.' };
    }
    const packed = fromBase64url(letters);
    if (!packed) return { problem: 'its drawing has a letter too many or too few, so it was not copied exactly.' };
    if (typeof DecompressionStream !== 'function') return { problem: 'this browser cannot unpack it.' };
    let unpacked;
    try {
      unpacked = await pass(new DecompressionStream(encoding), packed, maxTextBytes);
    } catch (error) {
      // Each engine has its own words for a broken stream, none meant for a person.
      return { problem: damaged };
    }
    if (!unpacked) {
      return { problem: 'its drawing unpacks to more than ' + thousands(maxTextBytes) + ' bytes, more than a ' +
        'drawing can be.' };
    }
    try {
      return { text: new TextDecoder('utf-8', { fatal: true }).decode(unpacked) };
    } catch (error) {
      return { problem: 'its drawing unpacks to something that is not text, so Trianglade did not make it.' };
    }
  }

  // "#embed&drawing=deflate:..." -> { embed: true, drawing: 'deflate:...' }:
  // parts separated by "&", the first drawing= taken, unknown parts left.
  function readFragment(hash) {
    const found = { embed: false, drawing: null };
    if (typeof hash !== 'string') return found;
    for (const part of hash.replace(/^#/, '').split('&')) {
      if (part === 'embed') {
        found.embed = true;
      } else if (part.startsWith('drawing=') && found.drawing === null) {
        found.drawing = part.slice('drawing='.length);
      }
    }
    return found;
  }

  function fragment(parts) {
    const words = [];
    if (parts.embed) words.push('embed');
    if (parts.drawing !== null && parts.drawing !== undefined) words.push('drawing=' + parts.drawing);
    return words.length > 0 ? '#' + words.join('&') : '';
  }

  globalThis.TriangladeDrawing = Object.freeze({ header, read, write, encode, decode, readFragment, fragment });
})();
