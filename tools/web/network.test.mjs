// The web build's network in a real browser: the page against tools' services server on another
// loopback port (so every request crosses origins, as a page's would), compared with the desktop
// build (CREMA_NATIVE) against the same server.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { byPath, dump as pageDump, open as openPage, pageSuite, startServices as startServicesServer } from './testpage.mjs';

const native = process.env.CREMA_NATIVE;
const servicesServer = process.env.CREMA_SERVICES_SERVER;
const promoDir = process.env.CREMA_PROMO_DIR;
const clock = '2026-01-01T12:00:00';
const ads = 'init=0,latency=0,fill=1,length=1';
const promo = 'Canvas/Widgets/LevelUp/MarrowbyMore';
// A first cup that pays ten times level 1's goal: a level-up within seconds.
const rich = '{"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":50,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]}';
// Two stages open: the random bonus offer comes within 40 seconds while the services answer.
const twoStages = '{"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1},' +
                  '{"state":1,"resourceType":1,"revenueLevel":1,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1}]}';
const suite = pageSuite('crema-web-net-');

// The services server, the page's origin allowed. Both builds are offered the clip as WebM,
// which the browser plays and the desktop too.
function startServices(name) {
  const args = ['--allow-origin', suite.origin];
  if (promoDir) args.push('--videos', promoDir, '--video', 'crema_promo.webm');
  return startServicesServer(servicesServer, path.join(suite.tmp, name + '.url'), args);
}

// A page of its own (its own IndexedDB) whose data folder holds the factory before the game starts.
async function open(query, factory) {
  const { page, ctx, errors, lines } = await openPage(suite.browser, suite.base + 'index.html' + query, { factory });
  return { page, ctx, errors, log: lines };
}

const play = (page, text) => page.evaluate((t) => window.crema.play(t), text);
const dump = async (page) => byPath(await pageDump(page));

function runNative(args, name) {
  const data = path.join(suite.tmp, name + '-data');
  fs.mkdirSync(data, { recursive: true });
  fs.writeFileSync(path.join(data, 'CoffeeFactory'), rich);
  const input = path.join(suite.tmp, name + '.txt');
  fs.writeFileSync(input, args.script);
  const out = path.join(suite.tmp, name + '.json');
  execFileSync(native, ['--headless', '--data-dir', data, '--seed', '7', '--clock', clock, '--ads', ads,
                        '--input', input, '--dump', out, ...args.options],
               { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'pipe'] });
  return byPath(JSON.parse(fs.readFileSync(out, 'utf8')));
}

// A rewarded advert watched to its end (its revenue reported), then a level-up whose pop-up asks
// for the cross-promotion advert, downloads its video and, once it plays, reports the impression.
const script = '10 tap Canvas/HUD/AdsButton/Button\n' +
               '80 tap Canvas/AdOverlay/Close\n' +
               '300 tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n' +
               '360 move 10 10\n';

test('the page sends the services server the desktop\'s request lines for the same script', { skip: !native || !servicesServer, timeout: 120000 }, async () => {
  const webServices = await startServices('web');
  const { page, ctx, errors, log } = await open(`?seed=7&clock=${clock}&frames=0&ads=${ads}&services=${encodeURIComponent(webServices.url)}`, rich);
  assert.equal(await play(page, script), '');
  const web = await dump(page);
  const webLines = await webServices.stop();
  await ctx.close();

  const nativeServices = await startServices('native');
  const desktop = runNative({ script, options: ['--services-url', nativeServices.url] }, 'native');
  const nativeLines = await nativeServices.stop();

  // The page's reachability check is a HEAD of the address (a page cannot open a bare connection);
  // everything else is the same, in the same order, but for the advertising id: each data folder
  // makes its own.
  const requests = (lines) => lines.filter((l) => l !== 'HEAD /').map((l) => l.replace(/idfa=[^&]*/, 'idfa=ID'));
  assert.ok(webLines.includes('HEAD /'), 'the page checked the server: ' + webLines.join('\n'));
  assert.ok(webLines.some((l) => l.startsWith('GET /rt-revenue-api/?bundle=')), 'the revenue report: ' + webLines.join('\n'));
  assert.equal(desktop[promo].crossPromo.status, 'Playing');
  const expected = requests(nativeLines);
  assert.ok(expected.some((l) => l.startsWith('GET /cpm/')), expected.join('\n'));
  assert.equal(web[promo].crossPromo.status, 'Playing');
  assert.deepEqual(requests(webLines), expected);
  assert.deepEqual(errors, []);
});

// The store page has no handler in a page: the address is refused with a log line, and the player
// gets the desktop's toast.
test('rating the game in the page says there is no app store', { timeout: 60000 }, async () => {
  const { page, ctx, log } = await open(`?seed=7&clock=${clock}&frames=0`, rich);
  assert.equal(await play(page, '5 tap Canvas/HUD/SettingsButton\n15 tap Canvas/Settings/Panel/Rate\n20 move 1 1\n'), '');
  const rate = Object.keys(await dump(page)).find((p) => p.endsWith('/Panel/Rate') && !p.startsWith('Canvas/Settings/'));
  assert.ok(rate, 'the rate dialog is open');
  assert.equal(await play(page, `5 tap ${rate}\n10 move 1 1\n`), '');
  const d = await dump(page);
  assert.ok(log.some((l) => l.includes('could not open market://details?id=') && l.includes('no app store')), log.join('\n'));
  assert.ok(d['Canvas/Toast'].activeInHierarchy);
  assert.equal(d['Canvas/Toast/Text'].text, 'No app store on this computer');
  await ctx.close();
});

// 45 seconds of stepped play with two stages open: the offer while the server answers, none and
// the game running on once it is gone, as on the desktop.
test('with the services server stopped the page runs on and offers no bonus', { skip: !servicesServer, timeout: 120000 }, async () => {
  const offerAfter45s = async (url) => {
    const { page, ctx, log } = await open(`?seed=7&clock=${clock}&frames=2700&services=${encodeURIComponent(url)}`, twoStages);
    await page.waitForFunction(() => !window.crema.running(), { timeout: 100000 });
    const result = { frame: await page.evaluate(() => window.crema.frame()), offer: (await dump(page))['Canvas/HUD'].offer, log };
    await ctx.close();
    return result;
  };
  const live = await startServices('live');
  const answered = await offerAfter45s(live.url);
  await live.stop();
  assert.notEqual(answered.offer, 'none', 'an offer while the server answers');

  const gone = await startServices('gone');
  await gone.stop();
  const unreachable = await offerAfter45s(gone.url);
  assert.equal(unreachable.frame, 2700);
  assert.equal(unreachable.offer, 'none');
  assert.ok(unreachable.log.some((l) => l.includes('services not reachable')), unreachable.log.join('\n'));
});
