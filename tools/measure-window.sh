#!/usr/bin/env bash
# Measures programs in real windows on one virtual display, side by side: start time (to the
# first drawn frame), resident memory, and CPU (percent of one core) over a span at rest or
# while the game plays (`--bot N`). Used by .ci/checks/idle.sh and to compare builds by hand:
#
#   tools/measure-window.sh [--seconds N] [--settle N] [--hide NAME]... NAME=COMMAND...
#
# Each COMMAND runs under DISPLAY of a fresh Xvfb; `{data}` in it becomes an empty data
# folder of its own. `--hide NAME` unmaps that program's window once it has started (as a
# window manager does on minimising; needs xdotool), so it is measured out of sight.
# Prints one line per program: NAME start_s rss_kib cpu_percent.
set -euo pipefail
seconds=15 settle=3 hide=" "
while [[ $# -gt 0 ]]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --hide) hide+="$2 "; shift 2 ;;
    *) break ;;
  esac
done
work=$(mktemp -d)
display=:$(( 100 + RANDOM % 50 ))
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
names=() starts=()
i=0
for spec in "$@"; do
  name=${spec%%=*} cmd=${spec#*=}
  mkdir -p "$work/data$i"
  cmd=${cmd//\{data\}/$work/data$i}
  t0=$(date +%s.%N)
  # shellcheck disable=SC2086
  DISPLAY=$display SDL_AUDIODRIVER=no-such-driver $cmd >"$work/out$i.log" 2>&1 &
  pids+=($!)
  names+=("$name")
  starts+=("$t0")
  i=$((i + 1))
done
# Start time: until the program's window is mapped with a frame in it (its log says so, or
# for the bare window its "ready" line), at most 20 s.
startup=()
for j in "${!pids[@]}"; do
  s=""
  for _ in $(seq 400); do
    if grep -q "ready\|Render: window" "$work/out$j.log" 2>/dev/null; then
      s=$(awk -v a="$(date +%s.%N)" -v b="${starts[$j]}" 'BEGIN {printf "%.2f", a - b}'); break
    fi
    kill -0 "${pids[$j]}" 2>/dev/null || { cat "$work/out$j.log" >&2; echo "measure: ${names[$j]} ended early" >&2; exit 1; }
    sleep 0.05
  done
  startup+=("${s:-?}")
done
for j in "${!pids[@]}"; do
  [[ $hide == *" ${names[$j]} "* ]] || continue
  command -v xdotool >/dev/null || { echo "measure: --hide needs xdotool" >&2; exit 1; }
  hidden=""
  for _ in $(seq 100); do
    if ids=$(DISPLAY=$display xdotool search --onlyvisible --pid "${pids[$j]}" 2>/dev/null); then
      for id in $ids; do DISPLAY=$display xdotool windowunmap "$id"; done
      hidden=1; break
    fi
    sleep 0.05
  done
  [[ -n $hidden ]] || { echo "measure: no window of ${names[$j]} to hide" >&2; exit 1; }
done
sleep "$settle"
before=()
for p in "${pids[@]}"; do before+=("$(ticks "$p")"); done
sleep "$seconds"
for j in "${!pids[@]}"; do
  p=${pids[$j]}
  kill -0 "$p" 2>/dev/null || { cat "$work/out$j.log" >&2; echo "measure: ${names[$j]} ended early" >&2; exit 1; }
  after=$(ticks "$p")
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$p/status")
  cpu=$(awk -v a="$after" -v b="${before[$j]}" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", (a - b) * 100 / hz / s}')
  printf '%s %s %s %s\n' "${names[$j]}" "${startup[$j]}" "$rss" "$cpu"
done
