// The browser's frame beside the native one, in one run: the page's bench (index.html?bench, level 20
// played from bench-level20.taps in headless Chromium) and chimera-sim playing the same taps natively
// with the null renderer, timed per frame from the difference between the whole attempt and the
// level's load alone.
//   node bench.mjs [CHIMERA_SIM]     (build/release/apps/chimera-sim/chimera-sim by default;
//                                     CHIMERA_WEB_DIR: the web build, CHROMIUM: the browser)
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.CHIMERA_WEB_DIR || path.join(here, "..", "build", "web"));
const sim = path.resolve(process.argv[2] || path.join(here, "..", "build", "release", "apps", "chimera-sim", "chimera-sim"));
const taps = path.join(here, "bench-level20.taps");

// Native: milliseconds a frame, from the wall time of the attempt less that of loading the level.
function nativeFrameMs() {
  const timed = (args) => {
    const start = process.hrtime.bigint();
    const out = execFileSync(sim, ["play", "--level", "20", "--seed", "1", ...args]).toString();
    return { ms: Number(process.hrtime.bigint() - start) / 1e6, out };
  };
  const best = (args) => [0, 1, 2].map(() => timed(args)).sort((a, b) => a.ms - b.ms)[0];
  const whole = best(["--taps", taps]);
  const load = best(["--max-seconds", "0.05"]);
  const seconds = Number(whole.out.match(/ time ([\d.]+)/)[1]);
  return { ms: (whole.ms - load.ms) / (seconds * 60), result: whole.out.trim().split("\n").pop() };
}

const server = await serve(webDir, 0);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-first-run",
         "--disable-background-networking"],
});
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/?bench&nosw`);
  await page.waitForFunction(() => ["bench-done", "failed"].includes(window.chimera?.state), null, { timeout: 0, polling: 1000 });
  const report = await page.evaluate(() => window.chimera.bench || window.chimera.failure);
  console.log(`browser: ${report}`);
  const native = nativeFrameMs();
  console.log(`native: ${native.result}; frame ${native.ms.toFixed(3)} ms (null renderer)`);
  const update = Number(report.match(/update median ([\d.]+)/)?.[1]);
  if (update) console.log(`browser update median / native frame: ${(update / native.ms).toFixed(1)}`);
} finally {
  await browser.close();
  server.close();
}
