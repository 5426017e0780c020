// What the page's C writer (web/page/c-program.js) costs on the fullest
// drawing's frame (100 primitives of 100 vertices, 60,801 calls): the time
// write takes in node (median of 21 runs after 5 to warm up), the program's
// size, and the time the desktop's C compiler takes to build it at -O0 and
// at -O2 (median of 3 each), the way a learner builds it. Beside it, the
// same frame with every tenth glColor3d taken out, so that
// no run of vertices is long enough for a table and every call is written
// out: what the tables save. Each program is read back first, and must make
// exactly the frame's calls, and each build must succeed. Prints
// "name=value" lines.
// Usage: node bench/c_program_bench.js
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { expectedDisplay, firstDifference, fullestFrame, loadCProgram } from '../tests/web/support/c_program_script.js';
import { readProgram } from '../tests/web/support/c_program_reader.js';

const warmUps = 5;
const runs = 21;
const builds = 3;

const print = (name, value) => console.log(`${name}=${value}`);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function timed(count, work) {
  const times = [];
  for (let run = 0; run < count; run++) {
    const start = performance.now();
    work();
    times.push(performance.now() - start);
  }
  return median(times);
}

const writer = loadCProgram();
const fullest = fullestFrame();
// Every tenth glColor3d taken out: no run of ten vertices is left whole.
let colors = 0;
const straight = { ...fullest, calls: fullest.calls.filter((call) => call[0] != 'glColor3d' || ++colors % 10 != 0) };
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trianglade-c-program-bench-'));
try {
  for (const [name, frame] of [['fullest', fullest], ['straight', straight]]) {
    const text = writer.write(frame);
    const difference = firstDifference(readProgram(text).calls, expectedDisplay(frame), false);
    if (difference) throw new Error(`the ${name} program does not make the frame's calls: ${difference}`);
    print(`c_program.${name}.calls`, frame.calls.length);
    print(`c_program.${name}.tables`, text.match(/static const GLdouble vertices/g)?.length ?? 0);
    print(`c_program.${name}.bytes`, Buffer.byteLength(text));
    print(`c_program.${name}.lines`, text.split('\n').length - 1);
    if (name == 'fullest') {
      timed(warmUps, () => writer.write(frame));
      print('c_program.fullest.write_ms', timed(runs, () => writer.write(frame)).toFixed(1));
    }
    const source = path.join(folder, `${name}.c`);
    fs.writeFileSync(source, text);
    for (const level of ['-O0', '-O2']) {
      const seconds = timed(builds, () => execFileSync('cc', ['-std=c99', '-Wall', '-Wextra', '-pedantic', '-Werror', level,
        source, '-lglut', '-lGL', '-o', path.join(folder, name)], { stdio: ['ignore', 'ignore', 'inherit'] })) / 1000;
      print(`c_program.${name}.cc${level}_s`, seconds.toFixed(2));
    }
  }
} finally {
  fs.rmSync(folder, { recursive: true, force: true });
}
