#!/usr/bin/env bash
# The README's pictures of what the player sees, at 450x800, from one fixed attempt (docs/view/
# attempt.taps, level 10, seed 20): a gate's injection, a cut, a heal, the fight, the launch and the
# rest on a cube. Each moment is read from the attempt's own trace, so the pictures follow the game
# when its timing changes. Run it again whenever the look changes; it needs the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
[ -x "$build/apps/chimera/chimera" ] && [ -x "$build/apps/chimera-sim/chimera-sim" ] || {
    echo "view-pictures: build the release programs first (cmake --preset release && cmake --build build/release)" >&2
    exit 2
}
taps=docs/view/attempt.taps
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
"$build/apps/chimera-sim/chimera-sim" play --level 10 --seed 20 --taps "$taps" --trace "$trace" > /dev/null
# The game time of the first line of an event (and its details), plus a delay in seconds.
at() { awk -v e="$1" -v d="$2" '$2 == e { printf "%.3f", $1 + d; exit }' "$trace"; }
# The menu shows for this many frames before PLAY is pressed; 60 frames a game second after.
menu=36
shot() { # name time
    local frame
    frame=$(awk -v t="$2" -v m="$menu" 'BEGIN { printf "%d", m + t * 60 + 0.5 }')
    "$build/apps/chimera/chimera" --offscreen --level 10 --seed 20 --taps "$taps" --frames "$frame" \
        --screenshot "docs/view/$1.png" > /dev/null
    echo "docs/view/$1.png: game time $2 (frame $frame)"
}
shot 1-injection "$(at transform 0.1)"
shot 2-cut "$(at cut 0.1)"
shot 3-heal "$(at heal 0.1)"
shot 4-fight "$(at fight 1.5)"
shot 5-launch "$(at launch 0.6)"
shot 6-rest "$(at rest 0.3)"
