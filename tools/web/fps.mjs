// Benchmark, not a test: frames a second of the page in headless Chromium while the floor scrolls,
// from requestAnimationFrame timestamps over 10 s. Run: node tools/web/fps.mjs build-web
import path from 'node:path';
import { launch, startServer } from './testpage.mjs';

const webDir = path.resolve(process.argv[2] || 'build-web');
const server = await startServer({ dir: webDir });
const browser = await launch();
const page = await browser.newPage();
await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
await page.goto(`${server.base}index.html?seed=3`);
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
await server.close();
