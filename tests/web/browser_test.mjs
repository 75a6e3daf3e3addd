// Plays the browser build in headless Chromium on a phone-sized touch screen: the lobby
// draws, taps, drags and a phone keyboard reach the game, a hidden page pauses and back
// resumes, a round ends and its coins survive a reload, a second tab is refused, refused
// storage still plays, and the installed copy starts offline and gives way to a new build.
// Prints one JSON line of timings and then "N passed, N failed".
//
//   node browser_test.mjs [--dir build/web] [--out DIR] [--chromium PATH]
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startServer } from './serve.mjs';

const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The PLAY button's face, and where the lobby puts its middle on this screen: the native
// game's lobby in a 390 x 844 window, read off its screenshot.
const PLAY_RGB = [61, 214, 140];
const PLAY_AT = { x: 0.5, y: 708 / 844 };
const NAME_AT = { x: 0.5, y: 125 / 844 };   // the lobby's name field, from the same picture
const STEER_PX = 80;   // a drag's length in CSS pixels, about the built-in player's
const ROUND_LIMIT_MS = 240_000;

function parseArgs(argv) {
  const o = { dir: 'build/web', out: 'build/web-test/out', chromium: process.env.CHROMIUM || '' };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in o) || i + 1 >= argv.length) {
      console.error(`usage: browser_test.mjs [--dir DIR] [--out DIR] [--chromium PATH] (not '${argv[i]}')`);
      process.exit(2);
    }
    o[key] = argv[++i];
  }
  return o;
}

function findChromium(given) {
  if (given) return given;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium or set CHROMIUM');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const angleDiff = (a, b) => Math.abs(((a - b + 540) % 360) - 180);

// ---- steps -----------------------------------------------------------------------------

const results = [];
let shotPage = null;   // the page a failing step is pictured from
let outDir = '';

async function step(name, fn, { needs = [] } = {}) {
  const missing = needs.filter((n) => !results.find((r) => r.name === n && r.ok));
  if (missing.length) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: not tried, it needs "${missing.join('", "')}"`);
    return;
  }
  const t0 = Date.now();
  try {
    await fn();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    const file = path.join(outDir, `${results.length}-${name.replace(/[^a-z0-9]+/gi, '-')}.png`);
    let pictured = '';
    try {
      if (shotPage && !shotPage.isClosed()) {
        await shotPage.screenshot({ path: file });
        pictured = ` (screenshot: ${file})`;
      }
    } catch { /* a dead page has no picture */ }
    console.log(`FAIL ${name}: ${e.message}${pictured}`);
  }
}

function check(cond, message) {
  if (!cond) throw new Error(message);
}

// ---- the game page ---------------------------------------------------------------------

async function state(page) {
  return page.evaluate(() => window.splashDerby.state());
}

async function waitState(page, test, what, timeout) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (test(last)) return last;
    await sleep(250);
  }
  throw new Error(`${what} did not happen within ${timeout / 1000} s; the game says ${JSON.stringify(last)}`);
}

// Loads the page (or reloads it) and waits until the game has drawn its first frame.
async function openGame(page, url, { reload = false, timeout = 120_000 } = {}) {
  if (reload) await page.reload({ waitUntil: 'load' });
  else await page.goto(url, { waitUntil: 'load' });
  try {
    await page.waitForFunction(() => {
      const problem = document.getElementById('problem');
      return window.sdFirstFrameMs !== undefined || !problem || !problem.hidden;
    }, { timeout, polling: 200 });
  } catch {
    const status = await page.evaluate(() => document.getElementById('status').textContent).catch(() => '?');
    throw new Error(`no first frame within ${timeout / 1000} s (the loading screen says "${status}")`);
  }
  const problem = await page.evaluate(() => {
    const p = document.getElementById('problem');
    if (!p) return `not the game's page but "${document.title}": ${document.body.innerText.slice(0, 200)}`;
    return p.hidden ? null : p.textContent;
  });
  check(!problem, `the loading screen shows a problem: "${problem}"`);
}

// Where the screen shows the PLAY button's colour, in CSS pixels: the count of such pixels
// and their middle. The picture is decoded by the page itself, so no image library is needed.
async function findColour(page, rgb, tolerance = 14) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64, rgb, tol, dpr) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0, sx = 0, sy = 0;
    for (let y = 0; y < c.height; y += 2)
      for (let x = 0; x < c.width; x += 2) {
        const i = (y * c.width + x) * 4;
        if (Math.abs(px[i] - rgb[0]) <= tol && Math.abs(px[i + 1] - rgb[1]) <= tol && Math.abs(px[i + 2] - rgb[2]) <= tol) {
          n++;
          sx += x;
          sy += y;
        }
      }
    // Every second pixel each way was looked at: one hit stands for four device pixels.
    return n ? { area: n * 4 / (dpr * dpr), x: sx / n / dpr, y: sy / n / dpr } : { area: 0 };
  }, png, rgb, tolerance, VIEWPORT.deviceScaleFactor);
}

async function drag(page, from, dx, dy, steps = 6, stepMs = 30) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + (dx * i) / steps, from.y + (dy * i) / steps);
    await sleep(stepMs);
  }
  await page.touchscreen.touchEnd();
}

// A drag toward a heading, as the game reads them: 0 is up the screen, 90 to the right.
async function steer(page, heading) {
  const r = (heading * Math.PI) / 180;
  const mid = { x: VIEWPORT.width / 2, y: VIEWPORT.height / 2 };
  await drag(page, mid, Math.sin(r) * STEER_PX, -Math.cos(r) * STEER_PX);
}

// Frames drawn and main-thread time per frame over `frames` animation frames.
async function measureFrames(page, frames) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const before = await metric();
  const deltas = await page.evaluate((n) => new Promise((resolve) => {
    const out = [];
    let last = performance.now();
    const tick = (t) => {
      out.push(t - last);
      last = t;
      if (out.length < n) requestAnimationFrame(tick);
      else resolve(out);
    };
    requestAnimationFrame(tick);
  }), frames);
  const after = await metric();
  await cdp.detach();
  deltas.shift();   // from the call to the first frame, not a frame
  const sorted = [...deltas].sort((a, b) => a - b);
  return {
    frameIntervalMsMedian: +sorted[Math.floor(sorted.length / 2)].toFixed(2),
    frameIntervalMsP95: +sorted[Math.floor(sorted.length * 0.95)].toFixed(2),
    mainThreadMsPerFrame: +(((after.TaskDuration - before.TaskDuration) * 1000) / deltas.length).toFixed(2),
    scriptMsPerFrame: +(((after.ScriptDuration - before.ScriptDuration) * 1000) / deltas.length).toFixed(2),
  };
}

// ---- run -------------------------------------------------------------------------------

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  const dir = path.resolve(opts.dir);
  outDir = path.resolve(opts.out);
  if (!existsSync(path.join(dir, 'index.html'))) {
    console.error(`browser_test: ${dir}/index.html is missing: run ./scripts/web.sh first`);
    process.exit(1);
  }
  mkdirSync(outDir, { recursive: true });
  for (const f of readdirSync(outDir)) if (/^\d+-.*\.png$/.test(f)) rmSync(path.join(outDir, f));   // an earlier run's
  const chromium = findChromium(opts.chromium);
  // Served from a copy, which the update step turns into a next build.
  const served = mkdtempSync(path.join(tmpdir(), 'splashderby-web-'));
  cpSync(dir, served, { recursive: true });
  const server = await startServer({ root: served, host: '127.0.0.1', port: 0 });
  const url = server.url;
  const profile = mkdtempSync(path.join(tmpdir(), 'splashderby-chromium-'));
  const args = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',   // WebGL 2 on the CPU
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--mute-audio',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');   // Chromium refuses root with its sandbox
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  const metrics = { url, viewport: `${VIEWPORT.width}x${VIEWPORT.height}@${VIEWPORT.deviceScaleFactor}` };

  const page = await browser.newPage();
  shotPage = page;
  await page.setViewport(VIEWPORT);
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));

  let play = null;
  await step('the lobby draws its PLAY button', async () => {
    await openGame(page, url);
    const s = await waitState(page, (s) => s.state === 'GameStateWaiting', 'the lobby', 20_000);
    check(await page.evaluate(() => window.splashDerby.storageOk === true),
          'the page says saves cannot be kept (sdStorageOk is not true) in a plain profile');
    // The lobby may still be fading in after its first frame.
    const end = Date.now() + 10_000;
    do {
      play = await findColour(page, PLAY_RGB);
      if (play.area > 3000) break;
      await sleep(500);
    } while (Date.now() < end);
    check(play.area > 3000, `only ${Math.round(play.area)} px² of the PLAY colour rgb(${PLAY_RGB}) on screen (lobby state ${JSON.stringify(s)})`);
    const ex = PLAY_AT.x * VIEWPORT.width, ey = PLAY_AT.y * VIEWPORT.height;
    check(Math.abs(play.x - ex) < 40 && Math.abs(play.y - ey) < 60,
          `the PLAY colour is centred at (${play.x.toFixed(0)}, ${play.y.toFixed(0)}), not near (${ex}, ${ey.toFixed(0)})`);
  });

  await step('the name field takes a phone keyboard\'s typing', async () => {
    await page.touchscreen.tap(NAME_AT.x * VIEWPORT.width, NAME_AT.y * VIEWPORT.height);
    await page.waitForFunction(() => document.activeElement === document.getElementById('textinput'), { timeout: 5000 })
      .catch(() => { throw new Error('a tap on the name field did not focus the page\'s text field (Module.sdShowKeyboard)'); });
    check(await page.evaluate(() => window.scrollY === 0 && document.getElementById('canvas').getBoundingClientRect().top === 0),
          'the page scrolled when the text field took the focus');
    // A phone keyboard inserts text without key codes; a hardware key comes after it.
    const cdp = await page.createCDPSession();
    for (const ch of 'Bo') {
      await cdp.send('Input.insertText', { text: ch });
      await sleep(150);
    }
    await cdp.detach();
    await page.keyboard.type('x', { delay: 100 });
    await sleep(300);
    await page.keyboard.press('Enter');
    const s = await waitState(page, (s) => s.playerName !== '', 'the name being taken', 5_000);
    check(s.playerName === 'Box', `typed "Bo" on the phone keyboard and "x" on keys, the game took "${s.playerName}"`);
    await page.waitForFunction(() => document.activeElement !== document.getElementById('textinput'), { timeout: 5000 })
      .catch(() => { throw new Error('the text field kept the focus after Enter (Module.sdShowKeyboard(false))'); });
  }, { needs: ['the lobby draws its PLAY button'] });

  let coinsBefore = 0;
  let writesBefore = 0;
  await step('a tap on PLAY starts a round', async () => {
    const s = await state(page);
    coinsBefore = s.coins;
    writesBefore = await page.evaluate(() => window.splashDerby.savesWritten);
    await page.touchscreen.tap(play.x, play.y);
    await waitState(page, (s) => s.state !== 'GameStateWaiting', 'leaving the lobby after the tap', 10_000);
    await waitState(page, (s) => s.state === 'GameStatePlaying' && s.player, 'the round starting', 20_000);
  }, { needs: ['the lobby draws its PLAY button'] });

  await step('a hidden page pauses the round; back resumes it', async () => {
    const s = await state(page);
    check(s.state === 'GameStatePlaying' && !s.paused, `not in a running round: ${JSON.stringify(s)}`);
    const other = await browser.newPage();   // a real tab switch: the game's tab becomes hidden
    await other.goto('about:blank');
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
    await sleep(500);
    await page.bringToFront();
    await other.close();
    await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 });
    await waitState(page, (s) => s.paused === true, 'the pause after the page was hidden', 5_000);
    const before = page.url();
    await page.evaluate(() => history.back()).catch(() => {});   // the phone's back gesture
    await sleep(1000);
    const stayed = await page.evaluate(() => !!window.splashDerby).catch(() => false);
    if (!stayed || page.url() !== before) {
      const left = page.url();
      await openGame(page, url);   // the later steps need the game again
      throw new Error(`back left the game's page (for ${left})`);
    }
    await waitState(page, (s) => s.paused === false, 'back resuming the paused round', 5_000);
  }, { needs: ['a tap on PLAY starts a round'] });

  await step('a drag turns the car', async () => {
    const s0 = await state(page);
    check(s0.state === 'GameStatePlaying' && s0.player, `not in a running round: ${JSON.stringify(s0)}`);
    const start = s0.player.heading;
    // Toward the island's middle, which keeps the round going; or square off it when the
    // car already heads there.
    const home = (Math.atan2(-s0.player.x, -s0.player.z) * 180) / Math.PI;
    const target = (angleDiff(start, home) > 45 ? home : start + 90 + 360) % 360;
    await steer(page, target);
    const end = Date.now() + 3000;
    let s = s0;
    while (Date.now() < end) {
      s = await state(page);
      if (!s.player || angleDiff(s.player.heading, start) > 20) break;
      await sleep(150);
    }
    check(s.player, `the round ended before the drag showed: ${JSON.stringify(s)}`);
    check(angleDiff(s.player.heading, start) > 20,
          `a drag toward ${target.toFixed(0)}° left the heading at ${s.player.heading}° (it was ${start}°)`);
  }, { needs: ['a tap on PLAY starts a round'] });

  await step('frame time during a round', async () => {
    // Steered back toward the middle meanwhile, so the round outlasts the count.
    let measuring = true;
    const keepOn = (async () => {
      while (measuring) {
        const s = await state(page);
        if (s.state === 'GameStatePlaying' && s.player && !s.paused)
          await steer(page, (Math.atan2(-s.player.x, -s.player.z) * 180) / Math.PI);
        await sleep(400);
      }
    })();
    try {
      Object.assign(metrics, await measureFrames(page, 120));
      metrics.frameTimeMeasuredIn = (await state(page)).state;   // GameStatePlaying unless the car fell in
    } finally {
      measuring = false;
      await keepOn;
    }
  }, { needs: ['a tap on PLAY starts a round'] });

  let coinsAfter = 0;
  await step('a round ends', async () => {
    // Straight out to sea from wherever the car is, again and again, until the result.
    const end = Date.now() + ROUND_LIMIT_MS;
    let s = await state(page);
    check(s.state !== 'GameStateWaiting', `no round is running: ${JSON.stringify(s)}`);
    while (s.state !== 'GameStateResult' && Date.now() < end) {
      if (s.paused) await page.evaluate(() => window.splashDerby.module.ccall('sd_back', null, [], []));
      else if (s.state === 'GameStatePlaying' && s.player) await steer(page, (Math.atan2(s.player.x, s.player.z) * 180) / Math.PI);
      await sleep(300);
      s = await state(page);
    }
    check(s.state === 'GameStateResult', `no result after ${ROUND_LIMIT_MS / 1000} s: ${JSON.stringify(s)}`);
    coinsAfter = s.coins;
    check(coinsAfter > coinsBefore, `the round paid nothing: ${coinsBefore} coins before, ${coinsAfter} after`);
  }, { needs: ['a tap on PLAY starts a round'] });

  await step('the coins survive a reload', async () => {
    // The game asks for a save after its write; wait for it to reach IndexedDB.
    await page.waitForFunction((n) => window.splashDerby.savesWritten > n, { timeout: 10_000 }, writesBefore)
      .catch(() => { throw new Error('the game never asked the page to save (Module.sdPersist) after the round'); });
    await page.evaluate(() => window.splashDerby.persistIdle());
    await openGame(page, url, { reload: true });
    const s = await waitState(page, (s) => s.state === 'GameStateWaiting', 'the lobby after the reload', 20_000);
    check(s.coins === coinsAfter, `${coinsAfter} coins before the reload, ${s.coins} after`);
  }, { needs: ['a round ends'] });

  await step('saves queue one copy behind another, and a failed copy is flagged', async () => {
    // Three asks while one copy runs make exactly one more copy after it.
    const copies = await page.evaluate(async () => {
      const sd = window.splashDerby;
      const before = sd.savesWritten;
      for (let i = 0; i < 3; i++) sd.module.sdPersist();
      await sd.persistIdle();
      return sd.savesWritten - before;
    });
    check(copies === 2, `three asks for a save made ${copies} copies to IndexedDB, not 2`);
    const ok = await page.evaluate(async () => {
      const sd = window.splashDerby;
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = () => { throw new DOMException('The disk is full.', 'QuotaExceededError'); };
      try {
        sd.module.sdPersist();
        await sd.persistIdle();
        return sd.storageOk;
      } finally {
        IDBDatabase.prototype.transaction = transaction;
      }
    });
    check(ok === false, 'a failed copy to IndexedDB left sdStorageOk true');
  }, { needs: ['the coins survive a reload'] });

  // One tab plays: through the Web Lock, and through the tabs' handshake where a page has no
  // locks (plain http from another address). Each case in a fresh profile of its own.
  const noLocks = () => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  for (const [how, init] of [['a Web Lock', null], ['the tabs\' handshake', noLocks]]) {
    await step(`a second tab says the game is already open (${how})`, async () => {
      const context = await browser.createBrowserContext();
      try {
        const tab = async () => {
          const p = await context.newPage();
          await p.setViewport(VIEWPORT);
          if (init) await p.evaluateOnNewDocument(init);
          return p;
        };
        const first = await tab();   // in front: a hidden tab draws no frames
        shotPage = first;
        await openGame(first, url);
        const second = await tab();
        shotPage = second;
        await second.goto(url, { waitUntil: 'load' });
        await second.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 10_000 })
          .catch(() => { throw new Error('the second tab shows no message'); });
        const text = await second.evaluate(() => document.getElementById('problem').textContent);
        check(/already open in another tab/.test(text), `the second tab says "${text}"`);
        check(await second.evaluate(() => window.splashDerby === undefined && !window.createSplashDerby),
              'the second tab loaded the game anyway');
      } finally {
        shotPage = page;
        await context.close();
      }
      await page.bringToFront();
    }, { needs: ['the lobby draws its PLAY button'] });
  }

  await step('refused storage still starts the game, with sdStorageOk false', async () => {
    const context = await browser.createBrowserContext();
    try {
      const p = await context.newPage();
      await p.setViewport(VIEWPORT);
      // As a private window or blocked site data answers.
      await p.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission.', 'SecurityError'); };
      });
      shotPage = p;
      await openGame(p, url);
      await waitState(p, (s) => s.state === 'GameStateWaiting', 'the lobby without storage', 20_000);
      check(await p.evaluate(() => window.splashDerby.storageOk === false), 'sdStorageOk is not false without IndexedDB');
    } finally {
      shotPage = page;
      await context.close();
    }
    await page.bringToFront();
  }, { needs: ['the lobby draws its PLAY button'] });

  // The offline copy is whole once the service worker is active; its install fails on any
  // file of its list that the server does not give.
  async function serviceWorkerReady(p) {
    const why = await p.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then(() => null),
      new Promise((resolve) => setTimeout(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        resolve(r ? `installing ${!!r.installing}, waiting ${!!r.waiting}, active ${!!r.active}` : 'no registration');
      }, 30_000)),
    ]));
    check(!why, `no active service worker after 30 s (${why}): see that every file of sw.js's list is served`);
  }

  await step('the installed copy starts offline', async () => {
    await serviceWorkerReady(page);
    await page.setOfflineMode(true);
    try {
      await openGame(page, url, { reload: true, timeout: 60_000 });
      await waitState(page, (s) => s.state === 'GameStateWaiting', 'the lobby offline', 20_000);
      check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the offline page was not served by the service worker');
    } finally {
      await page.setOfflineMode(false);
    }
  }, { needs: ['the lobby draws its PLAY button'] });

  await step('the browser can install it as an app', async () => {
    await serviceWorkerReady(page);
    const cdp = await page.createCDPSession();
    try {
      const manifest = await cdp.send('Page.getAppManifest');
      check(manifest.url && manifest.errors.length === 0,
            `the manifest ${manifest.url || '(none)'} has errors: ${JSON.stringify(manifest.errors)}`);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
    } finally {
      await cdp.detach();
    }
  }, { needs: ['the lobby draws its PLAY button'] });

  await step('a new build replaces the offline copy', async () => {
    const sw = path.join(served, 'sw.js');
    const text = readFileSync(sw, 'utf8');
    const m = /'(splashderby-[^']*)'/.exec(text);
    check(m, 'sw.js names no splashderby- cache');
    const next = m[1] + '-next';
    writeFileSync(sw, text.replace(m[0], `'${next}'`));
    await openGame(page, url, { reload: true });
    // The browser looks for a new sw.js when the page's main thread goes idle, which a game
    // drawing in software never does here: with the tab in the background it does at once.
    const other = await browser.newPage();
    let keys = [];
    try {
      await other.goto('about:blank');
      await other.bringToFront();
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      const end = Date.now() + 90_000;
      while (Date.now() < end) {
        keys = await page.evaluate(() => caches.keys());
        if (keys.length === 1 && keys[0] === next) break;
        await sleep(500);
      }
    } finally {
      await page.bringToFront();
      await other.close();
    }
    check(keys.length === 1 && keys[0] === next, `the caches are ${JSON.stringify(keys)}, not only "${next}"`);
    const files = JSON.parse(/const FILES = (\[.*?\]);/s.exec(text)[1]);
    const held = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).length, next);
    check(held === files.length, `the new cache holds ${held} files of the build's ${files.length}`);
    await openGame(page, url, { reload: true });
  }, { needs: ['the installed copy starts offline'] });

  await page.close();
  shotPage = null;

  await step('first frame of 5 fresh loads', async () => {
    const times = [];
    for (let i = 0; i < 5; i++) {
      const context = await browser.createBrowserContext();   // its own storage and cache
      const p = await context.newPage();
      await p.setViewport(VIEWPORT);
      await p.setCacheEnabled(false);
      shotPage = p;
      await openGame(p, url);
      times.push(await p.evaluate(() => window.sdFirstFrameMs));
      shotPage = null;
      await context.close();
    }
    times.sort((a, b) => a - b);
    metrics.firstFrameMsMedian = Math.round(times[2]);
    metrics.firstFrameMs = times.map(Math.round);
  });

  await browser.close();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(served, { recursive: true, force: true });

  const failed = results.filter((r) => !r.ok).length;
  if (failed && consoleLines.length) {
    console.log('the game page\'s console, last lines:');
    for (const l of consoleLines.slice(-30)) console.log('  ' + l);
  }
  console.log(JSON.stringify({ browserTest: metrics }));
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(`browser_test: ${e.stack || e}`);
  process.exit(1);
});
