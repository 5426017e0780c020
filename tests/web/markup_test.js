// The page never builds markup or code from strings: what comes from a
// link, a file or the clipboard must reach the page as text only, so its
// scripts (web/page/, and GLUT in the page, web/glut/) use textContent,
// createElement and data, never innerHTML, outerHTML, insertAdjacentHTML,
// document.write, eval or Function. Lists each use it finds.
// Usage: node markup_test.js SOURCE_DIR
import fs from 'node:fs';
import path from 'node:path';

const forbidden = /\b(innerHTML|outerHTML|insertAdjacentHTML|document\.write(ln)?|eval\s*\(|new\s+Function\s*\()/;
const root = process.argv[2];
const found = [];
let scripts = 0;
for (const folder of ['web/page', 'web/glut']) {
  for (const name of fs.readdirSync(path.join(root, folder)).filter((file) => file.endsWith('.js')).sort()) {
    scripts++;
    fs.readFileSync(path.join(root, folder, name), 'utf8').split('\n').forEach((line, index) => {
      const code = line.replace(/\/\/.*$/, '');
      if (forbidden.test(code)) found.push(`${folder}/${name}:${index + 1}: ${line.trim()}`);
    });
  }
}
if (found.length) {
  console.error(`FAILED: markup or code built from strings:\n${found.join('\n')}`);
  process.exit(1);
}
console.log(`${scripts} scripts of the page build no markup or code from strings`);
