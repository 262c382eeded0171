#!/usr/bin/env bash
# Recording and exact replay. A bot session is recorded (--bot N --record FILE) and
# replayed headless from an empty data folder; the dumps at the end of both runs must be
# the same. When a virtual display is at hand, a scripted session in a real window (its
# frames on the wall clock's deltas, its wall clock the system's) is recorded and replayed
# headless the same way (with --ads none: a window's simulated ads run on the wall clock).
#
# Left out of the comparison, with the reason:
#   sounds  the clips played are kept only while a script runs (dumps list those since the
#           last dump); the bot run and the window run keep none or another share of them,
#           the replay, a script run, keeps them all.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${MB_BUILD_DIR:-build}/app/mirabloc
[[ -x $game ]] || { echo "replay: $game is not built"; exit 1; }
moves=${MB_REPLAY_MOVES:-2000}
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

# same A B WHAT: the two dumps agree but for the keys named above.
same() {
  jq -S 'del(.sounds)' "$1" >"$1.cmp"
  jq -S 'del(.sounds)' "$2" >"$2.cmp"
  if ! cmp -s "$1.cmp" "$2.cmp"; then
    diff "$1.cmp" "$2.cmp" | head -40
    echo "replay ($3): the replay ends in another state than the recorded run"
    exit 1
  fi
}

"$game" --headless --scene Game --seed 7 --data-dir "$work/bot-data" --bot "$moves" \
  --record "$work/bot.txt" --dump-at-exit "$work/bot.json" >"$work/bot.log" 2>&1 \
  || { tail -20 "$work/bot.log"; echo "replay: the bot run failed"; exit 1; }
"$game" --headless --data-dir "$work/replay-data" --script "$work/bot.txt" \
  --dump-at-exit "$work/replay.json" >"$work/replay.log" 2>&1 \
  || { tail -20 "$work/replay.log"; echo "replay: the replay failed"; exit 1; }
same "$work/bot.json" "$work/replay.json" bot
echo "replay (bot): $moves moves, $(grep -c . "$work/bot.txt") lines recorded, replayed to the same dump"

if command -v Xvfb >/dev/null; then
  display=:$(( 80 + RANDOM % 9 ))
  Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
  cat >"$work/window-script.txt" <<'SCRIPT'
frames 20
press-cell 0 0
drag-cell 0 1
drag-cell 1 1
drag-cell 2 1
release
wait 0.5
tap-action boost_1
press-cell 6 6
release
wait 0.5
tap-action settings
wait 1
tap-action setting_screen_close
wait 1
press-cell 4 4
drag-cell 5 4
drag-cell 6 4
drag-cell 7 4
release
wait 1
quit
SCRIPT
  DISPLAY=$display SDL_AUDIODRIVER=no-such-driver timeout 120 "$game" --software-render --scene Game --ads none \
    --seed 9 --data-dir "$work/window-data" --script "$work/window-script.txt" --record "$work/window.txt" \
    --dump-at-exit "$work/window.json" >"$work/window.log" 2>&1 \
    || { tail -20 "$work/window.log"; echo "replay: the window run failed"; exit 1; }
  grep -q '^step ' "$work/window.txt" || { echo "replay: the window run recorded no frame deltas"; exit 1; }
  "$game" --headless --data-dir "$work/window-replay-data" --script "$work/window.txt" \
    --dump-at-exit "$work/window-replay.json" >"$work/window-replay.log" 2>&1 \
    || { tail -20 "$work/window-replay.log"; echo "replay: the window run's replay failed"; exit 1; }
  same "$work/window.json" "$work/window-replay.json" window
  echo "replay (window): a run on the wall clock's deltas replayed headless to the same dump"
else
  echo "replay (window): skipped, no Xvfb"
fi
