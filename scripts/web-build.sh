#!/usr/bin/env bash
# Builds the browser version into build/web/: index.html (web/), chimera.js, chimera.wasm,
# chimera.data (assets/Resources and assets/Fonts), the manifest and the home-screen icon; then
# prints the download's size compressed with gzip, file by file.
#   scripts/web-build.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${1:-${JOBS:-2}}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
PREFIX="$PWD/build/web-deps/prefix"
CMAKE_DIR="$PWD/build/web-cmake"
OUT="$PWD/build/web"

bash scripts/web-deps.sh "$JOBS"

if [ ! -f "$CMAKE_DIR/CMakeCache.txt" ]; then
    EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" emcmake cmake -S . -B "$CMAKE_DIR" -G Ninja \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DCHIMERA_TESTS=OFF -DCHIMERA_BENCH=OFF -DCHIMERA_WERROR=OFF \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_CXX_FLAGS="-fexceptions -isystem $PWD/web/include -Wno-deprecated-experimental-coroutine" \
        -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -Os" >/dev/null
fi
EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" cmake --build "$CMAKE_DIR" -j "$JOBS" --target chimera

mkdir -p "$OUT"
for f in chimera.js chimera.wasm chimera.data; do cp "$CMAKE_DIR/apps/chimera/$f" "$OUT/"; done
cp web/index.html web/manifest.webmanifest "$OUT/"
node web/make-icon.mjs "$OUT/icon-192.png" 192
node web/make-icon.mjs "$OUT/icon-512.png" 512

# The budget is for what a first visit downloads, compressed as a server would send it.
total=0
echo "web: build/web/ (gzip -9 sizes)"
for f in index.html chimera.js chimera.wasm chimera.data manifest.webmanifest icon-192.png; do
    raw=$(stat -c %s "$OUT/$f")
    gz=$(gzip -9 -c "$OUT/$f" | wc -c)
    total=$((total + gz))
    printf '  %-22s %9d bytes, %9d gzip\n' "$f" "$raw" "$gz"
done
printf '  %-22s %9s        %9d gzip (%.2f MB; budget 1.50 MB)\n' "download" "" "$total" \
    "$(awk "BEGIN { print $total / 1000000 }")"
echo "web: serve with ./run.sh serve"
