// The browser build end to end in headless Chromium, on phone screens. First the page's whole
// download, counted from the deployable site as a server that compresses nothing sends it
// and gzipped, against its budget; then the first interactive frame of a load with the CPU
// throttled 4x (a mid-range phone), against its limit. Then for each phone the page loads
// at the device's pixel density with touch and safe-area insets, the guide's welcome is
// tapped away, sound starts with that touch, the first fire is set by touch, and hiding the
// page pauses the game; the console holds nothing but warnings on the way. On the first
// phone the guide is followed on to the call for the fire engines, and also: the save kept
// in the browser's storage across a reload, a pinch and the wheel zooming, the page
// installable as Chromium sees it, the game started with no network from the service
// worker's cache, a new build replacing the cached one on the next start, a save code
// exported by the native game imported through the settings panel (its city and money
// shown, every key as the native game wrote it), exported again and read back by the native
// game, a damaged save kept while the restore panel offers a backup, and a save that cannot
// be used (a folder in its place) refused with its reason on the canvas, kept, and started on
// again once it is back. Last, Lighthouse
// (mobile) on the served page: best practices 100, accessibility at least 95, no text left
// to compress and no enormous payload.
//
// Usage: node web/tests/browser_test.mjs BUILD_APP_DIR [--screenshots DIR] [--only NAME] [--native FIRETOWN] [--no-lighthouse]
// BUILD_APP_DIR holds the build's site/ and site.json (build-web/src/app). Chromium comes from PATH.
// --screenshots writes web-<W>x<H>.png per phone and web-loading-390x844.png (the first load's
// progress bar on a slow network); --only runs one phone ("390x844"); --native names the
// native game, which then reads the browser's exported save code back.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync, cpSync, readFileSync, writeFileSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { createServer as createHttpServer } from 'node:http';
import { cpus, loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const buildDir = path.resolve(args[0] || 'build-web/src/app');
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : null; };
const screenshotDir = option('--screenshots') ? path.resolve(option('--screenshots')) : null;
const only = option('--only');
const nativeBinary = option('--native') && existsSync(option('--native')) ? path.resolve(option('--native')) : null;
const runLighthouse = !args.includes('--no-lighthouse');
const here = path.dirname(new URL(import.meta.url).pathname);
if (!existsSync(path.join(buildDir, 'site.json'))) fail(`no site.json in ${buildDir} (run scripts/web.sh build)`);

// What a phone downloads, every byte: the page, script, wasm, data, worker, manifest, icons.
const limits = { plainBytes: 4 * 1024 * 1024, gzippedBytes: 2 * 1024 * 1024, firstFrameMs: 1500 };
// Lighthouse's mobile scores the page must keep (0..1).
const lighthouseLimits = { 'best-practices': 1, accessibility: 0.95 };

// Phones held upright, with the insets of their notch or camera hole and home bar.
const phones = [
  { name: '390x844', width: 390, height: 844, dpr: 3, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { name: '412x915', width: 412, height: 915, dpr: 3, insets: { top: 32, bottom: 16, left: 0, right: 0 } },
  { name: '768x1024', width: 768, height: 1024, dpr: 2, insets: { top: 24, bottom: 20, left: 0, right: 0 } },
].filter((p) => !only || p.name === only);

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

// The site is copied to a folder of the test's own, so a "new build" can be written over it
// without touching the real build.
const site = mkdtempSync(path.join(tmpdir(), 'firetown-site-'));
const siteList = JSON.parse(readFileSync(path.join(buildDir, 'site.json'), 'utf8'));
cpSync(path.join(buildDir, 'site'), site, { recursive: true });
for (const f of siteList.files) if (!existsSync(path.join(site, f))) fail(`${f} is missing from the site`);

// A static server as hosts run one: the hashed names cached for a year, the page, worker and
// manifest asked for again each start, and the precompressed copies served where the browser
// takes them (as nginx's gzip_static and brotli_static do).
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.data': 'application/octet-stream',
                '.gz': 'application/gzip', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
                '.ico': 'image/x-icon', '.json': 'application/json' };
const requests = [];
let server = null;
function answer(req, res) {
  const name = decodeURIComponent(new URL(req.url, 'http://host').pathname).replace(/^\/+/, '');
  requests.push(name);
  if (name === '') {  // a page of the same origin without the game, for the storage checks
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' });
    return res.end('<!doctype html><html lang="en"><title>Firetown files</title><link rel="icon" href="favicon.ico"></html>');
  }
  const file = path.join(site, name);
  if (name.includes('..') || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    return res.end('not found');
  }
  const headers = {
    'Content-Type': types[path.extname(name)] || 'application/octet-stream',
    'Cache-Control': /\.[0-9a-f]{12}\./.test(name) ? 'public, max-age=31536000, immutable'
      : /\.(html|js|webmanifest)$/.test(name) ? 'no-cache' : 'public, max-age=86400',
    'Last-Modified': statSync(file).mtime.toUTCString(),
    Vary: 'Accept-Encoding',
  };
  if (req.headers['if-modified-since'] && Math.floor(statSync(file).mtimeMs / 1000) <= Date.parse(req.headers['if-modified-since']) / 1000) {
    res.writeHead(304, headers);
    return res.end();
  }
  const accepts = String(req.headers['accept-encoding'] || '');
  let body = file;
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepts.includes(encoding) && existsSync(file + suffix)) {
      body = file + suffix;
      headers['Content-Encoding'] = encoding;
      break;
    }
  }
  res.writeHead(200, headers);
  res.end(readFileSync(body));
}
async function startServer(port) {
  server = createHttpServer(answer);
  await new Promise((resolve, reject) => { server.once('error', reject); server.listen(port, '127.0.0.1', resolve); });
}
async function stopServer() {
  if (!server) return;
  const s = server;
  server = null;
  s.closeAllConnections();
  await new Promise((resolve) => s.close(resolve));
}

const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
const profiles = [];
const contexts = [];
const started = Date.now();

async function openPhone(phone) {
  const profile = mkdtempSync(path.join(tmpdir(), 'firetown-chromium-'));
  profiles.push(profile);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.dpr,
    hasTouch: true,
    isMobile: true,
  });
  contexts.push(context);
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  // The notch and the home bar, as a phone's browser reports them to env(safe-area-inset-*).
  const i = phone.insets;
  await cdp.send('Emulation.setSafeAreaInsetsOverride', {
    insets: { top: i.top, topMax: i.top, left: i.left, leftMax: i.left, bottom: i.bottom, bottomMax: i.bottom, right: i.right, rightMax: i.right },
  });
  const errors = [];
  const chatter = [];  // console lines that are neither warnings nor errors
  page.on('pageerror', (e) => errors.push(String(e)));
  // The console holds only warnings and errors: every error counts, and so does any other
  // line (the game's info lines appear only with ?verbose).
  page.on('console', (m) => {
    const text = m.text();
    const url = (m.location() || {}).url || '';
    if (m.type() === 'error') errors.push(url && /Failed to load/.test(text) ? `${text} (${url})` : text);
    else if (m.type() !== 'warning') chatter.push(`${m.type()}: ${text}`);
    // The page reads the sprites the build baked into its data; painting them means that
    // bake was missing or stale.
    if (/painting the sprites again|baked from other/.test(text)) errors.push(text);
  });
  return { context, page, cdp, errors, chatter };
}

function probes(page, errors) {
  const state = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._firetown_state())));
  const rect = (p) => page.evaluate((p) => JSON.parse(Module.ccall('firetown_rect', 'string', ['string'], [p])), p);
  // Generous: a loaded 2-core machine draws a 3x phone screen in software at a few frames a second.
  async function waitFor(what, test, seconds = 180) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      let s = null;
      try { s = await state(); } catch {}
      if (s && test(s)) return s;
      if (Date.now() > deadline) fail(`timed out waiting for ${what}; last state ${JSON.stringify(s && { store: s.store && s.store.NumberPlayGame, tutorialStep: s.tutorialStep })}; status "${await page.evaluate(() => document.getElementById('status').textContent).catch(() => '?')}"; page errors: ${errors.join(' | ') || 'none'}`);
      await page.waitForTimeout(200);
    }
  }
  const syncs = () => page.evaluate(() => ({ ...Module.firetownStorage }));
  async function waitForSyncAfter(count) {
    const deadline = Date.now() + 20000;
    for (;;) {
      const s = await page.evaluate(() => ({ ...Module.firetownStorage }));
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
  // The share of the picture that is grass green (the town under the guide's veil, too).
  const grassShare = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = 64; copy.height = 112;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0, 64, 112);
    const d = g.getImageData(0, 0, 64, 112).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i + 1] > d[i] + 20 && d[i + 1] > d[i + 2] + 20) ++n;
    return n / (64 * 112);
  });
  const canvasBox = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, bufferW: c.width, bufferH: c.height };
  });
  const tapAt = async (box, r) => page.touchscreen.tap(box.x + r.left + r.width / 2, box.y + r.top + r.height / 2);
  return { state, rect, waitFor, waitForSyncAfter, syncs, pixels, distinctColours, grassShare, canvasBox, tapAt };
}

const differs = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 60;

// Hides and shows the page the way a phone does when the player switches apps.
const setHidden = (page, hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

async function pinch(page, cdp, box) {
  const cx = box.x + box.w / 2, cy = box.y + box.h / 2;
  const fingers = (d) => [{ x: cx - d / 2, y: cy, id: 1 }, { x: cx + d / 2, y: cy, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(260) });
  for (let d = 250; d >= 60; d -= 10) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(500);
}

// What every phone must do from a fresh profile; returns the phone's page for more checks.
// A first load with the CPU throttled 4x, as on a mid-range phone: the time from the page's
// start to the game's first frame on the screen (the guide's welcome, which takes touches),
// with the start's steps. A busy machine slows any one load, so it is the best of up to five,
// and a busy one's figure over the limit is only reported.
async function measureFirstFrame(phone, url) {
  console.log(`# the first interactive frame, ${phone.name} at ${phone.dpr}x, CPU throttled 4x`);
  const times = [];
  const busy = () => loadavg()[0] / cpus().length > 0.5;
  // A busy machine's figure is reported only (below), so it gets fewer tries.
  const attempts = busy() ? 3 : 5;
  for (let attempt = 0; attempt < attempts; ++attempt) {
    const { context, page, cdp, errors } = await openPhone(phone);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('firetown-first-frame').length > 0, null, { timeout: 120000 })
      .catch(() => fail(`no first frame (${errors.join(' | ') || 'no errors'})`));
    const marks = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
      .filter((m) => m.name.startsWith('firetown-')).map((m) => [m.name.slice(9), Math.round(m.startTime)])));
    const s = await probes(page, errors).waitFor('the welcome', (s) => s.tutorialStep === 1 && s.panels && s.panels.boxWelcome === true, 60);
    await context.close();
    check(s.tutorialStep === 1 && errors.length === 0, `the first frame shows the guide's welcome (${errors.join(' | ') || 'no errors'})`);
    times.push(marks['first-frame']);
    console.log(`  ${marks['first-frame']} ms (${Object.entries(marks).map(([k, v]) => `${k} ${v}`).join(', ')})`);
    if (marks['first-frame'] <= limits.firstFrameMs) break;
  }
  const best = Math.min(...times);
  const what = `the first interactive frame is up ${best} ms after the page starts, CPU throttled 4x (limit ${limits.firstFrameMs} ms)`;
  // On a busy machine (the test command builds the other halves beside this one) a figure
  // over the limit is the machine's, not the page's: with more running than half the cores
  // it is reported, not judged.
  if (best > limits.firstFrameMs && busy()) console.log(`  not judged: ${what}, with the machine busy (load ${loadavg()[0].toFixed(1)} on ${cpus().length} cores)`);
  else check(best <= limits.firstFrameMs, what);
}

async function playFirstMinutes(phone, url, { walkOn = false } = {}) {
  console.log(`# ${phone.name} at ${phone.dpr}x`);
  const opened = await openPhone(phone);
  const { page, cdp, errors, chatter } = opened;
  const p = probes(page, errors);
  await page.goto(url);
  let s = await p.waitFor('the first launch with the welcome', (s) => s.tutorialStep === 1 && s.panels && s.panels.boxWelcome === true);
  check(s.store.NumberPlayGame === 1, 'a first launch counts one game played');
  // The panel's opening animation; the frames run meanwhile give the frame rate here.
  const t0 = (await p.state()).time;
  await page.waitForTimeout(1500);
  const t1 = (await p.state()).time;
  console.log(`  ${((t1.frame - t0.frame) / 1.5).toFixed(1)} game frames per wall-clock second (headless, software WebGL)`);

  const box = await p.canvasBox();
  check(box.w >= phone.width - 1 && box.h >= phone.height - 1, `the canvas fills the phone screen (${box.w}x${box.h})`);
  // Sharp: one canvas pixel per device pixel.
  check(box.bufferW === Math.round(box.w * phone.dpr) && box.bufferH === Math.round(box.h * phone.dpr),
        `the canvas is drawn at the device's density (${box.bufferW}x${box.bufferH} for ${box.w}x${box.h} at ${phone.dpr}x)`);
  const insets = await page.evaluate(() => Module.safeAreaInsets());
  check(insets[1] === phone.insets.top && insets[3] === phone.insets.bottom, `the page sees the safe-area insets (${insets})`);
  // The HUD's top bar keeps below the notch.
  const top = await p.rect('Canvas/HUD');
  check(top && top.top >= phone.insets.top - 1 && top.top + top.height <= box.h - phone.insets.bottom + 1,
        `the HUD keeps inside the safe area (${JSON.stringify(top)})`);

  const next = await p.rect('Canvas/Tutorial/Box01Welcome/Bubble/ButNext');
  check(next && next.shown && next.width > 10, 'the welcome button is shown');
  check(next.left >= 0 && next.top >= phone.insets.top && next.left + next.width <= box.w && next.top + next.height <= box.h - phone.insets.bottom,
        'the welcome button is inside the safe area');
  const bubble = await p.rect('Canvas/Tutorial/Box01Welcome/Bubble');
  check((await p.distinctColours()) > 20, 'the canvas shows a drawn picture, not a blank screen');
  const centre = [next.left + next.width / 2, next.top + next.height / 2];
  const inBubble = [bubble.left + bubble.width * 0.5, bubble.top + bubble.height * 0.2];
  // A row across the town between the top bar and the guide: mostly grass and roads.
  const townRow = [0.1, 0.3, 0.5, 0.7, 0.9].map((f) => [box.w * f, box.h * 0.2]);
  const [cButton, cBubble, ...cRow] = await p.pixels([centre, inBubble, ...townRow]);
  const grassShare = await p.grassShare();
  const cTown = cRow.find((c) => c[1] > c[0] + 20 && c[1] > c[2] + 20) || cRow[0];
  console.log(`  colours: button ${cButton}, bubble ${cBubble}, town ${cTown}`);
  if (screenshotDir) {
    const file = path.join(screenshotDir, `web-${phone.name}.png`);
    await page.screenshot({ path: file });
    console.log(`  screenshot: ${file}`);
  }
  check(differs(cButton, cTown) && differs(cBubble, cTown), 'the welcome panel is drawn over the town');
  check(grassShare > 0.03, `the town's grass is drawn (${(grassShare * 100).toFixed(0)}% of the screen)`);

  await p.tapAt(box, next);
  s = await p.waitFor('the guide to move on after the tap', (s) => s.tutorialStep === 2);
  check(s.panels.boxWelcome === false, 'a finger on the welcome button closes it');
  const audio = await page.evaluate(() => (Module.firetownAudio ? Module.firetownAudio.state : 'no sound device'));
  check(audio === 'running' || audio === 'no sound device', `sound runs after the first touch (${audio})`);

  // The guide points at the first building's fire button: a finger sets it burning.
  const fire = await p.rect('Canvas/Labels/City0/Label0/ButFire');
  check(fire && fire.shown, 'the first building offers its fire button');
  await p.tapAt(box, fire);
  s = await p.waitFor('the first fire', (s) => s.buildings && s.buildings[0].buildState === 'burnt', 20);
  check(s.buildings[0].buildState === 'burnt', 'a finger sets the first building on fire');
  if (walkOn) {
    // The guide on: the quest's reward claimed, then the fire engines called.
    s = await p.waitFor('the guide to point at the reward', (s) => s.tutorialStep === 3, 20);
    const claim = await p.rect('Canvas/HUD/QuestPanel/Rows/QuestRow0/Complete/ButClaim');
    check(claim && claim.shown, 'the quest offers its reward');
    await p.tapAt(box, claim);
    s = await p.waitFor('the guide to point at the call button', (s) => s.tutorialStep === 4 && s.panels.boxCallFirecar === true, 20);
    const call = await p.rect('Canvas/HUD/CallButton');
    await p.tapAt(box, call);
    s = await p.waitFor('a fire engine on its way', (s) => s.buildings[0].numberFiremanRegister >= 1, 20);
    check(s.quests[0].isDone === 1 && s.buildings[0].numberFiremanRegister >= 1, 'a finger claims the reward and calls a fire engine');
  }

  // Sent to the background the game stops; back in front it runs on.
  await setHidden(page, true);
  const hiddenAt = (await p.state()).time;
  await page.waitForTimeout(1000);
  const stillAt = (await p.state()).time;
  check(stillAt.frame === hiddenAt.frame && stillAt.seconds === hiddenAt.seconds,
        `the hidden page pauses the game (frame ${hiddenAt.frame} -> ${stillAt.frame})`);
  await setHidden(page, false);
  await page.waitForTimeout(1000);
  const shownAt = (await p.state()).time;
  check(shownAt.frame > stillAt.frame, `the page shown again resumes the game (frame ${stillAt.frame} -> ${shownAt.frame})`);

  check(errors.length === 0, `no errors in the console (${errors.join(' | ')})`);
  check(chatter.length === 0, `nothing but warnings in the console (${chatter.slice(0, 3).join(' | ')})`);
  return { ...opened, p, box };
}


// The save, the offline start and a new version, on one phone's profile.
async function keepsAndUpdates(opened, port, phone0) {
  const { page, cdp, errors, chatter, p, box } = opened;
  const url = `http://127.0.0.1:${port}/firetown.html`;
  console.log('# the save, the offline start and a new build');
  await p.waitForSyncAfter(0);
  check(true, 'the flushed save was synced to the browser\'s storage');

  await page.reload();
  let s = await p.waitFor('the second launch', (s) => s.store && s.store.NumberPlayGame === 2);
  check(s.tutorialStep !== 1 && s.panels.boxWelcome === false, 'the save persisted: no welcome on the second launch');
  check(s.buildings[0].buildState !== 'normal', `the first building's fire was kept (${s.buildings[0].buildState})`);
  await p.waitForSyncAfter(0);

  // Two fingers closing in (the camera starts fully zoomed in), through the browser's real
  // multi-touch events, with no guide holding the camera.
  const before = (await p.state()).camera;
  await pinch(page, cdp, box);
  const after = (await p.state()).camera;
  check(after.orthographicSize !== before.orthographicSize || after.valueRun !== before.valueRun,
        `a two-finger pinch zooms the camera (${before.orthographicSize} -> ${after.orthographicSize})`);
  // The mouse wheel pinches too: rolling it forward spreads the two fingers, zooming back in.
  await page.mouse.move(box.x + box.w / 2, box.y + box.h / 2);
  for (let i = 0; i < 10; ++i) {
    await page.mouse.wheel(0, -60);
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(800);
  const wheeled = (await p.state()).camera;
  check(wheeled.orthographicSize < after.orthographicSize, `the wheel zooms in (${after.orthographicSize} -> ${wheeled.orthographicSize})`);

  // The worker took the page's files; with the server gone the game starts from them.
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const keys = await caches.keys();
    const cache = await caches.open(keys.find((k) => k.startsWith('firetown-')));
    return { keys, files: (await cache.keys()).map((r) => new URL(r.url).pathname), controlled: !!navigator.serviceWorker.controller };
  });
  check(siteList.files.filter((f) => f !== 'service_worker.js').every((f) => cached.files.includes('/' + f)) && cached.controlled,
        `the service worker holds the game's files (${cached.keys}: ${cached.files.length} files)`);
  // Chromium's own view of the page as an app to install (manifest, icons, worker).
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `the page installs as an app (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no installability errors'})`);
  await stopServer();
  await page.reload();
  s = await p.waitFor('a launch with no network', (s) => s.store && s.store.NumberPlayGame === 3);
  check(s.store.NumberPlayGame === 3, 'with no network the game starts from the cache and opens its save');
  await p.waitForSyncAfter(0);  // the launch's count reaches the storage before the page goes

  // A new build: a changed page and a worker with a new fingerprint.
  const html = readFileSync(path.join(site, 'firetown.html'), 'utf8').replace('<title>Firetown</title>', '<title>Firetown</title>\n<meta name="firetown-test-build" content="2">');
  writeFileSync(path.join(site, 'firetown.html'), html);
  const worker = readFileSync(path.join(site, 'service_worker.js'), 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'");
  writeFileSync(path.join(site, 'service_worker.js'), worker);
  // Its precompressed copies too, as the build writes them.
  for (const f of ['firetown.html', 'service_worker.js']) {
    rmSync(path.join(site, f + '.br'), { force: true });
    writeFileSync(path.join(site, f + '.gz'), gzipSync(readFileSync(path.join(site, f)), { level: 9 }));
  }
  await startServer(port);
  await page.goto(url);
  await p.waitFor('a launch while the new build comes in', (s) => s.store && s.store.NumberPlayGame === 4);
  await p.waitForSyncAfter(0);
  const marker = () => page.evaluate(() => !!document.querySelector('meta[name=firetown-test-build]'));
  check(!(await marker()), 'the start right after the new build still runs the cached one');
  const came = await page.evaluate(async () => {
    while (!Module.serviceWorkerUpdate) await new Promise((r) => setTimeout(r, 100));
    const checked = await Module.serviceWorkerUpdate;
    const deadline = Date.now() + 30000;
    while (Date.now() < deadline) {
      const keys = await caches.keys();
      if (keys.some((k) => k.endsWith('-next')) && keys.length === 1) return checked;
      await new Promise((r) => setTimeout(r, 200));
    }
    return `${checked}, but the caches are ${await caches.keys()}`;
  });
  console.log('  new build: ' + came);
  await page.goto(url);
  await p.waitFor('the launch of the new build', (s) => s.store && s.store.NumberPlayGame === 5);
  await p.waitForSyncAfter(0);
  const keys = await page.evaluate(() => caches.keys());
  check((await marker()) && keys.length === 1 && keys[0].endsWith('-next'),
        `the next start runs the new build and the old cache is gone (${keys})`);
  check(errors.length === 0, `no page errors (${errors.join(' | ')})`);

  // --- A save code exported by the native game opens here, and comes back out whole ---
  const code = readFileSync(path.join(here, 'native_save_code.txt'), 'utf8').trim();
  const nativeKeys = readFileSync(path.join(here, 'native_save_list.txt'), 'utf8').trim().split('\n').map((l) => l.split('\t'));
  const tapAt = async (where) => {
    const r = await p.rect(where);
    if (!r || !r.shown) fail(`${where} is not shown`);
    await page.touchscreen.tap(box.x + r.left + r.width / 2, box.y + r.top + r.height / 2);
  };
  await tapAt('Canvas/HUD/ButSettings');
  await p.waitFor('the settings panel', (s) => s.panels.boxSettings === true);
  page.once('dialog', (d) => d.accept(code));  // the code pasted into the page's text box
  await tapAt('Canvas/SaveCare/BoxSettings/Window/ButImport');
  s = await p.waitFor('the import to be confirmed', (s) => s.panels.boxConfirm === true);
  const holds = s.texts['Canvas/SaveCare/BoxSaveConfirm/Window/TextConfirmBody'];
  check(/\$98\.76B · Downtown Heights · 2 managers/.test(holds), `the panel shows what the code holds (${holds.split('\n')[1]})`);
  await tapAt('Canvas/SaveCare/BoxSaveConfirm/Window/ButConfirm');
  s = await p.waitFor('the game on the imported save', (s) => s.wallet && s.wallet.totalMoney === '98765432100' && s.indexLevelMap === 2);
  check(s.texts['Canvas/HUD/CityTitle/TextMap'] === 'Downtown Heights', `the imported city is shown (${s.texts['Canvas/HUD/CityTitle/TextMap']})`);
  check(/^\$?98\.76B$/.test(s.texts["Canvas/HUD/TopBar/MoneyBox/TextTotalMoney"]), `the imported money is shown (${s.texts['Canvas/HUD/TopBar/MoneyBox/TextTotalMoney']})`);
  const sameValue = (type, text, value) => (type === 'float' ? Math.fround(Number(text)) === Math.fround(value)
    : type === 'int' ? Number(text) === value : text === value);
  // The launch counts itself (NumberPlayGame); every other key is as the native game wrote it.
  const wrong = nativeKeys.filter(([k, t, v]) => k !== 'NumberPlayGame' && !sameValue(t, v, s.store[k]));
  check(wrong.length === 0, `every imported key has the native value (${nativeKeys.length} keys; wrong: ${JSON.stringify(wrong)})`);
  await p.waitForSyncAfter((await p.syncs()).synced);
  // Export here; the native game reads the code back (when the test is given the binary).
  await tapAt('Canvas/HUD/ButSettings');
  await p.waitFor('the settings panel', (s) => s.panels.boxSettings === true);
  await tapAt('Canvas/SaveCare/BoxSettings/Window/ButExport');
  const exported = await page.waitForFunction(() => Module.firetownExported, null, { timeout: 10000 }).then((h) => h.jsonValue());
  s = await p.state();
  check(/^FT1_[A-Za-z0-9_-]+$/.test(exported), `Export gives a save code (${exported.length} characters)`);
  if (nativeBinary) {
    const back = path.join(site, 'back.db');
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
  s = await p.waitFor('the restore panel', (s) => s.saves && s.saves.damaged === true && s.panels.boxRestore === true);
  const offered = s.texts['Canvas/SaveCare/BoxRestore/Window/Backup/TextBackupSummary'];
  check(/Downtown Heights/.test(offered), `the newest good backup is offered (${offered})`);
  await page.goto(`http://127.0.0.1:${port}/`);
  check((await fileRecord('/persist/save.dat', null)) === damaged, 'leaving at the panel leaves the damaged save as it was');
  await page.goto(url);
  await p.waitFor('the restore panel again', (s) => s.saves && s.saves.damaged === true && s.panels.boxRestore === true);
  await page.waitForTimeout(500);
  const restoreButton = await p.rect('Canvas/SaveCare/BoxRestore/Window/ButRestoreBackup');
  await page.touchscreen.tap(box.x + restoreButton.left + restoreButton.width / 2, box.y + restoreButton.top + restoreButton.height / 2);
  s = await p.waitFor('the restored game', (s) => s.saves && s.saves.damaged === false && s.wallet && s.wallet.totalMoney === '98765432100');
  check(s.panels.boxRestore === false, 'the backup is restored and the game runs on it');
  // The game logs the damaged save as an error; nothing else may go wrong.
  const unexpected = errors.filter((e) => !/the save cannot be opened/.test(e));
  check(unexpected.length === 0, `no other page errors (${unexpected.join(' | ')})`);
  await p.waitForSyncAfter((await p.syncs()).synced);
  await page.goto(`http://127.0.0.1:${port}/`);
  const aside = (await fileNames()).filter((n) => /^\/persist\/save\.damaged-\d{8}-\d{6}\.dat$/.test(n));
  check(aside.length === 1 && (await fileRecord(aside[0], null)) === damaged, `the damaged save is kept as ${aside[0]}`);

  // --- A save the game cannot use now (a folder where the file is): the reason on the canvas ---
  // The save's record is kept under another name meanwhile and put back after.
  const moveRecord = (from, to, folder) => page.evaluate(([from, to, folder]) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      const get = files.get(from);
      get.onsuccess = () => {
        files.put(get.result, to);
        if (folder) files.put({ timestamp: new Date(), mode: 0o40755 }, from);
        else files.delete(from);
      };
      tx.oncomplete = () => resolve(true);
      tx.onerror = () => reject(tx.error);
    };
  }), [from, to, folder]);
  await moveRecord('/persist/save.dat', '/persist/kept-by-test.dat', true);
  errors.length = 0;
  chatter.length = 0;
  await page.goto(url);
  const reason = await page.waitForFunction(() => Module.failure, null, { timeout: 120000 }).then((h) => h.jsonValue());
  check(/save\.dat' is a folder, not a file/.test(reason), `a save that cannot be used is refused with its reason (${reason})`);
  const shell = await page.evaluate(() => ({ loader: document.getElementById('loader').className,
                                             label: document.getElementById('canvas').getAttribute('aria-label') }));
  check(/gone/.test(shell.loader) && shell.label.startsWith('Firetown could not start: '), `the page gives the canvas to the reason (${JSON.stringify(shell)})`);
  await page.waitForTimeout(500);
  const again = await p.rect('Canvas/StartFailure/Safe/Window/ButClose');
  const text = await p.rect('Canvas/StartFailure/Safe/Window/Reason/TextReason');
  check(again && again.shown && again.width > 40 && again.top + again.height <= box.h - phone0.insets.bottom,
        `the panel offers TRY AGAIN inside the safe area (${JSON.stringify(again)})`);
  const [cCorner, cReason, cButton] = await p.pixels([[4, box.h / 2], [text.left + 4, text.top + 4],
                                                     [again.left + again.width / 2, again.top + again.height * 0.8]]);
  check(cCorner[2] > cCorner[0] && cCorner[0] < 60 && cReason.every((c) => c > 200) && cButton[1] > cButton[0] + 40,
        `the reason is drawn on the game's panel (backdrop ${cCorner}, reason box ${cReason}, button ${cButton})`);
  if (screenshotDir) {
    const file = path.join(screenshotDir, 'web-start-failure-390x844.png');
    await page.screenshot({ path: file });
    console.log(`  screenshot: ${file}`);
  }
  // Each reason is an error in the console; nothing else is.
  const others = errors.filter((e) => !/could not start|is a folder, not a file/.test(e));
  check(others.length === 0 && chatter.length === 0, `only the reason reaches the console (${[...others, ...chatter].join(' | ') || 'nothing else'})`);
  await page.touchscreen.tap(box.x + again.left + again.width / 2, box.y + again.top + again.height / 2);
  await page.waitForFunction(() => performance.getEntriesByType('navigation')[0].type === 'reload' && Module.failure, null, { timeout: 120000 });
  check(true, 'TRY AGAIN loads the page again (and it says why again)');
  await page.goto(`http://127.0.0.1:${port}/`);
  await moveRecord('/persist/kept-by-test.dat', '/persist/save.dat', false);
  await page.goto(url);
  s = await p.waitFor('the game on its save again', (s) => s.wallet && s.wallet.totalMoney === '98765432100');
  check(s.saves.damaged === false, 'with the file back the game starts on it, nothing lost');
}

// The whole download from a server that compresses nothing, and gzipped (what a compressing
// one sends), file by file.
function countDownload() {
  console.log('# the download');
  let plain = 0, gzipped = 0;
  for (const f of siteList.files) {
    const bytes = readFileSync(path.join(site, f));
    const packed = Math.min(bytes.length, gzipSync(bytes, { level: 9 }).length);
    plain += bytes.length;
    gzipped += packed;
    console.log(`  ${f}: ${bytes.length} bytes, ${packed} gzipped`);
  }
  const mb = (n) => (n / 1024 / 1024).toFixed(2) + ' MB';
  check(plain <= limits.plainBytes, `the whole download is ${mb(plain)} uncompressed (limit ${mb(limits.plainBytes)})`);
  check(gzipped <= limits.gzippedBytes, `the whole download is ${mb(gzipped)} gzipped (limit ${mb(limits.gzippedBytes)})`);
}

// The first load on a slow network, the loader's bar part-way (for the docs' pictures).
async function pictureSlowLoad(phone, url) {
  const { page, cdp, errors } = await openPhone(phone);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 200 * 1024, uploadThroughput: 100 * 1024 });
  await page.goto(url, { waitUntil: 'commit' });
  const deadline = Date.now() + 60000;
  let share = 0;
  while (Date.now() < deadline && share < 35) {
    share = await page.evaluate(() => Number(document.getElementById('progress').getAttribute('aria-valuenow'))).catch(() => 0);
    await page.waitForTimeout(100);
  }
  const file = path.join(screenshotDir, `web-loading-${phone.name}.png`);
  await page.screenshot({ path: file });
  console.log(`  screenshot at ${share}% loaded: ${file}`);
  check(share >= 35 && share < 100, `a slow first load shows its progress (${share}%)`);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.context().close();
  check(errors.length === 0, `no errors in the console on the slow load (${errors.join(' | ')})`);
}

// Lighthouse's mobile run (its own throttling, the system's Chromium) on the served page.
async function lighthouseRun(url) {
  console.log('# Lighthouse (mobile)');
  const { default: lighthouse } = await import('lighthouse');
  const chromeLauncher = await import('chrome-launcher');
  const profile = mkdtempSync(path.join(tmpdir(), 'firetown-lighthouse-'));
  profiles.push(profile);
  const chrome = await chromeLauncher.launch({
    chromePath: chromiumPath, userDataDir: profile, logLevel: 'silent',
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  try {
    const t = Date.now();
    // The game draws every frame, so the page is never idle: its load is called done after
    // a while instead of waiting out Lighthouse's longer limit (a warning, not a failure).
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                           onlyCategories: ['performance', 'accessibility', 'best-practices'] },
                                    { extends: 'lighthouse:default', settings: { maxWaitForLoad: 15000 } });
    const lhr = result.lhr;
    if (lhr.runtimeError) fail(`Lighthouse could not run: ${lhr.runtimeError.message}`);
    for (const w of lhr.runWarnings || []) console.log(`  (Lighthouse: ${w.split('\n')[0]})`);
    const score = (c) => (lhr.categories[c].score === null ? null : Math.round(lhr.categories[c].score * 100));
    const audit = (a) => lhr.audits[a] || {};
    console.log(`  performance ${score('performance')}, accessibility ${score('accessibility')}, best practices ${score('best-practices')} (${((Date.now() - t) / 1000).toFixed(0)} s)`);
    for (const a of ['first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'total-blocking-time', 'interactive', 'total-byte-weight'])
      console.log(`  ${audit(a).title}: ${audit(a).displayValue}`);
    const failing = (c) => lhr.categories[c].auditRefs.map((r) => lhr.audits[r.id])
      .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'notApplicable' && a.scoreDisplayMode !== 'manual')
      .map((a) => `${a.id}: ${a.title}`);
    for (const [category, least] of Object.entries(lighthouseLimits))
      check(lhr.categories[category].score >= least,
            `Lighthouse ${lhr.categories[category].title}: ${score(category)} (at least ${least * 100}; failing: ${failing(category).join('; ') || 'none'})`);
    for (const id of ['uses-text-compression', 'total-byte-weight'])
      check(audit(id).score === null || audit(id).score >= 0.9 || audit(id).scoreDisplayMode === 'notApplicable',
            `Lighthouse finds no "${audit(id).title}" (${audit(id).displayValue || 'passed'})`);
  } finally {
    await chrome.kill();
  }
}

try {
  countDownload();
  const port = await freePort();
  await startServer(port);
  const url = `http://127.0.0.1:${port}/firetown.html`;
  const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const purposes = (p) => manifest.icons.filter((i) => i.purpose.split(' ').includes(p));
  check(manifest.display === 'fullscreen' && manifest.orientation === 'portrait' && manifest.icons.length >= 2 &&
        manifest.icons.every((i) => existsSync(path.join(site, i.src)) && statSync(path.join(site, i.src)).size > 1000),
        'the manifest names a full-screen portrait app with its icons');
  check(purposes('any').length >= 1 && purposes('maskable').length >= 1 && manifest.icons.every((i) => i.purpose.split(' ').length === 1),
        'the manifest has separate "any" and "maskable" icons');
  for (const [n, phone] of phones.entries()) {
    const t = Date.now();
    if (n === 0) await measureFirstFrame(phone, url);
    const opened = await playFirstMinutes(phone, url, n === 0 ? { walkOn: true } : {});
    if (n === 0) await keepsAndUpdates(opened, port, phone);
    await opened.context.close();
    console.log(`  ${phone.name}: ${((Date.now() - t) / 1000).toFixed(1)} s`);
  }
  if (screenshotDir) await pictureSlowLoad(phones[0], url);
  if (runLighthouse) await lighthouseRun(url);
  console.log(`PASS (${((Date.now() - started) / 1000).toFixed(1)} s)`);
} finally {
  for (const context of contexts) await context.close().catch(() => {});
  await stopServer();
  for (const profile of profiles) rmSync(profile, { recursive: true, force: true });
  rmSync(site, { recursive: true, force: true });
}
