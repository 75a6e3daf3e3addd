// Starts Splash Derby in the page: checks what the browser can do, makes sure only one tab
// plays (the saves in IndexedDB have one writer), downloads the game with a real progress
// bar, mounts the saves and hands the canvas to the module.
'use strict';
(function () {
  const GAME_JS = 'splashderby.js';
  const GAME_WASM = 'splashderby.wasm';
  const GAME_DATA = 'splashderby.data';
  const LOCK_NAME = 'splashderby-game';
  const SAVES = '/saves';

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const loading = $('loading');
  const statusLine = $('status');
  const fill = $('fill');
  const bar = $('bar');
  const problem = $('problem');
  const retry = $('retry');
  const textInput = $('textinput');

  let Module = null;    // the game's module object once created
  let running = false;  // the first frame is drawn
  let failed = false;

  // ---- loading screen ------------------------------------------------------------------

  function setStatus(text) { statusLine.textContent = text; }

  function setProgress(fraction) {
    const pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = pct + '%';
    bar.setAttribute('aria-valuenow', String(pct));
  }

  // Shows what went wrong in words on the loading screen; the button does `action`.
  function showProblem(text, buttonLabel, action) {
    failed = true;
    loading.classList.remove('gone');
    bar.hidden = true;
    setStatus('');
    problem.textContent = text;
    problem.hidden = false;
    retry.textContent = buttonLabel || 'Reload';
    retry.hidden = false;
    retry.onclick = action || (() => location.reload());
  }

  function clearProblem() {
    failed = false;
    problem.hidden = true;
    retry.hidden = true;
    bar.hidden = false;
  }

  const mb = (n) => (n / 1048576).toFixed(1);
  const reason = (e) => String((e && e.message) || e || 'unknown error').replace(/[.\s]+$/, '');

  // ---- what the browser must have ------------------------------------------------------

  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return 'This browser cannot run WebAssembly, which Splash Derby is made of. Please open it in a current browser.';
    let gl = null;
    try {
      gl = document.createElement('canvas').getContext('webgl2');
    } catch (e) { /* reported below */ }
    if (!gl)
      return 'This browser cannot draw WebGL 2 graphics, which Splash Derby needs. ' +
             'Turn on hardware acceleration (graphics acceleration) in the browser\'s settings, ' +
             'update the browser, or try another one.';
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();   // give the scratch context back at once
    return null;
  }

  // ---- one tab plays ---------------------------------------------------------------------

  let channel = null;   // kept open by the playing tab when the handshake decided it

  // Resolves true when this tab may play. A granted Web Lock is held for the page's life.
  function claimGame() {
    if (window.isSecureContext && navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
          resolve(!!lock);
          return lock ? new Promise(() => {}) : undefined;
        }).catch((e) => {
          console.warn('Splash Derby: no Web Lock, starting anyway:', e);
          resolve(true);
        });
      });
    }
    if (typeof BroadcastChannel === 'function') return handshake();
    return Promise.resolve(true);
  }

  // Without locks (plain http from another address): ask the other tabs who plays. Two tabs
  // asking at once both answer "deciding" with their random id and the lower id plays.
  function handshake() {
    return new Promise((resolve) => {
      const ch = new BroadcastChannel(LOCK_NAME);
      const me = Math.random();
      let deciding = true;
      const lose = () => {
        if (!deciding) return;
        deciding = false;
        clearTimeout(timer);
        ch.close();
        resolve(false);
      };
      ch.onmessage = (event) => {
        const m = event.data || {};
        if (m.type === 'who-plays') {
          if (!deciding) ch.postMessage({ type: 'i-play' });
          else {
            ch.postMessage({ type: 'deciding', id: me });
            if (m.id < me) lose();
          }
        } else if (m.type === 'i-play' || (m.type === 'deciding' && m.id < me)) {
          lose();
        }
      };
      const timer = setTimeout(() => {
        deciding = false;
        channel = ch;
        resolve(true);
      }, 300);
      ch.postMessage({ type: 'who-plays', id: me });
    });
  }

  // ---- downloads with progress ---------------------------------------------------------

  const downloads = {};   // name -> {loaded, total}

  function showDownloadProgress() {
    let loaded = 0, total = 0, unknown = false;
    for (const name in downloads) {
      const d = downloads[name];
      loaded += d.loaded;
      if (d.total) total += Math.max(d.total, d.loaded);
      else unknown = true;
    }
    if (total && !unknown) {
      setProgress(0.95 * loaded / total);
      setStatus('Downloading… ' + mb(loaded) + ' of ' + mb(total) + ' MB');
    } else {
      setStatus('Downloading… ' + mb(loaded) + ' MB');
    }
  }

  class DownloadError extends Error {}

  // fetch() whose body counts into the progress bar as it streams.
  async function download(name, contentType) {
    const d = downloads[name] = { loaded: 0, total: 0 };
    let response;
    try {
      response = await fetch(name, { credentials: 'same-origin' });
    } catch (e) {
      throw new DownloadError('Could not download ' + name + ': the connection failed. ' +
                              'Check that you are online, then try again.');
    }
    if (!response.ok)
      throw new DownloadError('Could not download ' + name + ': the server answered ' +
                              response.status + (response.statusText ? ' ' + response.statusText : '') + '.');
    // A compressed answer's length is not what the stream counts.
    if (!response.headers.get('Content-Encoding')) d.total = Number(response.headers.get('Content-Length')) || 0;
    showDownloadProgress();
    const headers = { 'Content-Type': contentType };
    if (!response.body || typeof ReadableStream !== 'function') {
      const whole = await response.arrayBuffer();
      d.loaded = whole.byteLength;
      showDownloadProgress();
      return new Response(whole, { headers });
    }
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        let chunk;
        try {
          chunk = await reader.read();
        } catch (e) {
          const err = new DownloadError('The download of ' + name + ' broke off. Check the connection, then try again.');
          controller.error(err);
          throw err;
        }
        if (chunk.done) {
          d.total = d.loaded;
          showDownloadProgress();
          controller.close();
          return;
        }
        d.loaded += chunk.value.byteLength;
        showDownloadProgress();
        controller.enqueue(chunk.value);
      },
      cancel(reason) { return reader.cancel(reason); },
    });
    // Our own content type, so streaming compilation works even behind a server that labels
    // .wasm wrongly.
    return new Response(counted, { headers });
  }

  async function downloadScript() {
    const text = await (await download(GAME_JS, 'text/javascript')).text();
    const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
    await new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = url;
      s.onload = resolve;
      s.onerror = () => reject(new Error(GAME_JS + ' could not be run'));
      document.head.appendChild(s);
    });
    URL.revokeObjectURL(url);
    if (typeof window.createSplashDerby !== 'function')
      throw new Error(GAME_JS + ' did not define the game (createSplashDerby is missing)');
  }

  async function compileWasm() {
    const response = await download(GAME_WASM, 'application/wasm');
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  async function downloadData() {
    return (await download(GAME_DATA, 'application/octet-stream')).arrayBuffer();
  }

  // ---- saves: IndexedDB behind /saves ----------------------------------------------------

  let savesMounted = false;
  let syncing = false;
  let syncAgain = false;
  let syncCount = 0;      // finished writes to IndexedDB, for tests
  let idleWaiters = [];
  let askedPersistent = false;

  function indexedDbReachable() {
    try {
      return !!window.indexedDB;
    } catch (e) {   // some browsers throw instead of answering with storage turned off
      return false;
    }
  }

  // preRun: runs before the game's main, which opens its save database in /saves.
  function mountSaves(mod) {
    const FS = mod.FS;
    const IDBFS = mod.IDBFS || (FS.filesystems && FS.filesystems.IDBFS);
    mod.sdStorageOk = false;
    try {
      FS.mkdir(SAVES);
    } catch (e) { /* already there */ }
    if (!IDBFS || !indexedDbReachable()) {
      console.warn('Splash Derby: no IndexedDB here; progress lives only as long as this page.');
      return;
    }
    try {
      FS.mount(IDBFS, {}, SAVES);
    } catch (e) {
      console.warn('Splash Derby: could not mount the saves:', e);
      return;
    }
    mod.addRunDependency('sd-saves');
    setStatus('Opening saved progress…');
    FS.syncfs(true, (err) => {
      if (err) {
        // Refused storage (private mode, blocked site data): play on in memory.
        console.warn('Splash Derby: could not read saved progress from IndexedDB:', err);
        try {
          FS.unmount(SAVES);
        } catch (e) { /* stays as it is */ }
      } else {
        savesMounted = true;
        mod.sdStorageOk = true;
      }
      mod.removeRunDependency('sd-saves');
    });
  }

  // Called by the game after every committed group of writes, and by the page when it goes
  // away. One sync at a time; asks during a sync make exactly one more after it.
  function persist() {
    if (!savesMounted || !Module) return;
    if (!askedPersistent) {
      askedPersistent = true;
      if (navigator.storage && navigator.storage.persist)
        navigator.storage.persist().catch(() => {});
    }
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        const first = Module.sdStorageOk !== false;
        Module.sdStorageOk = false;
        console.error('Splash Derby: saving progress to IndexedDB failed:', err);
        // The game says, as on a full disk, that progress is not being saved;
        // the next commit's copy tries again.
        if (first) {
          try {
            Module.ccall('sd_storage_failed', null, [], []);
          } catch (e) { /* the module is gone: nothing left to tell */ }
        }
      } else {
        syncCount++;
        Module.sdStorageOk = true;
      }
      if (syncAgain) {
        syncAgain = false;
        persist();
      } else {
        const waiters = idleWaiters;
        idleWaiters = [];
        waiters.forEach((w) => w());
      }
    });
  }

  function persistIdle() {
    if (!syncing) return Promise.resolve();
    return new Promise((resolve) => idleWaiters.push(resolve));
  }

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
  document.addEventListener('freeze', persist);

  // ---- page behaviour around the game ----------------------------------------------------

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // A phone may take the GPU back from a page in the background; the game cannot draw again
  // without starting over, and its progress is saved.
  canvas.addEventListener('webglcontextlost', () => {
    persist();
    const kept = savesMounted && Module && Module.sdStorageOk;
    showProblem('The browser reset the game\'s graphics. Reload to play on' +
                (kept ? ': your progress is kept.' : '.'), 'Reload');
  });
  // Older Safari zooms on pinch whatever the viewport says.
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  // Browsers start audio suspended until a gesture; SDL makes its context whenever the game
  // opens audio, so every gesture looks again (cheap when nothing is suspended).
  function resumeAudio() {
    try {
      const ctx = Module && Module.SDL2 && Module.SDL2.audioContext;
      if (ctx && ctx.state !== 'running' && typeof ctx.resume === 'function') ctx.resume().catch(() => {});
    } catch (e) { /* no audio is no reason to stop */ }
  }
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });

  // The browser's back acts as the game's Escape and never leaves a round.
  window.addEventListener('popstate', () => {
    if (!running) return;
    try {
      Module.ccall('sd_back', null, [], []);
    } catch (e) {
      console.error('Splash Derby: sd_back failed:', e);
    }
    history.pushState({ splashDerby: true }, '');
  });

  function showKeyboard(show) {
    if (show) {
      textInput.value = '';
      typed = '';
      textInput.focus({ preventScroll: true });
    } else {
      textInput.blur();
    }
  }

  // A phone's keyboard types by composition: its keys arrive as keyCode 229 with no
  // keypress, which is all SDL reads text from. So the field's changes are replayed to the
  // game as the key events SDL listens for. Changes a real key made (a hardware keyboard)
  // SDL has already seen and are only noted.
  let typed = '';        // the field's text as the game has been given it
  let realKey = false;   // a key with a real key code is down
  window.addEventListener('keydown', (e) => {
    if (e.isTrusted) realKey = e.keyCode !== 229 && e.key !== 'Unidentified' && e.key !== 'Process';
  }, true);
  window.addEventListener('keyup', (e) => { if (e.isTrusted) realKey = false; }, true);

  function sendKey(type, init) {
    // From the canvas it bubbles to whichever of canvas, document or window SDL listens on.
    canvas.dispatchEvent(new KeyboardEvent(type, { bubbles: true, cancelable: true, ...init }));
  }

  textInput.addEventListener('input', () => {
    const now = textInput.value;
    if (realKey) {
      typed = now;
      return;
    }
    const from = Array.from(typed), to = Array.from(now);
    let same = 0;
    while (same < from.length && same < to.length && from[same] === to[same]) same++;
    for (let i = from.length; i > same; i--) {
      sendKey('keydown', { key: 'Backspace', code: 'Backspace', keyCode: 8, which: 8 });
      sendKey('keyup', { key: 'Backspace', code: 'Backspace', keyCode: 8, which: 8 });
    }
    for (const ch of to.slice(same)) {
      const code = ch.codePointAt(0);
      sendKey('keypress', { key: ch, charCode: code, which: code });
    }
    typed = now;
  });
  // Focusing a field makes some browsers scroll the page toward it: the game never moves.
  textInput.addEventListener('focus', () => setTimeout(() => window.scrollTo(0, 0), 0));
  window.addEventListener('scroll', () => {
    if (window.scrollX || window.scrollY) window.scrollTo(0, 0);
  });

  function firstFrame() {
    if (running) return;
    running = true;
    window.sdFirstFrameMs = performance.now();
    setProgress(1);
    loading.classList.add('gone');
    history.pushState({ splashDerby: true }, '');
    registerServiceWorker();
  }

  // After the first frame, so its install does not compete with the game's own downloads.
  // The browser itself looks for a new sw.js after each start (within about a minute here);
  // a new build installs beside the running one and the next start plays it.
  function registerServiceWorker() {
    if (!(window.isSecureContext && 'serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.warn('Splash Derby: no offline copy (service worker refused):', e);
    });
  }

  window.addEventListener('error', (event) => {
    if (running || failed) return;
    showProblem('Splash Derby could not start: ' + reason(event.message || 'a script error') + '.', 'Reload');
  });

  // ---- start ----------------------------------------------------------------------------

  // A build that changed under a loading page can leave parts of two builds: one fresh
  // reload fixes that, a second failure is shown.
  function reloadOnceFor(error) {
    const key = 'splashderby-reloaded';
    try {
      if (!sessionStorage.getItem(key)) {
        sessionStorage.setItem(key, '1');
        location.reload();
        return true;
      }
      sessionStorage.removeItem(key);
    } catch (e) { /* no session storage: show the error */ }
    console.error(error);
    return false;
  }

  async function start() {
    clearProblem();
    const missing = missingFeature();
    if (missing) {
      showProblem(missing, 'Try again', start);
      return;
    }
    setStatus('Loading…');
    if (!(await claimGame())) {
      showProblem('Splash Derby is already open in another tab. Play there, or close it and press Try again.',
                  'Try again', start);
      return;
    }

    let wasmModule, data;
    try {
      [, wasmModule, data] = await Promise.all([downloadScript(), compileWasm(), downloadData()]);
    } catch (e) {
      if (e instanceof DownloadError) showProblem(e.message, 'Try again', () => location.reload());
      else if (!reloadOnceFor(e))
        showProblem('This browser could not load the game\'s code (' + reason(e) + ').', 'Reload');
      return;
    }
    setStatus('Starting…');
    setProgress(0.97);

    Module = {
      canvas,
      arguments: ['--data-dir', SAVES],
      locateFile: (path) => new URL(path, document.baseURI).href,
      instantiateWasm(imports, receiveInstance) {
        WebAssembly.instantiate(wasmModule, imports).then(
          (instance) => receiveInstance(instance, wasmModule),
          (e) => {
            if (!reloadOnceFor(e)) showProblem('The game\'s code does not fit this page (' + reason(e) + ').', 'Reload');
          });
        return {};
      },
      // The data file came with the others; a size that does not match this script's
      // table means another build, which the packager then fetches itself.
      getPreloadedPackage(name, size) {
        if (!data || !String(name).endsWith(GAME_DATA) || data.byteLength !== size) return null;
        const d = data;
        data = null;
        return d;
      },
      preRun: [mountSaves],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      // Only the data packager's own download (when it fetches the data itself) is news.
      setStatus: (text) => { if (/^Downloading/.test(text) && !running && !failed) setStatus(text); },
      onAbort: (what) => {
        showProblem('Splash Derby stopped: ' + reason(what || 'an internal error') + '. Reload the page to play on.', 'Reload');
      },
      sdStorageOk: false,
      sdPersist: persist,
      sdFirstFrame: firstFrame,
      sdShowKeyboard: showKeyboard,
    };

    window.splashDerby = {
      module: Module,
      state: () => JSON.parse(Module.ccall('sd_state', 'string', [], [])),
      get firstFrameMs() { return window.sdFirstFrameMs; },
      get storageOk() { return Module.sdStorageOk; },
      get savesWritten() { return syncCount; },
      persistIdle,
    };

    try {
      await window.createSplashDerby(Module);
      try { sessionStorage.removeItem('splashderby-reloaded'); } catch (e) { /* fine */ }
    } catch (e) {
      if (!failed) showProblem('Splash Derby could not start: ' + reason(e) + '.', 'Reload');
    }
  }

  start();
})();
