// What a drawing costs as a link, in node: the link's length for the
// README's drawing (the drawing steps of tests/scenes/screenshot.scene)
// and for the fullest drawing the program holds (100 primitives of 100
// vertices at pixels spread over the window, a colour change every
// seventh vertex), and the time encode, decode and read take for the
// fullest (medians, after a few runs to warm up). The page's drawing.js
// runs here as a script of this realm, as in the page, with the menu tree
// made here too. Prints "name=value" lines.
// Usage: node bench/drawing_bench.js
import fs from 'node:fs';
import { fullestDrawing, programMenus, sceneDrawing } from '../tests/web/support/drawing_script.js';

const warmUps = 5;
const runs = 31;

const print = (name, value) => console.log(`${name}=${value}`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function timed(work) {
  const times = [];
  for (let run = 0; run < warmUps + runs; run++) {
    const start = performance.now();
    await work();
    if (run >= warmUps) times.push(performance.now() - start);
  }
  return median(times).toFixed(1);
}

new Function(fs.readFileSync(new URL('../web/page/drawing.js', import.meta.url), 'utf8'))();
const drawing = globalThis.TriangladeDrawing;
const screenshot = sceneDrawing(new URL('../tests/scenes/screenshot.scene', import.meta.url).pathname).steps;
for (const [name, steps] of [['screenshot', screenshot], ['fullest', fullestDrawing()]]) {
  const text = drawing.write(steps);
  const value = await drawing.encode(text);
  const decoded = await drawing.decode(value);
  if (decoded.text !== text || drawing.read(decoded.text, programMenus).steps?.length !== steps.length) {
    throw new Error(`the ${name} drawing did not come back through its link`);
  }
  print(`drawing.${name}.steps`, steps.length);
  print(`drawing.${name}.text_bytes`, Buffer.byteLength(text));
  // The address's fragment: "#drawing=" and the value.
  print(`drawing.${name}.fragment_chars`, drawing.fragment({ embed: false, drawing: value }).length);
  if (name === 'fullest') {
    print('drawing.fullest.encode_ms', await timed(() => drawing.encode(text)));
    print('drawing.fullest.decode_ms', await timed(() => drawing.decode(value)));
    print('drawing.fullest.read_ms', await timed(() => drawing.read(text, programMenus)));
  }
}
