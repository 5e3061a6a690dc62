// Benchmark, not a test: frames a second of the page in headless Chromium while the floor scrolls,
// from requestAnimationFrame timestamps over 10 s. Run: node tools/web/fps.mjs build-web
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const webDir = path.resolve(process.argv[2] || 'build-web');
const types = { '.svg': 'image/svg+xml', '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const file = path.join(webDir, path.normalize(new URL(req.url, 'http://x').pathname).replace(/^\/+$/, 'index.html'));
  fs.readFile(file, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(body);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const browser = await puppeteer.launch({
  executablePath: process.env.CREMA_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const page = await browser.newPage();
await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=3`);
await page.waitForFunction(() => window.crema && window.crema.frame() > 30, { timeout: 60000 });
await page.mouse.move(270, 600);
const seconds = 10;
const measure = page.evaluate((s) => new Promise((resolve) => {
  const stamps = [];
  const tick = (t) => { stamps.push(t); if (t - stamps[0] < s * 1000) requestAnimationFrame(tick); else resolve(stamps); };
  requestAnimationFrame(tick);
}), seconds);
// The wheel keeps the floor moving down and up the whole time.
const end = Date.now() + seconds * 1000;
for (let i = 0; Date.now() < end; ++i) {
  await page.mouse.wheel({ deltaY: (Math.floor(i / 20) % 2 ? -1 : 1) * 120 });
  await new Promise((r) => setTimeout(r, 50));
}
const stamps = await measure;
const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
const fps = (stamps.length - 1) / ((stamps[stamps.length - 1] - stamps[0]) / 1000);
console.log(`frames a second: ${fps.toFixed(1)} over ${seconds} s; median frame ${gaps[gaps.length >> 1].toFixed(1)} ms, worst ${gaps[gaps.length - 1].toFixed(1)} ms`);
await browser.close();
server.close();
