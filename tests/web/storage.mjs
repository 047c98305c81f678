// The page's storage in a real Chromium (Debian's, headless), driven by playwright-core:
//
//  1. the browser's quota at one byte: the first save is refused, the player is told in the
//     game's look, and once the quota is back the write is tried again and lands;
//  2. two tabs: the second finds the record in use and says so; taking over moves the record to
//     it with every win the first tab made, and the first is told and writes no more;
//  3. the site's data cleared while the page runs: the next save lands in a new store;
//  4. "Export progress" downloads the record, and "Import progress" with that file in a fresh
//     browser gives the same record; a file that is no record is refused and changes nothing.
//
//   node storage.mjs --page DIR --input FILE --seed N --frames N --record FILE
// (the recorded bot turn of run.sh, and the player record it leaves)
import {chromium} from 'playwright-core';
import {checks, chromiumArgs, chromiumBinary, find, options, sleep, startServer} from './pageKit.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const opts = options();
const {failures, check} = checks();

const served = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-storage-'));
for (const f of fs.readdirSync(opts.page)) fs.symlinkSync(path.resolve(opts.page, f), path.join(served, f));
fs.copyFileSync(opts.input, path.join(served, 'test-input.txt'));
const {server, port} = await startServer(served);
const origin = `http://127.0.0.1:${port}`;
const base = `${origin}/`;

const profiles = [];
async function browser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pea-web-profile-'));
  profiles.push(profile);
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumBinary,
    headless: true,
    args: chromiumArgs,
    viewport: {width: 390, height: 844},
    hasTouch: true,
    serviceWorkers: 'block',
  });
}
const consoleLines = [];
async function tab(context, name) {
  const page = await context.newPage();
  page.on('console', (m) => consoleLines.push(`${name}: ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`${name}: PAGE ERROR: ${e.message}`));
  return page;
}

async function scene(page) {
  return page.evaluate(() => (window.Module && Module.peaScene && Module.calledRun ? Module.peaScene() : null));
}
async function waitFor(page, what, test, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await scene(page).catch(() => null);
    if (s && test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last scene: ${s && s.scene})`);
    await sleep(50);
  }
}
// The card the game shows above every scene ("not_saved", "in_use"), or null.
const card = (s, name) => find(s.overlay, (n) => n.name === name);
const cardText = (c) => (find(c, (n) => n.name === 'message') || {}).text;
const menuUp = (s) => s.scene.endsWith('scene_menu');
// Where the design (768 x 1136 units) is on the page, in CSS pixels, as the page says it.
const designRect = (page) => page.evaluate(() => window.peaDesignRect());
async function tapCardButton(page, c) {
  const b = c.children[c.children.length - 1];
  const r = await designRect(page);
  const x = (b.bounds.xMin + b.bounds.xMax) / 2, y = (b.bounds.yMin + b.bounds.yMax) / 2;
  await page.mouse.click(r.x + (x * r.width) / 768, r.y + (y * r.height) / 1136, {delay: 60});
}
async function readRecord(page) {
  return page.evaluate(() => {
    try {
      return new TextDecoder().decode(Module.FS.readFile('/persistent/userShopData.json'));
    } catch (e) {
      return null;
    }
  });
}
async function readStored(page) {
  return page.evaluate(() => new Promise((resolve) => {
    // Looking must not make the store: a store not there yet is left so (its making aborted),
    // and the connection is closed at once, so that it never holds up the page's own.
    const open = indexedDB.open('/persistent');
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      try {
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/persistent/userShopData.json');
        get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
        get.onerror = () => resolve(null);
      } catch (e) {
        resolve(null);
      }
      db.close();
    };
  }));
}
async function until(test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await test();
    if (v || Date.now() > end) return v;
    await sleep(100);
  }
}

try {
  // 1. One byte of quota: the record made at the first start cannot be stored.
  {
    const context = await browser();
    const page = await tab(context, 'quota');
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
    await page.goto(base);
    const s = await waitFor(page, 'the "not saved" card', (t) => card(t, 'not_saved'));
    check(menuUp(s) && /full/.test(cardText(card(s, 'not_saved'))),
          `a refused write is told in the game's look ("${cardText(card(s, 'not_saved'))}")`);
    check(await readStored(page) === null, 'with one byte of quota nothing is stored');
    await cdp.send('Storage.overrideQuotaForOrigin', {origin});
    await tapCardButton(page, card(s, 'not_saved'));
    await waitFor(page, 'the card closed', (t) => !card(t, 'not_saved'));
    const record = await readRecord(page);
    const stored = await until(async () => (await readStored(page)) === record);
    check(stored, 'once the quota is back the write is tried again and the record is stored');
    check(consoleLines.filter((l) => /SAVED DATA NOT WRITTEN/.test(l)).length >= 1, 'the refusal has its console line');
    // 3. The site's data cleared under the running page: the next write opens a new store.
    await cdp.send('Storage.clearDataForOrigin', {origin, storageTypes: 'indexeddb'});
    await until(async () => (await readStored(page)) === null, 5000);
    await page.evaluate(() => Module.peaPersist());
    const again = await until(async () => (await readStored(page)) === record);
    check(again, 'after the site data is cleared while the page runs, the next save is stored');
    if (!again) console.log(consoleLines.filter((l) => /^quota: (SAVED|BROWSER|PAGE)/.test(l)).join('\n'));
    await context.close();
  }

  // 2. Two tabs on one store.
  {
    const context = await browser();
    const first = await tab(context, 'first');
    await first.goto(`${base}?seed=${opts.seed}&input=test-input.txt&frames=${opts.frames}`);
    await waitFor(first, 'the first tab running', (t) => t.frame > 0);
    const second = await tab(context, 'second');
    await second.goto(base);
    const s = await waitFor(second, 'the "in use" card', (t) => card(t, 'in_use'));
    check(/already open in another window/.test(cardText(card(s, 'in_use'))),
          `the second tab says the game is open in another ("${cardText(card(s, 'in_use'))}")`);
    // The first tab wins its turn meanwhile.
    const frames = Number(opts.frames);
    await first.bringToFront();
    await waitFor(first, `the first tab's turn played (frame ${frames})`, (t) => t.frame >= frames, 60000 + frames * 100);
    const won = fs.readFileSync(opts.record, 'utf8');
    check(await until(async () => (await readStored(first)) === won), "the first tab's win is stored");
    await second.bringToFront();
    await tapCardButton(second, card(await scene(second), 'in_use'));
    await waitFor(second, 'the second tab playing', (t) => !card(t, 'in_use'));
    check(await readRecord(second) === won, 'taking over reads the first tab\'s win into the second');
    const told = await waitFor(first, 'the first tab told', (t) => card(t, 'in_use'), 10000).then(() => true, () => false);
    check(told, 'the first tab is told that the game was opened in another');
    // The first tab writes no more: its old copy never goes over the second's.
    await first.evaluate(() => Module.peaPersist());
    await first.close({runBeforeUnload: true});
    await sleep(500);
    check(await readStored(second) === won, 'no win is lost: the store still holds the first tab\'s win');
    await context.close();
  }

  // 4. The player's own copy, out of one browser and into another.
  {
    const tapAt = async (page, n) => {
      const r = await designRect(page);
      const x = (n.bounds.xMin + n.bounds.xMax) / 2, y = (n.bounds.yMin + n.bounds.yMax) / 2;
      await page.mouse.click(r.x + (x * r.width) / 768, r.y + (y * r.height) / 1136, {delay: 60});
    };
    const named = (s, name) => find(s.view, (n) => n.name === name);
    const openGallery = async (page) => {
      const menu = await waitFor(page, 'the menu', (t) => menuUp(t) && t.view.x === 0 && named(t, 'button_gallery'));
      await tapAt(page, named(menu, 'button_gallery'));
      return waitFor(page, 'the gallery', (t) => named(t, 'import_progress_hit'));
    };
    const context = await browser();
    const page = await tab(context, 'export');
    await page.goto(`${base}?seed=${opts.seed}&input=test-input.txt&frames=${opts.frames}`);
    await waitFor(page, 'the turn played', (t) => t.frame >= Number(opts.frames), 60000 + Number(opts.frames) * 100);
    await page.goto(base);
    let g = await openGallery(page);
    const download = page.waitForEvent('download', {timeout: 10000});
    await tapAt(page, named(g, 'export_progress_hit'));
    const file = path.join(served, 'exported.json');
    await (await download).saveAs(file); // the browser's own copy goes with its context
    const exported = fs.readFileSync(file, 'utf8');
    const won = await readRecord(page);
    check(exported === won && (await download).suggestedFilename() === 'prize-egg-arcade-progress.json',
          `"Export progress" downloads the record (${exported.length} bytes)`);
    await context.close();

    const fresh = await browser();
    const other = await tab(fresh, 'import');
    await other.goto(base);
    const pick = async (files) => {
      g = await scene(other);
      if (!named(g, 'import_progress_hit')) g = await openGallery(other);
      const chooser = other.waitForEvent('filechooser', {timeout: 10000});
      await tapAt(other, named(g, 'import_progress_hit'));
      await (await chooser).setFiles(files);
    };
    const before = await until(async () => readRecord(other));
    const hostile = path.join(served, 'hostile.json');
    fs.writeFileSync(hostile, '[' .repeat(100000));
    await pick(hostile);
    const refused = await waitFor(other, 'the refusal', (t) => card(t, 'import_refused') || card(t, 'imported'));
    check(card(refused, 'import_refused') && (await readRecord(other)) === before,
          `a file that is no record is refused and changes nothing ("${cardText(card(refused, 'import_refused'))}")`);
    await tapCardButton(other, card(refused, 'import_refused'));
    await waitFor(other, 'the card closed', (t) => !card(t, 'import_refused'));
    await pick(file);
    await waitFor(other, 'the import', (t) => card(t, 'imported') || card(t, 'import_refused'));
    check((await readRecord(other)) === won, '"Import progress" in a fresh browser gives the same record');
    check(await until(async () => (await readStored(other)) === won), 'the imported record is stored');
    await fresh.close();
  }
} catch (e) {
  check(false, e.message);
  console.log(consoleLines.slice(-30).join('\n'));
} finally {
  server.kill();
  for (const p of profiles) fs.rmSync(p, {recursive: true, force: true});
  fs.rmSync(served, {recursive: true, force: true});
}
process.exit(failures.length ? 1 : 0);
