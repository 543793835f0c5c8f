#!/usr/bin/env bash
# A soak of the whole game under ASan and UBSan: chimera-sim batch over every shipped level in the
# build that ./run.sh test-asan made (build/asan; nothing is built here), printing the table and the
# workers' resident memory after their first and their last attempt. A sanitizer report or a leak
# fails the worker and so the soak.
#   bash scripts/soak.sh              20 attempts in all (CI)
#   bash scripts/soak.sh 1000         1,000 attempts, spread evenly over the levels
#   SOAK_JOBS=4 SOAK_POLICY=skilled bash scripts/soak.sh 200
set -euo pipefail
cd "$(dirname "$0")/.."

attempts="${1:-20}"
jobs="${SOAK_JOBS:-2}"
policy="${SOAK_POLICY:-random}"
sim=build/asan/apps/chimera-sim/chimera-sim
if [ ! -x "$sim" ]; then
  echo "soak: $sim is missing; build it with ./run.sh test-asan" >&2
  exit 1
fi
levels=$(sed -n 's/.*"maxLevel"[^0-9]*\([0-9][0-9]*\).*/\1/p' "assets/Resources/Game Info.json")
if ! [[ "$attempts" =~ ^[1-9][0-9]*$ ]] || [ -z "$levels" ]; then
  echo "soak: usage: scripts/soak.sh [ATTEMPTS], ATTEMPTS from 1 (the levels read from Game Info: ${levels:-none})" >&2
  exit 2
fi
runs=$(((attempts + levels - 1) / levels))
echo "soak: $((runs * levels)) attempts ($runs a level over levels 1-$levels), policy $policy, $jobs job(s)"
# Leaks are reported when each worker ends; one stops the soak.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  "$sim" batch --levels "1-$levels" --policy "$policy" --runs "$runs" --jobs "$jobs"
