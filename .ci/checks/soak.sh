#!/usr/bin/env bash
# The soak: the bot plays MB_SOAK_MOVES moves (10000 by default) under AddressSanitizer and
# UndefinedBehaviorSanitizer (the sanitizer build .ci/run makes in build-asan), checking
# the board, the store and the score after every move; exit 4 from the game is a broken
# check (its message names the move and the check). The ads are instant and the frame is
# the smallest (120 x 214): the simulated ads' long videos cost frames and the frame's size
# costs drawing, neither changes what the bot checks (the replay check plays with the
# simulated ads). About 15 minutes for 10,000 moves on a loaded 15-core machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${MB_SANITIZER_BUILD_DIR:-build-asan}/app/mirabloc
[[ -x $game ]] || { echo "soak: $game is not built (the sanitizer build of .ci/run)"; exit 1; }
moves=${MB_SOAK_MOVES:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp:print_suppressions=0}"
start=$SECONDS
status=0
"$game" --headless --scene Game --seed 3 --data-dir "$work/data" --bot "$moves" \
  --ads instant --window 120x214 --dump-at-exit "$work/end.json" >"$work/out.log" 2>"$work/err.log" || status=$?
if [[ $status -ne 0 ]]; then
  grep -v '^\[info\]' "$work/err.log" | tail -40
  echo "soak: the bot run failed (exit $status)"
  exit 1
fi
grep '^bot:' "$work/out.log"
echo "soak: $moves moves under the sanitizers in $((SECONDS - start)) s"
