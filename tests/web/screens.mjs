// Screenshots of the page in Debian's Chromium at phone and desktop sizes: the menu, the map
// with its wheel, and two games, played into by touch as a player would, each written as
// DIR/web_SCREEN_WHAT.png, with the design's place and scale on each screen printed as JSON.
//   node screens.mjs --page DIR --out DIR [--sizes 390x844@3,412x915@2.625,1280x800@1]
// (beside playwright-core, as tests/web/run.sh installs it).
import {chromium} from 'playwright-core';
import {chromiumArgs, chromiumBinary, find, options, sleep, startServer} from './pageKit.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const opts = options({sizes: '390x844@3,412x915@2.625,1280x800@1'});
fs.mkdirSync(opts.out, {recursive: true});

const server = await startServer(opts.page);
const base = `http://127.0.0.1:${server.port}/`;
const figures = [];
const browser = await chromium.launch({executablePath: chromiumBinary, headless: true, args: chromiumArgs});
try {
  for (const size of opts.sizes.split(',')) {
    const [, w, h, dpr] = /^(\d+)x(\d+)@([\d.]+)$/.exec(size).map(Number);
    const mobile = w < h;
    const context = await browser.newContext({viewport: {width: w, height: h}, deviceScaleFactor: dpr,
                                              hasTouch: mobile, isMobile: mobile, serviceWorkers: 'block'});
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const scene = () => page.evaluate(() => (window.Module && Module.calledRun ? Module.peaScene() : null));
    async function waitFor(test, ms = 30000) {
      const end = Date.now() + ms;
      for (;;) {
        const s = await scene().catch(() => null);
        if (s && test(s)) return s;
        if (Date.now() > end) throw new Error(`timed out at ${size} (${s && s.scene})`);
        await sleep(50);
      }
    }
    const settled = (name) => (s) => s.scene.endsWith(name) && s.view && s.view.x === 0 && s.view.alpha === 1;
    async function toPage(x, y) {
      const r = await page.evaluate(() => window.peaDesignRect());
      return {x: r.x + (x * r.width) / 768, y: r.y + (y * r.height) / 1136};
    }
    const centre = (n) => toPage((n.bounds.xMin + n.bounds.xMax) / 2, (n.bounds.yMin + n.bounds.yMax) / 2);
    async function tap(p) {
      if (mobile) {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: p.x, y: p.y}]});
        await sleep(60);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      } else {
        await page.mouse.click(p.x, p.y, {delay: 60});
      }
    }
    const shot = (what) => page.screenshot({path: path.join(opts.out, `web_${w}x${h}_${what}.png`)});
    await page.goto(`${base}?seed=3&ads=off`);
    let s = await waitFor(settled('scene_menu'));
    await sleep(1500);
    await shot('menu');
    const rect = await page.evaluate(() => window.peaDesignRect());
    const scale = rect.width / 768;
    figures.push({screen: `${w}x${h}`, dpr, scale: +scale.toFixed(4), design: rect,
                  share: +((rect.width * rect.height) / (w * h)).toFixed(3)});
    await tap(await centre(find(s.view, (n) => n.name === 'button_play')));
    s = await waitFor((t) => settled('scene_map')(t));
    await sleep(800);
    const token = find(s.view, (n) => n.file === 'assets/images/background/player_icon2.png');
    for (let i = 0; i < 8; ++i) {
      await tap(await centre(token));
      await sleep(400);
      s = await scene();
      const o = find(s.view, (n) => n.name === 'wheelOverlay');
      if (o && o.isVisible) break;
    }
    await sleep(1200);
    await shot('map');
    // The wheel flicked: into whichever game it chooses, then once more for a second game.
    for (let round = 0; round < 2; ++round) {
      s = await scene();
      if (!s.scene.endsWith('scene_map')) break;
      const wheel = find(s.view, (n) => n.name === 'wheel');
      const c = {x: (wheel.bounds.xMin + wheel.bounds.xMax) / 2, y: (wheel.bounds.yMin + wheel.bounds.yMax) / 2};
      const r = (wheel.bounds.xMax - wheel.bounds.xMin) * 0.3;
      const pts = [];
      for (let i = 0; i <= 6; ++i) pts.push(await toPage(c.x + r * Math.cos(i * 0.21), c.y + r * Math.sin(i * 0.21)));
      if (mobile) {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [pts[0]]});
        for (const p of pts.slice(1)) {
          await sleep(33);
          await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
        }
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      } else {
        await page.mouse.move(pts[0].x, pts[0].y);
        await page.mouse.down();
        for (const p of pts.slice(1)) {
          await sleep(33);
          await page.mouse.move(p.x, p.y);
        }
        await page.mouse.up();
      }
      s = await waitFor((t) => /scene_(claw|pinball|plinko|coinroll|wheel)$/.test(t.scene) && t.view.alpha === 1,
                        8000).catch(() => null);
      if (!s) { // the flick did not take: again
        round -= 1;
        await sleep(1000);
        continue;
      }
      await sleep(2500);
      await shot(`game${round + 1}_${s.scene.replace('scenes.scene_', '')}`);
      // The pause popup, then quit to the map for the next game.
      const pause = find(s.view, (n) => n.dispatch === 'options_hit' || n.name === 'button_pause' || n.name === 'pause');
      if (!pause) break;
      await tap(await centre(pause));
      await sleep(800);
      if (round === 0) await shot(`game1_paused`);
      await tap(await toPage(384, 738.4)); // quit
      s = await waitFor((t) => settled('scene_map')(t));
      await sleep(800);
      const tk = find(s.view, (n) => n.file === 'assets/images/background/player_icon2.png');
      for (let i = 0; i < 8; ++i) {
        await tap(await centre(tk));
        await sleep(400);
        s = await scene();
        const o = find(s.view, (n) => n.name === 'wheelOverlay');
        if (o && o.isVisible) break;
      }
      await sleep(1200);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.server.kill();
}
console.log(JSON.stringify(figures, null, 1));
