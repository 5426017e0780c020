// The page's drawing.js (web/page/), a classic script, loaded into node for
// its tests: it runs in a context of its own that holds the language and
// only what the browsers give the script besides (the compression streams,
// the text codecs, atob and btoa), as it does in the page. Its answers are
// copied out as plain data of this realm, so that assert's deep equality
// compares them with the tests' own objects. Also here: the program's menu
// tree as the page's GLUT layer holds it, a scene's drawing and the
// fullest drawing the program can hold.
import fs from 'node:fs';
import vm from 'node:vm';

const script = new URL('../../../web/page/drawing.js', import.meta.url);

// `given` replaces what the script is given, such as a DecompressionStream
// that counts what comes out of it.
export function loadDrawing(given = {}) {
  const context = vm.createContext({ CompressionStream, DecompressionStream, TextEncoder, TextDecoder, atob, btoa,
    ...given });
  vm.runInContext(fs.readFileSync(script, 'utf8'), context, { filename: script.pathname });
  const drawing = context.TriangladeDrawing;
  return {
    header: drawing.header,
    read: (text, menus = programMenus) => structuredClone(drawing.read(text, menus)),
    write: (steps) => drawing.write(steps),
    encode: (text) => drawing.encode(text),
    decode: async (value) => structuredClone(await drawing.decode(value)),
    readFragment: (hash) => structuredClone(drawing.readFragment(hash)),
    fragment: (parts) => drawing.fragment(parts),
  };
}

// Main-menu entries { label, entries }: a submenu's entries, or null for a
// command.
export const programMenus = [
  { label: 'Primitives', entries: [{ label: 'Triangles' }, { label: 'Triangle Strip' }, { label: 'Triangle Fan' }] },
  { label: 'Colors', entries: [{ label: 'Red' }, { label: 'Green' }, { label: 'Blue' }] },
  { label: 'Clear', entries: null },
  { label: 'Rotate', entries: null },
];

// Every path a menu step can take.
export const menuPaths = programMenus.flatMap(({ label, entries }) =>
  (entries ? entries.map((entry) => [label, entry.label]) : [[label]]));

// 100 primitives of 100 vertices, each finished by Enter, the kinds in
// turn and a colour change every seventh vertex, at pixels spread over the
// window by a fixed generator, so that the text packs as badly as a real
// one would.
export function fullestDrawing() {
  const kinds = programMenus[0].entries.map((entry) => entry.label);
  const colors = programMenus[1].entries.map((entry) => entry.label);
  let state = 12345;
  const next = (range) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return Math.floor((state / 2147483648) * range);
  };
  const steps = [];
  for (let primitive = 0; primitive < 100; primitive++) {
    steps.push({ verb: 'menu', path: ['Primitives', kinds[primitive % kinds.length]] });
    for (let vertex = 0; vertex < 100; vertex++) {
      if (vertex % 7 === 0) steps.push({ verb: 'menu', path: ['Colors', colors[next(colors.length)]] });
      steps.push({ verb: 'press', x: next(512), y: next(512) });
    }
    steps.push({ verb: 'enter' });
  }
  return steps;
}

// A scene's drawing: the steps of its press, enter, menu, resize and ticks
// lines (the other statements dropped), read here from the file as the
// scene format has them, and those lines as they stand, without the
// scene's header.
export function sceneDrawing(file) {
  const steps = [];
  const lines = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((line, index) => {
    const words = line.trim().split(/\s+/).filter(Boolean);
    if (index === 0 && words[0] === 'trianglade-scene') return;
    const [verb, ...rest] = words;
    if (verb === 'press') steps.push({ verb, x: Number(rest[0]), y: Number(rest[1]) });
    else if (verb === 'resize') steps.push({ verb, width: Number(rest[0]), height: Number(rest[1]) });
    else if (verb === 'ticks') steps.push({ verb, count: Number(rest[0]) });
    else if (verb === 'enter') steps.push({ verb });
    else if (verb === 'menu') steps.push({ verb, path: rest.join(' ').split('>').map((label) => label.trim()) });
    else return;
    lines.push(line);
  });
  return { steps, lines };
}
