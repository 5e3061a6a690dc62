// The page's network. The web client's side (platform/web/WebHttpClient): one fetch a request,
// each under its own AbortController for the time limits and the size cap. Results wait here
// until the game's I/O phase takes them (crema_fetch_next, crema_fetch_take), so no answer ever
// runs game code outside a frame. Under node without fetch every request fails at once. And the
// address opener's (platform/web/WebAddressOpener): a new tab.
mergeInto(LibraryManager.library, {
  $CremaFetch: {
    clients: {},
    nextClient: 1,
    scheme: function (url) {
      var m = /^([a-zA-Z][a-zA-Z0-9+.-]*):/.exec(url);
      return m ? m[1].toLowerCase() : '';
    },
  },

  crema_fetch_open__deps: ['$CremaFetch'],
  crema_fetch_open: function () {
    var handle = CremaFetch.nextClient++;
    CremaFetch.clients[handle] = { running: new Map(), finished: [] };
    return handle;
  },

  crema_fetch_close__deps: ['$CremaFetch'],
  crema_fetch_close: function (handle) {
    var c = CremaFetch.clients[handle];
    if (!c) return;
    c.running.forEach(function (r) { r.stop(); });
    delete CremaFetch.clients[handle];
  },

  // A GET (or, for reach, a HEAD whose answer is not read: any answer means the server is there).
  // connectMs runs until the answer's head has come, totalMs until its last byte.
  crema_fetch_start__deps: ['$CremaFetch'],
  crema_fetch_start: function (handle, id, urlPtr, maxBytes, connectMs, totalMs, follow, reach) {
    var c = CremaFetch.clients[handle];
    if (!c) return;
    var url = UTF8ToString(urlPtr);
    var scheme = CremaFetch.scheme(url);
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var timers = [], why = '';
    var r = {
      stop: function () {
        timers.forEach(clearTimeout);
        if (controller) controller.abort();
      },
    };
    c.running.set(id, r);
    // The one way a request ends: its result waits for the next poll. A cancelled one is dropped.
    var finish = function (status, outcome, body, error, finalUrl) {
      if (c.running.get(id) !== r) return;
      c.running.delete(id);
      r.stop();
      c.finished.push({ id: id, status: status, outcome: outcome, body: body, error: error, finalUrl: finalUrl });
    };
    var fail = function (error) { finish(0, 2, null, error, ''); };
    if (typeof fetch !== 'function' || !controller) {
      fail('this page has no fetch');
      return;
    }
    var limit = function (ms, text) {
      timers.push(setTimeout(function () { why = text; controller.abort(); }, ms));
    };
    limit(connectMs, 'no answer within ' + connectMs + ' ms');
    limit(totalMs, 'the answer took longer than ' + totalMs + ' ms');
    var init = { signal: controller.signal, credentials: 'omit', cache: 'no-store', redirect: follow ? 'follow' : 'manual' };
    if (reach) {
      // An opaque answer (the browser allows no other mode across origins without CORS), which
      // the browser only gives with redirects followed.
      init.method = 'HEAD';
      init.mode = 'no-cors';
      init.redirect = 'follow';
    }
    fetch(url, init).then(function (res) {
      clearTimeout(timers[0]);
      if (reach) { finish(res.status, 0, null, '', url); return; }
      if (res.type === 'opaqueredirect') { finish(0, 2, null, 'redirect not followed', url); return; }
      var finalUrl = res.url || url;
      // A redirect keeps the scheme: no https address sends us on to plain http.
      if (CremaFetch.scheme(finalUrl) !== scheme) {
        controller.abort();
        finish(0, 2, null, 'redirected to another scheme: ' + CremaFetch.scheme(finalUrl), finalUrl);
        return;
      }
      var tooLarge = 'answer larger than ' + maxBytes + ' bytes';
      // An announced length past the cap fails before any byte is read.
      var announced = Number(res.headers.get('Content-Length'));
      if (announced > maxBytes) { controller.abort(); fail(tooLarge); return; }
      if (!res.body || !res.body.getReader) {
        return res.arrayBuffer().then(function (buffer) {
          if (buffer.byteLength > maxBytes) { fail(tooLarge); return; }
          finish(res.status, res.status >= 400 ? 1 : 0, new Uint8Array(buffer), '', finalUrl);
        });
      }
      var reader = res.body.getReader(), parts = [], size = 0;
      var read = function () {
        return reader.read().then(function (part) {
          if (part.done) {
            var body = new Uint8Array(size), at = 0;
            parts.forEach(function (p) { body.set(p, at); at += p.length; });
            finish(res.status, res.status >= 400 ? 1 : 0, body, '', finalUrl);
            return;
          }
          size += part.value.length;
          if (size > maxBytes) { controller.abort(); fail(tooLarge); return; }
          parts.push(part.value);
          return read();
        });
      };
      return read();
    }).catch(function (e) {
      fail(why || ('the request failed: ' + ((e && e.message) || String(e))));
    });
  },

  crema_fetch_cancel__deps: ['$CremaFetch'],
  crema_fetch_cancel: function (handle, id) {
    var c = CremaFetch.clients[handle];
    var r = c && c.running.get(id);
    if (!r) return;
    c.running.delete(id);
    r.stop();
  },

  // Requests still waiting for their result.
  crema_fetch_unanswered__deps: ['$CremaFetch'],
  crema_fetch_unanswered: function (handle) {
    var c = CremaFetch.clients[handle];
    return c ? c.running.size : 0;
  },

  // The oldest result's id (0: none yet) and its sizes in fields: status, outcome (0 answered,
  // 1 answered with an error status, 2 failed), body bytes, error and final address in UTF-8.
  crema_fetch_next__deps: ['$CremaFetch'],
  crema_fetch_next: function (handle, fields) {
    var c = CremaFetch.clients[handle];
    if (!c || c.finished.length === 0) return 0;
    var f = c.finished[0];
    HEAP32[(fields >> 2) + 0] = f.status;
    HEAP32[(fields >> 2) + 1] = f.outcome;
    HEAP32[(fields >> 2) + 2] = f.body ? f.body.length : 0;
    HEAP32[(fields >> 2) + 3] = lengthBytesUTF8(f.error);
    HEAP32[(fields >> 2) + 4] = lengthBytesUTF8(f.finalUrl);
    return f.id;
  },

  // Copies the oldest result into the game's buffers (the texts with room for their ends) and
  // forgets it.
  crema_fetch_take__deps: ['$CremaFetch'],
  crema_fetch_take: function (handle, body, error, finalUrl) {
    var c = CremaFetch.clients[handle];
    if (!c || c.finished.length === 0) return;
    var f = c.finished.shift();
    if (f.body && f.body.length) HEAPU8.set(f.body, body);
    stringToUTF8(f.error, error, lengthBytesUTF8(f.error) + 1);
    stringToUTF8(f.finalUrl, finalUrl, lengthBytesUTF8(f.finalUrl) + 1);
  },

  // Opens an address in a new tab, the page keeping no handle on it; false where there is no
  // window (under node).
  crema_open_address: function (urlPtr) {
    if (typeof window === 'undefined' || typeof window.open !== 'function') return 0;
    window.open(UTF8ToString(urlPtr), '_blank', 'noopener');
    return 1;
  },
});
