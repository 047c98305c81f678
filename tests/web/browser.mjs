// The browser build in a real Chromium (Debian's, headless), driven by playwright-core:
//
//  1. a recorded bot turn, played from the page's address (?input=) on the page's own loop,
//     ends on the same display tree as the native replay, and leaves the same player record in
//     the browser's storage; after a reload the record is still there;
//  2. real touch events, then mouse clicks, take the game from the menu through the map, the
//     token and a flick of the wheel into a game; without a GPU the page draws on its 2D
//     canvas, and a paused game runs no frames until a key wakes it;
//  3. with the server stopped, the page still starts the game (the service worker's copy).
//
//   node browser.mjs --page DIR --input FILE --seed N --frames N --dump FILE --record FILE
//                    [--shots DIR] [--figures FILE]
import {chromium} from 'playwright-core';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {isDeepStrictEqual} from 'node:util';

const opts = {};
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const chromiumBinary = process.env.PEA_CHROMIUM || '/usr/lib/chromium/chromium';
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's folder as the server sees it: the build's files, and the test's input beside them.
const served = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-served-'));
for (const f of fs.readdirSync(opts.page)) fs.symlinkSync(path.resolve(opts.page, f), path.join(served, f));
fs.copyFileSync(opts.input, path.join(served, 'test-input.txt'));

function startServer(port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', served,
                                     String(port)], {stdio: ['ignore', 'pipe', 'pipe']});
    server.stdout.on('data', (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) resolve({server, port: Number(m[1])});
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumBinary,
  headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
  viewport: {width: 390, height: 844},
  hasTouch: true,
  serviceWorkers: 'allow',
});
const consoleLines = [];
let page, cdp;
// A tab of its own, with the DevTools session that sends its touches.
async function openTab() {
  page = await context.newPage();
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push(`PAGE ERROR: ${e.message}`));
  cdp = await context.newCDPSession(page);
}
await openTab();

// The scene as the page's exported dump gives it, or null before the game runs.
async function scene() {
  return page.evaluate(() => (window.Module && Module.peaScene && Module.calledRun ? Module.peaScene() : null));
}
async function waitFor(what, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await scene().catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last scene: ${s && s.scene})`);
    await sleep(50);
  }
}
function find(node, test) {
  if (!node) return null;
  if (test(node)) return node;
  for (const c of node.children || []) {
    const hit = find(c, test);
    if (hit) return hit;
  }
  return null;
}
const named = (s, name) => find(s.view, (n) => n.name === name);
const image = (s, file) => find(s.view, (n) => n.file === file);
const sceneIs = (name) => (s) => s.scene.endsWith(name);
// The scene in place: no transition sliding or fading its view.
const settled = (name) => (s) => sceneIs(name)(s) && s.view && s.view.x === 0 && s.view.y === 0 && s.view.alpha === 1;
const kTokenImage = 'assets/images/background/player_icon2.png';
const kDesign = {w: 768, h: 1136};

// Design units to page pixels through the canvas's place on the page.
async function toPage(x, y) {
  const r = await page.locator('#canvas').boundingBox();
  return {x: r.x + (x * r.width) / kDesign.w, y: r.y + (y * r.height) / kDesign.h};
}
const centre = (n) => ({x: (n.bounds.xMin + n.bounds.xMax) / 2, y: (n.bounds.yMin + n.bounds.yMax) / 2});
async function readRecord() {
  return page.evaluate(() => {
    try {
      return new TextDecoder().decode(Module.FS.readFile('/persistent/userShopData.json'));
    } catch (e) {
      return null;
    }
  });
}

// The player record as IDBFS keeps it in IndexedDB (database and key named after the path).
async function readStored() {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/persistent');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      try {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persistent/userShopData.json');
        get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
        get.onerror = () => resolve(null);
      } catch (e) {
        resolve(null);
      }
    };
  }));
}

// Fingers through the DevTools protocol: real touchstart, touchmove and touchend events.
const hands = {
  touch: {
    async tap(p) {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: p.x, y: p.y}]});
      await sleep(60);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    },
    async swipe(points) {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [points[0]]});
      for (const p of points.slice(1)) {
        await sleep(33);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
      }
      await sleep(33);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    },
  },
  mouse: {
    async tap(p) {
      await page.mouse.click(p.x, p.y, {delay: 60});
    },
    async swipe(points) {
      await page.mouse.move(points[0].x, points[0].y);
      await page.mouse.down();
      for (const p of points.slice(1)) {
        await sleep(33);
        await page.mouse.move(p.x, p.y);
      }
      await sleep(33);
      await page.mouse.up();
    },
  },
};

// Menu, map, token, a flick of the wheel, a game: as a player does it.
async function playIntoGame(kind, shots) {
  const hand = hands[kind];
  let s = await waitFor('the menu', settled('scene_menu'));
  if (shots) await page.screenshot({path: path.join(shots, 'web_menu.png')});
  await hand.tap(await toPage(...Object.values(centre(named(s, 'button_play')))));
  s = await waitFor('the map', (t) => settled('scene_map')(t) && image(t, kTokenImage));
  // The token takes its tap once the map is shown (after its transition): tapped until the
  // wheel opens, as a player would.
  const wheelOpen = (t) => sceneIs('scene_map')(t) && named(t, 'wheelOverlay') && named(t, 'wheelOverlay').isVisible;
  for (let tries = 0; !wheelOpen(s); ++tries) {
    if (tries === 8) throw new Error('the token does not open the wheel');
    await hand.tap(await toPage(...Object.values(centre(image(s, kTokenImage)))));
    s = await waitFor('the wheel', wheelOpen, 1000).catch(() => s);
  }
  // The wheel grows in; it is flicked once it is at full size and still.
  let lastRotation = null;
  for (let tries = 0; tries < 6; ++tries) {
    s = await waitFor('the wheel at full size', (t) => {
      const overlay = named(t, 'wheelOverlay'), wheel = named(t, 'wheel');
      if (!sceneIs('scene_map')(t)) return true;
      if (!overlay || !wheel || !overlay.isVisible || Math.abs(overlay.xScale - 1) > 1e-6) return false;
      const still = wheel.rotation === lastRotation;
      lastRotation = wheel.rotation;
      return still;
    });
    if (!sceneIs('scene_map')(s)) break;
    if (shots && tries === 0) await page.screenshot({path: path.join(shots, 'web_map.png')});
    const wheel = named(s, 'wheel');
    const c = centre(wheel), r = (wheel.bounds.xMax - wheel.bounds.xMin) * 0.3;
    const points = [];
    for (let i = 0; i <= 6; ++i) {
      const a = (i * 12 * Math.PI) / 180;
      points.push(await toPage(c.x + r * Math.cos(a), c.y + r * Math.sin(a)));
    }
    await hand.swipe(points);
    try {
      s = await waitFor('a game', (t) => /scene_(claw|pinball|plinko|coinroll|wheel)$/.test(t.scene), 12000);
      break;
    } catch (e) {
      lastRotation = null; // the flick did not take: again
    }
  }
  s = await waitFor('a game', (t) => /scene_(claw|pinball|plinko|coinroll|wheel)$/.test(t.scene), 15000);
  if (shots) {
    await sleep(1500);
    await page.screenshot({path: path.join(shots, 'web_game.png')});
  }
  return s.scene;
}

let {server, port} = await startServer();
const base = `http://127.0.0.1:${port}/`;
const figures = {};
try {
  // 1. The bot's turn on the page's own loop, then a reload.
  const started = Date.now();
  await page.goto(`${base}?seed=${opts.seed}&input=test-input.txt&frames=${opts.frames}`);
  const frames = Number(opts.frames);
  const end = await waitFor(`frame ${frames}`, (s) => s.frame >= frames, 60000 + frames * 100);
  const expected = JSON.parse(fs.readFileSync(opts.dump, 'utf8'));
  check(isDeepStrictEqual(end, expected),
        `the recorded turn played in Chromium ends on the native replay's display tree (frame ${end.frame}, ${
            end.scene}, ${((Date.now() - started) / 1000).toFixed(1)} s)`);
  const expectedRecord = fs.readFileSync(opts.record, 'utf8');
  let record = null;
  for (let i = 0; i < 40 && record !== expectedRecord; ++i, await sleep(50)) record = await readRecord();
  check(record === expectedRecord, 'the browser keeps the native replay\'s player record');
  // The save is in the browser's storage while the page still runs (before any pagehide),
  // then a new load finds it.
  let stored = null;
  for (let i = 0; i < 60 && stored !== expectedRecord; ++i, await sleep(50)) stored = await readStored();
  check(stored === expectedRecord, "the game's save is written to the browser's storage at once");
  await page.goto(base);
  await waitFor('the menu after a reload', sceneIs('scene_menu'));
  figures.firstFrameMs = await page.evaluate(() => window.peaStartedAt);
  const kept = await readRecord();
  check(kept === expectedRecord,
        `after a reload the level and prizes are kept (${kept && JSON.parse(kept).currentLevel !== undefined
             ? 'level ' + JSON.parse(kept).currentLevel : 'no record'})`);

  // 2. Touch, then the mouse.
  await page.goto(base);
  // The menu's link opens in a new tab; the first touch has started the sound.
  const menu = await waitFor('the menu', settled('scene_menu'));
  await context.route('https://example.invalid/**', (r) => r.fulfill({body: 'the store'}));
  const tab = context.waitForEvent('page', {timeout: 10000});
  await hands.touch.tap(await toPage(...Object.values(centre(named(menu, 'button_more_games')))));
  const opened = await tab.then(async (p) => {
    await p.waitForLoadState().catch(() => {});
    return p.url();
  }, () => null);
  check(opened !== null && opened.includes('example.invalid'), `"More games" opens its link in a new tab (${opened})`);
  for (const p of context.pages()) if (p !== page) await p.close();
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(audio === 'running', `after the first touch the sound runs (audio context: ${audio})`);
  const touched = await playIntoGame('touch', opts.shots);
  check(true, `real touch events play from the menu into a game (${touched})`);
  // Without a GPU (WebGL on SwiftShader here) the engine draws, on the page's 2D canvas.
  check(await page.evaluate(() => !!Module.peaContext),
        'with WebGL on a software rasterizer the page draws through its 2D canvas');
  // A paused game rests: once its popup has come in, no game frame for a second; a key wakes it.
  await sleep(1500);
  await page.keyboard.press('Escape');
  await waitFor('the pause popup', (t) => named(t, 'optionsMenu'));
  let still = await scene();
  for (let i = 0; i < 40; ++i) {
    await sleep(250);
    const now = await scene();
    if (now.frame === still.frame) break;
    still = now;
  }
  await sleep(1000);
  const later = await scene();
  check(later.frame === still.frame,
        `a paused game's page runs no game frame for a second (frame ${still.frame}, then ${later.frame})`);
  await page.keyboard.press('Escape');
  const woken = await waitFor('the game going on', (t) => !named(t, 'optionsMenu') && t.frame > later.frame, 5000)
                    .then(() => true, () => false);
  check(woken, 'a key closes the pause popup and the game goes on');
  await page.goto(base);
  const clicked = await playIntoGame('mouse', null);
  check(true, `mouse clicks play from the menu into a game (${clicked})`);

  check(!consoleLines.some((l) => /NO WINDOW SURFACE|NO CANVAS FRAME|NO SOFTWARE FRAME/.test(l)),
        'the page draws without falling back from the software path');

  // 3. Offline: the service worker has the build.
  await page.evaluate(() => navigator.serviceWorker.ready);
  server.kill();
  await new Promise((r) => server.on('exit', r));
  server = null;
  const noServer = await fetch(base).then(() => false, () => true);
  await page.goto(base);
  const offline = await waitFor('the menu without a server', sceneIs('scene_menu')).then(() => true, () => false);
  check(noServer && offline, 'with the server stopped the page still starts the game');
} catch (e) {
  check(false, e.message);
  if (opts.shots) await page.screenshot({path: path.join(opts.shots, 'web_failure.png')}).catch(() => {});
  console.log(consoleLines.slice(-30).join('\n'));
} finally {
  if (server) server.kill();
  await context.close();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(served, {recursive: true, force: true});
}
if (opts.figures) fs.writeFileSync(opts.figures, JSON.stringify(figures, null, 2));
process.exit(failures.length ? 1 : 0);
