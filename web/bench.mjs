// The browser's frame beside the native one, in one run: the page's bench (index.html?bench, level 20
// played from bench-level20.taps in headless Chromium) and chimera-bench's BM_BrowserBenchAttemptFrame,
// the same attempt natively with the window's modules and the null renderer.
//   node bench.mjs [CHIMERA_BENCH]   (build/release/bench/chimera-bench by default: ./run.sh bench builds
//                                     it; CHIMERA_WEB_DIR: the web build, CHROMIUM: the browser)
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.CHIMERA_WEB_DIR || path.join(here, "..", "build", "web"));
const bench = path.resolve(process.argv[2] || path.join(here, "..", "build", "release", "bench", "chimera-bench"));

// Native: the median and 95th-percentile frame in ms.
function nativeFrameMs() {
  const out = execFileSync(bench, ["--benchmark_filter=BM_BrowserBenchAttemptFrame", "--benchmark_format=json"]);
  const run = JSON.parse(out.toString()).benchmarks[0];
  return { median: run.median_frame_us / 1000, p95: run.p95_frame_us / 1000 };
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
  console.log(`native: frame median ${native.median.toFixed(3)} p95 ${native.p95.toFixed(3)} (ms, null renderer)`);
  const update = Number(report.match(/update median ([\d.]+)/)?.[1]);
  if (update) console.log(`browser update median / native frame median: ${(update / native.median).toFixed(1)}`);
} finally {
  await browser.close();
  server.close();
}
