// A static file server for the page's folder on 127.0.0.1 and a port the
// system picks; each test starts its own and stops it at the end. It
// serves only files directly in that folder, with the types browsers need
// (application/wasm for streaming compilation). With hooks (a list of
// script sources, for a driver that cannot run a script before the page's
// own), index.html gets a first script, test-hooks.js, that runs them; it
// is not counted among the files served. With held (a file's name), that
// file's answers wait until the page asks for release-held (a path of
// the server's own, not counted either), then go out, or with missing
// as 404s: a file that arrives late, or never.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

const hookFile = 'test-hooks.js';
const releasePath = 'release-held';

export async function startServer(folder, { hooks = null, held = null, missing = false } = {}) {
  const root = path.resolve(folder);
  const served = [];
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
    if (hooks && name === hookFile) {
      response.writeHead(200, { 'Content-Type': types['.js'], 'Cache-Control': 'no-store' });
      response.end(hooks.join('\n'));
      return;
    }
    if (held && name === releasePath) {
      release();
      response.writeHead(204, { 'Cache-Control': 'no-store' });
      response.end();
      return;
    }
    if (held && name === held) await released;
    const file = path.join(root, name === '' ? 'index.html' : name);
    if ((held && name === held && missing) || path.dirname(file) !== root || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    served.push(path.basename(file));
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    if (hooks && path.basename(file) === 'index.html') {
      response.end(fs.readFileSync(file, 'utf8').replace('<head>', `<head>\n<script src="${hookFile}"></script>`));
      return;
    }
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    served,
    // Even with the browser still open: its kept-alive connections are cut.
    stop: () => new Promise((resolve) => {
      release();
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}
