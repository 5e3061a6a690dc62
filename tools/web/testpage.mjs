// What the page's own tests share: a loopback server of build-web/ that can be taken down (as a
// lost network), Debian's Chromium under puppeteer-core, and the game's coordinates on the page.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const webDir = process.env.CREMA_WEB_DIR;
const types = { '.svg': 'image/svg+xml', '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json' };

// dir is the build to serve (build-web/); served(name, body) may change a file on its way out;
// down() drops every request unanswered.
export async function startServer({ dir = webDir, served = (name, body) => body } = {}) {
  let up = true;
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    if (!up) { req.socket.destroy(); return; }
    const name = path.normalize(new URL(req.url, 'http://x').pathname).replace(/^\/+$/, '/index.html').replace(/^\/+/, '');
    fs.readFile(path.join(dir, name), (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      res.end(served(name, body));
    });
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    base: `http://127.0.0.1:${server.address().port}/`,
    down() { up = false; for (const s of sockets) s.destroy(); },
    up() { up = true; },
    close() { for (const s of sockets) s.destroy(); return new Promise((r) => server.close(r)); },
  };
}

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CREMA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
}

export const ready = (page) => page.waitForFunction(() => window.crema && (window.crema.frame() > 0 || !window.crema.running()),
                                                    { timeout: 30000 });
export const dump = (page) => page.evaluate(() => window.crema.dump());
export const byPath = (d) => Object.fromEntries(d.objects.map((o) => [o.path, o]));

// A page of its own browser context (or of the one given), 540 x 960 CSS pixels, its console
// errors collected; with a factory text, its data folder holds it before the game starts.
export async function open(browser, url, { context, factory } = {}) {
  const ctx = context || (await browser.createBrowserContext());
  const page = await ctx.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const errors = [], lines = [];
  page.on('console', (m) => { lines.push(m.text()); if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  if (factory !== undefined) await seedFactory(page, factory);
  await page.goto(url);
  await ready(page);
  return { page, ctx, errors, lines };
}

// Waits, in real-time play, until the game has run n more frames.
export async function frames(page, n) {
  const until = (await page.evaluate(() => window.crema.frame())) + n;
  await page.waitForFunction((f) => window.crema.frame() >= f, { timeout: 30000, polling: 'raf' }, until);
}

// A dump rectangle's centre (canvas units, 1080 x 1920, y up) on the page, in CSS pixels.
export async function centre(page, objectPath) {
  const o = byPath(await dump(page))[objectPath];
  assert.ok(o, objectPath + ' is in the dump');
  const [x, y, w, h] = o.rect;
  const box = await (await page.$('#canvas')).boundingBox();
  const s = Math.min(box.width / 1080, box.height / 1920);
  const left = box.x + (box.width - 1080 * s) / 2, top = box.y + (box.height - 1920 * s) / 2;
  return { x: left + (x + w / 2) * s, y: top + (1920 - (y + h / 2)) * s };
}

export async function click(page, objectPath) {
  const p = await centre(page, objectPath);
  await page.mouse.click(p.x, p.y);
}

// tools' services server on a free port with the given arguments; stop() ends it and resolves
// with the request lines it printed.
export async function startServices(program, readyFile, args) {
  const child = spawn(program, ['--port', '0', '--ready-file', readyFile, ...args], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  const exited = new Promise((r) => child.on('exit', r));
  const deadline = Date.now() + 10000;
  while (!fs.existsSync(readyFile)) {
    assert.ok(Date.now() < deadline, 'the services server started');
    await new Promise((r) => setTimeout(r, 20));
  }
  return {
    url: fs.readFileSync(readyFile, 'utf8').trim(),
    stop: async () => { child.kill('SIGTERM'); await exited; return out.split('\n').filter((l) => l); },
  };
}

// Makes the next load of the page find the factory text in its data folder before the game
// starts: written once the page's saves have been read in from IndexedDB (its preRun).
export function seedFactory(page, text) {
  return page.evaluateOnNewDocument((text) => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        m.preInit = [function () {
          const load = m.FS.syncfs;
          m.FS.syncfs = function (populate, done) {
            if (populate !== true) return load.apply(this, arguments);
            m.FS.syncfs = load;
            return load.call(this, true, (err) => { m.FS.writeFile('/data/CoffeeFactory', text); done(err); });
          };
        }];
      },
    });
  }, text);
}

// A test file's page server, browser and scratch folder, made before its tests and removed after:
// the fields fill in once the tests run.
export function pageSuite(prefix) {
  const suite = { tmp: fs.mkdtempSync(path.join(os.tmpdir(), prefix)) };
  before(async () => {
    suite.server = await startServer();
    suite.base = suite.server.base;
    suite.origin = suite.base.replace(/\/$/, '');
    suite.browser = await launch();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
    fs.rmSync(suite.tmp, { recursive: true, force: true });
  });
  return suite;
}
