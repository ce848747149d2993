// The browser build end to end in headless Chromium: the page loads, the first launch shows
// the guide's welcome over the town, a finger taps its button, two fingers pinch, and after a
// reload the save kept in the browser's storage says the guide is done.
//
// Then a save code exported by the native game is imported through the settings panel (its
// city and money shown, every key as the native game wrote it), exported again and read back
// by the native game; and a damaged save is kept while the restore panel offers a backup.
//
// Usage: node web/tests/browser_test.mjs BUILD_APP_DIR [--screenshot PNG] [--native FIRETOWN]
// BUILD_APP_DIR holds firetown.html (build-web/src/app). Chromium comes from PATH.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const appDir = path.resolve(args[0] || 'build-web/src/app');
const shotAt = args.indexOf('--screenshot');
const screenshot = shotAt >= 0 ? path.resolve(args[shotAt + 1]) : null;
// The native game, to read the browser's save code back (optional).
const nativeAt = args.indexOf('--native');
const nativeBinary = nativeAt >= 0 && existsSync(args[nativeAt + 1]) ? path.resolve(args[nativeAt + 1]) : null;
const here = path.dirname(new URL(import.meta.url).pathname);
if (!existsSync(path.join(appDir, 'firetown.html'))) fail(`no firetown.html in ${appDir} (run scripts/web.sh build)`);

function fail(why) {
  console.error(`FAIL: ${why}`);
  process.exitCode = 1;
  throw new Error(why);
}
function check(ok, what) {
  if (!ok) fail(what);
  console.log(`ok - ${what}`);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

async function waitForServer(url, deadline) {
  while (Date.now() < deadline) {
    try { if ((await fetch(url)).ok) return; } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  fail(`the server at ${url} did not answer`);
}

const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
const port = await freePort();
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', appDir], { stdio: 'ignore' });
const profile = mkdtempSync(path.join(tmpdir(), 'firetown-chromium-'));
let context;
try {
  const url = `http://127.0.0.1:${port}/firetown.html`;
  await waitForServer(url, Date.now() + 10000);
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    viewport: { width: 390, height: 844 },  // a phone held upright
    deviceScaleFactor: 1,
    hasTouch: true,
    isMobile: true,
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // The game's log reaches the console too; only its errors and the page's own count.
  page.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'error' && /^\[error\]|^firetown:|Aborted|Failed to load|exception/i.test(text)) errors.push(text);
  });

  // The game's state and a UI object's place, through the page's probes.
  const state = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._firetown_state())));
  const rect = (p) => page.evaluate((p) => JSON.parse(Module.ccall('firetown_rect', 'string', ['string'], [p])), p);
  async function waitFor(what, test, seconds = 60) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      let s = null;
      try { s = await state(); } catch {}
      if (s && test(s)) return s;
      if (Date.now() > deadline) fail(`timed out waiting for ${what}; page errors: ${errors.join(' | ') || 'none'}`);
      await page.waitForTimeout(200);
    }
  }
  const syncs = () => page.evaluate(() => ({ ...Module.firetownStorage }));
  async function waitForSyncAfter(count) {
    const deadline = Date.now() + 20000;
    for (;;) {
      const s = await syncs();
      if (s.synced > count && !s.busy) return s;
      if (Date.now() > deadline) fail(`the save was not synced to the browser's storage: ${JSON.stringify(s)}`);
      await page.waitForTimeout(100);
    }
  }
  // Canvas pixels (CSS px from its corner) as [r, g, b], read back from the WebGL canvas.
  const pixels = (points) => page.evaluate((points) => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width; copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const sx = c.width / c.clientWidth, sy = c.height / c.clientHeight;
    return points.map(([x, y]) => Array.from(g.getImageData(Math.floor(x * sx), Math.floor(y * sy), 1, 1).data.slice(0, 3)));
  }, points);
  const distinctColours = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = 64; copy.height = 112;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0, 64, 112);
    const d = g.getImageData(0, 0, 64, 112).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    return seen.size;
  });
  const differs = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 60;

  // --- First launch ---
  await page.goto(url);
  let s = await waitFor('the first launch with the welcome', (s) => s.tutorialStep === 1 && s.panels && s.panels.boxWelcome === true);
  check(s.store.NumberPlayGame === 1, 'a first launch counts one game played');
  // The panel's opening animation; the frames run meanwhile give the frame rate here.
  const t0 = (await state()).time;
  await page.waitForTimeout(1500);
  const t1 = (await state()).time;
  console.log(`  ${((t1.frame - t0.frame) / 1.5).toFixed(1)} game frames per wall-clock second (headless, software WebGL)`);
  const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
  check(box.w > 380 && box.h > 830, `the canvas fills the phone screen (${box.w}x${box.h})`);
  const next = await rect('Canvas/Tutorial/Box01Welcome/Bubble/ButNext');
  check(next && next.shown && next.width > 10, 'the welcome button is shown');
  const bubble = await rect('Canvas/Tutorial/Box01Welcome/Bubble');
  check((await distinctColours()) > 20, 'the canvas shows a drawn picture, not a blank screen');
  const centre = [next.left + next.width / 2, next.top + next.height / 2];
  const inBubble = [bubble.left + bubble.width * 0.5, bubble.top + bubble.height * 0.2];
  // A row across the town between the top bar and the guide: mostly grass and roads.
  const townRow = [0.1, 0.3, 0.5, 0.7, 0.9].map((f) => [box.w * f, box.h * 0.2]);
  const [cButton, cBubble, ...cRow] = await pixels([centre, inBubble, ...townRow]);
  const grass = cRow.filter((c) => c[1] > c[0] + 20 && c[1] > c[2] + 20);
  const cTown = grass[0] || cRow[0];
  console.log(`  colours: button ${cButton}, bubble ${cBubble}, town ${cTown}`);
  check(differs(cButton, cTown) && differs(cBubble, cTown), 'the welcome panel is drawn over the town');
  if (screenshot) {
    await page.screenshot({ path: screenshot });
    console.log(`  screenshot: ${screenshot}`);
  }
  check(grass.length >= 2, `the town's grass is drawn (${JSON.stringify(cRow)})`);

  await page.touchscreen.tap(box.x + centre[0], box.y + centre[1]);
  s = await waitFor('the guide to move on after the tap', (s) => s.tutorialStep === 2);
  check(s.panels.boxWelcome === false, 'a finger on the welcome button closes it');
  const audio = await page.evaluate(() => (Module.firetownAudio ? Module.firetownAudio.state : 'no sound device'));
  check(audio === 'running' || audio === 'no sound device', `sound runs after the first touch (${audio})`);
  // The launch counter was flushed at start; its sync must have reached the browser's storage.
  await waitForSyncAfter(0);
  check(true, 'the flushed save was synced to the browser\'s storage');

  // --- Second launch, same browser profile ---
  await page.reload();
  s = await waitFor('the second launch', (s) => s.store && s.store.NumberPlayGame === 2, 60);
  check(s.tutorialStep === 0 && s.panels.boxWelcome === false, 'the save persisted: no guide on the second launch');
  await page.waitForTimeout(1000);
  const [cAgain] = await pixels([centre]);
  check(differs(cAgain, cButton), 'no welcome button is drawn on the second launch');

  // Two fingers closing in (the camera starts fully zoomed in): a pinch through the browser's real multi-touch events.
  const before = (await state()).camera;
  const cdp = await context.newCDPSession(page);
  const cx = box.x + box.w / 2, cy = box.y + box.h / 2;
  const fingers = (d) => [{ x: cx - d / 2, y: cy, id: 1 }, { x: cx + d / 2, y: cy, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(260) });
  for (let d = 250; d >= 60; d -= 10) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(500);
  const after = (await state()).camera;
  console.log(`  camera: ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  check(after.orthographicSize !== before.orthographicSize || after.valueRun !== before.valueRun, 'a two-finger pinch zooms the camera');
  // The mouse wheel pinches too: rolling it forward spreads the two fingers, zooming back in.
  await page.mouse.move(cx, cy);
  for (let i = 0; i < 10; ++i) {
    await page.mouse.wheel(0, -60);
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(800);
  const wheeled = (await state()).camera;
  check(wheeled.orthographicSize < after.orthographicSize, `the wheel zooms in (${after.orthographicSize} -> ${wheeled.orthographicSize})`);
  check(errors.length === 0, `no page errors (${errors.join(' | ')})`);

  // --- A save code exported by the native game opens here, and comes back out whole ---
  const code = readFileSync(path.join(here, 'native_save_code.txt'), 'utf8').trim();
  const nativeKeys = readFileSync(path.join(here, 'native_save_list.txt'), 'utf8').trim().split('\n').map((l) => l.split('\t'));
  const tapAt = async (p) => {
    const r = await rect(p);
    if (!r || !r.shown) fail(`${p} is not shown`);
    await page.touchscreen.tap(box.x + r.left + r.width / 2, box.y + r.top + r.height / 2);
  };
  await tapAt('Canvas/HUD/ButSettings');
  await waitFor('the settings panel', (s) => s.panels.boxSettings === true);
  page.once('dialog', (d) => d.accept(code));  // the code pasted into the page's text box
  await tapAt('Canvas/SaveCare/BoxSettings/Window/ButImport');
  s = await waitFor('the import to be confirmed', (s) => s.panels.boxConfirm === true);
  const holds = s.texts['Canvas/SaveCare/BoxSaveConfirm/Window/TextConfirmBody'];
  check(/\$98\.76B · Downtown Heights · 2 managers/.test(holds), `the panel shows what the code holds (${holds.split('\n')[1]})`);
  await tapAt('Canvas/SaveCare/BoxSaveConfirm/Window/ButConfirm');
  s = await waitFor('the game on the imported save', (s) => s.wallet && s.wallet.totalMoney === '98765432100' && s.indexLevelMap === 2);
  check(s.texts['Canvas/HUD/CityTitle/TextMap'] === 'Downtown Heights', `the imported city is shown (${s.texts['Canvas/HUD/CityTitle/TextMap']})`);
  check(/^\$?98\.76B$/.test(s.texts["Canvas/HUD/TopBar/MoneyBox/TextTotalMoney"]), `the imported money is shown (${s.texts['Canvas/HUD/TopBar/MoneyBox/TextTotalMoney']})`);
  const sameValue = (type, text, value) => (type === 'float' ? Math.fround(Number(text)) === Math.fround(value)
    : type === 'int' ? Number(text) === value : text === value);
  // The launch counts itself (NumberPlayGame); every other key is as the native game wrote it.
  const wrong = nativeKeys.filter(([k, t, v]) => k !== 'NumberPlayGame' && !sameValue(t, v, s.store[k]));
  check(wrong.length === 0, `every imported key has the native value (${nativeKeys.length} keys; wrong: ${JSON.stringify(wrong)})`);
  await waitForSyncAfter((await syncs()).synced);
  // Export here; the native game reads the code back (when the test is given the binary).
  await tapAt('Canvas/HUD/ButSettings');
  await waitFor('the settings panel', (s) => s.panels.boxSettings === true);
  await tapAt('Canvas/SaveCare/BoxSettings/Window/ButExport');
  const exported = await page.waitForFunction(() => Module.firetownExported, null, { timeout: 10000 }).then((h) => h.jsonValue());
  s = await state();
  check(/^FT1_[A-Za-z0-9_-]+$/.test(exported), `Export gives a save code (${exported.length} characters)`);
  if (nativeBinary) {
    const back = path.join(profile, 'back.db');
    execFileSync(nativeBinary, ['save', '--save', back, 'import', '-'], { input: exported });
    const lines = execFileSync(nativeBinary, ['save', '--save', back, 'list'], { encoding: 'utf8' }).trim().split('\n').map((l) => l.split('\t'));
    const differ = lines.filter(([k, t, v]) => !sameValue(t, v, s.store[k]));
    check(differ.length === 0 && lines.length === Object.keys(s.store).length,
          `the native game reads the browser's code back key for key (${lines.length} keys; differ: ${JSON.stringify(differ)})`);
  } else {
    console.log('  (no --native FIRETOWN: the browser\'s code was not read back natively)');
  }
  await tapAt('Canvas/SaveCare/BoxSettings/Window/ButClose');
  check(errors.length === 0, `no page errors (${errors.join(' | ')})`);

  // --- A damaged save in the browser's storage is kept, and its newest good backup offered ---
  await page.goto(`http://127.0.0.1:${port}/`);  // same origin, the game's page closed
  const damaged = 'firetown-save 1\ni 5 2\nmoneyxy\nend 1\n';
  const fileRecord = (name, replace) => page.evaluate(([name, replace]) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      const get = files.get(name);
      get.onsuccess = () => {
        const record = get.result;
        if (replace !== null && record) {
          record.contents = new TextEncoder().encode(replace);
          record.timestamp = new Date();
          files.put(record, name);
        }
        tx.oncomplete = () => resolve(record ? new TextDecoder().decode(record.contents) : null);
      };
    };
  }), [name, replace]);
  const fileNames = () => page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map(String));
    };
  }));
  check((await fileRecord('/persist/save.dat', damaged)) !== null, 'the save is a file in IndexedDB');
  check((await fileNames()).some((n) => n.startsWith('/persist/save.dat.backups/')), 'the launches left backups in IndexedDB');
  errors.length = 0;
  await page.goto(url);
  s = await waitFor('the restore panel', (s) => s.saves && s.saves.damaged === true && s.panels.boxRestore === true);
  const offered = s.texts['Canvas/SaveCare/BoxRestore/Window/Backup/TextBackupSummary'];
  check(/Downtown Heights/.test(offered), `the newest good backup is offered (${offered})`);
  await page.goto(`http://127.0.0.1:${port}/`);
  check((await fileRecord('/persist/save.dat', null)) === damaged, 'leaving at the panel leaves the damaged save as it was');
  await page.goto(url);
  await waitFor('the restore panel again', (s) => s.saves && s.saves.damaged === true && s.panels.boxRestore === true);
  await page.waitForTimeout(500);
  const restoreButton = await rect('Canvas/SaveCare/BoxRestore/Window/ButRestoreBackup');
  await page.touchscreen.tap(box.x + restoreButton.left + restoreButton.width / 2, box.y + restoreButton.top + restoreButton.height / 2);
  s = await waitFor('the restored game', (s) => s.saves && s.saves.damaged === false && s.wallet && s.wallet.totalMoney === '98765432100');
  check(s.panels.boxRestore === false, 'the backup is restored and the game runs on it');
  // The game logs the damaged save as an error; nothing else may go wrong.
  const unexpected = errors.filter((e) => !/the save cannot be opened/.test(e));
  check(unexpected.length === 0, `no other page errors (${unexpected.join(' | ')})`);
  await waitForSyncAfter((await syncs()).synced);
  await page.goto(`http://127.0.0.1:${port}/`);
  const aside = (await fileNames()).filter((n) => /^\/persist\/save\.damaged-\d{8}-\d{6}\.dat$/.test(n));
  check(aside.length === 1 && (await fileRecord(aside[0], null)) === damaged, `the damaged save is kept as ${aside[0]}`);
  console.log('PASS');
} finally {
  if (context) await context.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
