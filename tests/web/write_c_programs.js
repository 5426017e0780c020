// Each frame of a folder (NAME.json, as tests/support/scene_frames.cpp
// writes a scene's last frame) written as the C program the page's writer
// makes of it, NAME.c in the programs' folder, for the end-to-end test that
// builds each and compares what it draws with the desktop program's
// pictures (ProgramFilesTest).
// Usage: node write_c_programs.js FRAMES_DIR PROGRAMS_DIR
import fs from 'node:fs';
import path from 'node:path';
import { loadCProgram } from './support/c_program_script.js';

const [frames, programs] = process.argv.slice(2);
if (!frames || !programs) {
  console.error('usage: node write_c_programs.js FRAMES_DIR PROGRAMS_DIR');
  process.exit(2);
}
const writer = loadCProgram();
const names = fs.readdirSync(frames).filter((name) => name.endsWith('.json')).sort();
if (!names.length) {
  console.error(`no frame (*.json) in ${frames}`);
  process.exit(1);
}
fs.mkdirSync(programs, { recursive: true });
for (const name of names) {
  const frame = JSON.parse(fs.readFileSync(path.join(frames, name), 'utf8'));
  const file = path.join(programs, name.replace(/\.json$/, '.c'));
  fs.writeFileSync(file, writer.write(frame));
  console.log(`${file}: ${frame.calls.length} calls`);
}
