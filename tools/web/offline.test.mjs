// The page as an installed app: its manifest, its service worker, and a start with no network
// from the files the worker kept at the first visit.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startServer, launch, open, dump, byPath, frames, ready, webDir } from './testpage.mjs';

const clock = '2024-03-01T09:00:00';
const buildCache = /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8'))[1];
let server, browser;
// The cache name the server puts into sw.js: another build's, until a test changes it.
let servedCache = null;

before(async () => {
  server = await startServer({
    served: (name, body) => (name === 'sw.js' && servedCache ? Buffer.from(String(body).replace(buildCache, servedCache)) : body),
  });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Resolves once a service worker controls the page, with the caches the page's origin holds.
async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  return page.evaluate(() => caches.keys());
}

test('the manifest is served, names the game as its desktop entry does and installs it in portrait', async () => {
  // Not a context of its own: the browser installs nothing from an incognito one.
  const { page, errors } = await open(browser, server.base + 'index.html?seed=3', { context: browser.defaultBrowserContext() });
  const href = await page.$eval('link[rel=manifest]', (l) => l.href);
  const manifest = await page.evaluate(async (u) => (await fetch(u)).json(), href);
  const desktop = fs.readFileSync(new URL('../../packaging/crema-works.desktop.in', import.meta.url), 'utf8');
  const field = (k) => new RegExp(`^${k}=(.*)$`, 'm').exec(desktop)[1];
  assert.equal(manifest.name, field('Name'));
  assert.equal(manifest.short_name, field('Name'));
  assert.equal(manifest.description, field('Comment'));
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.icons.length, 1);
  const [icon] = manifest.icons;
  assert.equal(icon.type, 'image/svg+xml');
  assert.equal(icon.sizes, 'any');
  // The desktop entry's own icon, byte for byte.
  const served = await page.evaluate(async (u) => (await fetch(u)).text(), new URL(icon.src, href).href);
  assert.equal(served, fs.readFileSync(new URL('../../packaging/crema-works.svg', import.meta.url), 'utf8'));
  // What the browser itself says of the page as an app, once the worker runs.
  await controlled(page);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifestErrors, []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the service worker takes control at the first visit and keeps the build\'s files in the build\'s cache', async () => {
  const { page, ctx } = await open(browser, server.base + 'index.html?seed=3');
  assert.deepEqual(await controlled(page), [buildCache]);
  const kept = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname), buildCache);
  for (const f of ['/', '/index.html', '/crema.js', '/crema.wasm', '/crema.data', '/crema-works.webmanifest', '/crema-works.svg'])
    assert.ok(kept.includes(f), `${f} is kept: ${kept}`);
  await ctx.close();
});

test('with the network gone, the second start comes from the worker and the game runs with adverts quiet', async () => {
  const { page, ctx } = await open(browser, server.base + `index.html?seed=3&clock=${clock}`);
  await controlled(page);
  server.down();
  await page.setOfflineMode(true);
  try {
    const fromWorker = {};
    page.on('response', (r) => { fromWorker[new URL(r.url()).pathname] = r.fromServiceWorker(); });
    const failed = [];
    page.on('requestfailed', (r) => failed.push(r.url()));
    await page.reload();
    await ready(page);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    for (const f of ['/index.html', '/crema.js', '/crema.wasm', '/crema.data']) assert.equal(fromWorker[f], true, f);
    assert.deepEqual(failed, []);
    const first = await page.evaluate(() => window.crema.frame());
    // Online, the simulated network fills a banner within these four seconds.
    await frames(page, 240);
    const d = byPath(await dump(page));
    assert.ok(d['Canvas'].game.openedStages >= 1);
    assert.ok(d['Canvas/Floor/Viewport/Content/Stage1/Open/Machine'], 'the floor is in the dump');
    assert.ok(await page.evaluate(() => window.crema.frame()) >= first + 240);
    // As --ads none: nothing fills, so no banner shows.
    assert.ok(!d['Canvas/AdBanner']?.activeInHierarchy, 'no banner with no network');
  } finally {
    await page.setOfflineMode(false);
    server.up();
  }
  await ctx.close();
});

test('a new build\'s worker replaces the cache of the one before', async () => {
  const ctx = await browser.createBrowserContext();
  servedCache = 'crema-an-older-build';
  try {
    const { page } = await open(browser, server.base + 'index.html?seed=3', { context: ctx });
    assert.deepEqual(await controlled(page), ['crema-an-older-build']);
    servedCache = null;
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(async (name) => { const k = await caches.keys(); return k.length === 1 && k[0] === name; },
                               { timeout: 30000, polling: 100 }, buildCache);
    await page.reload();
    await ready(page);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [buildCache]);
  } finally {
    servedCache = null;
    await ctx.close();
  }
});
