#!/usr/bin/env bash
# The game in a real window on a virtual display: it opens, draws, takes a screenshot and
# quits cleanly on a scripted quit; with no sound device it falls back to silence.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${MB_BUILD_DIR:-build}/app/mirabloc
[[ -x $game ]] || { echo "window: $game is not built"; exit 1; }
work=$(mktemp -d)
display=:$(( 90 + RANDOM % 9 ))
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done

printf 'wait 0.5\nscreenshot %s/window.png\nquit\n' "$work" >"$work/script.txt"
DISPLAY=$display SDL_AUDIODRIVER=no-such-driver timeout 60 "$game" --data-dir "$work/data" \
  --software-render --script "$work/script.txt" >"$work/out.log" 2>&1 || { cat "$work/out.log"; echo "window: the game failed"; exit 1; }
[[ -s $work/window.png ]] || { cat "$work/out.log"; echo "window: no screenshot"; exit 1; }
grep -q "window" "$work/out.log" || { cat "$work/out.log"; echo "window: no window was opened"; exit 1; }
grep -q "plays without sound" "$work/out.log" || { cat "$work/out.log"; echo "window: no fallback to silence was logged"; exit 1; }
echo "window: opened, drew, took a screenshot and quit; sound fell back to silence"
