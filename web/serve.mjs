// The static server of build/web/, as any host should answer it: the brotli or gzip form written
// beside each file when the browser accepts it (Content-Encoding, Vary), the right types, content-hashed
// names cached for good and the rest revalidated on every visit.
//   node serve.mjs DIR [PORT]      (127.0.0.1; PORT 8080 by default, 0 picks a free one)
// The browser test imports `serve` and passes `fault`, which may answer a request in its own way.
import { existsSync, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
};

// Names carrying their contents' hash never change: a new build has new names.
const hashed = /\.[0-9a-f]{16}\.[a-z]+$/;

export function cacheControl(name) {
  return hashed.test(name) ? "public, max-age=31536000, immutable" : "no-cache";
}

// The encodings a request accepts, best first, among those the build writes.
function accepted(header) {
  const offered = String(header || "").split(",").map((s) => s.trim().split(";")[0]);
  return [["br", ".br"], ["gzip", ".gz"]].filter(([coding]) => offered.includes(coding));
}

/// Starts serving `dir`; resolves to the listening server. `fault(name, req, res)` may answer a request
/// itself (returning true) before the file is looked at.
export function serve(dir, port = 8080, fault = () => false) {
  const root = path.resolve(dir);
  const server = createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    } catch {
      res.writeHead(400, { "Content-Type": "text/plain" }).end("bad path");
      return;
    }
    if (fault(name, req, res)) return;
    const file = path.join(root, name);
    const type = types[path.extname(name)];
    if (!file.startsWith(root + path.sep) || !type || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    const headers = { "Content-Type": type, "Cache-Control": cacheControl(name), Vary: "Accept-Encoding" };
    let body = null;
    for (const [coding, suffix] of accepted(req.headers["accept-encoding"])) {
      if (!existsSync(file + suffix)) continue;
      body = readFileSync(file + suffix);
      headers["Content-Encoding"] = coding;
      break;
    }
    body ??= readFileSync(file);
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port = "8080"] = process.argv.slice(2);
  if (!dir || !existsSync(path.join(dir, "index.html"))) {
    console.error(`serve: ${dir || "(no folder)"} has no index.html; build it with ./run.sh web`);
    process.exit(1);
  }
  const server = await serve(dir, Number(port));
  console.log(`serve: ${dir} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
