// The browser build in a real Chromium (Debian's, headless), driven by playwright-core:
//
//  0. served only the first package, the menu comes up whole and Play waits, the bar shown,
//     until the games' package is served; then the map and a game play;
//  1. a recorded bot turn, played from the page's address (?input=) on the page's own loop,
//     ends on the same display tree as the native replay, and leaves the same player record in
//     the browser's storage; after a reload the record is still there;
//  2. real touch events, then mouse clicks, take the game from the menu through the map, the
//     token and a flick of the wheel into a game; without a GPU the page draws on its 2D
//     canvas, and a paused game runs no frames until a key wakes it;
//  3. a phone-sized page shows the design at one scale (its menu as the native picture scaled
//     alike, so round things stay round), the scene's backdrop above and below it; a hidden page
//     suspends the sound's AudioContext and holds the game, and both run again when it is shown;
//  4. with the server stopped, the page still starts the game (the service worker's copy);
//  5. (with --second) a second build served over the cached one starts whole.
//
//   node browser.mjs --page DIR --input FILE --seed N --frames N --dump FILE --record FILE
//                    --menu PNG --server web/serve.py [--second SITE] [--shots DIR] [--figures FILE]
import {chromium} from 'playwright-core';
import {checks, chromiumArgs, chromiumBinary, find, options, sleep, startServer as serve} from './pageKit.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {isDeepStrictEqual} from 'node:util';
import zlib from 'node:zlib';

const opts = options();
const {failures, check} = checks();

// The page's folder as the server sees it: the build's files, and the test's input beside them.
const served = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-served-'));
for (const f of fs.readdirSync(opts.page)) fs.symlinkSync(path.resolve(opts.page, f), path.join(served, f));
fs.copyFileSync(opts.input, path.join(served, 'test-input.txt'));

// The project's server (web/serve.py): the compressed copies with their Content-Encoding.
function startServer(port = 0, dir = served) {
  return serve(dir, {script: opts.server, port});
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumBinary,
  headless: true,
  args: chromiumArgs,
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
const named = (s, name) => find(s.view, (n) => n.name === name);
const image = (s, file) => find(s.view, (n) => n.file === file);
const sceneIs = (name) => (s) => s.scene.endsWith(name);
// The scene in place: no transition sliding or fading its view.
const settled = (name) => (s) => sceneIs(name)(s) && s.view && s.view.x === 0 && s.view.y === 0 && s.view.alpha === 1;
const kTokenImage = 'assets/images/background/player_icon2.png';
const kDesign = {w: 768, h: 1136};

// Design units to page pixels through the design's place on the page, as the page says it.
async function designRect() {
  return page.evaluate(() => window.peaDesignRect && window.peaDesignRect());
}
async function toPage(x, y) {
  const r = await designRect();
  return {x: r.x + (x * r.width) / kDesign.w, y: r.y + (y * r.height) / kDesign.h};
}

// An 8-bit RGB or RGBA PNG (what Chromium and the game write) as {w, h, rgb(x, y)}.
function readPng(bytes) {
  let at = 8, w = 0, h = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const len = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      channels = {2: 3, 6: 4}[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('an unexpected PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = w * channels;
  const px = Buffer.alloc(h * stride);
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? px[y * stride + i - channels] : 0, b = y ? px[(y - 1) * stride + i] : 0;
      const c = i >= channels && y ? px[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      px[y * stride + i] = (row[i] + pred) & 255;
    }
  }
  return {w, h, rgb: (x, y) => [0, 1, 2].map((k) => px[y * stride + x * channels + k])};
}
// The mean colour of a block of a picture, given as fractions of it.
function blockMean(img, fx0, fy0, fx1, fy1) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = Math.floor(fy0 * img.h); y < Math.floor(fy1 * img.h); ++y)
    for (let x = Math.floor(fx0 * img.w); x < Math.floor(fx1 * img.w); ++x, ++n)
      img.rgb(x, y).forEach((v, k) => (sum[k] += v));
  return sum.map((v) => v / Math.max(1, n));
}
// How far two pictures of the same scene are apart, block by block (mean of the channels'
// differences, 0 to 255) over the top four fifths of the design (the bottom holds a banner
// that may not have loaded in both).
function pictureDistance(a, b, cols = 16, rows = 20) {
  let total = 0;
  for (let j = 0; j < rows; ++j)
    for (let i = 0; i < cols; ++i) {
      const box = [i / cols, (0.8 * j) / rows, (i + 1) / cols, (0.8 * (j + 1)) / rows];
      const ma = blockMean(a, ...box), mb = blockMean(b, ...box);
      total += ma.reduce((d, v, k) => d + Math.abs(v - mb[k]), 0) / 3;
    }
  return total / (cols * rows);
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
async function playIntoGame(kind, shots, fromMap = false) {
  const hand = hands[kind];
  let s;
  if (!fromMap) {
    s = await waitFor('the menu', settled('scene_menu'));
    if (shots) await page.screenshot({path: path.join(shots, 'web_menu.png')});
    await hand.tap(await toPage(...Object.values(centre(named(s, 'button_play')))));
  }
  s = await waitFor('the map', (t) => settled('scene_map')(t) && image(t, kTokenImage), 60000);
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
const linesSince = (n, text) => consoleLines.slice(n).filter((l) => l.includes(text));
try {
  // 0. A server that has only the first package: the menu comes up whole; Play waits, with the
  //    loading bar over the menu, until the games' package is served, then the map and a game
  //    play. Its own server (another origin), so no service worker of the tests below serves it.
  {
    const firstOnly = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-first-'));
    const later = [];
    for (const f of fs.readdirSync(opts.page)) {
      const link = () => fs.symlinkSync(path.resolve(opts.page, f), path.join(firstOnly, f));
      if (/^resources-(?!menu\.)/.test(f)) later.push(link); else link();
    }
    const own = await startServer(0, firstOnly);
    try {
      const from = consoleLines.length;
      await page.goto(`http://127.0.0.1:${own.port}/?seed=${opts.seed}`);
      let menu = await waitFor('the menu from the first package alone', settled('scene_menu'));
      await waitFor('a fetch of the games\' package to fail', () => linesSince(from, 'PACKAGE NOT FETCHED').length > 0);
      // The gallery opens from the menu: its pictures are in the first package too.
      await hands.touch.tap(await toPage(...Object.values(centre(named(menu, 'button_gallery')))));
      await sleep(1500);
      if (opts.shots) await page.screenshot({path: path.join(opts.shots, 'web_gallery_first_package.png')});
      const open = await waitFor('the gallery', (t) => named(t, 'gallery') && named(t, 'close'), 10000);
      await hands.touch.tap(await toPage(...Object.values(centre(named(open, 'close')))));
      menu = await waitFor('the menu again', (t) => settled('scene_menu')(t) && !named(t, 'gallery'), 10000);
      check(linesSince(from, 'NOT FOUND').length === 0,
            `the menu and the gallery need nothing from the games' package (${
                linesSince(from, 'NOT FOUND').join('; ') || 'no missing file'})`);
      await hands.touch.tap(await toPage(...Object.values(centre(named(menu, 'button_play')))));
      await sleep(1500);
      const held = await scene();
      const bar = await page.evaluate(() => {
        const l = document.getElementById('loading');
        return {shown: getComputedStyle(l).display !== 'none', text: document.getElementById('status').textContent};
      });
      if (opts.shots) await page.screenshot({path: path.join(opts.shots, 'web_waiting.png')});
      check(sceneIs('scene_menu')(held) && bar.shown,
            `Play waits on the menu for the games' package, the bar shown (${held.scene}, "${bar.text}")`);
      later.forEach((link) => link());
      const game = await playIntoGame('touch', null, true);
      await sleep(1500);
      const playing = await scene();
      check(playing.scene === game && linesSince(from, 'NOT FOUND').length === 0 &&
                linesSince(from, 'SOUND NOT IN YET').length === 0,
            `once the package is served the map and a game play, with every picture and sound (${game}${
                linesSince(from, 'NOT FOUND').concat(linesSince(from, 'NOT IN YET')).join('; ')})`);
    } finally {
      own.server.kill();
      fs.rmSync(firstOnly, {recursive: true, force: true});
    }
  }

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

  // 3. A phone's screen: the design at one scale, the backdrop above and below it.
  await page.goto(base);
  const phoneMenu = await waitFor('the menu', settled('scene_menu'));
  await sleep(500);
  const rect = await designRect();
  const vp = page.viewportSize();
  check(rect && Math.abs(rect.width / rect.height - kDesign.w / kDesign.h) < 0.005 &&
            Math.abs(rect.width - vp.width) < 1 && rect.y > 100 && Math.abs(rect.y + rect.height / 2 - vp.height / 2) < 1,
        `on a ${vp.width}x${vp.height} page the design is ${rect && rect.width.toFixed(1)}x${
            rect && rect.height.toFixed(1)} at y ${rect && rect.y}: one scale for both axes, centred`);
  const shown = readPng(await page.screenshot({clip: rect}));
  const native = readPng(fs.readFileSync(opts.menu));
  const apart = pictureDistance(shown, native);
  // Against it, the whole page taken for the design, as a stretched picture would be.
  const page1 = readPng(await page.screenshot());
  const stretched = pictureDistance({w: page1.w, h: page1.h, rgb: page1.rgb}, native);
  check(apart < 12 && apart < stretched / 2,
        `the phone page's menu is the native menu at one scale (block distance ${apart.toFixed(1)}; the whole page ` +
            `stretched over it: ${stretched.toFixed(1)})`);
  const edge = page1.rgb(Math.floor(page1.w / 2), 3), bar = [0x2a, 0x1b, 0x3d];
  check(edge.some((v, k) => Math.abs(v - bar[k]) > 20), `above the design the menu's backdrop shows (${edge})`);
  figures.phoneDesign = rect;
  check(named(phoneMenu, 'button_play') !== null, 'the menu has its play button');

  // A hidden page: the sound's context suspended and the menu's pulse held; shown, both go on.
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const state = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  const pulse = async () => {
    const s = await scene();
    const b = named(s, 'demoGame');
    return `${b.xScale} ${b.yScale}`;
  };
  await hands.touch.tap({x: 5, y: 5}); // a touch lets the sound start
  for (let i = 0; i < 40 && (await state()) !== 'running'; ++i) await sleep(50);
  const before = await state();
  await hide(true);
  let held = await state();
  for (let i = 0; i < 40 && held !== 'suspended'; ++i, await sleep(50)) held = await state();
  const p0 = await pulse();
  await sleep(700);
  const p1 = await pulse();
  await hands.touch.tap({x: 5, y: 5}); // a touch on a hidden page starts nothing
  await sleep(200);
  const stillHeld = await state();
  await hide(false);
  let back = await state();
  for (let i = 0; i < 40 && back !== 'running'; ++i, await sleep(50)) back = await state();
  await sleep(700);
  const p2 = await pulse();
  check(before === 'running' && held === 'suspended' && stillHeld === 'suspended' && back === 'running',
        `a hidden page suspends the sound's AudioContext and showing it resumes it (${before}, hidden: ${held}, ` +
            `touched while hidden: ${stillHeld}, shown: ${back})`);
  check(p0 === p1 && p2 !== p1, `a hidden page holds the game (the menu's pulse: ${p0} | ${p1} | ${p2})`);
  figures.hiddenAudio = {before, hidden: held, shown: back};

  // 4. Offline: the service worker has the build.
  await page.evaluate(() => navigator.serviceWorker.ready);
  server.kill();
  await new Promise((r) => server.on('exit', r));
  server = null;
  const noServer = await fetch(base).then(() => false, () => true);
  await page.goto(base);
  const offline = await waitFor('the menu without a server', sceneIs('scene_menu')).then(() => true, () => false);
  check(noServer && offline, 'with the server stopped the page still starts the game');

  // 4. A second build served where the first was cached: the page starts with the new
  //    program and the new resources together, then keeps the new build for offline play.
  if (opts.second) {
    const buildOf = (dir) => {
      const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
      return JSON.parse(/var build = (\{.*\});/.exec(html)[1]);
    };
    const a = buildOf(opts.page), b = buildOf(opts.second);
    for (const f of fs.readdirSync(served)) if (f !== 'test-input.txt') fs.rmSync(path.join(served, f));
    for (const f of fs.readdirSync(opts.second)) fs.symlinkSync(path.resolve(opts.second, f), path.join(served, f));
    ({server} = await startServer(port));
    await page.goto(base);
    await waitFor('the menu of the second build', settled('scene_menu'));
    const loaded = await page.evaluate(() => ({
      build: window.peaBuild.id,
      fetched: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)),
      marker: Module.FS.analyzePath('/resources/second-build.txt').exists,
    }));
    const names = (x) => [x.program, x.wasm, ...x.packages.map((p) => p.data), ...x.packages.map((p) => p.loader)];
    const fromA = loaded.fetched.filter((f) => names(a).includes(f) && !names(b).includes(f));
    check(loaded.build === b.id && loaded.marker && fromA.length === 0 &&
              [b.program, b.wasm, b.packages[0].data].every((f) => loaded.fetched.includes(f)),
          `a second build over a cached one starts with its own program and resources (build ${loaded.build}, ${
              fromA.length ? 'old files: ' + fromA.join(' ') : 'no file of the first build'})`);
    // Its worker takes over with its own cache alone, and plays offline from it.
    const cachesNow = async () => page.evaluate(() => caches.keys());
    let names2 = [];
    for (let i = 0; i < 100; ++i, await sleep(100)) {
      names2 = await cachesNow();
      if (names2.length === 1 && names2[0].endsWith(b.id)) break;
    }
    check(names2.length === 1 && names2[0].endsWith(b.id), `the first build's cache is replaced whole (${names2.join(', ')})`);
    server.kill();
    await new Promise((r) => server.on('exit', r));
    server = null;
    await page.goto(base);
    await waitFor('the second build without a server', settled('scene_menu'));
    const offlineBuild = await page.evaluate(() => window.peaBuild.id);
    check(offlineBuild === b.id, `offline, the page starts the second build (${offlineBuild})`);
  }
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
