#!/usr/bin/env bash
# Builds the browser version into build/web/: the page (web/index.html) and its service worker
# (web/sw.js), the game's chimera.js, chimera.wasm and chimera.data (assets/Resources and
# assets/Fonts) under their contents' hash, the manifest and the home-screen icons, each served file
# beside its gzip and brotli forms (web/pack.mjs); then prints the sizes, file by file.
#   scripts/web-build.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${1:-${JOBS:-2}}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
PREFIX="$PWD/build/web-deps/prefix"
CMAKE_DIR="$PWD/build/web-cmake"
OUT="$PWD/build/web"

bash scripts/web-deps.sh "$JOBS"

# Optimised for speed (-O2), not size: the frame's update runs three times faster than at -Os, for
# 70 kB more over the wire with brotli. A tree configured otherwise is configured again.
if ! grep -qs '^CMAKE_BUILD_TYPE:STRING=Release$' "$CMAKE_DIR/CMakeCache.txt"; then
    rm -f "$CMAKE_DIR/CMakeCache.txt"
    EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" emcmake cmake -S . -B "$CMAKE_DIR" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCHIMERA_TESTS=OFF -DCHIMERA_BENCH=OFF -DCHIMERA_WERROR=OFF \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_CXX_FLAGS="-fexceptions -isystem $PWD/web/include -Wno-deprecated-experimental-coroutine" \
        -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -O2" >/dev/null
fi
EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" cmake --build "$CMAKE_DIR" -j "$JOBS" --target chimera

mkdir -p "$OUT"
node web/make-icon.mjs "$OUT/icon-192.png" 192
node web/make-icon.mjs "$OUT/icon-512.png" 512
# Hashed names, the page's and the worker's list of sizes and SHA-256, the compressed forms, the sizes.
node web/pack.mjs "$CMAKE_DIR/apps/chimera" "$OUT"
echo "web: serve with ./run.sh serve"
