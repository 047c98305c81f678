// The browser build's web ads in a real Chromium (Debian's, headless), with a local stand-in
// for the AdSense script and its Ad Placement API (adsense-stand-in.js) served in its place:
//
//  1. ?ads=web: the API is started for the publisher in its test mode, with preloading on and
//     the sound switch's state, and follows the switch; the banner's display unit lies over the
//     design's banner strip on a phone and on a desktop page, and goes when the map hides it;
//     at every fourth change of screen a break of type 'next' is asked for: one shown and
//     closed holds the game and its sound and lets them go, each failure status ends the
//     attempt and the next request is served again, one that never calls back fails at the
//     answer limit;
//  2. the script blocked (for a publisher id given on the address): the API is unavailable, no
//     banner, requests fail, play goes on; a script that is not the API is given up on;
//  3. no publisher id: the simulated networks run, their ads marked as test ads, and nothing
//     is asked of the ad server.
//
//   node ads.mjs --page DIR --stand-in FILE [--shots DIR]
import {chromium} from 'playwright-core';
import {checks, chromiumArgs, chromiumBinary, find, options, sleep, startServer as serve} from './pageKit.mjs';
import fs from 'node:fs';
import path from 'node:path';

const opts = options();
const standIn = fs.readFileSync(opts['stand-in'], 'utf8');
const {failures, check} = checks();
const kDesign = {w: 768, h: 1136};
const kStrip = 90; // the design's banner strip
const kFailures = ['notReady', 'timeout', 'error', 'noAdPreloaded', 'frequencyCapped', 'ignored', 'other'];
const phone = {width: 390, height: 844};
const desktop = {width: 1280, height: 800};

function startServer() {
  return serve(opts.page);
}

const browser = await chromium.launch({
  executablePath: chromiumBinary,
  headless: true,
  args: chromiumArgs,
});
let page, lines, adRequests;

// A fresh browser profile whose requests for the AdSense script get the stand-in, or are
// blocked as an ad blocker blocks them.
async function open(base, query, {script = 'stand-in', statuses = []} = {}) {
  if (page) await page.context().close();
  const context = await browser.newContext({viewport: phone, hasTouch: true, deviceScaleFactor: 3,
                                            serviceWorkers: 'block'});
  adRequests = [];
  await context.route(/^https:\/\/pagead2\.googlesyndication\.com\//, (route) => {
    adRequests.push(route.request().url());
    if (script === 'blocked') return route.abort('blockedbyclient');
    if (script === 'empty') return route.fulfill({contentType: 'application/javascript', body: '// nothing'});
    return route.fulfill({contentType: 'application/javascript', body: standIn});
  });
  await context.addInitScript((s) => { window.peaStandIn = {statuses: s}; }, statuses);
  page = await context.newPage();
  lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`PAGE ERROR: ${e.message}`));
  await page.goto(base + query);
}

async function scene() {
  return page.evaluate(() => (window.Module && Module.peaScene && Module.calledRun ? Module.peaScene() : null));
}
async function until(what, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await Promise.resolve().then(test).catch(() => null);
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}
const named = (s, name) => find(s.view, (n) => n.name === name);
const settled = (name) => async () => {
  const s = await scene();
  return s && s.scene.endsWith(name) && s.view && s.view.x === 0 && s.view.y === 0 && s.view.alpha === 1 ? s : null;
};
const line = (prefix) => () => lines.some((l) => l.startsWith(prefix));
const standInLog = (key) => page.evaluate((k) => (window.peaStandIn.log || []).filter((e) => e[k]).map((e) => e[k]), key);
const audioState = () =>
    page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
const suspended = () => page.evaluate(() => Module._peaSuspended() === 1);

// Where the page says the design rectangle is, in CSS pixels ({x, y, width, height}).
const designRect = () => page.evaluate(() => window.peaDesignRect && window.peaDesignRect());
async function tap(s, name) {
  const n = named(s, name);
  const r = await designRect();
  const x = (n.bounds.xMin + n.bounds.xMax) / 2, y = (n.bounds.yMin + n.bounds.yMax) / 2;
  await page.mouse.click(r.x + (x * r.width) / kDesign.w, r.y + (y * r.height) / kDesign.h, {delay: 40});
}
// One change of screen: the menu's play to the map, the map's home back to the menu.
async function changeScreen() {
  const s = await scene();
  if (s.scene.endsWith('scene_menu')) {
    await tap(s, 'button_play');
    return until('the map', settled('scene_map'));
  }
  await tap(s, 'home');
  return until('the menu', settled('scene_menu'));
}
// Changes screens until the stand-in has been asked for `count` breaks in all.
async function changeUntilBreak(count) {
  for (let i = 0; i < 8; ++i) {
    if ((await standInLog('break')).length >= count) return;
    await changeScreen();
  }
  throw new Error(`no break ${count} after 8 changes of screen`);
}

// The banner element against the design's strip at the edge, in CSS pixels.
async function bannerPlace(edge) {
  return page.evaluate(({edge, share}) => {
    const box = document.getElementById('peaBanner');
    if (!box || getComputedStyle(box).display === 'none') return null;
    const c = window.peaDesignRect();
    const b = box.getBoundingClientRect();
    const h = c.height * share;
    const want = {left: c.x, width: c.width, height: h, top: edge === 'bottom' ? c.y + c.height - h : c.y};
    const off = Math.max(Math.abs(b.left - want.left), Math.abs(b.width - want.width), Math.abs(b.height - want.height),
                         Math.abs(b.top - want.top));
    return {off, rect: `${b.left.toFixed(0)},${b.top.toFixed(0)} ${b.width.toFixed(0)}x${b.height.toFixed(0)}`,
            filled: !!box.querySelector('.standInDisplayAd')};
  }, {edge, share: kStrip / kDesign.h});
}
const bannerHidden = () => page.evaluate(() => {
  const box = document.getElementById('peaBanner');
  return !box || getComputedStyle(box).display === 'none';
});

let {server, port} = await startServer();
const base = `http://127.0.0.1:${port}/`;
try {
  // 1. The web's ads through the stand-in.
  await open(base, '?ads=web&seed=1', {statuses: ['viewed', ...kFailures, 'silent', 'viewed-now']});
  let s = await until('the menu', settled('scene_menu'));
  const tag = await page.evaluate(() => {
    const t = document.querySelector('script[src^="https://pagead2.googlesyndication.com/"]');
    return t && {src: t.src, test: t.getAttribute('data-adbreak-test')};
  });
  check(tag && tag.src.endsWith('adsbygoogle.js?client=ca-pub-0000000000000000') && tag.test === 'on',
        `without a publisher id in the build, ?ads=web loads the AdSense script for the placeholder in test mode (${
            tag && tag.src})`);
  const configs = await until('adConfig', async () => { const c = await standInLog('config'); return c.length && c; });
  check(configs[0].preloadAdBreaks === 'on' && configs[0].sound === 'on',
        `adConfig asks for preloading with the sound on (${JSON.stringify(configs[0])})`);

  // The banner over the menu's bottom strip, on a phone and on a desktop page.
  let place = await until('the banner', () => bannerPlace('bottom'));
  const unit = (await standInLog('unit'))[0];
  check(place.off < 1 && place.filled && unit && unit.slot === '0000000000' && unit.test === 'on',
        `on a ${phone.width}x${phone.height} phone the display unit lies over the design's bottom strip (${
            place.rect}, off by ${place.off.toFixed(2)} px; unit ${JSON.stringify(unit)})`);
  if (opts.shots) await page.screenshot({path: path.join(opts.shots, 'web_ads_phone.png')});
  await page.setViewportSize(desktop);
  place = await until('the banner moved', async () => {
    const p = await bannerPlace('bottom');
    return p && p.off < 1 ? p : null;
  }, 5000).catch(() => bannerPlace('bottom'));
  check(place && place.off < 1, `on a ${desktop.width}x${desktop.height} page it moves with the picture (${
      place && place.rect}, off by ${place && place.off.toFixed(2)} px)`);
  if (opts.shots) await page.screenshot({path: path.join(opts.shots, 'web_ads_desktop.png')});
  await page.setViewportSize(phone);
  await until('the banner back', async () => { const p = await bannerPlace('bottom'); return p && p.off < 1; }, 5000);

  // The sound switch reaches the API as the player turns it.
  s = await scene();
  await tap(s, 'button_sound');
  await until('sound off', async () => (await standInLog('config')).some((c) => c.sound === 'off'), 5000);
  await tap(s, 'button_sound');
  await until('sound on', async () => (await standInLog('config')).slice(-1)[0].sound === 'on', 5000);
  check(true, "the player's sound switch is passed on with adConfig({sound}) both ways");

  // A break shown and closed holds the game, then lets it go.
  await changeUntilBreak(1);
  const first = (await standInLog('break'))[0];
  await until('the stand-in ad on screen', () => page.evaluate(() => window.peaStandIn.showing), 10000);
  await until('the game held', suspended, 5000).catch(() => false);
  const heldOnScreen = await suspended();
  await sleep(600);
  const stillHeld = await suspended();
  const soundHeld = await until('the sound held', async () => (await audioState()) === 'suspended', 5000)
                        .then(() => true, () => false);
  const hiddenOnMap = await bannerHidden();
  await page.evaluate(() => window.peaStandIn.close());
  const released = await until('the game let go', async () => !(await suspended()), 5000).then(() => true, () => false);
  const soundBack = await until('the sound back', async () => (await audioState()) === 'running', 5000)
                        .then(() => true, () => false);
  check(first.type === 'next' && first.name && heldOnScreen && stillHeld && released,
        `a break of type 'next' (${first.name}) holds the game while its ad is on screen and lets it go when closed`);
  check(soundHeld && soundBack, `and its sound with it (the audio context suspended under the ad, running after: ${
      await audioState()})`);
  check(hiddenOnMap, 'the banner is hidden on the map, where the waterfall hides it');
  await changeScreen();
  check(!(await bannerHidden()), 'and back on the menu it shows again');

  // Each failure ends the attempt; the next request is served again.
  for (let i = 0; i < kFailures.length; ++i) {
    await changeUntilBreak(2 + i);
    await until(kFailures[i], line(`AD FAILED adsense interstitial: breakStatus ${kFailures[i]}`), 10000)
        .catch(() => null);
  }
  const failed = kFailures.filter((f) => lines.some((l) => l === `AD FAILED adsense interstitial: breakStatus ${f}`));
  check(failed.length === kFailures.length && !(await suspended()),
        `every failure status ends the attempt as a failure, the game never held (${failed.join(', ')})`);

  // A break that never calls back fails at the answer limit; the next one is served.
  await changeUntilBreak(2 + kFailures.length);
  const silence = await until('the answer limit', line('AD FAILED adsense interstitial: no answer within 10 s'), 60000)
                      .then(() => true, () => false);
  check(silence, 'a break that never calls back ends as a failure at the answer limit');
  await changeUntilBreak(3 + kFailures.length);
  await until('the last break', () => page.evaluate(() => !window.peaStandIn.showing && !window.peaStandIn.close), 5000)
      .catch(() => null);
  const errors = lines.filter((l) => l.startsWith('PAGE ERROR'));
  check(!(await suspended()) && errors.length === 0,
        `after it the next request is served again and play goes on (${errors.join('; ') || 'no page errors'})`);

  // 2. The script blocked, for a publisher given on the address.
  await open(base, '?ads=web&seed=1&ad-client=ca-pub-1234567890123456&ad-banner=42', {script: 'blocked'});
  s = await until('the menu', settled('scene_menu'));
  await until('the script refused', line('AD SCRIPT UNAVAILABLE'), 10000).catch(() => null);
  for (let i = 0; i < 4; ++i) s = await changeScreen();
  const blockedFail = await until('a failure', line('AD FAILED adsense'), 10000).then(() => true, () => false);
  s = await changeScreen();
  check(adRequests.length === 1 && adRequests[0].endsWith('?client=ca-pub-1234567890123456'),
        `the publisher id on the address is the one asked for (${adRequests[0]})`);
  check(blockedFail && (await bannerHidden()) && !(await suspended()) && s,
        `with the script blocked there is no banner, requests fail and play goes on (${s.scene})`);

  // A script that loads but is not the API (as some blockers serve one): unavailable after a while.
  await open(base, '?ads=web&seed=1', {script: 'empty'});
  s = await until('the menu', settled('scene_menu'));
  const noApi = await until('the API given up', line('AD SCRIPT UNAVAILABLE: the ad API did not start'), 30000)
                    .then(() => true, () => false);
  s = await changeScreen();
  check(noApi && (await bannerHidden()) && s, 'a script without the API is given up on; no banner, play goes on');

  // 3. No publisher id and no ?ads=web: the simulated networks, plainly test ads.
  await open(base, '?seed=1');
  s = await until('the simulated banner', async () => {
    const t = await scene();
    return t && find(t.overlay, (n) => n.name === 'adBanner') ? t : null;
  });
  const label = find(s.overlay, (n) => typeof n.text === 'string' && n.text.endsWith('test ad'));
  check(label && adRequests.length === 0 && (await bannerHidden()),
        `without a publisher id the simulated networks run and say so ("${label && label.text}"), and no ad server is asked`);
  if (opts.shots) await page.screenshot({path: path.join(opts.shots, 'web_ads_simulated.png')});
} catch (e) {
  check(false, e.message);
  if (opts.shots && page) await page.screenshot({path: path.join(opts.shots, 'web_ads_failure.png')}).catch(() => {});
  console.log((lines || []).filter((l) => /^AD /.test(l)).join("\n"));
} finally {
  server.kill();
  await browser.close();
}
process.exit(failures.length ? 1 : 0);
