#!/usr/bin/env bash
# The one list of Debian packages Chimera needs to build, test and play.
# As root, installs the missing ones; otherwise prints the apt-get line to run.
#   scripts/deps.sh [web|fuzz]   web: also what the browser build and its test need, and a deb-src entry
#                                for Debian's archive (the web build compiles C libraries from source);
#                                fuzz: also clang's libFuzzer and sanitizer runtimes (scripts/fuzz.sh), and
#                                the deb-src entry too (the PNG fuzzer compiles libspng from source)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libtinygltf-dev libstb-dev libspng-dev nlohmann-json3-dev libglm-dev libpcre2-dev
)
# The browser build and its test only (./run.sh web, serve, test-web).
WEB_PACKAGES=(
  emscripten node-acorn dpkg-dev chromium
)

# The fuzzers only (scripts/fuzz.sh): clang with libFuzzer, the sanitizer runtimes and the symbolizer.
FUZZ_PACKAGES=(
  clang libclang-rt-14-dev llvm dpkg-dev
)

want=("${PACKAGES[@]}")
[ "${1:-}" = web ] && want+=("${WEB_PACKAGES[@]}")
[ "${1:-}" = fuzz ] && want+=("${FUZZ_PACKAGES[@]}")

# apt-get source needs a deb-src entry; Debian's images ship only binary ones. The entry mirrors the
# binary entries of Debian's own archive.
add_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 1; fi
  local list=/etc/apt/sources.list.d/chimera-deb-src.sources
  if [ "$(id -u)" -ne 0 ]; then
    echo "deps: apt-get source needs a deb-src entry; as root, run: scripts/deps.sh web"
    exit 1
  fi
  # The main archive only: the security archive's mirrors may not carry its sources.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk -v RS= -v ORS='\n\n' '!/security/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      /etc/apt/sources.list.d/debian.sources >"$list"
  elif [ -f /etc/apt/sources.list ]; then
    list=/etc/apt/sources.list.d/chimera-deb-src.list
    sed -n '/security/d; s/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$list"
  fi
  echo "deps: added $list for apt-get source"
  return 0
}

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

new_src=0
{ [ "${1:-}" = web ] || [ "${1:-}" = fuzz ]; } && add_deb_src && new_src=1
if [ ${#missing[@]} -eq 0 ]; then
  [ "$new_src" -eq 1 ] && apt-get update -qq
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "deps: missing packages; run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
