#!/usr/bin/env bash
# Kill rounds: the game is killed (SIGKILL) mid-game again and again and must lose no move.
#
# Each round copies the data folder the previous round left (so later rounds start from a
# game in progress), starts the soak bot on it (headless, instant ads, the smallest frame,
# the round's seed) and kills the process at a random moment: 0 to 1.2 s after its start
# (every sixth round within 60 ms, while the game starts),
# drawn from MB_CRASH_SEED, printed per round, so a run repeats its moments (not the moves
# reached by then: that is the machine's speed).
#
# How the check knows what was saved: the bot runs with --confirm-file. Once the game has
# settled at the start, and after every move that passed the bot's checks (among them: the
# store's record decodes to the game's), it appends "N RECORD" (the move number and the
# record text the store holds then) and flushes it before the next move. The file's last
# line is the newest state confirmed as saved. After the kill the check asks of the folder:
#   - the store opens and passes SQLite's integrity check (sqlite3 on a copy of the store
#     file and its log, so the folder is left as the kill left it) and holds only `entries`;
#   - the record is read (`mirabloc-save export`, read-only) and decodes (`check`);
#   - it is the last confirmed record, or the one after it (the kill came between the save of
#     a move and its line). "The one after" is known by playing the round again from the
#     round's starting copy with the same seed, one move further than confirmed and without a
#     kill: the bot and the game repeat themselves for a seed, and the replayed lines must
#     equal the killed run's. Before the first line the starting copy's record counts as the
#     last confirmed one. Any older record is a lost move;
#   - the next start shows that board: a headless start with a `dump` whose board (blocks,
#     score, best and last score) is the record's, or a new game with the record's best score
#     when the record is of a lost game (isContinueGame false: a lost game is not resumed). That start runs on the folder itself, and
#     the next round continues from what it leaves.
# It prints rounds, kills, records checked, lost moves (0), and fails otherwise.
# MB_CRASH_ROUNDS (30), MB_CRASH_SEED, MB_BUILD_DIR (build, the Release build of .ci/run).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${MB_BUILD_DIR:-build}
game=$build/app/mirabloc
save=$build/tools/save/mirabloc-save
for p in "$game" "$save"; do [[ -x $p ]] || { echo "crash: $p is not built (the Release build of .ci/run)"; exit 1; }; done
command -v sqlite3 >/dev/null || { echo "crash: sqlite3 is missing (tools/install-deps.sh installs it)"; exit 1; }
rounds=${MB_CRASH_ROUNDS:-30}
seed=${MB_CRASH_SEED:-20261225}
RANDOM=$seed
work=$(mktemp -d)
keep=0
trap '[[ $keep == 1 ]] || rm -rf "$work"' EXIT
trap 'echo "crash: round $r: a command failed at line $LINENO (exit $?); the folders are kept in $work"; keep=1' ERR
start=$SECONDS
kills=0 checked=0 lost=0 next=0 early=0 moves=0
r=0
fail() {
  keep=1
  echo "crash: round $r: $*"
  echo "crash: the folders are kept in $work"
  exit 1
}

# rec=the stored record of a data folder ("-" for none), or the round fails.
record_of() {
  local dir=$1 err
  rec="-"
  [[ -e $dir/store.sqlite ]] || return 0
  if rec=$("$save" --data-dir "$dir" export 2>"$work/export.err"); then return 0; fi
  rec="-"
  err=$(cat "$work/export.err")
  [[ $err == *"no record under"* ]] && return 0
  fail "mirabloc-save export fails on $dir: $err"
}

bot=(--headless --scene Game --ads instant --window 120x214)
printf 'frames 40\ndump %s\nquit\n' "$work/start.json" >"$work/start.txt"
mkdir "$work/data-0"
for ((r = 1; r <= rounds; r++)); do
  data=$work/data-$r before=$work/before-$r confirm=$work/confirm-$r.txt
  cp -a "$work/data-$((r - 1))" "$data"
  cp -a "$data" "$before"
  rm -rf "$work/data-$((r - 2))" "$work/before-$((r - 2))"
  ms=$((RANDOM % 1200))
  ((r % 6 == 0)) && ms=$((ms % 60))  # now and then while the game starts
  roundSeed=$((seed % 100000 + r))
  "$game" "${bot[@]}" --seed "$roundSeed" --data-dir "$data" --bot 100000000 --confirm-file "$confirm" \
    >"$work/out-$r.log" 2>"$work/err-$r.log" &
  pid=$!
  sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  [[ $status -eq 137 ]] || { grep -v '^\[info\]' "$work/err-$r.log" | tail -20; fail "the game ended by itself (exit $status) before its kill"; }
  kills=$((kills + 1))

  # The store: whole, and only the game's table.
  if [[ -e $data/store.sqlite ]]; then
    rm -rf "$work/scratch" && mkdir "$work/scratch"
    cp "$data/store.sqlite" "$work/scratch/"
    [[ -e $data/store.sqlite-wal ]] && cp "$data/store.sqlite-wal" "$work/scratch/"
    verdict=$(sqlite3 "$work/scratch/store.sqlite" 'PRAGMA integrity_check' 2>&1) || true
    [[ $verdict == ok ]] || fail "the store fails its integrity check: $verdict"
    tables=$(sqlite3 "$work/scratch/store.sqlite" .tables 2>&1) || fail "sqlite3 cannot list the tables: $tables"
    [[ -z $tables || $tables == entries ]] || fail "the store holds other tables: $tables"
  fi

  # The record: decodes, and is the last confirmed one or the next.
  record_of "$data"
  stored=$rec
  if [[ $stored != "-" ]]; then
    "$save" check <<<"$stored" >/dev/null 2>"$work/check.err" || fail "the record does not decode: $(cat "$work/check.err")"
  fi
  lines=0
  [[ -s $confirm ]] && lines=$(wc -l <"$confirm")
  if ((lines == 0)); then
    record_of "$before"
    last=-1 lastRecord=$rec
    early=$((early + 1))
  else
    # Whole lines only: a line the kill cut short was not confirmed.
    last=$(head -n "$lines" "$confirm" | tail -n 1 | cut -d' ' -f1)
    lastRecord=$(head -n "$lines" "$confirm" | tail -n 1 | cut -d' ' -f2)
  fi
  verdict="the last confirmed (move $last)"
  ((last < 0)) && verdict="the record the round started with (nothing confirmed yet)"
  if [[ $stored != "$lastRecord" ]]; then
    # Play the round again from its start, one move further, and take that move's record.
    rm -rf "$work/again" && cp -a "$before" "$work/again"
    "$game" "${bot[@]}" --seed "$roundSeed" --data-dir "$work/again" --bot $((last + 1 > 0 ? last + 1 : 1)) \
      --confirm-file "$work/again.txt" >/dev/null 2>"$work/again.err" ||
      fail "the round played again fails: $(grep -v '^\[info\]' "$work/again.err" | tail -5)"
    cmp -s <(head -n "$lines" "$work/again.txt") <(head -n "$lines" "$confirm") ||
      fail "the round played again confirms other records than the killed run (the bot is not repeatable)"
    nextRecord=$(sed -n "$((last + 2))p" "$work/again.txt" | cut -d' ' -f2)
    rm -f "$work/again.txt"
    if [[ $stored == "$nextRecord" ]]; then
      verdict="the one after the last confirmed (move $((last + 1)))"
      ((last < 0)) && verdict="the record of the settled start (confirmed as move 0 when played again)"
      next=$((next + 1))
    else
      older=$(head -n "$lines" "$confirm" | awk -v rec="$stored" '$2 == rec {m = $1} END {print m}')
      if [[ -n $older ]]; then
        lost=$((lost + last - older))
        fail "the store holds the record of move $older, the game had confirmed move $last: $((last - older)) moves lost"
      fi
      fail "the store holds a record that is neither the last confirmed (move $last) nor the next"
    fi
  fi
  checked=$((checked + 1))
  ((last > 0)) && moves=$((moves + last))

  # The next start shows that board.
  "$game" --headless --scene Game --ads instant --window 120x214 --data-dir "$data" \
    --script "$work/start.txt" >"$work/start.out" 2>"$work/start.err" ||
    fail "the next start fails: $(grep -v '^\[info\]' "$work/start.err" | tail -5)"
  if [[ $stored != "-" ]]; then
    # A lost game (isContinueGame false) is not resumed: the start sets up a new one. A
    # resumed game's start records its best score (the score so far counts as one).
    want=$("$save" decode <<<"$stored" | jq -c 'if .isContinueGame then
      {blocks: [.blocksCurrent.items[] | [.posX, .posY]] | sort, score, bestScore: ([.bestScore, .score] | max), lastScore}
      else {blocks: [], score: 0, bestScore, lastScore: 0} end')
    got=$(jq -c '.board | {blocks: .blocks | sort, score, bestScore, lastScore}' "$work/start.json")
    [[ $want == "$got" ]] || fail "the next start shows another board: record $want, shown $got"
  fi
  echo "crash: round $r: seed $roundSeed, killed after $ms ms in move $((last + 1)); the store holds $verdict"
done
echo "crash: $rounds rounds, $kills kills, $checked records checked, $moves moves confirmed," \
  "$next kills between a save and its confirmation, $early kills before the first move, $lost lost moves" \
  "in $((SECONDS - start)) s"
((lost == 0)) || exit 1
