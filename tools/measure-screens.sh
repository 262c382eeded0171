#!/usr/bin/env bash
# The windowed game's cost per screen, beside a bare SDL window, in one run on one virtual
# display: start time, resident memory and CPU (points of one core) for each screen at rest,
# for the screens where something moves by design, hidden, and while the game plays itself.
# Give one or more build folders to compare builds side by side (e.g. before and after):
#
#   tools/measure-screens.sh [--seconds N] [BUILD...]      (default: build)
#
# Prints a Markdown table. The bare window comes from the first build's bench_idle_window.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=15
if [[ ${1:-} == --seconds ]]; then seconds=$2; shift 2; fi
builds=("$@")
[[ ${#builds[@]} -gt 0 ]] || builds=(build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save=${builds[0]}/tools/save/mirabloc-save
bare=${builds[0]}/bench/bench_idle_window
for p in "$save" "$bare"; do [[ -x $p ]] || { echo "measure-screens: $p is not built" >&2; exit 1; }; done
# Each screen: a name, the arguments after the data folder, and the entries its folder needs.
screens=(
  "game-at-rest|--scene Game|timer_gift --float 0"
  "game-software|--scene Game --renderer software|timer_gift --float 0"
  "game-gl|--scene Game --renderer gl|timer_gift --float 0"
  "game-gift-ready|--scene Game|"
  "game-hidden|--scene Game|"
  "menu|--scene Start|"
  "menu-still|--scene Start|ReducedMotion --int 1"
  "kit|--scene Kit|"
  "playing|--scene Game --bot 1000000|timer_gift --float 0"
  "playing-gl|--scene Game --renderer gl --bot 1000000|timer_gift --float 0"
)
specs=(bare="$bare") hides=()
for b in "${!builds[@]}"; do
  game=${builds[$b]}/app/mirabloc
  [[ -x $game ]] || { echo "measure-screens: $game is not built" >&2; exit 1; }
  for s in "${screens[@]}"; do
    IFS='|' read -r name args extra <<<"$s"
    dir=$work/$b-$name
    mkdir -p "$dir"
    "$save" --data-dir "$dir" prefs set tutorial_show --int 1 >/dev/null
    "$save" --data-dir "$dir" prefs set policy_accept --int 1 >/dev/null
    # shellcheck disable=SC2086
    [[ -z $extra ]] || "$save" --data-dir "$dir" prefs set $extra >/dev/null
    specs+=("$b:$name=$game --data-dir $dir $args")
    [[ $name != game-hidden ]] || hides+=(--hide "$b:$name")
  done
done
out=$(tools/measure-window.sh --seconds "$seconds" --settle 5 "${hides[@]}" "${specs[@]}")
printf '| screen |'; for b in "${builds[@]}"; do printf ' %s: start, resident, CPU |' "$b"; done; echo
printf '|---|'; for _ in "${builds[@]}"; do printf '%s' '---|'; done; echo
echo "$out" | awk '$1 == "bare" {printf "| bare SDL window | %ss, %.1f MiB, %s %% |\n", $2, $3 / 1024, $4}'
for s in "${screens[@]}"; do
  name=${s%%|*}
  printf '| %s |' "$name"
  for b in "${!builds[@]}"; do
    echo "$out" | awk -v n="$b:$name" '$1 == n {printf " %ss, %.1f MiB, %s %% |", $2, $3 / 1024, $4}'
  done
  echo
done
