// The browser's own <video> element decodes the game's clips (platform/web/WebVideoSource): the
// file's bytes from the data folder become a Blob address for an element kept off the page, muted
// and never playing; the game seeks it to the time of each frame it wants and copies the latest
// frame that has arrived, drawn into a canvas, into the frame's pixels.
mergeInto(LibraryManager.library, {
  $CremaVideo: {
    preparing: {},   // path -> clip being read, until Open takes it
    clips: {},       // id -> clip an open decoder plays
    nextId: 1,
    loadSeconds: 10,

    kind: function (path) {
      var dot = path.lastIndexOf('.');
      var types = { '.webm': 'video/webm', '.mkv': 'video/webm', '.mp4': 'video/mp4', '.m4v': 'video/mp4',
                    '.mov': 'video/quicktime', '.ogv': 'video/ogg' };
      return types[path.slice(dot).toLowerCase()] || '';
    },

    // The frame rate a WebM file states (its video track's DefaultDuration), 0 when it states none.
    // The element itself never tells it.
    webmFrameRate: function (b) {
      function vint(at, keepMarker) {
        if (at >= b.length) return null;
        var first = b[at], length = 1, mask = 0x80;
        while (length <= 8 && !(first & mask)) { length++; mask >>= 1; }
        if (length > 8 || at + length > b.length) return null;
        var value = keepMarker ? first : first & (mask - 1), unknown = value === mask - 1;
        for (var k = 1; k < length; k++) { value = value * 256 + b[at + k]; unknown = unknown && b[at + k] === 0xff; }
        return { value: value, length: length, unknown: !keepMarker && unknown };
      }
      var SEGMENT = 0x18538067, TRACKS = 0x1654AE6B, ENTRY = 0xAE, CLUSTER = 0x1F43B675;
      var TYPE = 0x83, DURATION = 0x23E383;
      var entries = [], at = 0;
      while (at < b.length) {
        var id = vint(at, true);
        if (!id) break;
        var size = vint(at + id.length, false);
        if (!size) break;
        at += id.length + size.length;
        if (id.value === CLUSTER) break;   // the tracks come before the first frames
        if (id.value === SEGMENT || id.value === TRACKS || id.value === ENTRY) {
          if (id.value === ENTRY) entries.push({ type: 0, duration: 0 });
          continue;                        // into the element
        }
        if (size.unknown) break;
        if ((id.value === TYPE || id.value === DURATION) && entries.length && size.value <= 8) {
          var v = 0;
          for (var k = 0; k < size.value; k++) v = v * 256 + b[at + k];
          entries[entries.length - 1][id.value === TYPE ? 'type' : 'duration'] = v;
        }
        at += size.value;
      }
      for (var i = 0; i < entries.length; i++) {
        if (entries[i].type === 1 && entries[i].duration > 0) return 1e9 / entries[i].duration;
      }
      return 0;
    },

    // Reads the file and loads it into a new element; the clip is ready once its first frame is
    // copied, or failed with the reason.
    start: function (path) {
      var clip = { state: 'loading', error: '', width: 0, height: 0, fps: 0, duration: 0,
                   pixels: null, target: 0, at: 0, seeking: false };
      if (typeof document === 'undefined') {
        clip.state = 'failed';
        clip.error = 'this host has no video element';
        return clip;
      }
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        clip.state = 'failed';
        clip.error = 'no such file';
        return clip;
      }
      clip.fps = CremaVideo.webmFrameRate(bytes);
      var type = CremaVideo.kind(path);
      clip.url = URL.createObjectURL(new Blob([bytes], type ? { type: type } : {}));
      var el = document.createElement('video');
      el.muted = true;
      el.playsInline = true;
      el.preload = 'auto';
      el.setAttribute('aria-hidden', 'true');
      el.style.cssText = 'position:fixed;left:-10000px;top:0;width:16px;height:16px;pointer-events:none';
      clip.el = el;
      var fail = function (why) {
        if (clip.state !== 'loading') return;
        clip.state = 'failed';
        clip.error = why;
        CremaVideo.release(clip);
      };
      el.addEventListener('error', function () {
        var e = el.error;
        var names = { 1: 'aborted', 2: 'a network error', 3: 'it does not decode', 4: 'the browser cannot play this format' };
        fail((e && (names[e.code] || 'error ' + e.code)) + (e && e.message ? ' (' + e.message + ')' : ''));
      });
      el.addEventListener('loadedmetadata', function () {
        clip.width = el.videoWidth;
        clip.height = el.videoHeight;
        clip.duration = el.duration;
        if (!(clip.width > 0 && clip.height > 0)) fail('it holds no picture');
      });
      el.addEventListener('seeked', function () {
        clip.seeking = false;
        CremaVideo.copy(clip);
        if (clip.state === 'loading' && clip.pixels) clip.state = 'ready';
        CremaVideo.seek(clip);
      });
      // The first frame: a seek to the start copies it once it is there.
      el.addEventListener('loadeddata', function () {
        if (clip.state !== 'loading' || !(clip.width > 0)) return;
        clip.seeking = true;
        el.currentTime = 0;
      });
      // An element that neither loads nor fails would keep the video (and a stepped page) waiting.
      setTimeout(function () { fail('the browser did not load it within ' + CremaVideo.loadSeconds + ' s'); },
                 CremaVideo.loadSeconds * 1000);
      el.src = clip.url;
      document.body.appendChild(el);
      return clip;
    },

    copy: function (clip) {
      if (!clip.el || !(clip.width > 0)) return;
      if (!clip.canvas) {
        clip.canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(clip.width, clip.height)
                                                              : document.createElement('canvas');
        clip.canvas.width = clip.width;
        clip.canvas.height = clip.height;
        clip.context = clip.canvas.getContext('2d', { willReadFrequently: true });
      }
      clip.context.drawImage(clip.el, 0, 0, clip.width, clip.height);
      clip.pixels = clip.context.getImageData(0, 0, clip.width, clip.height).data;
    },

    // One seek at a time, to the latest time asked for.
    seek: function (clip) {
      if (clip.seeking || !clip.el || clip.target === clip.at) return;
      clip.seeking = true;
      clip.at = clip.target;
      clip.el.currentTime = clip.target;
    },

    release: function (clip) {
      if (clip.el) {
        clip.el.removeAttribute('src');
        clip.el.load();
        clip.el.remove();
        clip.el = null;
      }
      if (clip.url) URL.revokeObjectURL(clip.url);
      clip.url = null;
      clip.pixels = null;
    },
  },

  // 1 while the browser is still reading a file for crema_video_prepare.
  crema_video_loading__deps: ['$CremaVideo'],
  crema_video_loading: function () {
    for (var path in CremaVideo.preparing) if (CremaVideo.preparing[path].state === 'loading') return 1;
    return 0;
  },

  // 1 once crema_video_open can answer for path (ready or failed), 0 while it is still loading.
  crema_video_prepare__deps: ['$CremaVideo'],
  crema_video_prepare: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    var clip = CremaVideo.preparing[path];
    if (!clip) clip = CremaVideo.preparing[path] = CremaVideo.start(path);
    return clip.state === 'loading' ? 0 : 1;
  },

  // The clip's id, its size in size[0..1], its frame rate (0: not stated) and length in seconds
  // in times[0..1]; 0 with the reason in error when it does not open.
  crema_video_open__deps: ['$CremaVideo'],
  crema_video_open: function (pathPtr, size, times, error, errorSize) {
    var path = UTF8ToString(pathPtr);
    var clip = CremaVideo.preparing[path];
    if (!clip || clip.state !== 'ready') {
      stringToUTF8(clip ? clip.error || 'the file is still loading' : 'the file was not prepared', error, errorSize);
      if (clip && clip.state === 'failed') delete CremaVideo.preparing[path];
      return 0;
    }
    delete CremaVideo.preparing[path];
    var id = CremaVideo.nextId++;
    CremaVideo.clips[id] = clip;
    HEAP32[size >> 2] = clip.width;
    HEAP32[(size >> 2) + 1] = clip.height;
    HEAPF64[times >> 3] = clip.fps;
    HEAPF64[(times >> 3) + 1] = clip.duration;
    return id;
  },

  // Asks for the frame at time seconds and copies the latest one that has arrived into pixels;
  // 0 when pixels is too small.
  crema_video_frame__deps: ['$CremaVideo'],
  crema_video_frame: function (id, time, pixels, size) {
    var clip = CremaVideo.clips[id];
    if (!clip || !clip.pixels || clip.pixels.length > size) return 0;
    clip.target = time;
    CremaVideo.seek(clip);
    HEAPU8.set(clip.pixels, pixels);
    return 1;
  },

  crema_video_close__deps: ['$CremaVideo'],
  crema_video_close: function (id) {
    var clip = CremaVideo.clips[id];
    if (!clip) return;
    delete CremaVideo.clips[id];
    CremaVideo.release(clip);
  },
});
