// What the page costs a learner's phone: what it loads before it draws its
// first frame (the files a page opened afresh without a drawing in its
// address fetches to draw: drawingFiles, which leaves out drawing.js,
// loaded once that frame is drawn) stays at most 34 kB gzipped as a server
// sends them; every file its service worker keeps for offline use (all of
// the page's files but the worker, which the browser keeps beside them;
// drawing.js, the Calls panel, its editors and the C writer among them,
// loaded when first used) under 64 kB with the worker; the icons, drawn
// flat, under 10 kB of that. Prints each.
// Usage: node page_size_test.js PAGE_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { drawingFiles, pageFiles } from './support/session.js';

const firstFrameLimitBytes = 34 * 1024;
const limitBytes = 64 * 1024;
const iconLimitBytes = 10 * 1024;
const folder = process.argv[2];
const worker = fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8');
const kept = [...worker.match(/const pageFiles = \[(.*)\];/)[1].matchAll(/'([^']+)'/g)]
  .map((match) => match[1]).filter((name) => name !== './');
assert.deepEqual([...kept].sort(), pageFiles.filter((name) => name !== 'service-worker.js').sort(),
  'the service worker does not keep every file of the page');
const sizes = [...kept, 'service-worker.js'].map((name) => ({ name, bytes: zlib.gzipSync(fs.readFileSync(path.join(folder, name)), { level: 9 }).length }));
const total = (list) => list.reduce((sum, { bytes }) => sum + bytes, 0);
for (const { name, bytes } of sizes) console.log(`${name}: ${bytes} bytes gzipped`);
const icons = total(sizes.filter(({ name }) => name.endsWith('.png')));
console.log(`kept for offline use: ${total(sizes)} bytes gzipped in ${sizes.length} files, the icons ${icons}`);
const firstFrame = total(sizes.filter(({ name }) => drawingFiles.includes(name)));
console.log(`loaded before the first frame: ${firstFrame} bytes gzipped in ${drawingFiles.length} files`);
let failed = false;
if (firstFrame > firstFrameLimitBytes) {
  console.error(`FAILED: the page loads ${firstFrame} bytes gzipped before its first frame, more than ${firstFrameLimitBytes}`);
  failed = true;
}
if (total(sizes) >= limitBytes) {
  console.error(`FAILED: ${total(sizes)} bytes gzipped, not under ${limitBytes}`);
  failed = true;
}
if (icons >= iconLimitBytes) {
  console.error(`FAILED: the icons take ${icons} bytes gzipped, not under ${iconLimitBytes}`);
  failed = true;
}
process.exit(failed ? 1 : 0);
