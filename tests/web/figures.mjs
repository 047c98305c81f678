// Measurements of the page in Debian's headless Chromium (not a test: it prints figures).
//
//   node figures.mjs --page DIR --input FILE --seed N --shots DIR
//
//  - load to first frame: from the navigation's start to the frame before the first drawing,
//    on a first visit (network) and on a second (the service worker's copy);
//  - CPU per frame: the renderer's main-thread task time and the CPU time of every Chromium
//    process, over the frames the game ran, on the menu and in the game the input plays
//    (a recorded bot turn that reaches pinball);
//  - the page at a landscape desktop size (the portrait design between bars) and after a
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
const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', served, '0'],
                     {stdio: ['ignore', 'pipe', 'ignore']});
const port = await new Promise((resolve) => server.stdout.on('data', (d) => {
  const m = /port (\d+)/.exec(String(d));
  if (m) resolve(Number(m[1]));
}));
const base = `http://127.0.0.1:${port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.PEA_CHROMIUM || '/usr/lib/chromium/chromium',
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
  viewport: {width: 390, height: 844},
});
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

const figures = {};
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
