// The page's side of the game, run before the game's main: the data folder on IndexedDB, the
// durable writes after each save, the page's hiding, sound after the first gesture, and the
// JavaScript API crema.dump() / crema.play(text).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  // Under node (the headless check) there is no IndexedDB: the folder lives in memory, and the
  // machine's files are at /host, for the dump and the input file.
  if (typeof indexedDB === 'undefined') {
    if (typeof NODEFS !== 'undefined' && typeof process !== 'undefined') {
      FS.mkdir('/host');
      FS.mount(NODEFS, { root: '/' }, '/host');
    }
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('crema-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('crema: saves could not be read from IndexedDB: ' + err);
    removeRunDependency('crema-data');
  });
});

// Writes the data folder to IndexedDB; a request during a write runs once that write is done.
(function () {
  var writing = false, again = false, waiting = [];
  Module.cremaSync = function () {
    if (typeof indexedDB === 'undefined') return;
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('crema: saves could not be written to IndexedDB: ' + err);
      if (again) { again = false; Module.cremaSync(); return; }
      var done = waiting; waiting = [];
      done.forEach(function (f) { f(); });
    });
  };
  // Resolves once every write asked for so far has reached IndexedDB.
  Module.cremaSynced = function () {
    return new Promise(function (resolve) {
      if (!writing) resolve(); else waiting.push(resolve);
    });
  };
})();

// The game's main hands over its state; from then on the page can reach it.
Module.cremaStarted = function (game) {
  var api = {
    dump: function () {
      var p = Module._crema_dump(game);
      var text = UTF8ToString(p);
      Module._free(p);
      return JSON.parse(text);
    },
    // Plays an input file's commands from the next frame on; resolves (with an error text, or
    // '' when all went well) once they have played out.
    play: function (text) {
      var n = lengthBytesUTF8(text) + 1, p = Module._malloc(n);
      stringToUTF8(text, p, n);
      var e = Module._crema_play(game, p);
      Module._free(p);
      var error = UTF8ToString(e);
      Module._free(e);
      if (error) return Promise.resolve(error);
      return new Promise(function (resolve) {
        (function wait() {
          if (!Module._crema_running(game) || !Module._crema_playing(game)) resolve(''); else setTimeout(wait, 10);
        })();
      });
    },
    frame: function () { return Module._crema_frame(game); },
    running: function () { return !!Module._crema_running(game); },
    synced: function () { return Module.cremaSynced(); },
  };
  if (typeof window !== 'undefined') {
    window.crema = api;
    // Hidden or left: the game pauses (and saves, which writes the folder out).
    var hidden = function (on) { Module._crema_page_hidden(game, on ? 1 : 0); };
    document.addEventListener('visibilitychange', function () { hidden(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function () { hidden(true); });
    window.addEventListener('pageshow', function (e) { if (e.persisted) hidden(false); });
    // Browsers start sound only after a gesture: SDL's audio context resumes at the first one.
    var resume = function () {
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (ctx && ctx.state === 'suspended') ctx.resume();
    };
    ['pointerdown', 'touchstart', 'keydown'].forEach(function (t) { window.addEventListener(t, resume, true); });
  }
  Module.crema = api;
  if (Module.onCremaReady) Module.onCremaReady(api);
};
