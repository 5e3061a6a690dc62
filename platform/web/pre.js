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
// Calls one of the game's exports with an owner and a text; returns the text it answers (an error,
// or '' when all went well). Both copies live on the game's heap and are freed here.
Module.cremaTextCall = function (call, owner, text) {
  var n = lengthBytesUTF8(text) + 1, p = Module._malloc(n);
  stringToUTF8(text, p, n);
  var answer = call(owner, p);
  Module._free(p);
  var result = UTF8ToString(answer);
  Module._free(answer);
  return result;
};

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
      var error = Module.cremaTextCall(Module._crema_play, game, text);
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

// Save export and import (the game's settings panel): the archive goes out as a download and
// comes in through a file picker. A picked archive the game takes waits in the data folder; once
// that has reached IndexedDB the page reloads and the start puts it in place.
Module.cremaDownloadSave = function (path, name) {
  var data = FS.readFile(path);
  FS.unlink(path);
  var url = URL.createObjectURL(new Blob([data], { type: 'application/json' }));
  var a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  a.remove();
  // The download has its own reference by the time this runs.
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
};
Module.cremaPickSave = function (transfer, most) {
  var old = document.getElementById('crema-save-picker');
  if (old) old.remove();
  var input = document.createElement('input');
  input.id = 'crema-save-picker';
  input.type = 'file';
  input.accept = '.json,application/json';
  input.style.display = 'none';
  document.body.appendChild(input);
  input.addEventListener('cancel', function () { input.remove(); });
  input.addEventListener('change', function () {
    var file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    // More than an archive may hold is not read: the game refuses it by its size.
    file.slice(0, most).arrayBuffer().then(function (buffer) {
      var path = '/tmp/crema-import.json';
      FS.writeFile(path, new Uint8Array(buffer));
      if (Module.cremaTextCall(Module._crema_save_picked, transfer, path)) return;
      Module.cremaSync();
      Module.cremaSynced().then(function () { location.reload(); });
    });
  });
  input.click();
};
