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
screens=$root/docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME SIZE LANG SCRIPT: one headless run on seed 5 and a fresh data folder, in its own folder.
run() {
  local dir=$work/$1-$2-$3
  mkdir -p "$dir/data"
  (cd "$dir" && "$game" --headless --seed 5 --window "$2" --lang "$3" --data-dir "$dir/data" \
    --script "$root/docs/scripts/$4" >"$dir/log.txt" 2>&1) ||
    { cat "$dir/log.txt" >&2; echo "render-screens: $4 at $2 ($3) failed" >&2; exit 1; }
  echo "$dir"
}

# again DIR SIZE LANG SCRIPT: one more headless run in the folder (and data folder) of an earlier one.
again() {
  (cd "$1" && "$game" --headless --seed 5 --window "$2" --lang "$3" --data-dir "$1/data" \
    --script "$root/docs/scripts/$4" >"$1/log-again.txt" 2>&1) ||
    { cat "$1/log-again.txt" >&2; echo "render-screens: $4 at $2 ($3) failed" >&2; exit 1; }
}

for size in 540x960 1080x1920; do
  dir=$(run moves "$size" en moves-demo.txt)
  cp "$dir/board-moves.png" "$screens/board-moves-$size.png"
  dir=$(run gameover "$size" en game-over.txt)
  for shot in pop result fade new-game; do cp "$dir/game-over-$shot.png" "$screens/game-over-$shot-$size.png"; done
  for lang in en ru; do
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
  done
done
echo "render-screens: docs/screens/ drawn anew; look at every picture"
