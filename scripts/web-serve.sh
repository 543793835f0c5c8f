#!/usr/bin/env bash
# Serves build/web/ on 127.0.0.1 with web/serve.mjs (Node, which Emscripten brings), in the foreground
# until stopped: each file's brotli or gzip form where the browser takes it, the right types, the
# hashed files cached for good and the rest revalidated. PORT picks the port (8080 by default).
#   scripts/web-serve.sh
set -euo pipefail
cd "$(dirname "$0")/.."
PORT="${PORT:-8080}"
if [ ! -f build/web/index.html ]; then
    echo "serve: build/web/ has no index.html; build it with ./run.sh web" >&2
    exit 1
fi
exec node web/serve.mjs build/web "$PORT"
