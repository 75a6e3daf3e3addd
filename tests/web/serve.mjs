// A small static server for the browser build: the right content types for wasm and the
// manifest, no directory listings, nothing outside its folder, and no-cache so a reload
// always sees the newest build. Run through scripts/serve_web.sh; tests import startServer.
import { createServer } from 'node:http';
import { createReadStream, promises as fsp } from 'node:fs';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/plain; charset=utf-8',
  '': 'text/plain; charset=utf-8',   // the licence texts are files named "copyright"
};

export function isLoopback(host) {
  return host === 'localhost' || host === '::1' || /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(host);
}

// The file under root that a request path names, or null for anything that is not a plain
// path inside root (.., hidden names, NUL, bad escapes).
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (!decoded.startsWith('/') || decoded.includes('\0') || decoded.includes('\\')) return null;
  const parts = decoded.split('/').filter((p) => p !== '' && p !== '.');
  if (parts.some((p) => p === '..' || p.startsWith('.'))) return null;
  const file = path.join(root, ...parts);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return { file, wantsDir: decoded.endsWith('/') };
}

function send(res, status, text, extra = {}) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache', ...extra });
  res.end(text + '\n');
}

async function handle(root, realRoot, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'Method not allowed', { Allow: 'GET, HEAD' });
  const url = new URL(req.url, 'http://server');
  const target = resolveInside(root, url.pathname);
  if (!target) return send(res, 400, 'Bad path');
  let file = target.file;
  let stat;
  try {
    stat = await fsp.stat(file);
    if (stat.isDirectory()) {
      // Relative links in a folder's page need the slash.
      if (!target.wantsDir) return send(res, 301, 'Moved', { Location: url.pathname + '/' + url.search });
      file = path.join(file, 'index.html');
      stat = await fsp.stat(file);
    }
    // A link inside the folder must not lead out of it.
    const real = await fsp.realpath(file);
    if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return send(res, 404, 'Not found');
  } catch {
    return send(res, 404, 'Not found');
  }
  if (!stat.isFile()) return send(res, 404, 'Not found');

  const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
  const headers = {
    'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
    ETag: etag,
    'Last-Modified': stat.mtime.toUTCString(),
  };
  if (req.headers['if-none-match'] === etag) {
    res.writeHead(304, headers);
    return res.end();
  }
  headers['Content-Length'] = stat.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();
  const stream = createReadStream(file);
  stream.on('error', () => res.destroy());
  stream.pipe(res);
}

// Serves root on host:port (port 0 picks a free one). Resolves to {port, url, close()}.
export async function startServer({ root, host = '127.0.0.1', port = 8080 }) {
  root = path.resolve(root);
  const realRoot = await fsp.realpath(root);
  const sockets = new Set();
  const server = createServer((req, res) => {
    handle(root, realRoot, req, res).catch((e) => {
      console.error('serve: ' + e.message);
      if (!res.headersSent) send(res, 500, 'Server error');
      else res.destroy();
    });
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const actual = server.address().port;
  const shown = host.includes(':') ? `[${host}]` : host;
  return {
    port: actual,
    url: `http://${shown}:${actual}/`,
    close: () => new Promise((resolve) => {
      server.close(() => resolve());
      for (const s of sockets) s.destroy();
    }),
  };
}

function usage() {
  return 'usage: serve_web.sh [--port N] [--bind ADDR] [DIR]\n' +
         '  serves DIR (default build/web) on 127.0.0.1:8080; --port 0 picks a free port';
}

function parseArgs(argv, defaultRoot) {
  const opts = { root: defaultRoot, host: '127.0.0.1', port: 8080 };
  let rootGiven = false;
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--help' || a === '-h') {
      console.log(usage());
      process.exit(0);
    } else if (a === '--port') {
      const v = value();
      if (!/^\d{1,5}$/.test(v) || Number(v) > 65535) throw new Error(`--port takes 0 to 65535, not '${v}'`);
      opts.port = Number(v);
    } else if (a === '--bind') {
      opts.host = value();
      if (!opts.host) throw new Error('--bind needs an address');
    } else if (a.startsWith('-')) {
      throw new Error(`unknown option '${a}'`);
    } else if (!rootGiven) {
      opts.root = a;
      rootGiven = true;
    } else {
      throw new Error(`one folder only, not also '${a}'`);
    }
  }
  return opts;
}

function addressesFor(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [];
  const out = [];
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || []) {
      if (a.internal) continue;
      if (a.family === 'IPv4' || a.family === 4) out.push(`http://${a.address}:${port}/`);
      else if (host === '::' && !a.address.startsWith('fe80')) out.push(`http://[${a.address}]:${port}/`);
    }
  return out;
}

async function main() {
  const here = path.dirname(fileURLToPath(import.meta.url));
  let opts;
  try {
    opts = parseArgs(process.argv.slice(2), path.resolve(here, '..', '..', 'build', 'web'));
  } catch (e) {
    console.error(`serve_web.sh: ${e.message}\n${usage()}`);
    process.exit(2);
  }
  const index = path.join(opts.root, 'index.html');
  try {
    await fsp.access(index);
  } catch {
    console.error(`serve_web.sh: ${index} is missing: run ./scripts/web.sh first`);
    process.exit(1);
  }
  let served;
  try {
    served = await startServer(opts);
  } catch (e) {
    const why = e.code === 'EADDRINUSE' ? `port ${opts.port} is in use (try --port 0)` :
                e.code === 'EADDRNOTAVAIL' ? `this machine has no address ${opts.host}` :
                e.code === 'EACCES' ? `not allowed to listen on port ${opts.port}` : e.message;
    console.error(`serve_web.sh: cannot listen on ${opts.host}:${opts.port}: ${why}`);
    process.exit(1);
  }
  const loopback = isLoopback(opts.host);
  const wildcard = opts.host === '0.0.0.0' || opts.host === '::';
  const local = wildcard ? `http://127.0.0.1:${served.port}/` : served.url;
  console.log(`Serving ${path.resolve(opts.root)}`);
  console.log(`  ${local}`);
  for (const u of addressesFor(opts.host, served.port)) console.log(`  ${u}`);
  if (!loopback) {
    console.log('From another device this is plain http: the game plays, but it cannot be installed or\n' +
                'played offline (no secure context: no service worker and no Web Locks; one tab at a\n' +
                'time is then kept by a BroadcastChannel handshake between tabs).');
  }
  console.log('Ctrl+C stops the server.');
  const stop = async () => {
    await served.close();
    process.exit(0);
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) main();
