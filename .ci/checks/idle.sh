#!/usr/bin/env bash
# A game at rest costs (almost) nothing: the windowed game, left alone in the Game scene on
# a virtual display, may spend at most 0.5 points of a core more than a bare SDL window
# that only waits for events (bench_idle_window), plus a margin for a busy machine. Both
# run side by side, so they share the machine's load. About 25 seconds.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${MB_BUILD_DIR:-build}
game=$build/app/mirabloc
bare=$build/bench/bench_idle_window
for p in "$game" "$bare"; do [[ -x $p ]] || { echo "idle: $p is not built"; exit 1; }; done
goal=0.5 margin=1.0
out=$(tools/measure-window.sh --seconds 15 --settle 4 bare="$bare" \
  game="$game --data-dir {data}" game-software="$game --data-dir {data} --software-render")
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
