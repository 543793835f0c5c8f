// The web build in a real browser: Debian's Chromium (headless, WebGL2 through SwiftShader) driven
// by playwright-core, at a phone's viewport with touch, against build/web/ served on 127.0.0.1 by
// the build's own server (serve.mjs), with faults of its own where a case needs them.
//   node --test browser.test.mjs        (CHIMERA_WEB_DIR: the build, CHROMIUM: the browser)
// Every wait is on the page's own signals (its state, the game's frames and status); how long a wait
// may take comes from how long this machine took to load the game the first time, so a loaded
// machine waits longer instead of failing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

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

// The build's files as the page lists them (names, sizes, SHA-256).
function buildOf(dir) {
  const html = readFileSync(path.join(dir, "index.html"), "utf8");
  return JSON.parse(html.match(/<script id="build" type="application\/json">(.*?)<\/script>/s)[1]);
}

// Faults the server answers instead of a file, by name: each used up once it has answered.
//   status: that HTTP status; short/long: the file cut to half or with bytes added, answered 200;
//   altered: the file with one byte changed, answered 200.
const faults = new Map();
let nextWorker = null; // the service worker of a next build, when set
function fault(name, req, res) {
  if (name === "sw.js" && nextWorker) {
    res.writeHead(200, { "Content-Type": "text/javascript", "Cache-Control": "no-cache" }).end(nextWorker);
    return true;
  }
  if (name === "blank.html") {
    // A blank WebGL2 page: what the browser itself takes to show a first frame.
    res.writeHead(200, { "Content-Type": "text/html", "Cache-Control": "no-store" });
    res.end(`<!doctype html><canvas id=c style="width:100vw;height:100vh"></canvas><script>
      const gl = c.getContext("webgl2"); gl.clearColor(0.1, 0.1, 0.2, 1); gl.clear(gl.COLOR_BUFFER_BIT);
      requestAnimationFrame(() => requestAnimationFrame(() => { window.firstFrameMs = performance.now(); }));
      </script>`);
    return true;
  }
  const kind = faults.get(name);
  if (!kind) return false;
  faults.delete(name);
  if (typeof kind === "number") {
    res.writeHead(kind, { "Content-Type": "text/plain" }).end("unavailable");
    return true;
  }
  let body = readFileSync(path.join(webDir, name));
  if (kind === "short") body = body.subarray(0, body.length >> 1);
  if (kind === "long") body = Buffer.concat([body, Buffer.from("extra bytes")]);
  if (kind === "altered") {
    body = Buffer.from(body);
    body[body.length >> 1] ^= 0x5a;
  }
  res.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": body.length, "Cache-Control": "no-store" });
  res.end(body);
  return true;
}

let browser, server, address, build;
// How long a wait may take: set from the first load of the game, on this machine, as loaded as it is.
let patienceMs = 60000;

before(async () => {
  assert.ok(existsSync(path.join(webDir, "index.html")), `no web build in ${webDir}: run ./run.sh web first`);
  build = buildOf(webDir);
  server = await serve(webDir, 0, fault);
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
  server?.close();
});

// A phone held upright: 390x844 points at `ratio` pixels a point, touch only. The cases that are not
// about the pixel ratio take 1: the software GPU then fills a quarter of the pixels of a 2x screen.
async function phone(ratio = 1) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
  });
  return watch(context, await context.newPage());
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
const state = (page) => page.evaluate(() => window.chimera?.state);

// Waits in the page until `check(arg)` holds there, polled each frame; the message says what the page
// was doing when it did not.
async function until(page, what, check, arg, times = 1) {
  try {
    await page.waitForFunction(check, arg, { timeout: patienceMs * times, polling: "raf" });
  } catch (e) {
    const seen = await page.evaluate(() => ({
      state: window.chimera?.state, failure: window.chimera?.failure,
      frames: window.Module?.calledRun ? Module._chimera_frames() : 0,
      status: window.Module?.calledRun ? Module._chimera_status() : -1,
    })).catch(() => ({}));
    throw new Error(`timed out after ${patienceMs * times} ms waiting for ${what}: ${JSON.stringify(seen)}`);
  }
}
const running = (page) => until(page, "the game to run", () => window.chimera?.state === "running");
const failed = (page) => until(page, "the failed-download panel", () => window.chimera?.state === "failed");
// Frames the game runs from now on (the page runs several a second even on a loaded machine).
async function moreFrames(page, n) {
  const from = await frames(page);
  await until(page, `${n} more frames`, (f) => Module._chimera_frames() >= f, from + n);
}
const menu = async (page) => {
  await running(page);
  await until(page, "the menu", () => Module._chimera_status() === 0 && Module._chimera_menu_shows() === 1);
};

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

// PLAY stands on the open road between the first gate and the beds, its centre 780 of the
// interface's 1920 reference points up from the bottom: on the 390x844 phone, scaled by the
// geometric mean of the width's and the height's ratios to 1080x1920, at 0.63 of the height.
const tapPlay = (page) => tap(page, 0.5, 1 - (780 * Math.sqrt((390 / 1080) * (844 / 1920))) / 844);

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// The bytes a first visit receives over the wire, by file (the responses' transfer sizes).
function wireBytes(page) {
  return page.evaluate(() => {
    const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
    return entries.map((e) => ({ name: e.name.replace(/^.*\//, "").replace(/\?.*$/, "") || "index.html", bytes: e.transferSize }));
  });
}

test("a first visit is sent compressed within 1.5 MB and shows its first frame (timed at ratios 1 and 3)", async () => {
  const times = { 1: [], 3: [] }, blank = [];
  let wire = null;
  for (let run = 0; run < 5; ++run) {
    for (const ratio of [1, 3]) {
      const { context, page, problems } = await phone(ratio);
      const encodings = {};
      page.on("response", async (r) => {
        encodings[new URL(r.url()).pathname.slice(1) || "index.html"] = (await r.allHeaders())["content-encoding"];
      });
      const started = Date.now();
      await page.goto(address + "?nosw");
      await running(page);
      // The first load on this machine sets how long any later wait may take.
      if (run === 0 && ratio === 1) patienceMs = Math.max(15000, 20 * (Date.now() - started));
      times[ratio].push(await page.evaluate(() => window.chimera.firstFrameMs));
      if (!wire) {
        wire = await wireBytes(page);
        for (const name of ["index.html", build.files.js.name, build.files.wasm.name, build.files.data.name])
          assert.ok(["br", "gzip"].includes(encodings[name]), `${name} was sent as ${encodings[name] || "it is"}`);
      }
      assert.deepEqual(problems, []);
      await context.close();
    }
    const { context, page } = await phone(3);
    await page.goto(address + "blank.html");
    await until(page, "the blank page's frame", () => window.firstFrameMs > 0);
    blank.push(await page.evaluate(() => window.firstFrameMs));
    await context.close();
  }
  const total = wire.reduce((sum, f) => sum + f.bytes, 0);
  console.log("web: wire bytes of a first visit: " + wire.map((f) => `${f.name} ${f.bytes}`).join(", ") + `; total ${total}`);
  console.log(`web: first interactive frame, median of 5: ${median(times[1]).toFixed(0)} ms at ratio 1, ` +
              `${median(times[3]).toFixed(0)} ms at ratio 3, a blank WebGL2 page ${median(blank).toFixed(0)} ms (goal 1000 ms)`);
  assert.ok(total <= 1500000, `a first visit receives ${total} bytes, over the 1.5 MB budget`);
});

test("the drawing buffer holds at 2 device pixels a CSS pixel, multisampled only below the cap", async () => {
  for (const [ratio, size, samples] of [[1, [390, 844], 4], [2, [780, 1688], 4], [3, [780, 1688], 0]]) {
    const { context, page, problems } = await phone(ratio);
    await page.goto(address + "?nosw");
    await running(page);
    await moreFrames(page, 1);
    const l = await looks(page);
    assert.deepEqual([l.width, l.height], size, `the drawing buffer at ratio ${ratio}`);
    assert.equal(await page.evaluate(() => Module._chimera_samples()), samples, `samples at ratio ${ratio}`);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test("a phone plays an attempt to its end, and the progress survives a reload", async () => {
  const { context, page, problems, lines } = await phone();
  await page.goto(address + "?nosw");
  await menu(page);
  assert.ok(await page.locator("#loading").isHidden(), "the loading panel is still up over the game");
  await assertDrawn(page, "on the menu");

  await tapPlay(page);
  await until(page, "play after tapping PLAY", () => Module._chimera_status() === 1);
  for (let i = 0; i < 5; ++i) {
    await tap(page, 0.3 + 0.1 * i, 0.6);
    await moreFrames(page, 2);
  }
  assert.equal(await status(page), Status.Play, "taps during the run keep the attempt going");
  await assertDrawn(page, "during the run");

  await page.evaluate(() => Module._chimera_end_attempt(1));
  await until(page, "the success screen", () => Module._chimera_status() === 3);
  await moreFrames(page, 10);
  await assertDrawn(page, "on the end screen");
  for (const report of ["analytics: level_started 1", "analytics: level_completed"])
    assert.ok(lines.includes(report), `no "${report}" in the console: ${JSON.stringify(lines)}`);

  await page.reload();
  await menu(page);
  const stored = await page.evaluate(() => ({ ...localStorage }));
  assert.equal(stored["chimera:next_level"], "2", `the level count is kept: ${JSON.stringify(stored)}`);
  assert.ok(stored["chimera:next_levelSc"] !== undefined, `the next level is kept: ${JSON.stringify(stored)}`);
  await assertDrawn(page, "on the menu after a reload");
  assert.deepEqual(problems, []);
  await context.close();
});

test("unreadable stored values are set aside under free names, never overwritten", async () => {
  const { context, page, problems } = await phone();
  await page.goto(address + "index.html?nosw");
  await running(page);
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem("chimera:next_level", "lots");
    localStorage.setItem("chimera-unreadable:next_level", "kept from before");
    localStorage.setItem("chimera:next_levelSc", "99999999999");
    localStorage.setItem("chimera:half", "1.5");
  });
  await page.reload();
  await running(page); // the store is read as the game starts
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

test("storage that is denied or full plays on with the progress in memory, and says so once", async () => {
  for (const how of ["denied", "full"]) {
    const { context, page, problems } = await phone();
    await page.addInitScript((h) => {
      const error = () => { throw new DOMException(h === "full" ? "quota" : "denied", h === "full" ? "QuotaExceededError" : "SecurityError"); };
      if (h === "denied") Object.defineProperty(window, "localStorage", { get: error });
      else Storage.prototype.setItem = error;
    }, how);
    await page.goto(address + "?nosw");
    if (how === "full") {
      // Full storage still reads; the first write, at the end of an attempt, is refused.
      await menu(page);
      await tapPlay(page);
      await until(page, "play after tapping PLAY", () => Module._chimera_status() === 1);
      await page.evaluate(() => Module._chimera_end_attempt(1));
      await until(page, "the success screen", () => Module._chimera_status() === 3);
    } else {
      await running(page);
    }
    await until(page, "the notice", () => window.chimera.notices.length > 0);
    assert.match(await page.locator("#notice").textContent(), /until the page closes/, how);
    await moreFrames(page, 10);
    assert.equal((await page.evaluate(() => window.chimera.notices)).length, 1, `${how}: told once`);
    assert.deepEqual(problems, [], how);
    await context.close();
  }
});

// Each download fault gets the panel naming the file, and Retry (the fault gone) starts the game.
test("a download that is missing, refused, cut short, too long or altered is named, never started, and Retry recovers", async () => {
  const { js, wasm, data } = build.files;
  const cases = [
    [data, 404, /404/], [wasm, 503, /503/], [data, "short", /arrived/], [js, "long", /arrived/],
    [data, "altered", /SHA-256/], [wasm, "altered", /SHA-256/],
  ];
  for (const [file, kind, why] of cases) {
    const { context, page, problems } = await phone();
    faults.set(file.name, kind);
    await page.goto(address + "?nosw");
    await failed(page);
    const message = await page.locator("#failure").textContent();
    assert.ok(message.includes(file.name), `${kind}: ${message}`);
    assert.match(message, why, `${kind}: ${message}`);
    assert.equal(await frames(page), 0, `${kind}: the game started from a refused file`);
    await page.locator("#retry").tap();
    await running(page);
    assert.ok(await page.locator("#failed").isHidden());
    await assertDrawn(page, `after Retry (${file.name} ${kind})`);
    assert.deepEqual(problems.filter((p) => !p.includes("Failed to load resource")), [], `${kind}`);
    await context.close();
  }
});

test("a second visit starts with the network off, and a file of another build in the cache is refused", async () => {
  const { context, page, problems } = await phone();
  await page.goto(address);
  await running(page);
  await until(page, "the service worker to take the page", () => !!navigator.serviceWorker.controller);
  await context.setOffline(true);
  await page.reload();
  await menu(page);
  await assertDrawn(page, "offline");

  // The worker's cache holds other bytes under this build's data file: refused, then fetched afresh.
  await page.evaluate(async (name) => {
    for (const key of await caches.keys()) await (await caches.open(key)).put(name, new Response("another build's data"));
  }, build.files.data.name);
  await context.setOffline(false);
  await page.reload();
  await failed(page);
  assert.ok((await page.locator("#failure").textContent()).includes(build.files.data.name));
  await page.locator("#retry").tap();
  await running(page);
  const cached = await page.evaluate(async (name) => (await (await caches.match(name)).arrayBuffer()).byteLength, build.files.data.name);
  assert.equal(cached, build.files.data.size, "the cache holds the build's own file again");

  // A new build's worker fills a cache of its own and drops the old build's.
  nextWorker = readFileSync(path.join(webDir, "sw.js"), "utf8").replace(`"id":"${build.id}"`, `"id":"${build.id}-next"`);
  try {
    await page.reload();
    await running(page);
    await until(page, "the next build's cache alone", async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith("-next");
    });
  } finally {
    nextWorker = null;
  }
  assert.deepEqual(problems.filter((p) => !p.includes("Failed to load resource")), []);
  await context.close();
});

test("the interface keeps clear of a notch and the home bar, a turned phone letterboxes, the page never scrolls", async () => {
  const { context, page, problems } = await phone();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34 } });
  await page.goto(address + "?nosw");
  await menu(page);
  let box = await page.locator("#canvas").boundingBox();
  assert.ok(Math.abs(box.y - 47) < 1 && Math.abs(box.y + box.height - (844 - 34)) < 1, `upright: ${JSON.stringify(box)}`);

  // A swipe down, a pinch and a double tap move nothing.
  await page.touchscreen.tap(200, 400);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 200, y: 200 }] });
  for (let y = 220; y <= 600; y += 40) await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: 200, y }] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const still = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale }));
  assert.deepEqual(still, { x: 0, y: 0, scale: 1 });

  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: 47, right: 34 } });
  await page.setViewportSize({ width: 844, height: 390 });
  await moreFrames(page, 3);
  box = await page.locator("#canvas").boundingBox();
  assert.ok(Math.abs(box.height - 390) < 1 && Math.abs(box.width - 390 * 9 / 16) < 1, `landscape: ${JSON.stringify(box)}`);
  const wide = await looks(page);
  assert.deepEqual([wide.width, wide.height], [Math.round(box.width), 390], "the buffer follows the canvas");
  await assertDrawn(page, "in landscape");
  assert.deepEqual(problems, []);
  await context.close();
});

test("the scene's scale steps down while frames are late and back up when they are quick", async () => {
  const { context, page, problems } = await phone();
  await page.goto(address + "?nosw");
  await running(page);
  // The budget is this machine's own pace, measured here (a software GPU on a loaded machine is no
  // phone); until it is known, no budget is missed.
  await page.evaluate(() => Module._chimera_set_frame_budget(1e6));
  const paceMs = await page.evaluate(() => new Promise((resolve) => {
    const from = Module._chimera_frames(), start = performance.now();
    setTimeout(() => resolve((performance.now() - start) / Math.max(1, Module._chimera_frames() - from)), 2000);
  }));
  const budgetMs = 3 * paceMs;
  await page.evaluate((ms) => Module._chimera_set_frame_budget(ms), budgetMs);
  const start = await page.evaluate(() => Module._chimera_scene_scale());
  await page.evaluate((ms) => Module._chimera_set_frame_delay(ms), 2 * budgetMs);
  await until(page, "a step down", (s) => Module._chimera_scene_scale() < s, start);
  const low = await page.evaluate(() => Module._chimera_scene_scale());
  await assertDrawn(page, "at a lower scale");
  await page.evaluate(() => Module._chimera_set_frame_delay(0));
  await until(page, "a step back up", (l) => Module._chimera_scene_scale() > l, low);
  assert.deepEqual(problems, []);
  await context.close();
});

// Hides or shows the page as a phone does when the browser goes to the background.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

test("a hidden page runs no frames", async () => {
  const { context, page, problems } = await phone();
  await page.goto(address + "?nosw");
  await running(page);
  await setHidden(page, true);
  const before = await frames(page);
  // A few of the browser's own frames go by with none of the game's.
  await page.evaluate(() => new Promise((r) => { let n = 0; const f = () => (++n >= 10 ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); }));
  assert.equal(await frames(page), before, "frames ran while the page was hidden");
  await setHidden(page, false);
  await moreFrames(page, 5);
  assert.deepEqual(problems, []);
  await context.close();
});

test("the game is heard from the first tap through an AudioWorklet at 48 kHz, and falls quiet while hidden", async () => {
  const { context, page, problems } = await phone();
  await page.goto(address + "?nosw");
  await menu(page);
  const audio = () => page.evaluate(() => ({
    output: Module.chimeraAudio?.output, state: Module.chimeraAudio?.context.state,
    rate: Module.chimeraAudio?.context.sampleRate, frames: Module._chimera_audio_frames(),
    latency: (Module.chimeraAudio?.context.baseLatency || 0) + (Module.chimeraAudio?.context.outputLatency || 0),
  }));
  // The tap on PLAY is the gesture that lets sound start.
  await tapPlay(page);
  await until(page, "play after tapping PLAY", () => Module._chimera_status() === 1);
  await until(page, "the sound to run", () =>
    Module.chimeraAudio?.context.state === "running" && Module._chimera_audio_frames() >= 48000 * 0.25);
  const playing = await audio();
  assert.equal(playing.output, "AudioWorklet");
  assert.equal(playing.rate, 48000);
  console.log(`web: audio through ${playing.output} at ${playing.rate} Hz, the context's own latency ` +
              `${(1000 * playing.latency).toFixed(1)} ms, plus the worklet's 4 blocks of 512 frames (42.7 ms) queued ahead`);
  await setHidden(page, true);
  await until(page, "the sound to stop while hidden", () => Module.chimeraAudio.context.state === "suspended");
  await setHidden(page, false);
  const back = (await audio()).frames;
  await until(page, "the sound back on show", (f) => Module.chimeraAudio.context.state === "running" &&
    Module._chimera_audio_frames() > f + 4800, back);
  assert.deepEqual(problems, []);
  await context.close();
});

test("a desktop browser's mouse presses PLAY", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, problems } = watch(context, await context.newPage());
  await page.goto(address + "?nosw");
  await menu(page);
  const box = await page.locator("#canvas").boundingBox();
  assert.ok(Math.abs(box.width - 720 * 9 / 16) < 1, `a portrait column on a wide screen: ${JSON.stringify(box)}`);
  // The column is 9:16, as the interface's reference: PLAY's centre 780 of its 1920 points up.
  await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * (1 - 780 / 1920));
  await until(page, "play after clicking PLAY", () => Module._chimera_status() === 1);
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
  await page.goto(address + "?nosw");
  await until(page, "the no-WebGL2 panel", () => window.chimera?.state === "nowebgl");
  assert.match(await page.locator("#nowebgl").textContent(), /WebGL 2/);
  assert.ok(await page.locator("#loading").isHidden());
  await context.close();
});
