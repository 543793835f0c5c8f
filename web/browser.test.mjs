// The web build in a real browser: Debian's Chromium (headless, WebGL2 through SwiftShader) driven
// by playwright-core, at a phone's viewport with touch, against build/web/ served on 127.0.0.1.
//   node --test browser.test.mjs        (CHIMERA_WEB_DIR: the build, CHROMIUM: the browser)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.CHIMERA_WEB_DIR || path.join(here, "..", "build", "web"));
const Status = { Menu: 0, Play: 1, Fail: 2, Success: 3 };

// The browser: CHROMIUM, or chromium on PATH (users' browsers live in many places).
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
  } catch {
    throw new Error("no chromium on PATH; install Debian's chromium or set CHROMIUM to the browser");
  }
}

// A small static server over build/web/; `failNext` makes the next requests of a file answer 503.
const failNext = new Map();
const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
};
const server = createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(webDir, name);
  if ((failNext.get(name) || 0) > 0) {
    failNext.set(name, failNext.get(name) - 1);
    res.writeHead(503, { "Content-Type": "text/plain" });
    res.end("unavailable");
    return;
  }
  if (!file.startsWith(webDir + path.sep) || !existsSync(file)) {
    res.writeHead(404, { "Content-Type": "text/plain" });
    res.end("not found");
    return;
  }
  const body = readFileSync(file);
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Content-Length": body.length });
  res.end(body);
});

let browser, address;

before(async () => {
  assert.ok(existsSync(path.join(webDir, "index.html")), `no web build in ${webDir}: run ./run.sh web first`);
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      // This machine's network is closed: no background connections, no lookups of Google's hosts.
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
      "--no-first-run",
    ],
  });
});

after(async () => {
  await browser?.close();
  server.close();
});

// A phone held upright: 390x844 points at twice the pixels, touch only.
async function phone() {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  return watch(context, page);
}

// Console errors and uncaught exceptions as `problems`, the console's other lines as `lines`.
function watch(context, page) {
  const problems = [], lines = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
    else lines.push(m.text());
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  return { context, page, problems, lines };
}

// The game's own hooks, once its runtime is up.
const frames = (page) => page.evaluate(() => (window.Module?.calledRun ? Module._chimera_frames() : 0));
const status = (page) => page.evaluate(() => (window.Module?.calledRun ? Module._chimera_status() : -1));

async function waitFor(page, what, check, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    if (await check()) return;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what} (status ${await status(page)}, frame ${await frames(page)})`);
    await page.waitForTimeout(50);
  }
}

// How much the canvas shows, read right after the game's own frame (before the browser clears it):
// the share of sampled pixels unlike the most common colour, and the number of distinct colours.
function looks(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const source = document.getElementById("canvas");
    const w = 72, h = 128;
    const copy = Object.assign(document.createElement("canvas"), { width: w, height: h });
    const g = copy.getContext("2d", { willReadFrequently: true });
    g.drawImage(source, 0, 0, w, h);
    const px = g.getImageData(0, 0, w, h).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const most = Math.max(...counts.values());
    resolve({ colours: counts.size, varied: 1 - most / (w * h), width: source.width, height: source.height });
  })));
}

async function assertDrawn(page, when) {
  const l = await looks(page);
  assert.ok(l.colours >= 16 && l.varied >= 0.05, `the canvas looks blank ${when}: ${JSON.stringify(l)}`);
}

// A tap at a point of the canvas given as fractions of its width and height from the top-left.
async function tap(page, fx, fy) {
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + box.width * fx, box.y + box.height * fy);
}

test("a phone plays an attempt to its end, and the progress survives a reload", async () => {
  const { context, page, problems, lines } = await phone();
  await page.goto(address);
  await waitFor(page, "the menu", async () => (await frames(page)) > 60 && (await status(page)) === Status.Menu);
  const firstFrameMs = await page.evaluate(() => window.chimeraFirstFrameMs);
  console.log(`web: first interactive frame ${firstFrameMs.toFixed(0)} ms after navigation (budget 1000 ms)`);
  assert.ok(await page.locator("#loading").isHidden(), "the loading panel is still up over the game");
  const size = await looks(page);
  assert.deepEqual([size.width, size.height], [780, 1688], "the drawing buffer is the canvas at the pixel ratio");
  await assertDrawn(page, "on the menu");

  // PLAY sits low in the middle, at thumb height.
  await tap(page, 0.5, 0.8);
  await waitFor(page, "play after tapping PLAY", async () => (await status(page)) === Status.Play, 5000);
  for (let i = 0; i < 5; ++i) {
    await tap(page, 0.3 + 0.1 * i, 0.6);
    await page.waitForTimeout(150);
  }
  assert.equal(await status(page), Status.Play, "taps during the run keep the attempt going");
  await assertDrawn(page, "during the run");

  await page.evaluate(() => Module._chimera_end_attempt(1));
  await waitFor(page, "the success screen", async () => (await status(page)) === Status.Success, 5000);
  await page.waitForTimeout(500);
  await assertDrawn(page, "on the end screen");
  for (const report of ["analytics: level_started 1", "analytics: level_completed"])
    assert.ok(lines.includes(report), `no "${report}" in the console: ${JSON.stringify(lines)}`);

  await page.reload();
  await waitFor(page, "the menu after a reload", async () => (await frames(page)) > 10);
  const stored = await page.evaluate(() => ({ ...localStorage }));
  assert.equal(stored["chimera:next_level"], "2", `the level count is kept: ${JSON.stringify(stored)}`);
  assert.ok(stored["chimera:next_levelSc"] !== undefined, `the next level is kept: ${JSON.stringify(stored)}`);
  await assertDrawn(page, "on the menu after a reload");
  assert.deepEqual(problems, []);
  await context.close();
});

test("unreadable stored values are set aside under free names, never overwritten", async () => {
  const { context, page, problems } = await phone();
  await page.goto(address + "index.html");
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem("chimera:next_level", "lots");
    localStorage.setItem("chimera-unreadable:next_level", "kept from before");
    localStorage.setItem("chimera:next_levelSc", "99999999999");
    localStorage.setItem("chimera:half", "1.5");
  });
  await page.reload();
  await waitFor(page, "the menu", async () => (await frames(page)) > 10);
  const stored = await page.evaluate(() => ({ ...localStorage }));
  const expected = {
    "chimera-unreadable:next_level": "kept from before",
    "chimera-unreadable:next_level.1": "lots",
    "chimera-unreadable:next_levelSc": "99999999999",
    "chimera-unreadable:half": "1.5",
  };
  for (const [key, value] of Object.entries(expected)) assert.equal(stored[key], value, `${key}: ${JSON.stringify(stored)}`);
  for (const key of ["chimera:next_level", "chimera:next_levelSc", "chimera:half"])
    assert.equal(stored[key], undefined, `${key} was not moved: ${JSON.stringify(stored)}`);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a data file that fails to download says which, and Retry starts the game", async () => {
  const { context, page } = await phone();
  failNext.set("chimera.data", 1);
  await page.goto(address);
  await page.locator("#failed").waitFor({ state: "visible" });
  const message = await page.locator("#failure").textContent();
  assert.match(message, /chimera\.data/);
  assert.match(message, /503/);
  await page.locator("#retry").tap();
  await waitFor(page, "the game after Retry", async () => (await frames(page)) > 10);
  assert.ok(await page.locator("#failed").isHidden());
  await assertDrawn(page, "after Retry");
  await context.close();
});

test("a turn to landscape keeps a portrait picture, and a hidden page runs no frames", async () => {
  const { context, page, problems } = await phone();
  await page.goto(address);
  await waitFor(page, "the menu", async () => (await frames(page)) > 10);
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(300);
  const wide = await looks(page);
  const box = await page.locator("#canvas").boundingBox();
  assert.ok(Math.abs(box.height - 390) < 1 && Math.abs(box.width - 390 * 9 / 16) < 1, JSON.stringify(box));
  assert.deepEqual([wide.width, wide.height], [Math.round(box.width * 2), 780], "the buffer follows the canvas");
  await assertDrawn(page, "in landscape");

  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const before = await frames(page);
  await page.waitForTimeout(400);
  assert.equal(await frames(page), before, "frames ran while the page was hidden");
  await setHidden(false);
  await waitFor(page, "frames after the page shows again", async () => (await frames(page)) > before + 5, 5000);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a desktop browser's mouse presses PLAY", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, problems } = watch(context, await context.newPage());
  await page.goto(address);
  await waitFor(page, "the menu", async () => (await frames(page)) > 60 && (await status(page)) === Status.Menu);
  const box = await page.locator("#canvas").boundingBox();
  assert.ok(Math.abs(box.width - 720 * 9 / 16) < 1, `a portrait column on a wide screen: ${JSON.stringify(box)}`);
  await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * 0.8);
  await waitFor(page, "play after clicking PLAY", async () => (await status(page)) === Status.Play, 5000);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a browser without WebGL2 is told so instead of a blank page", async () => {
  const { context, page } = await phone();
  await page.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(address);
  await page.locator("#nowebgl").waitFor({ state: "visible" });
  assert.match(await page.locator("#nowebgl").textContent(), /WebGL 2/);
  assert.ok(await page.locator("#loading").isHidden());
  await context.close();
});
