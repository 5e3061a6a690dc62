// The promotion video in a real browser: the page against tools' services server on another
// loopback port, which offers our clip as WebM (Chromium has no MPEG-4 part 2 decoder). A level-up
// opens the pop-up, the page downloads the clip into its IndexedDB data folder and the browser's
// own <video> element decodes it into the window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { byPath, dump as pageDump, open as openPage, pageSuite, startServices as startServicesServer } from './testpage.mjs';

const servicesServer = process.env.CREMA_SERVICES_SERVER;
const promoDir = process.env.CREMA_PROMO_DIR;
const clip = 'crema_promo.webm';
const clock = '2026-01-01T12:00:00';
const promo = 'Canvas/Widgets/LevelUp/MarrowbyMore';
// A first cup that pays ten times level 1's goal: a level-up within seconds.
const rich = '{"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":50,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]}';
const skip = !servicesServer || !promoDir || !fs.existsSync(path.join(promoDir || '', clip));
const suite = pageSuite('crema-web-video-');

// The services server offering the WebM clip, the page's origin allowed.
const startServices = () => startServicesServer(servicesServer, path.join(suite.tmp, 'services.url'),
                                                ['--allow-origin', suite.origin, '--videos', promoDir, '--video', clip]);

// A page in ctx whose data folder holds the factory before the game starts, unless factory is
// null (a page that reads the saves the site has).
async function open(ctx, query, factory) {
  const { page, errors, lines } = await openPage(suite.browser, suite.base + 'index.html' + query,
                                                 { context: ctx, factory: factory ?? undefined });
  return { page, errors, log: lines };
}

const dump = async (page) => byPath(await pageDump(page));

// The object's rectangle (canvas units, 1080 x 1920, origin bottom-left) as a page clip in CSS
// pixels, a few pixels inside its edges.
async function clipOf(page, objectPath) {
  const o = (await dump(page))[objectPath];
  assert.ok(o, objectPath + ' is in the dump');
  const [x, y, w, h] = o.rect;
  const box = await (await page.$('#canvas')).boundingBox();
  const s = Math.min(box.width / 1080, box.height / 1920);
  const left = box.x + (box.width - 1080 * s) / 2, top = box.y + (box.height - 1920 * s) / 2;
  return { x: left + x * s + 2, y: top + (1920 - y - h) * s + 2, width: w * s - 4, height: h * s - 4 };
}

// Pixels of two same-sized PNG screenshots, decoded by the browser: how many differ, and how many
// distinct colours the first holds.
function compare(page, a, b) {
  return page.evaluate(async (a, b) => {
    const load = (src) => new Promise((r) => { const i = new Image(); i.onload = () => r(i); i.src = 'data:image/png;base64,' + src; });
    const pixels = (img) => { const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
      const g = c.getContext('2d'); g.drawImage(img, 0, 0); return g.getImageData(0, 0, img.width, img.height).data; };
    const [pa, pb] = (await Promise.all([load(a), load(b)])).map(pixels);
    let changed = 0;
    const colours = new Set();
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > 24) changed++;
      colours.add((pa[i] >> 4) << 8 | (pa[i + 1] >> 4) << 4 | pa[i + 2] >> 4);
    }
    return { changed, total: pa.length / 4, colours: colours.size };
  }, a, b);
}

test('the promotion window plays the downloaded clip under the level-up panel, and the clip stays cached', { skip, timeout: 120000 }, async () => {
  const services = await startServices();
  const ctx = await suite.browser.createBrowserContext();
  const query = `?seed=7&clock=${clock}&services=${encodeURIComponent(services.url)}`;
  const { page, errors, log } = await open(ctx, query, rich);
  assert.equal(await page.evaluate(() => window.crema.play('300 tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n')), '');
  // The game follows the clock again: the advert is asked for, the clip downloaded and opened.
  await page.waitForFunction((p) => {
    const o = window.crema.dump().objects.find((x) => x.path === p);
    return o && o.crossPromo && o.crossPromo.status === 'Playing';
  }, { timeout: 30000, polling: 200 }, promo).catch(async (e) => {
    const status = (await dump(page))[promo].crossPromo;
    assert.fail(`${e.message}: the widget is ${JSON.stringify(status)}\n${log.join('\n')}`);
  });
  const d = await dump(page);
  assert.ok(d['Canvas/Widgets/LevelUp'].activeInHierarchy);
  assert.ok(d[promo + '/Window'].activeInHierarchy);
  assert.equal(d[promo + '/Window/GameTitle'].text, 'Tea Tycoon');

  // Two screenshots of the video a second of play apart: the clip's picture, and it moves.
  const region = await clipOf(page, promo + '/Window/Video');
  const first = await page.screenshot({ clip: region, encoding: 'base64' });
  const until = (await page.evaluate(() => window.crema.frame())) + 30;
  await page.waitForFunction((f) => window.crema.frame() >= f, { timeout: 30000, polling: 'raf' }, until);
  await new Promise((r) => setTimeout(r, 300));
  const second = await page.screenshot({ clip: region, encoding: 'base64' });
  const { changed, total, colours } = await compare(page, first, second);
  assert.ok(colours >= 4, `the window shows a picture, not a flat panel (${colours} colours)`);
  assert.ok(changed > total * 0.01, `the picture moves: ${changed} of ${total} pixels changed`);

  // The clip is in the data folder under its safe name and has reached IndexedDB: another page of
  // the same site finds it there.
  const bytes = fs.statSync(path.join(promoDir, clip)).size;
  assert.equal(await page.evaluate((f) => window.Module.FS.stat(f).size, '/data/videos/' + clip), bytes);
  await page.evaluate(() => window.crema.synced());
  await page.close();
  const again = await open(ctx, query, null);
  assert.equal(await again.page.evaluate((f) => window.Module.FS.stat(f).size, '/data/videos/' + clip), bytes);
  const lines = await services.stop();
  assert.deepEqual(lines.filter((l) => l.includes('/videos/')), ['GET /videos/' + clip], lines.join('\n'));
  assert.deepEqual(errors, [], log.join('\n'));
  await ctx.close();
});
