// The browser page against native dumpo-pc: headless Chromium (Debian's
// chromium, driven by puppeteer-core) opens the page served on this
// machine, types at the DOS prompt as a user would, prints the screen, and
// the printer's bytes must equal those that dumpo-pc --script gives for the
// same keys. A screenshot of the page is kept for a look.
//   node tests/web/page_test.mjs --web build-wasm/web --dumpo-pc build/dumpo-pc --out DIR
// Exit 0 passed, 1 failed, 77 skipped (no chromium, no page built).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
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

// Where the first difference is, for the failure message.
function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : n;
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
    if (problems.length) throw new Error(`the page failed: ${problems.join('; ')}`);
    return { bytes, transcript };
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
}

main().then(
  () => { console.log('web: 1 passed, 0 failed'); },
  (e) => { console.log(`web page test: ${e.message}`); console.log('web: 0 passed, 1 failed'); process.exitCode = 1; });
