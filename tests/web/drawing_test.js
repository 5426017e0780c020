// The drawing format's reader and writer and the link's codec
// (web/page/drawing.js) in node, as tables: good drawings with the steps
// they hold, bad texts and bad link values with the message each must
// give, the fragment's parts, and every scene of tests/scenes/ as a
// drawing carried through a link and read back. Prints what failed and a
// summary; exits non-zero on any failure.
// Usage: node drawing_test.js
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fullestDrawing, loadDrawing, menuPaths, sceneDrawing } from './support/drawing_script.js';

const drawing = loadDrawing();
const scenes = new URL('../scenes/', import.meta.url).pathname;

const press = (x, y) => ({ verb: 'press', x, y });
const enter = { verb: 'enter' };
const menu = (...labels) => ({ verb: 'menu', path: labels });
const resize = (width, height) => ({ verb: 'resize', width, height });
const ticks = (count) => ({ verb: 'ticks', count });
const times = (count, make) => Array.from({ length: count }, (_, index) => make(index)).flat();
// A drawing's text: the header, then the lines.
const drawn = (...lines) => `${drawing.header}\n${lines.flat().join('\n')}\n`;
// `count` one-vertex primitives.
const dots = (count) => times(count, () => ['press 1 1', 'enter']);
const dotSteps = (count) => times(count, () => [press(1, 1), enter]);

const example = `trianglade-scene 1
resize 374 600
press 100 120
press 200 80
menu Colors > Blue
press 150 300
enter
menu Rotate
ticks 17
menu Rotate
ticks 1
`;
const exampleSteps = [resize(374, 600), press(100, 120), press(200, 80), menu('Colors', 'Blue'), press(150, 300), enter,
  menu('Rotate'), ticks(17), menu('Rotate'), ticks(1)];

const goodDrawings = [
  ['the example', example, exampleSteps],
  ['the example with CRLF line ends', example.replace(/\n/g, '\r\n'), exampleSteps],
  ['the header alone', `${drawing.header}\n`, []],
  ['the header with no line end', drawing.header, []],
  ['the header with CRLF and nothing after it', `${drawing.header}\r\n`, []],
  ['each step form', drawn('resize 600 300', 'press 599 299', 'enter', 'menu Clear', 'ticks 1'),
    [resize(600, 300), press(599, 299), enter, menu('Clear'), ticks(1)]],
  ['every menu entry', drawn(menuPaths.map((labels) => `menu ${labels.join(' > ')}`)),
    menuPaths.map((labels) => menu(...labels))],
  ['comments and blank lines anywhere',
    `${drawing.header}\n# a comment\n\npress 1 2\n   # indented\n#\n\t\n  \nenter\n#press 3 4\n\n\n`, [press(1, 2), enter]],
  ['runs of spaces and tabs between and around words',
    drawn('press\t 10  \t20', '  enter  ', 'menu  Primitives  >\tTriangle   Strip', 'ticks \t 3\t'),
    [press(10, 20), enter, menu('Primitives', 'Triangle Strip'), ticks(3)]],
  ['a menu path without spaces around ">"', drawn('menu Colors>Blue'), [menu('Colors', 'Blue')]],
  ['zero as a number', drawn('press 0 0'), [press(0, 0)]],
  ['presses at the far edges of the first window', drawn('press 511 0', 'press 0 511', 'press 511 511'),
    [press(511, 0), press(0, 511), press(511, 511)]],
  ['a press at the far corner of a resized window', drawn('resize 374 600', 'press 373 599'),
    [resize(374, 600), press(373, 599)]],
  ['the smallest and largest windows', drawn('resize 1 1', 'press 0 0', 'resize 8192 8192', 'press 8191 8191', 'resize 8192 1'),
    [resize(1, 1), press(0, 0), resize(8192, 8192), press(8191, 8191), resize(8192, 1)]],
  ['the most ticks at once, twice: the most in all', drawn('ticks 100000', 'ticks 100000'), [ticks(100000), ticks(100000)]],
  ['100 primitives', drawn(dots(100)), dotSteps(100)],
  ['Clear makes room for more', drawn(dots(100), 'menu Clear', 'press 1 1'), [...dotSteps(100), menu('Clear'), press(1, 1)]],
  ['a press on a full primitive finishes it as the 100th', drawn(dots(99), times(101, () => 'press 2 2')),
    [...dotSteps(99), ...times(101, () => press(2, 2))]],
  ['Enter with nothing in progress, then a menu', drawn(dots(100), 'enter', 'menu Colors > Red'),
    [...dotSteps(100), enter, menu('Colors', 'Red')]],
  ['50,000 steps', drawn(times(50000, () => 'enter')), times(50000, () => enter)],
  ['Enters with nothing in progress take no room', drawn('enter', 'enter', dots(100)), [enter, enter, ...dotSteps(100)]],
  ['1,000,000 bytes exactly', `${drawing.header}\n#${'x'.repeat(1000000 - drawing.header.length - 3)}\n`, []],
  ['1,000,000 bytes exactly, most of them in characters of four', `${drawing.header}\n#xxx${'\u{1f600}'.repeat(249994)}\n`, []],
  ['the fullest drawing', drawing.write(fullestDrawing()), fullestDrawing()],
];

const notDrawing = 'it does not start with "trianglade-scene 1", so it is not a Trianglade drawing.';
const says = (line, quoted, rest) => `line ${line} says "${quoted}"${rest}`;
const notStep = (line, quoted) => says(line, quoted, ', which is not a step of a drawing.');
const outside = (line, quoted, width, height) =>
  says(line, quoted, `, but the window is ${width} x ${height} pixels, so X is 0 to ${width - 1} and Y 0 to ${height - 1}.`);
const badSide = (line, quoted) => says(line, quoted, ', but a window\'s sides are 1 to 8192 pixels.');
const badTicks = (line, quoted) => says(line, quoted, ', but one ticks step gives 1 to 100,000 ticks.');
const notDigits = (line, quoted, word) => says(line, quoted, `, but "${word}" is not a whole number written in digits.`);
const check = ', which is a check of the program\'s tests, not a step of a drawing.';
const action = ', which is an action of the program\'s tests, not a step of a drawing.';
const primitive101 = ', which would start a 101st primitive: the program holds at most 100 and would ignore it.';
const tooLarge = 'it is larger than 1,000,000 bytes, more than a drawing can be.';

const badTexts = [
  ['not text at all', 42, 'it is not text.'],
  ['empty', '', 'it is empty.'],
  ['only blank lines', '\n  \r\n\t\n', 'it is empty.'],
  ['no header', 'press 1 2\n', notDrawing],
  ['another header', 'trianglade-drawing 1\npress 1 2\n', notDrawing],
  ['the header spaced otherwise', 'trianglade-scene  1\n', notDrawing],
  ['the header with a space after it', 'trianglade-scene 1 \n', notDrawing],
  ['the header after a blank line', `\n${drawing.header}\n`, notDrawing],
  ['the header after a comment', `# mine\n${drawing.header}\n`, notDrawing],
  ['the header after a byte order mark', `\ufeff${drawing.header}\n`, notDrawing],
  ['version 0', 'trianglade-scene 0\n', notDrawing],
  ['a version with a leading zero', 'trianglade-scene 01\n', notDrawing],
  ['version 2', 'trianglade-scene 2\npress 1 2\n',
    'it was made by a newer Trianglade (drawing version 2); this page reads version 1.'],
  ['version 10 with CRLF', 'trianglade-scene 10\r\nsomething new\r\n',
    'it was made by a newer Trianglade (drawing version 10); this page reads version 1.'],
  ['a version of many digits', `trianglade-scene ${'9'.repeat(30)}\n`,
    `it was made by a newer Trianglade (drawing version ${'9'.repeat(12)}...); this page reads version 1.`],
  ['an unknown statement', drawn('press 1 2', 'pres 10 20'), notStep(3, 'pres 10 20')],
  ['a step in capitals', drawn('Press 1 2'), notStep(2, 'Press 1 2')],
  ['a name close to a step', drawn('entered'), notStep(2, 'entered')],
  ['a name JavaScript objects have', drawn('constructor 1 2'), notStep(2, 'constructor 1 2')],
  ['a check', drawn('expect 1 1 red'), says(2, 'expect 1 1 red', check)],
  ['a check of dots', drawn('expect-only-dots 1 1'), says(2, 'expect-only-dots 1 1', check)],
  ['a check of the picture', drawn('remember', 'expect-unchanged'), says(2, 'remember', action)],
  ['a key', drawn('key a'), says(2, 'key a', action)],
  ['a grid of presses', drawn('press-grid 1 1 2 2 3 3'), says(2, 'press-grid 1 1 2 2 3 3', action)],
  ['the keypad\'s Enter', drawn('keypad-enter'), says(2, 'keypad-enter', action)],
  ['a menu chosen with the keys', drawn('menu-keys Colors > Blue'), says(2, 'menu-keys Colors > Blue', action)],
  ['a second header', drawn('press 1 2', drawing.header), says(3, drawing.header, ', which only the first line says.')],
  ['a comment after a step', drawn('press 1 2 # here'), says(2, 'press 1 2 # here', ', but press takes two numbers, X and Y.')],
  ['a negative number', drawn('press -5 2'), notDigits(2, 'press -5 2', '-5')],
  ['a number with a plus sign', drawn('press 5 +2'), notDigits(2, 'press 5 +2', '+2')],
  ['a fraction', drawn('ticks 1.5'), notDigits(2, 'ticks 1.5', '1.5')],
  ['an exponent', drawn('resize 1e3 100'), notDigits(2, 'resize 1e3 100', '1e3')],
  ['a hexadecimal number', drawn('press 0x10 2'), notDigits(2, 'press 0x10 2', '0x10')],
  ['digits of another script', drawn('press \u0661\u0662 2'), notDigits(2, 'press \u0661\u0662 2', '\u0661\u0662')],
  ['a leading zero', drawn('press 010 2'), says(2, 'press 010 2', ', but "010" is written with a leading zero.')],
  ['a number of zeros', drawn('ticks 00'), says(2, 'ticks 00', ', but "00" is written with a leading zero.')],
  ['a press with one number', drawn('press 10'), says(2, 'press 10', ', but press takes two numbers, X and Y.')],
  ['a press with three numbers', drawn('press 1 2 3'), says(2, 'press 1 2 3', ', but press takes two numbers, X and Y.')],
  ['a resize with one number', drawn('resize 100'),
    says(2, 'resize 100', ', but resize takes two numbers, the width and the height.')],
  ['ticks with no number', drawn('ticks'), says(2, 'ticks', ', but ticks takes one number, how many ticks.')],
  ['ticks with two numbers', drawn('ticks 1 2'), says(2, 'ticks 1 2', ', but ticks takes one number, how many ticks.')],
  ['Enter with a word after it', drawn('enter now'), says(2, 'enter now', ', but enter takes nothing after it.')],
  ['a width of 0', drawn('resize 0 600'), badSide(2, 'resize 0 600')],
  ['a height of 0', drawn('resize 600 0'), badSide(2, 'resize 600 0')],
  ['a width over 8192', drawn('resize 8193 600'), badSide(2, 'resize 8193 600')],
  ['a height over 8192', drawn('resize 600 8193'), badSide(2, 'resize 600 8193')],
  ['a side of many digits', drawn('resize 600 12345678901234567890'), badSide(2, 'resize 600 12345678901234567890')],
  ['a press right of the first window', drawn('press 512 0'), outside(2, 'press 512 0', 512, 512)],
  ['a press below the first window', drawn('press 0 512'), outside(2, 'press 0 512', 512, 512)],
  ['a press right of a resized window', drawn('resize 374 600', 'press 374 0'), outside(3, 'press 374 0', 374, 600)],
  ['a press below a resized window', drawn('resize 374 600', 'press 0 600'), outside(3, 'press 0 600', 374, 600)],
  ['a press outside a window made smaller', drawn('press 500 500', 'resize 100 100', 'press 500 500'),
    outside(4, 'press 500 500', 100, 100)],
  ['a press of many digits', drawn('press 9999999 0'), outside(2, 'press 9999999 0', 512, 512)],
  ['ticks 0', drawn('ticks 0'), badTicks(2, 'ticks 0')],
  ['ticks over 100,000 at once', drawn('ticks 100001'), badTicks(2, 'ticks 100001')],
  ['more than 200,000 ticks in all', drawn('ticks 100000', 'menu Rotate', 'ticks 100000', 'ticks 1'),
    says(5, 'ticks 1', ', which brings its ticks to more than 200,000 in all, more turning than a drawing needs.')],
  ['the 101st primitive', drawn(dots(100), 'press 3 4'), says(202, 'press 3 4', primitive101)],
  ['the 101st primitive after a full one', drawn(dots(99), times(101, () => 'press 2 2'), 'press 3 4'),
    says(301, 'press 3 4', primitive101)],
  ['the 101st primitive after an Enter with nothing in progress', drawn(dots(100), 'enter', 'press 3 4'),
    says(203, 'press 3 4', primitive101)],
  ['50,001 steps', drawn(times(50001, () => 'enter')),
    'it has more than 50,000 steps, more steps than a person gives a drawing.'],
  ['1,000,001 bytes', `${drawing.header}\n#${'x'.repeat(1000000 - drawing.header.length - 2)}\n`, tooLarge],
  ['over 1,000,000 bytes in fewer characters', `${drawing.header}\n#${'\u20ac'.repeat(333330)}\n`, tooLarge],
  ['1,000,001 bytes, most of them in characters of four', `${drawing.header}\n#xxxx${'\u{1f600}'.repeat(249994)}\n`,
    tooLarge],
  ['ten megabytes', `${drawing.header}\n${'press 1 2\n'.repeat(1000000)}`, tooLarge],
  ['a menu path ending on a submenu', drawn('menu Colors'),
    says(2, 'menu Colors', ', but "Colors" only opens a list: name one of its entries, such as "Colors > Red".')],
  ['a menu path ending on the other submenu', drawn('menu Primitives'),
    says(2, 'menu Primitives', ', but "Primitives" only opens a list: name one of its entries, such as ' +
      '"Primitives > Triangles".')],
  ['a menu entry that is not there', drawn('menu Colours > Blue'),
    says(2, 'menu Colours > Blue', ', but the menu has no entry "Colours".')],
  ['a submenu entry that is not there', drawn('menu Colors > Purple'),
    says(2, 'menu Colors > Purple', ', but the Colors menu has no entry "Purple".')],
  ['a menu entry in other letters', drawn('menu colors > blue'),
    says(2, 'menu colors > blue', ', but the menu has no entry "colors".')],
  ['an entry after a command', drawn('menu Clear > All'),
    says(2, 'menu Clear > All', ', but "Clear" does something itself and has no entries.')],
  ['an entry after a submenu\'s command', drawn('menu Colors > Blue > Red'),
    says(2, 'menu Colors > Blue > Red', ', but "Blue" does something itself and has no entries.')],
  ['a menu with no entry', drawn('menu'),
    says(2, 'menu', ', but menu names an entry of the menu, such as "Colors > Blue".')],
  ['a menu path with an empty entry', drawn('menu Colors > > Blue'),
    says(2, 'menu Colors > > Blue', ', but a menu path names entries separated by ">", such as "Colors > Blue".')],
  ['a menu path starting with ">"', drawn('menu > Blue'),
    says(2, 'menu > Blue', ', but a menu path names entries separated by ">", such as "Colors > Blue".')],
  ['a menu entry with a no-break space', drawn('menu Colors >\u00a0Blue'),
    says(2, 'menu Colors >?Blue', ', but the Colors menu has no entry "?Blue".')],
  ['a no-break space between words', drawn('press\u00a01 2'), notStep(2, 'press?1 2')],
  ['a carriage return before the line end', drawn('press 1 2\r\r'), notDigits(2, 'press 1 2?', '2?')],
  ['a long line that does not show', drawn(`pres \u202e\u0000${'x'.repeat(100)}`),
    notStep(2, `pres ??${'x'.repeat(33)}...`)],
  ['a long number in a long line', drawn(`press ${'1'.repeat(20)}x ${'2'.repeat(30)}`),
    notDigits(2, `press ${'1'.repeat(18)}...`, `${'1'.repeat(16)}...`)],
];

// A link's value for compressed bytes, and its letters.
const link = (bytes) => `deflate:${Buffer.from(bytes).toString('base64url')}`;
const exampleLink = await drawing.encode(example);
const exampleLetters = exampleLink.slice('deflate:'.length);
const exampleBytes = Buffer.from(exampleLetters, 'base64url');
const changedByte = (at) => {
  const bytes = Buffer.from(exampleBytes);
  bytes[at] ^= 0x5a;
  return link(bytes);
};
// Cut by `count` letters or a few more, so that the rest still makes
// whole bytes.
const cutBy = (count) => {
  const letters = exampleLetters.slice(0, -count);
  return `deflate:${letters.length % 4 === 1 ? letters.slice(0, -1) : letters}`;
};
const strayLetter = (letter) => `deflate:${exampleLetters.slice(0, 10)}${letter}${exampleLetters.slice(10)}`;
const stray = (shown) => `its drawing holds ${shown}, which a Trianglade link never has, so it was changed on the way.`;
const invisible = stray('a space or a character that does not show');
const damaged = 'its drawing is damaged or was not copied whole.';
const zerosOverLimit = zlib.deflateSync(Buffer.alloc(1000001), { level: 9 });
assert.ok(zerosOverLimit.length < 4000, `a megabyte of zeros packs to ${zerosOverLimit.length} bytes, not a few kB`);

const badLinks = [
  ['no value', null, 'it holds no drawing.'],
  ['an empty value', '', 'it holds no drawing.'],
  ['no encoding', exampleLetters, 'it does not say how its drawing is encoded, so this page cannot read it.'],
  ['an unknown encoding', `pako:${exampleLetters}`, 'its drawing is encoded as "pako", which this page does not know.'],
  ['the encoding in capitals', `DEFLATE:${exampleLetters}`,
    'its drawing is encoded as "DEFLATE", which this page does not know.'],
  ['a long encoding that does not show', `${'\u0007'.repeat(30)}:abc`,
    `its drawing is encoded as "${'?'.repeat(20)}...", which this page does not know.`],
  ['too long, before any letter is looked at', `deflate:${'!'.repeat(5000000)}`,
    'it is longer than 400,000 characters, more than a drawing needs.'],
  ['one character too long', `deflate:${'A'.repeat(400000 - 7)}`,
    'it is longer than 400,000 characters, more than a drawing needs.'],
  ['as long as a link may be', `deflate:${'A'.repeat(400000 - 8)}`, damaged],
  ['base64\'s "+"', strayLetter('+'), stray('"+"')],
  ['base64\'s "/"', strayLetter('/'), stray('"/"')],
  ['base64\'s padding', `${exampleLink}==`, stray('"="')],
  ['a percent sign', strayLetter('%'), stray('"%"')],
  ['a letter with an accent', strayLetter('\u00e9'), stray('"\u00e9"')],
  ['a space', strayLetter(' '), invisible],
  ['a NUL', strayLetter('\u0000'), invisible],
  ['a direction override', strayLetter('\u202e'), invisible],
  ['a letter too many', `${exampleLink}${exampleLetters.length % 4 === 0 ? 'A' : 'AAAAA'.slice(0, 5 - (exampleLetters.length % 4))}`,
    'its drawing has a letter too many or too few, so it was not copied exactly.'],
  ['one letter alone', 'deflate:A', 'its drawing has a letter too many or too few, so it was not copied exactly.'],
  ['no letters', 'deflate:', damaged],
  ['cut short by its checksum', cutBy(2), damaged],
  ['cut in the middle', cutBy(Math.floor(exampleLetters.length / 2)), damaged],
  ['a byte of the packed drawing changed', changedByte(Math.floor(exampleBytes.length / 2)), damaged],
  ['a byte of the zlib header changed', changedByte(0), damaged],
  ['a byte of the checksum changed', changedByte(exampleBytes.length - 1), damaged],
  ['raw deflate instead of zlib', link(zlib.deflateRawSync(example)), damaged],
  ['gzip instead of zlib', link(zlib.gzipSync(example)), damaged],
  ['bytes that are not UTF-8', link(zlib.deflateSync(Buffer.from([0x74, 0x72, 0xff, 0xfe, 0x0a]))),
    'its drawing unpacks to something that is not text, so Trianglade did not make it.'],
  ['a lone half of a pair as UTF-8', link(zlib.deflateSync(Buffer.from([0xed, 0xa0, 0x80]))),
    'its drawing unpacks to something that is not text, so Trianglade did not make it.'],
  ['a few kB of zeros over the limit', link(zerosOverLimit),
    'its drawing unpacks to more than 1,000,000 bytes, more than a drawing can be.'],
];

// Links that decode, with the text they give and what the reader then says.
const goodLinks = [
  ['the example', exampleLink, example, { steps: exampleSteps }],
  ['the example, its last letter\'s unused bits changed', null, example, { steps: exampleSteps }],
  ['a newer drawing', await drawing.encode('trianglade-scene 2\nfold 3\n'), 'trianglade-scene 2\nfold 3\n',
    { problem: 'it was made by a newer Trianglade (drawing version 2); this page reads version 1.' }],
  ['some other text', await drawing.encode('Hello!'), 'Hello!', { problem: notDrawing }],
  ['1,000,000 zeros, the most a link unpacks to', link(zlib.deflateSync(Buffer.alloc(1000000))), '\0'.repeat(1000000),
    { problem: notDrawing }],
  ['text with a byte order mark', link(zlib.deflateSync(Buffer.from(`\ufeff${example}`))), example,
    { steps: exampleSteps }],
];
// The last letter of a link carries bits beyond the last byte when the
// letters do not fill whole groups of four; base64 ignores them.
if (exampleLetters.length % 4 !== 0) {
  const last = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  const unused = exampleLetters.length % 4 === 2 ? 0x0f : 0x03;
  const index = last.indexOf(exampleLetters.at(-1));
  goodLinks[1][1] = `deflate:${exampleLetters.slice(0, -1)}${last[index ^ unused]}`;
  assert.notEqual(goodLinks[1][1], exampleLink);
} else {
  goodLinks.splice(1, 1);
}

const fragments = [
  ['no fragment', '', { embed: false, drawing: null }],
  ['a bare "#"', '#', { embed: false, drawing: null }],
  ['a drawing', '#drawing=deflate:abc', { embed: false, drawing: 'deflate:abc' }],
  ['embedded with a drawing', '#embed&drawing=deflate:abc', { embed: true, drawing: 'deflate:abc' }],
  ['a drawing, then embedded', '#drawing=deflate:abc&embed', { embed: true, drawing: 'deflate:abc' }],
  ['embedded alone', '#embed', { embed: true, drawing: null }],
  ['unknown parts around them', '#x=1&embed&&zoom&drawing=deflate:abc&', { embed: true, drawing: 'deflate:abc' }],
  ['an empty drawing', '#drawing=', { embed: false, drawing: '' }],
  ['two drawings: the first', '#drawing=a&drawing=b', { embed: false, drawing: 'a' }],
  ['names close to the parts', '#embedded&drawings=a&Drawing=b&embed=1', { embed: false, drawing: null }],
  ['a drawing holding "="', '#drawing=deflate:ab==', { embed: false, drawing: 'deflate:ab==' }],
  ['not text', undefined, { embed: false, drawing: null }],
];
const fragmentParts = [
  [{ embed: false, drawing: null }, ''],
  [{ embed: true, drawing: null }, '#embed'],
  [{ embed: false, drawing: 'deflate:abc' }, '#drawing=deflate:abc'],
  [{ embed: true, drawing: 'deflate:abc' }, '#embed&drawing=deflate:abc'],
  [{ embed: false, drawing: '' }, '#drawing='],
];

let passed = 0;
const failures = [];
async function test(group, name, run) {
  try {
    await run();
    passed += 1;
  } catch (error) {
    failures.push(`${group}: ${name}: ${error.message}`);
  }
}

// What every message of the reader and the decoder must be: one plain
// sentence that follows "This link cannot be opened: ".
function assertPlain(problem) {
  assert.equal(typeof problem, 'string');
  assert.match(problem, /^[a-z].*\.$/su, `not a sentence that follows a colon: ${problem}`);
  assert.doesNotMatch(problem, /[\p{C}]|(?! )\p{Z}/u, `a character that does not show: ${JSON.stringify(problem)}`);
}

for (const [name, text, steps] of goodDrawings) {
  await test('good drawing', name, () => {
    const read = drawing.read(text);
    assert.deepEqual(read, { steps });
    assert.deepEqual(drawing.read(drawing.write(read.steps)), { steps }, 'written and read again');
  });
}
for (const [name, text, problem] of badTexts) {
  await test('bad text', name, () => {
    const read = drawing.read(text);
    assert.deepEqual(read, { problem });
    assertPlain(read.problem);
  });
}
await test('writer', 'the example, exactly', () => assert.equal(drawing.write(exampleSteps), example));
await test('writer', 'the header', () => assert.equal(drawing.header, 'trianglade-scene 1'));
await test('writer', 'no steps', () => assert.equal(drawing.write([]), 'trianglade-scene 1\n'));
await test('writer', 'a menu path of one entry', () => assert.equal(drawing.write([menu('Clear')]), drawn('menu Clear')));
await test('reader', 'another menu tree: its labels and its depth', () => {
  const menus = [{ label: 'Shapes', entries: [{ label: 'Square' }] }, { label: 'Undo', entries: null }];
  assert.deepEqual(drawing.read(drawn('menu Shapes > Square', 'menu Undo'), menus),
    { steps: [menu('Shapes', 'Square'), menu('Undo')] });
  assert.deepEqual(drawing.read(drawn('menu Colors > Blue'), menus),
    { problem: says(2, 'menu Colors > Blue', ', but the menu has no entry "Colors".') });
});
await test('reader', 'Clear is the tree\'s entry Clear', () => {
  const menus = [{ label: 'Wipe', entries: null }, { label: 'Clear', entries: [{ label: 'All' }] }];
  assert.deepEqual(drawing.read(drawn(dots(100), 'menu Wipe', 'press 1 1'), menus),
    { problem: says(203, 'press 1 1', primitive101) });
});

for (const [name, value, problem] of badLinks) {
  await test('bad link', name, async () => {
    const decoded = await drawing.decode(value);
    assert.deepEqual(decoded, { problem });
    assertPlain(decoded.problem);
  });
}
for (const [name, value, text, read] of goodLinks) {
  await test('good link', name, async () => {
    const decoded = await drawing.decode(value);
    assert.deepEqual(decoded, { text }, 'decoded');
    assert.deepEqual(drawing.read(decoded.text), read, 'read');
  });
}
await test('encoder', 'the value: its encoding, then base64url without padding', () => {
  assert.match(exampleLink, /^deflate:[A-Za-z0-9_-]+$/);
  assert.equal(zlib.inflateSync(exampleBytes).toString('utf8'), example, 'zlib unpacks it');
});
await test('encoder', 'text beyond ASCII', async () => {
  const text = '# Ünïcödé, \u4e2d\u6587, \u{1f600}\n';
  assert.deepEqual(await drawing.decode(await drawing.encode(text)), { text });
});
await test('decoder', 'a link that unpacks to 290 MB: stopped soon after the limit', async () => {
  // Zeros at deflate's best ratio, as long as a link may be.
  const deflater = zlib.createDeflate({ level: 9 });
  const parts = [];
  deflater.on('data', (part) => parts.push(part));
  const megabyte = Buffer.alloc(1 << 20);
  for (let count = 0; count < 290; count++) deflater.write(megabyte);
  await new Promise((resolve) => deflater.end(resolve));
  const value = link(Buffer.concat(parts));
  assert.ok(value.length <= 400000, `the bomb is ${value.length} characters long`);
  // Counts what the decompressor gives out, as its reader takes it.
  let given = 0;
  class CountingDecompressionStream {
    constructor(format) {
      const inner = new DecompressionStream(format);
      const reader = inner.readable.getReader();
      this.writable = inner.writable;
      this.readable = new ReadableStream({
        async pull(controller) {
          const { done, value: chunk } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          given += chunk.byteLength;
          controller.enqueue(chunk);
        },
        cancel: (reason) => reader.cancel(reason),
      }, { highWaterMark: 0 });
    }
  }
  const counted = loadDrawing({ DecompressionStream: CountingDecompressionStream });
  assert.deepEqual(await counted.decode(value),
    { problem: 'its drawing unpacks to more than 1,000,000 bytes, more than a drawing can be.' });
  assert.ok(given > 1000000 && given < 1300000, `${given} bytes came out before the decoder stopped`);
});
await test('decoder', 'a browser without DecompressionStream', async () => {
  assert.deepEqual(await loadDrawing({ DecompressionStream: undefined }).decode(exampleLink),
    { problem: 'this browser cannot unpack it.' });
});

for (const [name, hash, parts] of fragments) {
  await test('fragment', name, () => assert.deepEqual(drawing.readFragment(hash), parts));
}
for (const [parts, hash] of fragmentParts) {
  await test('fragment', `written: ${JSON.stringify(parts)}`, () => {
    assert.equal(drawing.fragment(parts), hash);
    assert.deepEqual(drawing.readFragment(hash), parts, 'read back');
  });
}

const sceneFiles = fs.readdirSync(scenes).filter((name) => name.endsWith('.scene')).sort();
await test('scenes', 'there are scenes', () => assert.ok(sceneFiles.length >= 10, `${sceneFiles.length} scenes`));
for (const name of sceneFiles) {
  await test('scene through a link', path.basename(name, '.scene'), async () => {
    const { steps, lines } = sceneDrawing(path.join(scenes, name));
    const text = drawn(lines);
    assert.ok(steps.length > 0, 'the scene has no drawing steps');
    assert.deepEqual(drawing.read(text), { steps }, 'its lines read as a drawing');
    const decoded = await drawing.decode(await drawing.encode(drawing.write(steps)));
    assert.ok(decoded.text, decoded.problem);
    assert.deepEqual(drawing.read(decoded.text), { steps }, 'written, sent through a link and read');
  });
}

for (const failure of failures) console.error(`FAILED ${failure}`);
console.log(`drawing: ${passed} passed, ${failures.length} failed`);
process.exit(failures.length > 0 ? 1 : 0);
