// The C writer's programs built as a learner builds them: every frame of
// c_program_frames.js, the two whole programs and a sample of made-up
// frames, each written to OUT_DIR and compiled with
//   cc -std=c99 -Wall -Wextra -pedantic -Werror NAME.c -lglut -lGL
// (the fullest drawing's at -O2 too), with MinGW-w64 and the static
// freeglut the Windows build makes (when its prefix is given), and linked
// with a stand-in for OpenGL and GLUT (support/logging_gl.c) that prints
// what the program calls: its window, then reshape and display twice, each
// call as OpenGL receives it, which must be exactly the frame's, then
// Escape, which must end it with status 0. Every compiler must say nothing.
// Prints what failed and a summary; exits non-zero on any failure.
// Usage: node c_program_build_test.js OUT_DIR [--windows-glut PREFIX]
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs, promisify } from 'node:util';
import fc from 'fast-check';
import { cases, goldenCases } from './c_program_frames.js';
import { frame as madeUpFrame } from './support/c_frame_arbitraries.js';
import { expectedDisplay, GL, loadCProgram, received } from './support/c_program_script.js';

const run = promisify(execFile);
const { values: options, positionals } = parseArgs({ options: { 'windows-glut': { type: 'string' } }, allowPositionals: true });
if (positionals.length != 1) {
  console.error('usage: node c_program_build_test.js OUT_DIR [--windows-glut PREFIX]');
  process.exit(2);
}
const out = path.resolve(positionals[0]);
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
const loggingGl = new URL('support/logging_gl.c', import.meta.url).pathname;
const strict = ['-std=c99', '-Wall', '-Wextra', '-pedantic', '-Werror'];
const windowsGlut = options['windows-glut'];

const writer = loadCProgram();
const programs = [
  ...cases.map(({ name, frame }) => ({ name, frame })),
  ...goldenCases.map(({ name, frame }) => ({ name, frame })),
  ...fc.sample(madeUpFrame, { seed: 42, numRuns: 6 }).map((frame, at) => ({ name: `made-up frame ${at + 1}`, frame })),
].map((program, at) => ({ ...program, file: path.join(out, `program-${String(at + 1).padStart(2, '0')}.c`) }));

let failures = 0;
let passes = 0;

// A compiler run that must succeed and say nothing.
async function compile(what, command, args) {
  try {
    const { stdout, stderr } = await run(command, args, { maxBuffer: 1 << 26 });
    if (stdout || stderr) throw new Error(`${command} said:\n${stdout}${stderr}`);
  } catch (error) {
    throw new Error(`${what}: ${error.stderr || error.message}`);
  }
}

// What the stand-in prints for a frame's program: the window, the view
// reshape sets up, display's calls twice, the key that is not Escape.
function expectedLog(frame) {
  const aspect = frame.height / frame.width;
  const ortho = aspect < 1 ? [-1 / aspect, 1 / aspect, -1, 1, 0, 10] : [-1, 1, -aspect, aspect, 0, 10];
  const reshape = [['glViewport', 0, 0, frame.width, frame.height], ['glMatrixMode', GL.PROJECTION], ['glLoadIdentity'],
    ['glOrtho', ...ortho], ['glMatrixMode', GL.MODELVIEW]];
  const display = expectedDisplay(frame).flatMap(({ call }) => (call[0] == 'reshape' ? reshape : [received(call)]));
  return [['mode', 18], ['position', 0, 0], ['window', frame.width, frame.height, Buffer.from(frame.title).toString('hex')], ...reshape,
    ['display'], ...display, ['display'], ...display, ['keyboard', 'q']];
}

// The stand-in's lines read back: names, numbers as printed (nan and inf
// as C prints them), the title's bytes as the hex they are.
const readLog = (text) => text.trimEnd().split('\n').map((line) => line.split(' ').map((word, at) => {
  if (at == 0 || /^[0-9a-f]*$/.test(word) && line.startsWith('window ') && at == 3) return word;
  if (/^-?nan$/.test(word)) return NaN;
  if (/^-?inf$/.test(word)) return word[0] == '-' ? -Infinity : Infinity;
  return /^[-0-9.e+]+$/.test(word) ? Number(word) : word;
}));

const callText = (call) => call.map((value) => (Object.is(value, -0) ? '-0' : String(value))).join(' ');

async function checkLogged(program) {
  const binary = program.file.replace(/\.c$/, '-logged');
  await compile('with the stand-in', 'cc', [...strict, program.file, loggingGl, '-o', binary]);
  const { stdout } = await run(binary, [], { maxBuffer: 1 << 28 }).catch((error) => {
    throw new Error(`the program ended with status ${error.code}: ${error.stdout.slice(-200)}`);
  });
  const seen = readLog(stdout);
  const expected = expectedLog(program.frame);
  for (let at = 0; at < Math.max(seen.length, expected.length); ++at) {
    const a = seen[at];
    const b = expected[at];
    if (!a || !b || a.length != b.length || !a.every((value, i) => Object.is(value, b[i]))) {
      throw new Error(`line ${at + 1} of what it called is ${a ? callText(a) : 'missing'}, not ${b ? callText(b) : 'there'}`);
    }
  }
}

async function checkProgram(program) {
  fs.writeFileSync(program.file, writer.write(program.frame));
  const name = path.basename(program.file, '.c');
  await compile('cc', 'cc', [...strict, program.file, '-lglut', '-lGL', '-o', path.join(out, name)]);
  await checkLogged(program);
  if (windowsGlut) {
    const exe = path.join(out, `${name}.exe`);
    await compile('MinGW-w64', 'x86_64-w64-mingw32-gcc', [...strict, '-DFREEGLUT_STATIC', `-I${windowsGlut}/include`,
      program.file, `-L${windowsGlut}/lib`, '-lglut', '-lopengl32', '-lwinmm', '-lgdi32', '-mwindows', '-o', exe]);
    if (fs.readFileSync(exe).subarray(0, 2).toString() != 'MZ') throw new Error(`${exe} is no Windows program`);
  }
}

async function check(name, test) {
  try {
    await test();
    passes += 1;
  } catch (error) {
    failures += 1;
    console.error(`FAILED: ${name}: ${error.message}`);
  }
}

// A few at a time: the fullest drawing's program takes a second or so.
const queue = programs.slice();
const workers = Array.from({ length: Math.max(1, Math.min(4, os.availableParallelism() - 1)) }, async () => {
  while (queue.length) {
    const program = queue.shift();
    await check(`${program.name} (${path.basename(program.file)})`, () => checkProgram(program));
  }
});
await Promise.all(workers);
const fullest = programs.find(({ name }) => name == 'the fullest drawing');
await check('the fullest drawing at -O2', () =>
  compile('cc -O2', 'cc', [...strict, '-O2', fullest.file, '-lglut', '-lGL', '-o', path.join(out, 'fullest-O2')]));
if (!windowsGlut) console.log('no --windows-glut: the programs were not built for Windows');
console.log(`${programs.length} programs built${windowsGlut ? ' for Linux and Windows' : ''}: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
