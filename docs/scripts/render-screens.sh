#!/usr/bin/env bash
# Draws docs/screens/ again from the demo scripts beside this file: every picture at
# 540x960 and 1080x1920, in English and Russian where the screen has words. Run it after
# a change to how a screen looks, then look at every picture.
#   docs/scripts/render-screens.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
game=$root/${1:-build}/app/mirabloc
[[ -x $game ]] || { echo "render-screens: $game is not built (make build)" >&2; exit 1; }
save=$root/${1:-build}/tools/save/mirabloc-save
screens=$root/docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME SIZE LANG SCRIPT [SCENE]: one headless run on seed 5 and a fresh data folder, in its
# own folder, starting in SCENE (default Game: on the board, as a returning player starts).
run() {
  local dir=$work/$1-$2-$3
  mkdir -p "$dir/data"
  # The demos play as a returning player, who has seen the tutorial; FIRST_TIME=1 runs on a fresh store.
  [[ ${FIRST_TIME:-} == 1 ]] || "$save" --data-dir "$dir/data" prefs set tutorial_show --int 1 >/dev/null
  (cd "$dir" && "$game" --headless --seed 5 --window "$2" --lang "$3" --data-dir "$dir/data" \
    --scene "${5:-Game}" --script "$root/docs/scripts/$4" >"$dir/log.txt" 2>&1) ||
    { cat "$dir/log.txt" >&2; echo "render-screens: $4 at $2 ($3) failed" >&2; exit 1; }
  echo "$dir"
}

# again DIR SIZE LANG SCRIPT: one more headless run in the folder (and data folder) of an earlier one.
again() {
  (cd "$1" && "$game" --headless --seed 5 --window "$2" --lang "$3" --data-dir "$1/data" \
    --script "$root/docs/scripts/$4" >"$1/log-again.txt" 2>&1) ||
    { cat "$1/log-again.txt" >&2; echo "render-screens: $4 at $2 ($3) failed" >&2; exit 1; }
}

# run_scripted NAME SIZE LANG SCRIPT: the same, with the options the script's first line
# asks for ("# options: --scene Kit").
run_scripted() {
  local dir=$work/$1-$2-$3 options
  options=$(sed -n '1s/^# options: //p' "$root/docs/scripts/$4")
  mkdir -p "$dir/data"
  # shellcheck disable=SC2086  # the options are words of our own script
  (cd "$dir" && "$game" --headless --seed 5 --window "$2" --lang "$3" --data-dir "$dir/data" $options \
    --script "$root/docs/scripts/$4" >"$dir/log.txt" 2>&1) ||
    { cat "$dir/log.txt" >&2; echo "render-screens: $4 at $2 ($3) failed" >&2; exit 1; }
  echo "$dir"
}

for size in 540x960 1080x1920; do
  dir=$(run moves "$size" en moves-demo.txt)
  cp "$dir/board-moves.png" "$screens/board-moves-$size.png"
  dir=$(run gameover "$size" en game-over.txt)
  for shot in pop result fade new-game; do cp "$dir/game-over-$shot.png" "$screens/game-over-$shot-$size.png"; done
  for lang in en ru; do
    dir=$(run keyboard "$size" "$lang" keyboard.txt)
    for shot in cursor focus; do cp "$dir/keyboard-$shot.png" "$screens/keyboard-$shot-$lang-$size.png"; done
    dir=$(run hud "$size" "$lang" hud-and-continue.txt)
    cp "$dir/hud.png" "$screens/hud-$lang-$size.png"
    cp "$dir/continue.png" "$screens/continue-$lang-$size.png"
    cp "$dir/data/shares/share-1.png" "$screens/hud-share-$lang-$size.png"
    dir=$(run settings "$size" "$lang" settings-exit.txt)
    for shot in pause settings exit; do cp "$dir/$shot.png" "$screens/$shot-$lang-$size.png"; done
    dir=$(run stats "$size" "$lang" game-over.txt)
    again "$dir" "$size" "$lang" statistics.txt
    cp "$dir/statistics.png" "$screens/statistics-$lang-$size.png"
    dir=$(run access "$size" "$lang" accessibility.txt)
    for shot in default color-blind high-contrast larger-text window; do cp "$dir/access-$shot.png" "$screens/access-$shot-$lang-$size.png"; done
    dir=$(run gifts "$size" "$lang" gifts-and-shop.txt)
    for shot in gift-window gift-counting gift-ready bonus shop; do cp "$dir/$shot.png" "$screens/$shot-$lang-$size.png"; done
    dir=$(run start "$size" "$lang" first-session.txt Start)
    for shot in consent splash menu play settings info loading; do cp "$dir/$shot.png" "$screens/start-$shot-$lang-$size.png"; done
  done
done
# The kit's sections scene: the pads, the touch pad and the offer popup (kinds 1 and 2).
for size in 540x960 1080x1920; do
  for lang in en ru; do
    dir=$work/kit-$size-$lang
    mkdir -p "$dir/data"
    (cd "$dir" && "$game" --headless --seed 5 --scene KitSections --window "$size" --lang "$lang" \
      --data-dir "$dir/data" --script "$root/docs/scripts/kit/kit-sections.txt" >"$dir/log.txt" 2>&1) ||
      { cat "$dir/log.txt" >&2; echo "render-screens: kit-sections.txt at $size ($lang) failed" >&2; exit 1; }
    for shot in pads touch popup-1 popup-2; do cp "$dir/kit-$shot.png" "$screens/kit-$shot-$lang-$size.png"; done
  done
done
# The rate-us dialog (choosing, rated, the feedback form) at both sizes and in both
# languages, drawn by its look test over a scene of the tests.
MB_RATEUS_SCREENS=$screens "$root/${1:-build}/tests/scenarios/rateus/test_scenarios_rateus" \
  --gtest_filter='RateUsLook.*' >"$work/rateus.txt" 2>&1 || { cat "$work/rateus.txt" >&2; exit 1; }
# The Kit page (--scene Kit): the pool, the frame animations, the frame rate.
for size in 540x960 1080x1920; do
  for lang in en ru; do
    dir=$(run_scripted kit "$size" "$lang" kit-scene.txt)
    for shot in kit kit-cleaned; do cp "$dir/$shot.png" "$screens/$shot-$lang-$size.png"; done
  done
done
# The tutorial of a first start: the prepared board with its hints, and the board after the two figures.
for size in 540x960 1080x1920; do
  for lang in en ru; do
    dir=$(FIRST_TIME=1 run tutorial "$size" "$lang" tutorial.txt)
    for shot in board cleared; do cp "$dir/tutorial-$shot.png" "$screens/tutorial-$shot-$lang-$size.png"; done
  done
done
echo "render-screens: docs/screens/ drawn anew; look at every picture"
