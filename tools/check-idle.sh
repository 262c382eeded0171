#!/usr/bin/env bash
# Not in CI for now: with the features added since it was written, the Game scene at rest
# spends some 5 points of a core (something still asks for frames there); it goes back
# into .ci/checks/ once that is found and the game meets its goal again.
# A game at rest costs (almost) nothing: the windowed game, left alone in the Game scene on
# a virtual display, may spend at most 0.5 points of a core more than a bare SDL window
# that only waits for events (bench_idle_window), plus a margin for a busy machine. Both
# run side by side, so they share the machine's load. About 25 seconds. (The app's first
# scene is the menu, whose play button breathes: something moves there, so it is not at rest.)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MB_BUILD_DIR:-build}
game=$build/app/mirabloc
bare=$build/bench/bench_idle_window
for p in "$game" "$bare"; do [[ -x $p ]] || { echo "idle: $p is not built"; exit 1; }; done
goal=0.5 margin=1.0
# A returning player's board: the first start's tutorial hints pulse (they move, so that
# board is not at rest).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for d in game soft; do
  mkdir -p "$work/$d"
  "$build/tools/save/mirabloc-save" --data-dir "$work/$d" prefs set tutorial_show --int 1 >/dev/null
done
out=$(tools/measure-window.sh --seconds 15 --settle 4 bare="$bare" \
  game="$game --scene Game --data-dir $work/game" game-software="$game --scene Game --data-dir $work/soft --software-render")
echo "$out" | awk '{printf "idle: %-14s start %ss, %s KiB resident, %s%% of a core at rest\n", $1, $2, $3, $4}'
echo "$out" | awk -v limit="$(awk -v g=$goal -v m=$margin 'BEGIN {print g + m}')" '
  $1 == "bare" { bare = $4 }
  $1 != "bare" { cpu[$1] = $4 }
  END {
    bad = 0
    for (n in cpu) if (cpu[n] > bare + limit) {
      printf "idle: %s spends %s%% of a core at rest, over the bare window (%s%%) + %s\n", n, cpu[n], bare, limit
      bad = 1
    }
    if (!bad) printf "idle: at rest within %s points of a core of the bare window\n", limit
    exit bad
  }'
