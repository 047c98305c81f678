// What the page's scripts share: their options, their checks, a server for the page's folder,
// Debian's Chromium as they start it, and a walk of the scene tree the page exports.
import {spawn} from 'node:child_process';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --name value pairs from the command line, over the defaults.
export function options(defaults = {}) {
  const opts = {...defaults};
  for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  return opts;
}

// One line a check ("PASS: ..." or "FAIL: ..."); the failures kept for the exit status.
export function checks() {
  const failures = [];
  return {
    failures,
    check(ok, what) {
      console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}`);
      if (!ok) failures.push(what);
    },
  };
}

export const chromiumBinary = process.env.PEA_CHROMIUM || '/usr/lib/chromium/chromium';
// No GPU, and none of the connections this machine's closed network refuses.
export const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                             '--disable-component-update', '--disable-sync'];

// A static server for `dir` on 127.0.0.1 (a free port unless one is given): Python's own, or
// the project's web/serve.py (`script`), which sends the compressed copies. Resolves with the
// process and its port.
export function startServer(dir, {script = null, port = 0} = {}) {
  const args = script ? ['-u', script, '--port', String(port), dir]
                      : ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, String(port)];
  return new Promise((resolve, reject) => {
    const server = spawn('python3', args, {stdio: ['ignore', 'pipe', 'pipe']});
    // Its request log is read and dropped: a full pipe would stop the server.
    server.stderr.resume();
    server.stdout.on('data', (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve({server, port: Number(m[1])});
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// The first node of a scene dump (depth first) that passes `test`, or null.
export function find(node, test) {
  if (!node) return null;
  if (test(node)) return node;
  for (const c of node.children || []) {
    const hit = find(c, test);
    if (hit) return hit;
  }
  return null;
}
