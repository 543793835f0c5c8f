#!/usr/bin/env bash
# Serves build/web/ on 127.0.0.1 with busybox's httpd (from Debian's busybox package), in the
# foreground until stopped; PORT picks the port (8080 by default).
#   scripts/web-serve.sh
set -euo pipefail
cd "$(dirname "$0")/.."
PORT="${PORT:-8080}"
if [ ! -f build/web/index.html ]; then
    echo "serve: build/web/ has no index.html; build it with ./run.sh web" >&2
    exit 1
fi
# The types busybox does not know; the rest it does.
conf=$(mktemp)
trap 'rm -f "$conf"' EXIT
printf '.wasm:application/wasm\n.data:application/octet-stream\n.webmanifest:application/manifest+json\n' >"$conf"
echo "serve: build/web/ at http://127.0.0.1:$PORT/ (Ctrl-C stops)"
busybox httpd -f -p "127.0.0.1:$PORT" -h build/web -c "$conf"
