#!/usr/bin/env bash
# A game at rest costs (almost) nothing: the windowed game, left alone on a virtual display
# where nothing on its screen moves, may spend at most 0.5 points of a core more than a bare
# SDL window that only waits for events (bench_idle_window), plus a margin for a busy
# machine. All run side by side, so they share the machine's load. About 30 seconds.
#   game, game-software  the Game scene of a returning player while the gift counts down
#                        (its "m:ss" text changes once a second): default and software drawing
#   menu-still           the menu with reduced motion on (its play button breathes otherwise)
#   game-hidden          the Game scene with the gift ready (its ring pulses) in a window
#                        taken off the screen, as when minimised: what moves needs no frames
# What moves by design (the ready gift's ring, the breathing play button, the kit page's
# spinner) keeps 60 frames a second while it is on screen; it is measured by hand with
# tools/measure-window.sh, not here.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${MB_BUILD_DIR:-build}
game=$build/app/mirabloc
bare=$build/bench/bench_idle_window
save=$build/tools/save/mirabloc-save
for p in "$game" "$bare" "$save"; do [[ -x $p ]] || { echo "idle: $p is not built"; exit 1; }; done
goal=0.5 margin=1.0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefs() { "$save" --data-dir "$work/$1" prefs set "${@:2}" >/dev/null; }
for d in game soft hidden menu; do
  mkdir -p "$work/$d"
  prefs "$d" tutorial_show --int 1  # a returning player: no tutorial hints pulsing
  prefs "$d" policy_accept --int 1
done
# The gift taken just now: it counts up from zero (a text change a second).
for d in game soft; do prefs "$d" timer_gift --float 0; done
prefs menu ReducedMotion --int 1
out=$(tools/measure-window.sh --seconds 15 --settle 5 --hide game-hidden bare="$bare" \
  game="$game --scene Game --data-dir $work/game" \
  game-software="$game --scene Game --data-dir $work/soft --renderer software" \
  menu-still="$game --data-dir $work/menu" \
  game-hidden="$game --scene Game --data-dir $work/hidden")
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
