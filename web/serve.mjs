// Serves the built page (build-wasm/web) on this machine only, with the
// headers that make the page cross-origin isolated: the PC's thread is a
// Web Worker sharing the page's memory, which browsers allow only then.
//   node web/serve.mjs FOLDER [PORT]   (PORT 0: any free one)
// Prints "serving http://127.0.0.1:PORT/" once it listens. Only files
// inside FOLDER are served; every other path is 404.
import { createServer } from 'node:http';
import { readFile, realpath } from 'node:fs/promises';
import { extname, join, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// The file a request names, or nothing when it names none inside `root`.
export async function fileOf(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  if (path.includes('\0')) return null;
  try {
    const file = await realpath(join(root, path));
    return file.startsWith(root + sep) ? file : null;
  } catch {
    return null;
  }
}

export async function serve(folder, port = 0, host = '127.0.0.1') {
  const root = await realpath(folder);
  const server = createServer(async (request, response) => {
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-store',
    };
    const file = request.method === 'GET' || request.method === 'HEAD' ? await fileOf(root, request.url) : null;
    let body = null;
    if (file) body = await readFile(file).catch(() => null);
    if (!body) {
      response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    response.writeHead(200, { ...headers, 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream' });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  return server;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port)).catch((e) => {
    console.error(`cannot serve ${folder}: ${e.message}`);
    process.exit(1);
  });
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
}
