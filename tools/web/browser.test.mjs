// The web build in a real browser: Debian's Chromium, headless, driven by puppeteer-core, the page
// served from a loopback server. Compared with the desktop build (CREMA_NATIVE) where both can run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pageSuite } from './testpage.mjs';

const native = process.env.CREMA_NATIVE;
const clock = '2024-03-01T09:00:00';
const stage1 = 'Canvas/Floor/Viewport/Content/Stage1';
const suite = pageSuite('crema-web-');

// A page of its own (its own IndexedDB), 540 x 960 CSS pixels at density 1 unless told.
async function open(query, { context, touch = false } = {}) {
  const ctx = context || (await suite.browser.createBrowserContext());
  const page = await ctx.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const started = Date.now();
  await page.goto(suite.base + 'index.html' + query);
  await ready(page);
  return { page, ctx, errors, ms: Date.now() - started };
}

const dump = (page) => page.evaluate(() => window.crema.dump());
const byPath = (d) => Object.fromEntries(d.objects.map((o) => [o.path, o]));
const play = (page, text) => page.evaluate((t) => window.crema.play(t), text);
const stopped = (page) => page.waitForFunction(() => !window.crema.running(), { timeout: 60000 });
const ready = (page) => page.waitForFunction(() => window.crema && (window.crema.frame() > 0 || !window.crema.running()),
                                             { timeout: 30000 });
// Waits, in real-time play, until the game has run n more frames.
async function frames(page, n) {
  const until = (await page.evaluate(() => window.crema.frame())) + n;
  await page.waitForFunction((f) => window.crema.frame() >= f, { timeout: 30000, polling: 'raf' }, until);
}
// A dump rectangle's centre (canvas units, 1080 x 1920, origin bottom-left, y up) on the page, in
// CSS pixels: the canvas is fitted into the element and centred, as the game's camera does.
async function centre(page, objectPath) {
  const o = byPath(await dump(page))[objectPath];
  assert.ok(o, objectPath + ' is in the dump');
  const [x, y, w, h] = o.rect;
  return toPage(page, x + w / 2, y + h / 2);
}
async function toPage(page, cx, cy) {
  const box = await (await page.$('#canvas')).boundingBox();
  const s = Math.min(box.width / 1080, box.height / 1920);
  const left = box.x + (box.width - 1080 * s) / 2, top = box.y + (box.height - 1920 * s) / 2;
  return { x: left + cx * s, y: top + (1920 - cy) * s };
}

// The labels' measured extents come from each build's own SDL2_ttf and FreeType (the desktop's
// from Debian's packages, the page's built here), which round unhinted advances a little apart:
// a fraction of a percent. Everything else of the dump must be equal; the extents within 3 %.
function withoutExtents(d, other) {
  const copy = structuredClone(d);
  const theirs = byPath(other);
  for (const o of copy.objects) {
    if (!o.textExtent) continue;
    const t = theirs[o.path];
    assert.ok(t && t.textExtent, `${o.path} has a text extent in one dump only`);
    for (let i = 0; i < 2; ++i) {
      assert.ok(Math.abs(o.textExtent[i] - t.textExtent[i]) <= 0.03 * Math.max(1, t.textExtent[i]),
        `${o.path}: text extent ${o.textExtent} against ${t.textExtent}`);
    }
    delete o.textExtent;
  }
  return copy;
}

// The page's settings panel has a row the desktop's has not (save export and import), and grows
// down by it: that row goes, and the rectangles it moved.
function withoutPageRows(d) {
  const copy = structuredClone(d);
  const panel = 'Canvas/Settings/Panel';
  copy.objects = copy.objects.filter((o) => !o.path.startsWith(panel + '/SaveTransfer'));
  for (const o of copy.objects) if (o.path === panel || o.path.startsWith(panel + '/Done')) delete o.rect;
  return copy;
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
  const file = path.join(suite.tmp, 'native.png');
  runNative(['--frames', '30', '--window', '540x960', '--screenshot', file], path.join(suite.tmp, 'shot'));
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
  const web = withoutPageRows(await dump(page));
  const input = path.join(suite.tmp, 'input.txt');
  fs.writeFileSync(input, script);
  const out = path.join(suite.tmp, 'dump.json');
  runNative(['--headless', '--input', input, '--dump', out], path.join(suite.tmp, 'replay'));
  const desktop = withoutPageRows(JSON.parse(fs.readFileSync(out, 'utf8')));
  assert.deepEqual(withoutExtents(web, desktop), withoutExtents(desktop, web));
  await ctx.close();
});

test('a click on the machine pours faster, and a purchase lowers the money', async () => {
  // Real-time play: the browser runs the frames, the mouse is the browser's own.
  const { page, ctx } = await open(`?seed=3&clock=${clock}`);
  const fill = stage1 + '/Open/Conveyor/Resource1/Fill';
  // The frame and the fill are read together: no frame runs within one evaluation.
  const sample = () => page.evaluate((p) => {
    const o = window.crema.dump().objects.find((x) => x.path === p);
    return { frame: window.crema.frame(), fill: o ? o.fill : -1 };
  }, fill);
  const rate = async () => {
    const a = await sample();
    await frames(page, 6);
    const b = await sample();
    return (b.fill - a.fill) / (b.frame - a.frame);
  };
  await page.waitForFunction((p) => { const o = window.crema.dump().objects.find((x) => x.path === p); return o && o.fill > 0.02; },
                             { timeout: 30000, polling: 'raf' }, fill);
  const idle = await rate();
  const machine = await centre(page, stage1 + '/Open/Machine');
  await page.mouse.click(machine.x, machine.y);
  const clicked = await rate();
  // The cup pours 0.005 a frame, twice that for a second after a click.
  assert.ok(idle > 0 && idle < 0.0075, `idle ${idle} a frame`);
  assert.ok(clicked > 0.0075, `clicked ${clicked} a frame, idle ${idle}`);

  // Cups pay; clicking the machine speeds them up until the first upgrade is affordable.
  const up = stage1 + '/Open/ProductionUp';
  const cost = Number(byPath(await dump(page))[up + '/Cost'].text.replace(/^\$/, ''));
  assert.ok(cost > 0, 'the upgrade has a price');
  const deadline = Date.now() + 90000;
  while ((await page.evaluate(() => window.crema.dump().objects.find((o) => o.path === 'Canvas').game.money)) < cost) {
    assert.ok(Date.now() < deadline, 'cups paid for the upgrade in time');
    await page.mouse.click(machine.x, machine.y);
    await frames(page, 10);
  }
  const before = byPath(await dump(page));
  const button = await centre(page, up);
  await page.mouse.click(button.x, button.y);
  await frames(page, 3);
  const after = byPath(await dump(page));
  assert.ok(after['Canvas'].game.money < before['Canvas'].game.money,
            `money ${before['Canvas'].game.money} then ${after['Canvas'].game.money}`);
  assert.equal(after[stage1].machine.levels[0], before[stage1].machine.levels[0] + 1);
  await ctx.close();
});

test('after a reload the money, levels and upgrades are there', async () => {
  const { page, ctx } = await open(`?seed=3&clock=${clock}&frames=0`);
  // Earn by tapping, buy an upgrade (a commit: written out at the end of its frame), earn on.
  let script = '';
  for (let f = 20; f < 1300; f += 20) script += `${f} tap ${stage1}/Open/Machine\n`;
  script += `901 tap ${stage1}/Open/ProductionUp\n`;
  assert.equal(await play(page, script), '');
  // Hidden: the game pauses and saves what it earned since, and the saves reach IndexedDB.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.evaluate(() => window.crema.synced());
  const saved = byPath(await dump(page));
  assert.equal(saved[stage1].machine.levels[0], 2, 'an upgrade was bought');
  assert.ok(saved['Canvas'].game.money > 0, 'money was left');
  await page.reload();
  await ready(page);
  const reloaded = byPath(await dump(page));
  assert.equal(reloaded['Canvas'].game.money, saved['Canvas'].game.money);
  assert.equal(reloaded['Canvas'].game.level, saved['Canvas'].game.level);
  assert.equal(reloaded['Canvas'].game.totallyEarned, saved['Canvas'].game.totallyEarned);
  assert.deepEqual(reloaded[stage1].machine.levels, saved[stage1].machine.levels);
  await ctx.close();
});

test('a touch swipe along the belt starts the swipe boost', async () => {
  const { page, ctx } = await open(`?seed=3&clock=${clock}`, { touch: true });
  const [, by, , bh] = byPath(await dump(page))[stage1 + '/Open/Conveyor'].rect;
  const y = by + bh / 2;
  const start = await toPage(page, 400, y);
  await page.touchscreen.touchStart(start.x, start.y);
  for (let k = 1; k <= 5; k++) {
    const p = await toPage(page, 400 + 100 * k, y);
    await page.touchscreen.touchMove(p.x, p.y);
    await frames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await page.waitForFunction((p) => window.crema.dump().objects.find((o) => o.path === p).machine.swipeBoost,
                             { timeout: 5000, polling: 'raf' }, stage1);
  // A swipe holds the list: the floor did not scroll.
  assert.equal(byPath(await dump(page))['Canvas/Floor'].scroll.position, 1);
  await ctx.close();
});

test('the wheel and the page keys scroll the floor', async () => {
  const { page, ctx } = await open(`?seed=3&clock=${clock}`);
  // Waits until the floor's scroll position (1 the top, 0 the bottom) lies within [low, high].
  const scrolled = (low, high) => page.waitForFunction((l, h) => {
    const p = window.crema.dump().objects.find((o) => o.path === 'Canvas/Floor').scroll.position;
    return p >= l && p <= h;
  }, { timeout: 5000, polling: 'raf' }, low, high);
  const floor = await toPage(page, 540, 700);
  await page.mouse.move(floor.x, floor.y);
  // Towards the user: what lies below comes up.
  await page.mouse.wheel({ deltaY: 300 });
  await scrolled(0, 0.999);
  await page.keyboard.press('Home');
  await scrolled(1, 1);
  await page.keyboard.press('End');
  await scrolled(0, 0);
  await ctx.close();
});

test('a script played during real-time play resolves, and the game follows the clock again', { timeout: 60000 }, async () => {
  const { page, ctx } = await open(`?seed=3&clock=${clock}`);
  assert.equal(await play(page, `30 tap ${stage1}/Open/Machine\n`), '');
  // One frame a display frame again, not stepped frames as fast as they go.
  const ran = await page.evaluate(async () => {
    const from = window.crema.frame();
    for (let k = 0; k < 20; k++) await new Promise((r) => requestAnimationFrame(() => r()));
    return window.crema.frame() - from;
  });
  assert.ok(ran >= 10 && ran <= 30, `${ran} frames in 20 display frames`);
  await ctx.close();
});
