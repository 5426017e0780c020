// Links and files that must not open, made with the page's own drawing.js
// in node, and the message the page must give for each: the problem that
// drawing.js's decode or read finds, after the words the page puts before
// it. Each row also names the reason it was made for, so that a row that
// fails for some other reason fails the test instead of passing it.
import fs from 'node:fs';
import { loadDrawing, sceneDrawing } from './drawing_script.js';

const drawing = loadDrawing();
export const linkPrefix = 'This link cannot be opened: ';
export const filePrefix = 'This file cannot be opened: ';

// The longest fragment each engine keeps in a page's address, also when
// the page is loaded again: Firefox's addresses hold about a megabyte (a
// longer location.hash throws before the page sees it), Chromium's two
// (the page sees a longer one change the fragment, but loaded again it
// has the address before), WebKit's more.
const longestFragment = { chromium: 2000000, firefox: 1000000, webkit: 3000000 };

function toBase64url(bytes) {
  return Buffer.from(bytes).toString('base64url');
}

async function packed(text, format = 'deflate') {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream(format));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

const linkOf = async (text) => `drawing=${await drawing.encode(text)}`;
const lines = (...statements) => `${[drawing.header, ...statements].join('\n')}\n`;

// The problem drawing.js finds in a page's fragment (location.hash, as the
// browser keeps it), or null when it opens.
async function fragmentProblem(hash) {
  const decoded = await drawing.decode(drawing.readFragment(hash).drawing);
  if (decoded.problem) return decoded.problem;
  return drawing.read(decoded.text).problem ?? null;
}

// The fragment as a browser keeps it: the address parsed, as node parses
// it the way browsers do (a space, a quote or an angle bracket is
// percent-encoded on the way).
const asKept = (fragment) => new URL(`http://127.0.0.1/#${fragment}`).hash;

// The rows: { name, fragment (without its "#"), reason (a pattern the
// message must match), message }.
export async function badLinks(engine, sceneFile) {
  const good = await drawing.encode(drawing.write(sceneDrawing(sceneFile).steps));
  const letters = good.slice('deflate:'.length);
  const middle = Math.floor(letters.length / 2);
  const changed = letters.slice(0, middle) + (letters[middle] === 'Q' ? 'R' : 'Q') + letters.slice(middle + 1);
  const hundredPrimitives = Array.from({ length: 100 }, (_, i) => [`press ${i} ${i}`, 'enter']).flat();
  const raw = toBase64url(await packed(drawing.write(sceneDrawing(sceneFile).steps), 'deflate-raw'));
  // 30 MB of presses pack to a few tens of kilobytes.
  const bomb = toBase64url(await packed(`${drawing.header}\n${'press 1 1\n'.repeat(3000000)}`));
  const rows = [
    { name: 'truncated', fragment: `drawing=deflate:${letters.slice(0, 120)}`, reason: /damaged or was not copied whole/ },
    { name: 'one letter changed', fragment: `drawing=deflate:${changed}`, reason: /damaged or was not copied whole/ },
    {
      name: 'letters that are not base64url', fragment: `drawing=deflate:${letters.slice(0, 40)}+/${letters.slice(42)}`,
      reason: /holds "\+", which a Trianglade link never has/,
    },
    { name: 'raw deflate instead of zlib', fragment: `drawing=deflate:${raw}`, reason: /damaged or was not copied whole/ },
    {
      name: 'a newer version', fragment: `drawing=${await drawing.encode('trianglade-scene 2\npress 1 1\n')}`,
      reason: /newer Trianglade \(drawing version 2\)/,
    },
    {
      name: 'an unknown statement', fragment: await linkOf(lines('press 10 10', 'jump 20 20')),
      reason: /"jump 20 20", which is not a step/,
    },
    {
      name: 'a press outside the window', fragment: await linkOf(lines('press 100 100', 'press 512 100')),
      reason: /X is 0 to 511/,
    },
    { name: 'a 101st primitive', fragment: await linkOf(lines(...hundredPrimitives, 'press 5 5')), reason: /101st primitive/ },
    {
      name: 'more steps than the limit', fragment: await linkOf(lines(...Array(50001).fill('menu Colors > Red'))),
      reason: /more than 50,000 steps/,
    },
    {
      name: `a fragment of ${longestFragment[engine] / 1e6} MB`,
      fragment: `drawing=deflate:${'A'.repeat(longestFragment[engine])}`, reason: /longer than 400,000 characters/,
    },
    { name: 'a drawing that unpacks to 30 MB', fragment: `drawing=deflate:${bomb}`, reason: /unpacks to more than 1,000,000 bytes/ },
    {
      name: 'a line of markup', fragment: await linkOf(lines('press 10 10', '<img src=x onerror="window.ran=1">')),
      reason: /says "<img src=x onerror="window\.ran=1">", which is not a step/,
    },
    {
      name: 'a line with a script', fragment: await linkOf(lines('<script>window.ran=1</script>', 'press 1 1')),
      reason: /says "<script>window\.ran=1<\/script>", which is not a step/,
    },
    {
      name: 'markup as the encoding', fragment: 'drawing=<img src=x onerror="window.ran=1">:eJw',
      reason: /encoded as "%3Cimg%20src=x%20one\.\.\.", which this page does not know/,
    },
  ];
  for (const row of rows) {
    const problem = await fragmentProblem(asKept(row.fragment));
    if (problem === null) throw new Error(`the bad link "${row.name}" opens`);
    row.message = linkPrefix + problem;
    if (!row.reason.test(row.message)) throw new Error(`the bad link "${row.name}" fails for another reason: ${row.message}`);
  }
  return rows;
}

// Files that must not open: { name, bytes, message }, the message a
// pattern for a file the page refuses by its size before reading it (its
// own words, not drawing.js's).
export function badFiles(pngFile, sceneFile) {
  const png = fs.readFileSync(pngFile);
  const scene = fs.readFileSync(sceneFile);
  // A drawing but for its size: one press and a comment that takes it to
  // a byte over the limit.
  const start = `${drawing.header}\npress 10 10\n# `;
  const large = Buffer.from(`${start}${'x'.repeat(1000001 - start.length - 1)}\n`);
  const readProblem = (bytes) => filePrefix + drawing.read(new TextDecoder().decode(bytes)).problem;
  return [
    { name: 'a PNG', bytes: png, message: readProblem(png), reason: /not a Trianglade drawing/ },
    { name: 'a scene with checks', bytes: scene, message: readProblem(scene), reason: /a check of the program's tests/ },
    {
      name: 'a file of 1,000,001 bytes', bytes: large,
      message: /^This file cannot be opened: it is larger than .*\b1,?000,?001 bytes\b.*\b1,?000,?000\b/,
    },
  ].map((row) => {
    if (row.reason && !row.reason.test(row.message)) {
      throw new Error(`the bad file "${row.name}" fails for another reason: ${row.message}`);
    }
    if (row.bytes === large && large.length !== 1000001) throw new Error(`the large file has ${large.length} bytes`);
    return row;
  });
}

// The largest file a drawing may be, 1,000,000 bytes, which opens: the
// page's limit and drawing.js's agree. Its steps, for the check.
export function largestDrawing() {
  const start = `${drawing.header}\npress 10 10\npress 60 10\npress 30 60\n# `;
  const bytes = Buffer.from(`${start}${'x'.repeat(1000000 - start.length - 1)}\n`);
  if (bytes.length !== 1000000) throw new Error(`the largest drawing has ${bytes.length} bytes`);
  return { bytes, steps: drawing.read(bytes.toString('utf8')).steps };
}
