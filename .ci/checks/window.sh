#!/usr/bin/env bash
# The game in a real window on a virtual display: it opens, draws, takes a screenshot and
# quits cleanly on a scripted quit; with no sound device it falls back to silence. When the
# sanitizer build exists (build-asan, as .ci/run makes it), its game runs in the window
# too, so the window's start-up and teardown are checked for leaks and undefined behaviour.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
game=${MB_BUILD_DIR:-build}/app/mirabloc
[[ -x $game ]] || { echo "window: $game is not built"; exit 1; }
work=$(mktemp -d)
display=:$(( 90 + RANDOM % 9 ))
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done

# run_window NAME GAME: one windowed run with a screenshot and a scripted quit.
run_window() {
  local name=$1 program=$2 out="$work/$1"
  mkdir -p "$out"
  printf 'wait 0.5\nscreenshot %s/window.png\nquit\n' "$out" >"$out/script.txt"
  DISPLAY=$display SDL_AUDIODRIVER=no-such-driver timeout 120 "$program" --data-dir "$out/data" \
    --software-render --script "$out/script.txt" >"$out/out.log" 2>&1 \
    || { cat "$out/out.log"; echo "window ($name): the game failed"; exit 1; }
  [[ -s $out/window.png ]] || { cat "$out/out.log"; echo "window ($name): no screenshot"; exit 1; }
  grep -q "window" "$out/out.log" || { cat "$out/out.log"; echo "window ($name): no window was opened"; exit 1; }
  grep -q "plays without sound" "$out/out.log" \
    || { cat "$out/out.log"; echo "window ($name): no fallback to silence was logged"; exit 1; }
  echo "window ($name): opened, drew, took a screenshot and quit; sound fell back to silence"
}

run_window release "$game"
asan=${MB_ASAN_BUILD_DIR:-build-asan}/app/mirabloc
if [[ -x $asan ]]; then
  ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0" \
    run_window sanitizer "$asan"
else
  echo "window: no sanitizer build ($asan); the sanitizer run in the window is skipped"
fi

# The bot plays in a window too, to its report, at the full frame rate like a script (it
# waits a frame at a time for the game to settle, so a window resting between its moves
# would slow it to a step a second): 12 moves end inside a minute.
bot=$work/bot
mkdir -p "$bot/data"
# A returning player's board while the gift counts (nothing on it moves between moves).
save=${MB_BUILD_DIR:-build}/tools/save/mirabloc-save
"$save" --data-dir "$bot/data" prefs set tutorial_show --int 1 >/dev/null
"$save" --data-dir "$bot/data" prefs set timer_gift --float 0 >/dev/null
start=$(date +%s)
DISPLAY=$display SDL_AUDIODRIVER=no-such-driver timeout 60 "$game" --data-dir "$bot/data" --scene Game \
  --bot 12 --seed 7 >"$bot/out.log" 2>&1 || { tail -n 20 "$bot/out.log"; echo "window (bot): the bot failed or stalled"; exit 1; }
grep -q "^bot: 12 moves" "$bot/out.log" || { tail -n 20 "$bot/out.log"; echo "window (bot): no report"; exit 1; }
echo "window (bot): 12 moves in a window in $(( $(date +%s) - start )) s"
