// node pack.mjs FROM OUT: lays out the browser build in OUT from Emscripten's output in FROM and the
// shell beside this file. The game's files get their contents' hash in their names (so a host may
// cache them for good); their sizes and SHA-256 go into the page, which checks every download
// against them, and into the service worker, which keeps one build's files under the build's id.
// Each served file gets its gzip and brotli forms beside it, and the sizes are printed.
import { createHash } from "node:crypto";
import { copyFileSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));
const [from, out] = process.argv.slice(2);
if (!from || !out) {
  console.error("usage: node pack.mjs EMSCRIPTEN_OUTPUT_DIR OUT_DIR");
  process.exit(2);
}
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// The last build's hashed files and compressed forms go: the folder holds one build.
for (const name of readdirSync(out))
  if (/^chimera\.[0-9a-f]{16}\./.test(name) || /\.(gz|br)$/.test(name)) rmSync(path.join(out, name));

const files = {};
for (const ext of ["js", "wasm", "data"]) {
  const bytes = readFileSync(path.join(from, `chimera.${ext}`));
  const hash = sha256(bytes);
  const name = `chimera.${hash.slice(0, 16)}.${ext}`;
  writeFileSync(path.join(out, name), bytes);
  files[ext] = { name, size: bytes.length, sha256: hash };
}
const id = sha256(Object.values(files).map((f) => f.sha256).join("\n")).slice(0, 16);
const build = JSON.stringify({ id, files });

// The build's description replaces the placeholder in the page and the worker.
function fill(source, target) {
  const text = readFileSync(path.join(here, source), "utf8");
  const marker = '{"id":"unpacked","files":{}}';
  if (!text.includes(marker)) throw new Error(`${source} has no build placeholder ${marker}`);
  writeFileSync(path.join(out, target), text.replace(marker, () => build));
}
fill("index.html", "index.html");
fill("sw.js", "sw.js");
copyFileSync(path.join(here, "manifest.webmanifest"), path.join(out, "manifest.webmanifest"));

const served = ["index.html", "sw.js", "manifest.webmanifest", ...Object.values(files).map((f) => f.name)];
let gzTotal = 0, brTotal = 0;
console.log(`web: build ${id} in ${out}`);
console.log(`  ${"file".padEnd(30)} ${"bytes".padStart(9)} ${"gzip -9".padStart(9)} ${"brotli".padStart(9)}`);
for (const name of served) {
  const bytes = readFileSync(path.join(out, name));
  const gz = gzipSync(bytes, { level: 9 });
  const br = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  writeFileSync(path.join(out, name + ".gz"), gz);
  writeFileSync(path.join(out, name + ".br"), br);
  gzTotal += gz.length;
  brTotal += br.length;
  console.log(`  ${name.padEnd(30)} ${String(bytes.length).padStart(9)} ${String(gz.length).padStart(9)} ${String(br.length).padStart(9)}`);
}
const icons = readdirSync(out).filter((n) => n.endsWith(".png"));
const iconBytes = icons.reduce((sum, n) => sum + statSync(path.join(out, n)).size, 0);
console.log(`  ${"icons (PNG, sent as they are)".padEnd(30)} ${String(iconBytes).padStart(9)}`);
console.log(`  ${"total".padEnd(30)} ${"".padStart(9)} ${String(gzTotal + iconBytes).padStart(9)} ${String(brTotal + iconBytes).padStart(9)}`);
