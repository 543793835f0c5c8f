#!/usr/bin/env bash
# The one list of Debian packages Chimera needs to build, test and play.
# As root, installs the missing ones; otherwise prints the apt-get line to run. `deps.sh fuzz` adds the
# fuzzing tools (scripts/fuzz.sh).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libtinygltf-dev libstb-dev libspng-dev nlohmann-json3-dev libglm-dev libpcre2-dev
)
# `deps.sh fuzz`: also clang with libFuzzer and the sanitizer runtimes, and the symbolizer for their reports.
if [ "${1:-}" = "fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev llvm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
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
