// Chromium's CPU while the page runs (not a test: it prints figures), beside its floors.
//
//   node cpu-figures.mjs --page SITE --floor FLOOR --pinball FILE [--seconds N] [--rounds N]
//
// Each run is a fresh tab at 390 x 844 in Debian's headless Chromium (no GPU: WebGL on
// SwiftShader, as on machines without one). Over the same seconds it counts the CPU time of
// every process of this Chromium and of its renderer processes (the page's own), per second
// of wall-clock time. Runs, interleaved round by round, medians printed with the range:
//  - floors: the bare SDL2 program (FLOOR/floor.html: SDL's renderer, on WebGL; ?surface: the
//    window surface) and a plain page putting one ImageData per frame (putimagedata.html);
//  - the game: its menu (as it chooses to draw, and forced through WebGL with ?draw=gpu), the
//    map with the wheel spinning, pinball played by a recorded turn (--pinball, a touch file
//    that reaches pinball), and that game paused (its pause popup open).
import {chromium} from 'playwright-core';
import {chromiumArgs, chromiumBinary, options, sleep, startServer} from './pageKit.mjs';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const opts = options({seconds: '5', rounds: '3'});
const seconds = Number(opts.seconds), rounds = Number(opts.rounds);

const served = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-cpu-served-'));
for (const f of fs.readdirSync(opts.page)) fs.symlinkSync(path.resolve(opts.page, f), path.join(served, f));
fs.symlinkSync(path.resolve(opts.floor), path.join(served, 'floor'));
fs.copyFileSync(opts.pinball, path.join(served, 'pinball-input.txt'));
// The map's wheel opened and flicked (design units, on the game clock).
fs.writeFileSync(path.join(served, 'spin-input.txt'), '1000 tap 384 690\n3000 tap 300 985\n3700 drag 584 540 500 700 200\n');
const {server, port} = await startServer(served);
const base = `http://127.0.0.1:${port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-cpu-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumBinary,
  headless: true,
  args: chromiumArgs,
  viewport: {width: 390, height: 844},
});
const tick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
// CPU seconds of this Chromium's processes (their command lines name the profile): all, and
// the renderers'.
function cpu() {
  let all = 0, renderer = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes(profile)) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      const s = (Number(stat[11]) + Number(stat[12])) / tick;
      all += s;
      if (cmd.includes('--type=renderer')) renderer += s;
    } catch (e) {
      // gone meanwhile
    }
  }
  return {all, renderer};
}
async function measure(page, ms) {
  const a = cpu(), t0 = Date.now(), f0 = await frame(page);
  await sleep(ms);
  const b = cpu(), t = (Date.now() - t0) / 1000, f1 = await frame(page);
  return {all: (b.all - a.all) / t, page: (b.renderer - a.renderer) / t, frames: f1 - f0};
}
const scene = (page) => page.evaluate(() => (window.Module && Module.calledRun && Module.peaScene ? Module.peaScene() : null)).catch(() => null);
const frame = async (page) => {
  const s = await scene(page);
  return s ? s.frame : await page.evaluate(() => (window.Module && Module.peaFloorFrames) || window.peaFloorFrames || 0);
};
async function waitFor(page, test, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await scene(page);
    if (s && test(s)) return s;
    if (Date.now() > end) throw new Error('timed out');
    await sleep(20);
  }
}
const find = (node, test) => {
  if (!node) return null;
  if (test(node)) return node;
  for (const c of node.children || []) {
    const f = find(c, test);
    if (f) return f;
  }
  return null;
};

const runs = {
  'floor: bare SDL2 program (SDL renderer, WebGL)': async (page) => {
    await page.goto(base + 'floor/floor.html');
    await page.waitForFunction(() => window.Module && Module.peaFloorFrames > 10);
    await sleep(1000);
    return measure(page, seconds * 1000);
  },
  'floor: bare SDL2 program (window surface)': async (page) => {
    await page.goto(base + 'floor/floor.html?surface');
    await page.waitForFunction(() => window.Module && Module.peaFloorFrames > 10);
    await sleep(1000);
    return measure(page, seconds * 1000);
  },
  'floor: plain putImageData page': async (page) => {
    await page.goto(base + 'floor/putimagedata.html');
    await page.waitForFunction(() => window.peaFloorFrames > 10);
    await sleep(1000);
    return measure(page, seconds * 1000);
  },
  'menu': async (page) => {
    await page.goto(base + '?ads=off');
    await waitFor(page, (s) => s.scene.endsWith('scene_menu') && s.frame > 30);
    await sleep(1000);
    return measure(page, seconds * 1000);
  },
  'menu, ?draw=gpu (WebGL)': async (page) => {
    await page.goto(base + '?ads=off&draw=gpu');
    await waitFor(page, (s) => s.scene.endsWith('scene_menu') && s.frame > 30);
    await sleep(1000);
    return measure(page, seconds * 1000);
  },
  'map, wheel spinning': async (page) => {
    await page.goto(base + '?ads=off&seed=3&input=spin-input.txt');
    // From the flick (at 3.7 s of game time) while the wheel turns.
    await waitFor(page, (s) => s.scene.endsWith('scene_map') && s.frame >= 3800 / (1000 / 30));
    return measure(page, 2000);
  },
  'pinball': async (page) => {
    await page.goto(base + '?seed=23&input=pinball-input.txt');
    await waitFor(page, (s) => s.scene.endsWith('scene_pinball'));
    await sleep(1000);
    return measure(page, seconds * 1000);
  },
  'pinball, paused': async (page) => {
    await page.goto(base + '?seed=23&input=pinball-input.txt');
    await waitFor(page, (s) => s.scene.endsWith('scene_pinball'));
    await sleep(1000);
    await page.keyboard.press('Escape');
    await waitFor(page, (s) => find(s.view, (n) => n.name === 'optionsMenu'));
    await sleep(1500);
    return measure(page, seconds * 1000);
  },
};

const results = {};
for (let round = 0; round < rounds; ++round) {
  for (const [name, run] of Object.entries(runs)) {
    const page = await context.newPage();
    try {
      (results[name] ||= []).push(await run(page));
    } catch (e) {
      console.error(`${name}: ${e.message}`);
    }
    await page.close();
  }
}
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const floor = results['floor: bare SDL2 program (SDL renderer, WebGL)'];
const floorAll = floor ? median(floor.map((r) => r.all)) : NaN, floorPage = floor ? median(floor.map((r) => r.page)) : NaN;
console.log(`Chromium CPU-s per s, medians of ${rounds} rounds (lowest to highest); ratio to the bare SDL2 program`);
console.log('run'.padEnd(50), 'all processes'.padEnd(28), "the page's own".padEnd(28), 'frames/s');
for (const [name, rs] of Object.entries(results)) {
  const col = (key, f) => {
    const xs = rs.map((r) => r[key]);
    return `${median(xs).toFixed(3)} (${Math.min(...xs).toFixed(3)}-${Math.max(...xs).toFixed(3)}) ${(median(xs) / f).toFixed(2)}x`;
  };
  const fps = median(rs.map((r) => r.frames)) / (name === 'map, wheel spinning' ? 2 : seconds);
  console.log(name.padEnd(50), col('all', floorAll).padEnd(28), col('page', floorPage).padEnd(28), fps.toFixed(1));
}
await context.close();
server.kill();
fs.rmSync(profile, {recursive: true, force: true});
fs.rmSync(served, {recursive: true, force: true});
