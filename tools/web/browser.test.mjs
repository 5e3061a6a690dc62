// The web build in a real browser: Debian's Chromium, headless, driven by puppeteer-core, the page
// served from a loopback server. Compared with the desktop build (CREMA_NATIVE) where both can run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const webDir = process.env.CREMA_WEB_DIR;
const native = process.env.CREMA_NATIVE;
const clock = '2024-03-01T09:00:00';
const stage1 = 'Canvas/Floor/Viewport/Content/Stage1';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
let server, base, browser;
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'crema-web-'));

before(async () => {
  server = http.createServer((req, res) => {
    const file = path.join(webDir, path.normalize(new URL(req.url, 'http://x').pathname).replace(/^\/+$/, 'index.html'));
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: process.env.CREMA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// A page of its own (its own IndexedDB), 540 x 960 CSS pixels at density 1 unless told.
async function open(query, { context, touch = false } = {}) {
  const ctx = context || (await browser.createBrowserContext());
  const page = await ctx.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const started = Date.now();
  await page.goto(base + 'index.html' + query);
  await page.waitForFunction(() => window.crema && window.crema.frame() > 0 || (window.crema && !window.crema.running()), { timeout: 30000 });
  return { page, ctx, errors, ms: Date.now() - started };
}

const dump = (page) => page.evaluate(() => window.crema.dump());
const byPath = (d) => Object.fromEntries(d.objects.map((o) => [o.path, o]));
const play = (page, text) => page.evaluate((t) => window.crema.play(t), text);
const stopped = (page) => page.waitForFunction(() => !window.crema.running(), { timeout: 60000 });
// Canvas units (1080 wide) to the page's CSS pixels.
async function centre(page, objectPath) {
  const o = byPath(await dump(page))[objectPath];
  assert.ok(o, objectPath + ' is in the dump');
  const [x, y, w, h] = o.rect;
  const box = await (await page.$('#canvas')).boundingBox();
  const s = box.width / 1080;
  return { x: box.x + (x + w / 2) * s, y: box.y + (y + h / 2) * s };
}

function runNative(args, dataDir) {
  return execFileSync(native, ['--data-dir', dataDir, '--seed', '3', '--clock', clock, ...args],
                      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'pipe'] });
}

test('the page loads and shows its first frame without a console error', async () => {
  const { page, ctx, errors, ms } = await open('?seed=3');
  await page.waitForFunction(() => window.crema.frame() >= 3);
  assert.deepEqual(errors, []);
  const d = await dump(page);
  assert.equal(byPath(d)['Canvas'].game.openedStages, 1);
  console.log(`# navigation to first frame: ${ms} ms`);
  await ctx.close();
});

test('a screenshot matches the desktop build of the same seed and frame count', { skip: !native }, async () => {
  const { page, ctx } = await open(`?seed=3&clock=${clock}&frames=30`);
  await stopped(page);
  const web = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
  const file = path.join(tmp, 'native.png');
  runNative(['--frames', '30', '--window', '540x960', '--screenshot', file], path.join(tmp, 'shot'));
  const nat = fs.readFileSync(file).toString('base64');
  // Both pictures are decoded and compared by the browser itself.
  const result = await page.evaluate(async (a, b) => {
    const load = (src) => new Promise((r) => { const i = new Image(); i.onload = () => r(i); i.src = 'data:image/png;base64,' + src; });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    const pixels = (img) => { const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
      const g = c.getContext('2d'); g.drawImage(img, 0, 0); return g.getImageData(0, 0, img.width, img.height).data; };
    if (ia.width !== ib.width || ia.height !== ib.height) return { size: [ia.width, ia.height, ib.width, ib.height] };
    const pa = pixels(ia), pb = pixels(ib);
    let off = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > 48) off++;
    }
    return { off, total: pa.length / 4 };
  }, web, nat);
  assert.equal(result.size, undefined, 'same size: ' + result.size);
  // Text may be drawn a little differently; the art and the layout must agree.
  assert.ok(result.off < result.total * 0.02, `${result.off} of ${result.total} pixels differ`);
  await ctx.close();
});

test('a scripted input played in the page gives the desktop build\'s dump', { skip: !native }, async () => {
  const script = '20 tap ' + stage1 + '/Open/Machine\n40 drag 400 1120 900 1120 5\n90 click 540 300\n';
  const { page, ctx } = await open(`?seed=3&clock=${clock}&frames=0`);
  assert.equal(await play(page, script), '');
  const web = await dump(page);
  const input = path.join(tmp, 'input.txt');
  fs.writeFileSync(input, script);
  const out = path.join(tmp, 'dump.json');
  runNative(['--headless', '--input', input, '--dump', out], path.join(tmp, 'replay'));
  assert.deepEqual(web, JSON.parse(fs.readFileSync(out, 'utf8')));
  await ctx.close();
});

test('a click on the machine pours faster and a purchase lowers the money', async () => {
  const fill = stage1 + '/Open/Conveyor/Resource1/Fill';
  const idle = await open(`?seed=3&clock=${clock}&frames=30`);
  await stopped(idle.page);
  await play(idle.page, '29 focus gained\n');
  const idleFill = byPath(await dump(idle.page))[fill].fill;
  await idle.ctx.close();

  const { page, ctx } = await open(`?seed=3&clock=${clock}&frames=30`);
  await stopped(page);
  const m = await centre(page, stage1 + '/Open/Machine');
  await page.mouse.click(m.x, m.y);
  await play(page, '29 focus gained\n');
  const clickedFill = byPath(await dump(page))[fill].fill;
  assert.ok(clickedFill - idleFill > 0.1, `fill ${idleFill} idle, ${clickedFill} clicked`);

  // Earn by tapping, then buy with the mouse.
  let earn = '';
  for (let f = 0; f < 1800; f += 20) earn += `${f} tap ${stage1}/Open/Machine\n`;
  await play(page, earn);
  const before = byPath(await dump(page));
  const up = await centre(page, stage1 + '/Open/ProductionUp');
  await page.mouse.click(up.x, up.y);
  await play(page, '1 focus gained\n');
  const afterBuy = byPath(await dump(page));
  assert.ok(afterBuy['Canvas'].game.money < before['Canvas'].game.money,
            `money ${before['Canvas'].game.money} then ${afterBuy['Canvas'].game.money}`);
  assert.equal(afterBuy[stage1].machine.levels[0], before[stage1].machine.levels[0] + 1);

  // Hidden: the game pauses and saves, and the saves reach IndexedDB; a reload finds them.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.evaluate(() => window.crema.synced());
  const saved = byPath(await dump(page));
  await page.close();
  const again = await open(`?seed=3&clock=${clock}&frames=0`, { context: ctx });
  const reloaded = byPath(await dump(again.page));
  assert.equal(reloaded['Canvas'].game.money, saved['Canvas'].game.money);
  assert.equal(reloaded['Canvas'].game.level, saved['Canvas'].game.level);
  assert.deepEqual(reloaded[stage1].machine.levels, saved[stage1].machine.levels);
  await ctx.close();
});

test('a touch swipe along the belt starts the swipe boost', async () => {
  const { page, ctx } = await open(`?seed=3&clock=${clock}`, { touch: true });
  const box = await (await page.$('#canvas')).boundingBox();
  const s = box.width / 1080;
  const belt = byPath(await dump(page))[stage1 + '/Open/Conveyor/Belt'].rect;
  const y = box.y + (belt[1] + belt[3] / 2) * s;
  await page.touchscreen.touchStart(box.x + 400 * s, y);
  for (let k = 1; k <= 5; k++) {
    await page.touchscreen.touchMove(box.x + (400 + 100 * k) * s, y);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  await page.touchscreen.touchEnd();
  await page.waitForFunction((p) => window.crema.dump().objects.find((o) => o.path === p).machine.swipeBoost,
                             { timeout: 5000, polling: 'raf' }, stage1);
  await ctx.close();
});
