#!/usr/bin/env bash
# Damaged files: the game starts on a data folder whose store file was truncated,
# overwritten with noise (whole, or behind an intact header), made read-only, or whose
# folder was made read-only (with the file writable or not). Each time it must start (exit
# 0 with a short script), say what happened exactly once in its log, and keep what the
# player had: a damaged file is set aside byte for byte as store.sqlite.damaged-1, a
# read-only one is left with its checksum unchanged and its game is the one shown.
#
# Root ignores read-only files, so the permission cases run as the unprivileged user
# nobody (setpriv) when this runs as root; when that user cannot run the game (the
# checkout is not readable to it, or setpriv is missing) those cases are skipped with a
# message and the damaged-file cases still run. MB_BUILD_DIR (build, the Release build).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${MB_BUILD_DIR:-build}
game=$(realpath "$build/app/mirabloc")
save=$(realpath "$build/tools/save/mirabloc-save")
for p in "$game" "$save"; do [[ -x $p ]] || { echo "damaged: $p is not built (the Release build of .ci/run)"; exit 1; }; done
work=$(mktemp -d)
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
start=$SECONDS
cases=0

# Who runs the permission cases.
as=()
if [[ $(id -u) -eq 0 ]]; then
  if command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups "$game" --help >/dev/null 2>&1; then
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    as=(skip)
  fi
fi

fail() {
  echo "damaged: $1: $2"
  [[ -f $work/$1.err ]] && grep -v '^\[info\]' "$work/$1.err" | tail -10
  exit 1
}

# start NAME [RUNNER...]: the game starts on $work/NAME and quits; its log is NAME.err.
start_on() {
  local name=$1
  shift
  local status=0
  printf 'frames 40\ndump %s\nquit\n' "$work/out/$name.json" >"$work/out/$name.txt"
  env HOME="$work/out" "$@" "$game" --headless --scene Game --ads instant --window 120x214 --data-dir "$work/$name" \
    --script "$work/out/$name.txt" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  [[ $status -eq 0 ]] || fail "$name" "the game does not start (exit $status)"
}
# says NAME PATTERN: the log has exactly one line matching PATTERN.
says() {
  local n
  n=$(grep -c -E "$2" "$work/$1.err" || true)
  [[ $n -eq 1 ]] || fail "$1" "the log says /$2/ $n times, not once"
}
sum() { sha256sum "$1" | cut -d' ' -f1; }
score_of() { "$save" decode | jq .score; }

mkdir -p "$work/out"
chmod 777 "$work/out"
# A game in progress, quit cleanly (the store is one file, no log beside it), played as a
# returning player (the tutorial seen: the first start's prepared board is another game).
mkdir -p "$work/base"
"$save" --data-dir "$work/base" prefs set tutorial_show --int 1 >/dev/null
"$game" --headless --scene Game --seed 11 --data-dir "$work/base" --bot 40 --ads instant --window 120x214 \
  >/dev/null 2>"$work/base.err" || fail base "the bot run that makes the game in progress fails"
record=$("$save" --data-dir "$work/base" export)
score=$(score_of <<<"$record")
size=$(stat -c %s "$work/base/store.sqlite")

# The damaged file: set aside byte for byte, a fresh store started and working.
damaged() {
  local name=$1
  local file=$work/$name/store.sqlite
  local before
  before=$(sum "$file")
  start_on "$name"
  says "$name" "Key-value store: .*store\.sqlite\" is damaged .*kept as \".*store\.sqlite\.damaged-1\""
  [[ -f $file.damaged-1 && $(sum "$file.damaged-1") == "$before" ]] ||
    fail "$name" "the damaged file is not kept byte for byte as store.sqlite.damaged-1"
  "$save" --data-dir "$work/$name" export >/dev/null 2>&1 || fail "$name" "the fresh store holds no readable record"
  echo "damaged: $name: the game starts, says so once, keeps the file as store.sqlite.damaged-1"
  cases=$((cases + 1))
}
cp -a "$work/base" "$work/truncated"
truncate -s $((size / 2)) "$work/truncated/store.sqlite"
damaged truncated
cp -a "$work/base" "$work/noise"
head -c "$size" /dev/urandom >"$work/noise/store.sqlite"
damaged noise
cp -a "$work/base" "$work/noise-behind-header"
dd if=/dev/urandom of="$work/noise-behind-header/store.sqlite" bs=4096 seek=1 count=$((size / 4096 - 1)) \
  conv=notrunc status=none
damaged noise-behind-header

# Read-only: the file left as it is, its game shown, played in memory; writable again, the
# game is still there.
readonly_case() {
  local name=$1 fileMode=$2 folderMode=$3
  local file=$work/$name/store.sqlite
  cp -a "$work/base" "$work/$name"
  chown -R 65534:65534 "$work/$name"
  chmod "$fileMode" "$file"
  chmod "$folderMode" "$work/$name"
  local before
  before=$(sum "$file")
  start_on "$name" "${as[@]}"
  says "$name" "Key-value store: cannot use .*store\.sqlite\" .*in memory only, starting from the entries it could read"
  [[ $(sum "$file") == "$before" ]] || fail "$name" "the read-only store file changed"
  local shown
  shown=$(jq .board.score "$work/out/$name.json")
  [[ $shown == "$score" ]] || fail "$name" "the start shows score $shown, the stored game has $score"
  chmod 755 "$work/$name"
  chmod 644 "$file"
  [[ $("$save" --data-dir "$work/$name" export) == "$record" ]] || fail "$name" "the stored record changed"
  echo "damaged: $name: the game starts on the stored game, says so once, leaves the file as it was"
  cases=$((cases + 1))
}
if [[ ${as[0]:-} == skip ]]; then
  echo "damaged: SKIPPED the read-only cases: running as root and the user nobody cannot run $game"
else
  [[ ${#as[@]} -gt 0 ]] && echo "damaged: the read-only cases run as the user nobody (this runs as root)"
  readonly_case read-only-file 444 755
  readonly_case read-only-folder 644 555
  readonly_case read-only-file-and-folder 444 555
fi
echo "damaged: $cases cases in $((SECONDS - start)) s"
