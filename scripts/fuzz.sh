#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer under ASan and UBSan (build/fuzz), then
# runs each for a short while, seeded with the shipped files and tests/fuzz/corpus/<target>/.
#   bash scripts/fuzz.sh                 every target, 20 s each
#   FUZZ_SECONDS=60 bash scripts/fuzz.sh png store
#   FUZZ_SKIP="gltf" bash scripts/fuzz.sh
# A crash, leak, timeout or sanitizer report leaves its input in build/fuzz/findings/<target>/ and
# makes the script fail; once mended, the input goes into tests/fuzz/corpus/<target>/ (ctest replays it).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
skip=" ${FUZZ_SKIP:-} "
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_info game_info store sprite_sheet png gltf road sound)

bash scripts/deps.sh fuzz
# The PNG decoder compiled in from Debian's source package (deps.sh fuzz adds the deb-src entry), as
# the web build compiles it, so that the fuzzer sees inside it. The system's library is uninstrumented
# and the fuzzer would see almost nothing of it: without the source the png target is not run, and the
# script says so and fails.
spng_source="$PWD/build/fuzz-src/libspng"
spng_log="$PWD/build/fuzz-src.log"
if [ ! -f "$spng_source/spng/spng.c" ]; then
  rm -rf build/fuzz-src && mkdir -p build/fuzz-src
  if (cd build/fuzz-src && apt-get source -qq libspng >"$spng_log" 2>&1); then
    mv build/fuzz-src/libspng-*/ "$spng_source"
  fi
fi
spng_missing=""
if [ ! -f "$spng_source/spng/spng.c" ]; then
  spng_missing="no libspng source package could be unpacked (apt-get source libspng; see build/fuzz-src.log)"
  spng_source=""
fi
cmake --preset fuzz -DCHIMERA_SPNG_SOURCE="$spng_source" >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-4}"

shipped=assets/Resources
seeds_of() {
  case "$1" in
    level_info | road) echo "$shipped/Levels/"*.json ;;
    sprite_sheet) echo "$shipped/GateSprites/"*.sprites.json ;;
    png) echo "$shipped/GateSprites/"*.png ;;
    sound) echo "$shipped/Audio/Sounds/"*.json "$shipped/Audio/Songs/"*.json ;;
  esac
}
dict_of() {
  case "$1" in
    level_info | game_info | store | sprite_sheet | road | sound) echo tests/fuzz/json.dict ;;
    png) echo tests/fuzz/png.dict ;;
    gltf) echo tests/fuzz/gltf.dict ;;
  esac
}

failed=()
summary=()
for t in "${targets[@]}"; do
  if [[ "$skip" == *" $t "* ]]; then
    summary+=("$t: skipped")
    continue
  fi
  if [ "$t" = png ] && [ -n "$spng_missing" ]; then
    summary+=("png: not fuzzed: $spng_missing")
    failed+=("png")
    continue
  fi
  corpus="build/fuzz/corpus/$t"
  findings="build/fuzz/findings/$t"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  cp tests/fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  if [ "$t" = game_info ]; then
    cp "$shipped/Game Info.json" "$corpus/shipped-game-info.json"
  else
    for f in $(seeds_of "$t"); do cp "$f" "$corpus/shipped-$(basename "$f")"; done
  fi
  log="build/fuzz/$t.log"
  echo "fuzz: $t for ${seconds}s"
  status=0
  "build/fuzz/tests/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$(dict_of "$t")" -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "$findings" -type f | wc -l)
  summary+=("$t: $runs runs, corpus $(find "$corpus" -type f | wc -l) inputs, $found findings")
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed+=("$t")
    grep -E "ERROR: |SUMMARY: |runtime error" "$log" | head -5 || true
  fi
done

printf 'fuzz: %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs in build/fuzz/findings, logs in build/fuzz/*.log)"
  exit 1
fi
