// Measurements of the page in Debian's headless Chromium (not a test: it prints figures).
//
//   node figures.mjs --page DIR --server web/serve.py --input FILE --seed N [--floor DIR]
//                    [--runs N] [--shots DIR]
//
//  - load to first frame: from the navigation's start to the frame before the first drawing,
//    medians over first visits beside the bare SDL2 program's (--floor DIR), and on a second
//    visit (the service worker's copy); the bytes sent before the first frame and in all;
//  - CPU per frame: the renderer's main-thread task time and the CPU time of every Chromium
//    process, over the frames the game ran, on the menu and in the game the input plays
//    (a recorded bot turn that reaches pinball);
//  - the page at a landscape desktop size (the portrait design at one scale, its backdrop on either side) and after a
//    resize to portrait.
import {chromium} from 'playwright-core';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const opts = {};
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const served = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-served-'));
for (const f of fs.readdirSync(opts.page)) fs.symlinkSync(path.resolve(opts.page, f), path.join(served, f));
fs.copyFileSync(opts.input, path.join(served, 'figures-input.txt'));
if (opts.floor) fs.symlinkSync(path.resolve(opts.floor), path.join(served, 'floor'));
// The project's server, telling every file it sends (path, bytes as sent, encoding).
const sent = [];
const server = spawn('python3', ['-u', opts.server, '--port', '0', served],
                     {stdio: ['ignore', 'pipe', 'pipe'], env: {...process.env, PEA_SERVE_LOG: '1'}});
let serverErr = '';
server.stderr.on('data', (d) => {
  serverErr += String(d);
  const lines = serverErr.split('\n');
  serverErr = lines.pop();
  for (const l of lines) {
    const m = /^SENT (\S+) (\d+) (\S+)$/.exec(l);
    if (m) sent.push({path: m[1], bytes: Number(m[2]), encoding: m[3]});
  }
});
const port = await new Promise((resolve) => server.stdout.on('data', (d) => {
  const m = /port (\d+)/.exec(String(d));
  if (m) resolve(Number(m[1]));
}));
const base = `http://127.0.0.1:${port}/`;
const median = (xs) => {
  const v = [...xs].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const launch = (dir) => chromium.launchPersistentContext(dir, {
  executablePath: process.env.PEA_CHROMIUM || '/usr/lib/chromium/chromium',
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
  viewport: {width: 390, height: 844},
});

// First visits, each in a fresh profile: load to first frame (navigation start to the frame
// before the first drawing) for the game and for the bare SDL2 floor, runs alternating; and for
// the game the bytes sent before its first frame and in all (the games' package behind the
// menu and the service worker's copy included), as served.
const runs = Number(opts.runs || 7);
const load = {game: [], floor: [], bytesBeforeFirstScene: [], bytesInAll: [], steps: {}};
for (let i = 0; i < runs; ++i) {
  for (const which of opts.floor ? ['game', 'floor'] : ['game']) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-first-visit-'));
    const ctx = await launch(dir);
    const p = ctx.pages()[0];
    const from = sent.length;
    await p.goto(which === 'game' ? base + '?ads=off' : base + 'floor/floor.html');
    await p.waitForFunction(() => window.peaStartedAt !== undefined, null, {timeout: 60000});
    load[which].push(await p.evaluate(() => window.peaStartedAt));
    if (which === 'game') {
      const t = await p.evaluate(() => window.peaTimes);
      for (const k of ['fetched', 'packagesMounted', 'programLoaded', 'preRun', 'runtime', 'firstFrame'])
        (load.steps[k] = load.steps[k] || []).push(t[k]);
      await p.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 60000})
          .catch(() => {});
      await p.waitForFunction(() => window.peaPackagesIn === true, null, {timeout: 60000}).catch(() => {});
      await sleep(500);
      const sum = (xs) => xs.reduce((t, x) => t + x.bytes, 0);
      const visit = sent.slice(from);
      const early = new Set(['/', ...t.fetchedBeforeStart]);
      load.bytesBeforeFirstScene.push(sum(visit.filter((x) => early.has(x.path) && early.delete(x.path))));
      load.bytesInAll.push(sum(sent.slice(from)));
      if (i === 0) load.sentOnFirstVisit = sent.slice(from).map((x) => `${x.path} ${x.bytes} ${x.encoding}`);
    }
    await ctx.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
const figures = {
  loadToFirstFrameMs: {
    gameMedian: +median(load.game).toFixed(1), floorMedian: load.floor.length ? +median(load.floor).toFixed(1) : null,
    ratio: load.floor.length ? +(median(load.game) / median(load.floor)).toFixed(2) : null, runs,
    game: load.game.map((x) => +x.toFixed(1)), floor: load.floor.map((x) => +x.toFixed(1)),
  },
  // The game's start, step by step (medians, ms from the navigation's start): the program and
  // the first package fetched, the package mounted, the program's script run, the storage read
  // (preRun), the program compiled and instantiated (runtime), the first frame.
  startSteps: Object.fromEntries(Object.entries(load.steps).map(([k, v]) => [k, +median(v).toFixed(1)])),
  bytesBeforeFirstSceneMedian: median(load.bytesBeforeFirstScene),
  bytesInAllMedian: median(load.bytesInAll),
  sentOnFirstVisit: load.sentOnFirstVisit,
};

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-profile-'));
const context = await launch(profile);
const page = context.pages()[0];
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');

const scene = () => page.evaluate(() => (window.Module && Module.calledRun ? Module.peaScene() : null)).catch(() => null);
async function waitFor(test, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await scene();
    if (s && test(s)) return s;
    if (Date.now() > end) throw new Error('timed out');
    await sleep(20);
  }
}
// CPU seconds of every process of this Chromium (its command lines name the profile).
function chromiumCpu() {
  const tick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes(profile)) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      total += (Number(stat[11]) + Number(stat[12])) / tick;
    } catch (e) {
      // gone meanwhile
    }
  }
  return total;
}
async function taskSeconds() {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}
async function sample() {
  return {task: await taskSeconds(), cpu: chromiumCpu(), frame: (await scene()).frame};
}
const perFrame = (a, b) => ({
  frames: b.frame - a.frame,
  mainThreadMsPerFrame: +((1000 * (b.task - a.task)) / (b.frame - a.frame)).toFixed(2),
  allProcessesMsPerFrame: +((1000 * (b.cpu - a.cpu)) / (b.frame - a.frame)).toFixed(2),
});

await page.goto(base + '?ads=off');
await waitFor((s) => s.scene.endsWith('scene_menu'));
figures.firstFrameMsFirstVisit = await page.evaluate(() => window.peaStartedAt);
await page.evaluate(() => navigator.serviceWorker.ready);
await page.goto(base + '?ads=off');
await waitFor((s) => s.scene.endsWith('scene_menu') && s.frame > 30);
figures.firstFrameMsSecondVisit = await page.evaluate(() => window.peaStartedAt);
let a = await sample();
await sleep(5000);
figures.menu = perFrame(a, await sample());

// The recorded turn, measured while its game runs.
await page.goto(`${base}?seed=${opts.seed}&input=figures-input.txt`);
await waitFor((s) => s.scene.endsWith('scene_pinball'));
await sleep(1000); // past the hand-off
a = await sample();
await sleep(8000); // the ball in play (the turn's pinball game lasts about 24 s)
const b = await sample();
figures.pinball = {...perFrame(a, b), stillPinball: (await scene()).scene.endsWith('scene_pinball')};

// A landscape desktop window, then the same window turned portrait.
await page.setViewportSize({width: 1280, height: 720});
await sleep(800);
figures.landscapeCanvas = await page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return {cssLeft: r.left, cssWidth: r.width, cssHeight: r.height, pixelWidth: c.width, pixelHeight: c.height};
});
if (opts.shots) await page.screenshot({path: path.join(opts.shots, 'web_landscape.png')});
await page.setViewportSize({width: 480, height: 800});
await sleep(800);
figures.portraitCanvas = await page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return {cssLeft: r.left, cssWidth: r.width, cssHeight: r.height, pixelWidth: c.width, pixelHeight: c.height};
});
if (opts.shots) await page.screenshot({path: path.join(opts.shots, 'web_portrait_resized.png')});

console.log(JSON.stringify(figures, null, 2));
await context.close();
server.kill();
fs.rmSync(profile, {recursive: true, force: true});
fs.rmSync(served, {recursive: true, force: true});
