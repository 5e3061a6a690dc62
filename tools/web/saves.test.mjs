// The settings panel's save export and import in the page: the archive goes out as a download,
// comes back through the file picker and restarts the game on it; a bad file is refused in a
// toast and changes nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer, launch, open, dump, byPath, frames, ready, click } from './testpage.mjs';

const clock = '2024-03-01T09:00:00';
const stage1 = 'Canvas/Floor/Viewport/Content/Stage1';
const panel = 'Canvas/Settings/Panel';
let server, browser;
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'crema-saves-'));

before(async () => {
  server = await startServer();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// Taps that earn and buy the first production upgrade `times` times, then real-time play again.
async function buyUpgrades(page, times) {
  let script = '';
  for (let f = 20; f < 1300 * times; f += 20) script += `${f} tap ${stage1}/Open/Machine\n`;
  for (let k = 0; k < times; k++) script += `${901 + 1300 * k} tap ${stage1}/Open/ProductionUp\n`;
  assert.equal(await page.evaluate((t) => window.crema.play(t), script), '');
}
const levels = async (page) => byPath(await dump(page))[stage1].machine.levels;
const folder = (page) => page.evaluate(() => {
  const list = (p) => Module.FS.readdir(p).filter((n) => n !== '.' && n !== '..').sort();
  return { data: list('/data'), backups: Module.FS.analyzePath('/data/backups').exists ? list('/data/backups') : [] };
});
async function openSettings(page) {
  await click(page, 'Canvas/HUD/SettingsButton');
  await page.waitForFunction(() => window.crema.dump().objects.find((o) => o.path === 'Canvas/Settings').activeInHierarchy,
                             { timeout: 5000, polling: 'raf' });
}
async function importFile(page, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), click(page, panel + '/SaveTransfer/Import')]);
  await chooser.accept([file]);
}

test('an exported save imported through the file picker brings its game back after the reload', { timeout: 120000 }, async () => {
  const { page, ctx, errors, lines } = await open(browser, server.base + `index.html?seed=3&clock=${clock}`);
  await buyUpgrades(page, 1);
  const exported = await levels(page);
  assert.equal(exported[0], 2, 'an upgrade was bought');

  // The download lands in a folder of this test.
  const downloads = path.join(tmp, 'downloads');
  fs.mkdirSync(downloads);
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: ctx.id, eventsEnabled: true });
  const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') resolve(); }));
  const named = new Promise((resolve) => cdp.on('Browser.downloadWillBegin', (e) => resolve(e.suggestedFilename)));
  await openSettings(page);
  await click(page, panel + '/SaveTransfer/Export');
  const name = await named;
  await done;
  assert.equal(name, 'crema-works-save.json');
  const file = path.join(downloads, name);
  const archive = JSON.parse(fs.readFileSync(file, 'utf8'));
  assert.equal(archive['crema-save'], 1);
  assert.equal(typeof archive.factory, 'string');
  assert.ok(archive.prefs.some(([k]) => k === 'Level'), 'the store is in the archive');
  await page.waitForFunction(() => window.crema.dump().objects.find((o) => o.path === 'Canvas/Toast/Text')?.text === 'Save exported',
                             { timeout: 5000, polling: 'raf' });
  await click(page, panel + '/Done');

  // Played on after the export: one upgrade more, which the import takes back.
  await buyUpgrades(page, 1);
  assert.equal((await levels(page))[0], 3);
  await openSettings(page);
  const reloaded = page.waitForNavigation({ timeout: 30000 });
  await importFile(page, file);
  await reloaded;
  await ready(page);
  assert.deepEqual(await levels(page), exported);
  assert.ok(lines.some((l) => l.startsWith('imported the saves of ') && l.includes('backup 1')), 'the saves before it are a backup');
  assert.ok(!(await folder(page)).data.includes('import-pending.json'), 'the waiting archive is gone once in place');
  assert.deepEqual(errors, []);
  await cdp.detach();
  await ctx.close();
});

test('a file that is not a save is refused in a toast, and the saves stay as they were', { timeout: 60000 }, async () => {
  const { page, ctx } = await open(browser, server.base + `index.html?seed=3&clock=${clock}`);
  await buyUpgrades(page, 1);
  await page.evaluate(() => window.crema.synced());
  const bad = [['not-json.json', 'hello'], ['newer.json', '{"crema-save": 2, "prefs": [], "factory": ""}'],
               ['bad-value.json', '{"crema-save": 1, "prefs": [["Level", 0, "x"]], "factory": ""}']];
  for (const [name, text] of bad) {
    const file = path.join(tmp, name);
    fs.writeFileSync(file, text);
    await page.evaluate(() => { window.sameDocument = true; });
    const before = { levels: await levels(page), folder: await folder(page) };
    await openSettings(page);
    await importFile(page, file);
    await page.waitForFunction(() => {
      const t = window.crema.dump().objects.find((o) => o.path === 'Canvas/Toast/Text');
      return t && t.activeInHierarchy && t.text === 'Not imported: not a save of this game';
    }, { timeout: 5000, polling: 'raf' });
    await frames(page, 5);
    assert.equal(await page.evaluate(() => window.sameDocument), true, `${name}: no reload`);
    assert.deepEqual({ levels: await levels(page), folder: await folder(page) }, before, name);
    await click(page, panel + '/Done');
  }
  await ctx.close();
});
