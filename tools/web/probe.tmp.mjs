import puppeteer from 'puppeteer-core';
import http from 'node:http'; import fs from 'node:fs'; import path from 'node:path';
const webDir='/work/wt/s23-web/build-web';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const file = path.join(webDir, path.normalize(new URL(req.url, 'http://x').pathname).replace(/^\/+$/, 'index.html'));
  fs.readFile(file, (err, body) => { if (err) { console.log('404', req.url); res.writeHead(404); res.end(); return; } res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'}); res.end(body); });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox','--use-angle=swiftshader','--enable-unsafe-swiftshader'] });
const touch = process.argv[2] === 'touch';
const page = await browser.newPage();
await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
page.on('console', (m) => console.log('console', m.type(), m.text()));
await page.goto(base + 'index.html?seed=3&clock=2024-03-01T09:00:00&verbose');
await page.waitForFunction(() => window.crema && window.crema.frame() > 3, { timeout: 30000 });
const S='Canvas/Floor/Viewport/Content/Stage1';
const get = async () => page.evaluate((S) => { const d = window.crema.dump(); const m = Object.fromEntries(d.objects.map(o=>[o.path,o])); return {frame: window.crema.frame(), fill: m[S+'/Open/Conveyor/Resource1/Fill']?.fill, machine: m[S+'/Open/Machine'].rect, belt: m[S+'/Open/Conveyor/Belt'].rect, boost: m[S].machine.swipeBoost, canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height]}; }, S);
console.log(await get());
const box = await (await page.$('#canvas')).boundingBox(); console.log(box);
const s = box.width/1080;
await page.waitForFunction((S)=>{const d=window.crema.dump(); const o=d.objects.find(o=>o.path===S+'/Open/Conveyor/Resource1/Fill'); return o && o.fill>0.05;},{},S);
const g = await get(); console.log(g);
if (!touch) {
  const [x,y,w,h]=g.machine;
  await page.mouse.click(box.x+(x+w/2)*s, box.y+(y+h/2)*s);
  for (let i=0;i<5;i++){ console.log(await get()); await new Promise(r=>setTimeout(r,50)); }
} else {
  const b=g.belt; const y = box.y + (b[1]+b[3]/2)*s;
  await page.touchscreen.touchStart(box.x + 400*s, y);
  for (let k=1;k<=5;k++){ await page.touchscreen.touchMove(box.x+(400+100*k)*s, y); await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r()))); }
  await page.touchscreen.touchEnd();
  for (let i=0;i<5;i++){ console.log(await get()); await new Promise(r=>setTimeout(r,50)); }
}
await browser.close(); server.close();
