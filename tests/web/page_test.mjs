// The browser page against native dumpo-pc: headless Chromium (Debian's
// chromium, driven by puppeteer-core) opens the page served on this
// machine, types at the DOS prompt as a user would, prints the screen, and
// the printer's bytes must equal those that dumpo-pc --script gives for the
// same keys. The printer's page must appear beside the screen and download
// as a PNG; SHOW must show a sample picture and a picked picture must land
// in the screen; the speed session must take at most 3 times its native
// time through runScript. A screenshot of the page is kept for a look.
//   node tests/web/page_test.mjs --web build-wasm/web --dumpo-pc build/dumpo-pc --out DIR
// Exit 0 passed, 1 failed, 77 skipped (no chromium, no page built).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

import { serve } from '../../web/serve.mjs';

const kSkipped = 77;
const { values: args } = parseArgs({
  options: {
    web: { type: 'string', default: 'build-wasm/web' },
    'dumpo-pc': { type: 'string', default: 'build/dumpo-pc' },
    out: { type: 'string', default: 'build-wasm/web-test' },
    chromium: { type: 'string', default: process.env.CHROMIUM ?? '/usr/bin/chromium' },
  },
});

// What is typed at the prompt, as the page is given it and as the
// session script gives it to native dumpo-pc.
const kSteps = [
  { type: 'DUMPO24H CGA LPT1' },
  { key: 'enter' },
  { type: 'ECHO Hallo aus dem Browser' },
  { key: 'enter' },
  { key: 'prtsc' },
  { key: 'enter' },  // the menu's Enter: print
];

// The speed session and its picture, in the shared folder beside the
// repository; the page may take at most kMostSlowdown times native's time.
const kSpeedScript = '../shared/perf/ega-detail.script';
const kSpeedPicture = '../shared/perf/ega-detail.png';
const kMostSlowdown = 3;
const kPngSignature = Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]);

function skip(reason) {
  console.log(`web page test skipped: ${reason}`);
  process.exit(kSkipped);
}

// The steps as a session script: the shell at the prompt, the keys, EXIT.
function keysScript() {
  const lines = ['adapter cga', 'printer lpt1 lpt1.prn 24-pin', 'run COMMAND /P'];
  for (const step of kSteps) lines.push(step.type !== undefined ? `type "${step.type}"` : `key ${step.key}`);
  lines.push('type "EXIT"', 'key enter', 'wait', 'printed lpt1');
  return lines.join('\n') + '\n';
}

// The printer's bytes and the transcript of dumpo-pc --script.
function nativeRun(out) {
  const folder = join(out, 'native');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'keys.script'), keysScript());
  const run = spawnSync(args['dumpo-pc'], ['--script', join(folder, 'keys.script'), '--out', folder],
                        { encoding: 'utf8', timeout: 120_000 });
  if (run.status !== 0) throw new Error(`dumpo-pc --script failed (${run.status}): ${run.stderr}`);
  return { bytes: readFileSync(join(folder, 'lpt1.prn')), transcript: run.stdout };
}

// The best of three runs of the speed session through native dumpo-pc, in ms.
function nativeSpeed(out) {
  const folder = join(out, 'native-speed');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'speed.script'), readFileSync(kSpeedScript));
  writeFileSync(join(folder, basename(kSpeedPicture)), readFileSync(kSpeedPicture));
  let best = Infinity;
  for (let run = 0; run < 3; ++run) {
    const started = performance.now();
    const done = spawnSync(args['dumpo-pc'], ['--script', join(folder, 'speed.script'), '--out', folder],
                           { encoding: 'utf8', timeout: 120_000 });
    if (done.status !== 0) throw new Error(`the speed session failed natively (${done.status}): ${done.stderr}`);
    best = Math.min(best, performance.now() - started);
  }
  return best;
}

// Where the first difference is, for the failure message.
function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : n;
}

// After the print the printer's page is beside the screen, and its
// download button gives a PNG file.
async function checkPaper(page, out) {
  await page.waitForFunction(() => dumpoPc.paperPng() !== '', { timeout: 10_000 });
  if (!(await page.$eval('#paperbox', (box) => box.classList.contains('printed')))) {
    throw new Error('the printer\'s page is not shown after the print');
  }
  const downloads = join(out, 'downloads');
  rmSync(downloads, { recursive: true, force: true });
  mkdirSync(downloads, { recursive: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#savepng');
  const file = join(downloads, 'printout.png');
  for (let wait = 0; wait < 100 && !existsSync(file); ++wait) await new Promise((r) => setTimeout(r, 100));
  if (!existsSync(file)) throw new Error('the download button gave no printout.png');
  if (!readFileSync(file).subarray(0, 8).equals(kPngSignature)) throw new Error('printout.png is no PNG');
}

// A digest of the screen's canvas, to see that it changed.
const screenDots = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  const dots = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let sum = 0;
  for (let i = 0; i < dots.length; i += 4) sum = (sum * 31 + dots[i] * 7 + dots[i + 1] * 3 + dots[i + 2]) >>> 0;
  return `${c.width}x${c.height}:${sum}`;
});
// The screen as the PC drew it last: a frame or two after the PC waits.
const settled = (page) => new Promise((r) => setTimeout(r, 200)).then(() => screenDots(page));

// SHOW of the sample CGA.PNG changes the screen; a picture picked with
// the page's file picker lands in it (fitted to mode 4) and on drive C:.
async function checkPictures(page, out) {
  const prompt = await settled(page);
  await page.evaluate(() => dumpoPc.typeText('SHOW CGA.PNG\n'));
  const shown = await settled(page);
  if (shown === prompt) throw new Error('SHOW CGA.PNG did not change the screen');
  const picker = await page.$('#picture');
  await picker.uploadFile(resolve(existsSync(kSpeedPicture) ? kSpeedPicture : 'docs/images/web-page.png'));
  await page.waitForFunction(() => /shown in mode 4/.test(document.getElementById('given').textContent),
                             { timeout: 10_000 });
  const picked = await settled(page);
  if (picked === shown) throw new Error('the picked picture did not change the screen');
  await page.screenshot({ path: join(out, 'page-picture.png') });
  await page.evaluate(() => dumpoPc.pressKey('esc'));  // SHOW ends
  const refused = await page.evaluate(() => dumpoPc.givePicture('kaputt.png', new Uint8Array([1, 2, 3]))
    .then(() => 'no error', (e) => e.message));
  if (!/kaputt\.png/.test(refused)) throw new Error(`bytes that are no picture were not refused so: ${refused}`);
}

// The speed session through runScript, its picture handed over first: ms.
async function pageSpeed(page) {
  const picture = Array.from(readFileSync(kSpeedPicture));
  await page.evaluate((name, bytes) => dumpoPc.givePicture(name, new Uint8Array(bytes)), basename(kSpeedPicture),
                      picture);
  return page.evaluate(async (text) => {
    const started = performance.now();
    await dumpoPc.runScript(text);
    return performance.now() - started;
  }, readFileSync(kSpeedScript, 'utf8'));
}

// The page's answers: the printer's bytes after the keys, the transcript
// of the same keys as a pasted script, and the refusals of bad input.
async function pageRun(url, out, puppeteer) {
  const browser = await puppeteer.launch({
    executablePath: args.chromium,
    headless: true,
    // root in CI: Chromium's sandbox needs a user of its own.
    args: ['--no-sandbox', '--disable-gpu', '--window-size=1400,1000'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    await page.goto(url, { waitUntil: 'load' });
    const isolated = await page.evaluate(() => self.crossOriginIsolated);
    if (!isolated) throw new Error('the page is not cross-origin isolated: the server sent no COOP/COEP headers');
    await page.waitForFunction(() => window.dumpoPc !== undefined, { timeout: 60_000 });
    await page.evaluate(() => window.dumpoPc.ready);
    for (const step of kSteps) {
      await page.evaluate((s) => (s.type !== undefined ? dumpoPc.typeText(s.type) : dumpoPc.pressKey(s.key)), step);
    }
    const bytes = Buffer.from(await page.evaluate(() => Array.from(dumpoPc.printerBytes('lpt1'))));
    await checkPaper(page, out);
    await checkPictures(page, out);
    const refusals = await page.evaluate(async () => {
      const reason = async (f) => { try { await f(); return 'no error'; } catch (e) { return e.message; } };
      return {
        port: await reason(() => dumpoPc.printerBytes('lpt2')),
        key: await reason(() => dumpoPc.pressKey('nokey')),
        script: await reason(() => dumpoPc.runScript('adapter cga\nfrobnicate\n')),
      };
    });
    for (const [what, pattern] of [['port', /lpt2/], ['key', /nokey/], ['script', /:2: .*frobnicate/]]) {
      if (!pattern.test(refusals[what])) throw new Error(`the bad ${what} was not refused so: ${refusals[what]}`);
    }
    await page.screenshot({ path: join(out, 'page.png') });
    const transcript = await page.evaluate((text) => dumpoPc.runScript(text), keysScript());
    const speedMs = existsSync(kSpeedScript) ? await pageSpeed(page) : undefined;
    if (problems.length) throw new Error(`the page failed: ${problems.join('; ')}`);
    return { bytes, transcript, speedMs };
  } finally {
    await browser.close();
  }
}

async function main() {
  if (!existsSync(args.chromium)) skip(`no Chromium at ${args.chromium} (scripts/install-deps.sh --web)`);
  if (!existsSync(join(args.web, 'dumpo-pc.wasm'))) skip(`no page built in ${args.web} (cmake --preset wasm)`);
  if (!existsSync(args['dumpo-pc'])) skip(`no native dumpo-pc at ${args['dumpo-pc']}`);
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch {
    skip('puppeteer-core is not installed (npm ci in tests/web)');
  }
  const out = resolve(args.out);
  mkdirSync(out, { recursive: true });
  const native = nativeRun(out);
  const server = await serve(args.web, 0);
  let got;
  try {
    got = await pageRun(`http://127.0.0.1:${server.address().port}/`, out, puppeteer);
  } finally {
    server.close();
  }
  writeFileSync(join(out, 'page-lpt1.prn'), got.bytes);
  writeFileSync(join(out, 'page-transcript.txt'), got.transcript);
  if (native.bytes.length === 0) throw new Error('native dumpo-pc printed nothing: the keys did not print');
  const at = firstDifference(got.bytes, native.bytes);
  if (at >= 0) {
    throw new Error(`the page's printer bytes (${got.bytes.length}) differ from dumpo-pc's (${native.bytes.length}) ` +
                    `at byte ${at}`);
  }
  if (got.transcript !== native.transcript) {
    throw new Error(`runScript's transcript differs from dumpo-pc's (${join(out, 'page-transcript.txt')})`);
  }
  console.log(`the page printed the same ${got.bytes.length} bytes as dumpo-pc, and runScript gave its transcript; ` +
              `screenshot in ${join(out, 'page.png')}`);
  if (got.speedMs === undefined) {
    console.log(`speed not measured: no ${kSpeedScript}`);
  } else {
    const nativeMs = nativeSpeed(out);
    console.log(`speed: ${kSpeedScript} took ${got.speedMs.toFixed(0)} ms through runScript, ` +
                `${nativeMs.toFixed(0)} ms natively (${(got.speedMs / nativeMs).toFixed(2)} times)`);
    if (got.speedMs > kMostSlowdown * nativeMs) throw new Error(`the page is more than ${kMostSlowdown} times slower`);
  }
}

main().then(
  () => { console.log('web: 1 passed, 0 failed'); },
  (e) => { console.log(`web page test: ${e.message}`); console.log('web: 0 passed, 1 failed'); process.exitCode = 1; });
