#!/usr/bin/env bash
# The project's commands; each installs what is missing first (scripts/deps.sh).
#   ./run.sh play [ARGS...]   build (release) and play
#   ./run.sh test             build (debug, warnings as errors) and run every test
#   ./run.sh test-asan        the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./run.sh test-clang       the same built with clang (warnings as errors)
#   ./run.sh format [--check] format the tree with clang-format, or only check it
#   ./run.sh bench            build (release) and run the benchmarks
#   ./run.sh web              build the browser version into build/web/ (Emscripten, WebGL2)
#   ./run.sh serve            serve build/web/ on 127.0.0.1 (PORT, default 8080)
#   ./run.sh test-web         build the browser version and test it in headless Chromium
set -euo pipefail
cd "$(dirname "$0")"
# Build jobs: the machine's cores, at most one per 1.5 GB of its memory (a C++ job of this tree takes
# about that at its peak); JOBS overrides.
default_jobs() {
    local cores mem_kb by_memory
    cores=$(nproc 2>/dev/null || echo 2)
    mem_kb=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)
    by_memory=$((mem_kb / 1572864))
    [ "$by_memory" -ge 1 ] || by_memory=1
    echo $((cores < by_memory ? cores : by_memory))
}
JOBS="${JOBS:-$(default_jobs)}"

configure() { # preset
    if [ ! -f "build/$1/CMakeCache.txt" ]; then cmake --preset "$1"; fi
}

cmd="${1:-}"
shift || true
case "$cmd" in
web | serve | test-web) bash scripts/deps.sh web ;;
*) bash scripts/deps.sh ;;
esac
case "$cmd" in
play)
    configure release
    cmake --build build/release -j "$JOBS" --target chimera
    exec ./build/release/apps/chimera/chimera "$@"
    ;;
test | test-asan | test-clang)
    preset=dev
    [ "$cmd" = test-asan ] && preset=asan
    [ "$cmd" = test-clang ] && preset=clang
    configure "$preset"
    cmake --build "build/$preset" -j "$JOBS"
    ctest --test-dir "build/$preset" --output-on-failure -j "$JOBS"
    ;;
bench)
    configure release
    cmake --build build/release -j "$JOBS" --target chimera-bench
    exec ./build/release/bench/chimera-bench "$@"
    ;;
format)
    mode=(-i)
    [ "${1:-}" = --check ] && mode=(--dry-run -Werror)
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format "${mode[@]}"
    ;;
web)
    exec bash scripts/web-build.sh "$JOBS"
    ;;
serve)
    exec bash scripts/web-serve.sh
    ;;
test-web)
    bash scripts/web-build.sh "$JOBS"
    exec bash scripts/web-test.sh
    ;;
*)
    echo "usage: ./run.sh play|test|test-asan|test-clang|format|bench|web|serve|test-web [ARGS...]" >&2
    exit 2
    ;;
esac
