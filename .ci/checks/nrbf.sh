#!/usr/bin/env bash
# The stored progress record's format, beyond the unit tests:
# 1. builds the libFuzzer target (clang) and fuzzes the reader, the record mapping (its
#    direct path held to the document model) and Base64 for a bounded time, seeded from
#    the fixtures;
# 2. where Mono is installed, holds our writer and reader against the reference
#    formatter (tools/nrbf-reference): records our writer produces (every fixture's values
#    and random ones) must be byte for byte the formatter's and read back by it as the
#    same values, and what the formatter writes (also with shared objects, stale slots,
#    nulls and without member types) must read back here as the same values.
# Runs from the repository root after build/ has been built.
# NRBF_SEED picks the random records (printed, so a failure can be repeated);
# NRBF_FUZZ_SECONDS the fuzzing time; NRBF_BUILD_DIR another build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

root=$PWD
build=${NRBF_BUILD_DIR:-$root/build}  # the build that `make test` made
fixtures=$root/tests/fixtures/nrbf
extra=$root/tests/gameflow/savedata/data
work=$build/nrbf-check
seed=${NRBF_SEED:-$RANDOM}
fuzz_seconds=${NRBF_FUZZ_SECONDS:-60}
jobs=$(nproc 2>/dev/null || echo 2); (( jobs > 4 )) && jobs=4

fail() { echo "nrbf: $*" >&2; exit 1; }

[[ -d $fixtures ]] || fail "no fixtures at $fixtures"
rm -rf "$work"
mkdir -p "$work/seeds"

# ---- 1. fuzzing ----
clangxx=$(command -v clang++-14 || command -v clang++ || true)
[[ -n $clangxx ]] || fail "clang++ is not installed (tools/install-deps.sh installs it)"
echo "nrbf: building the fuzzer"
cmake -S "$root/fuzz" -B "$build/fuzz" -DCMAKE_CXX_COMPILER="$clangxx" >"$work/fuzz-build.log" 2>&1 &&
  cmake --build "$build/fuzz" -j "$jobs" >>"$work/fuzz-build.log" 2>&1 ||
  { tail -30 "$work/fuzz-build.log" >&2; fail "the fuzzer does not build"; }

for f in "$fixtures"/*.b64 "$extra"/*.b64; do
  name=$(basename "$(dirname "$f")")-$(basename "$f" .b64)
  tr -d '\n' <"$f" >"$work/seeds/$name.txt"
  base64 -d <"$f" >"$work/seeds/$name.bin"
done
mkdir -p "$build/fuzz/corpus"
echo "nrbf: fuzzing for ${fuzz_seconds} s"
if ! "$build/fuzz/fuzz_nrbf" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
     -print_final_stats=1 -artifact_prefix="$work/" "$build/fuzz/corpus" "$work/seeds" >"$work/fuzz.log" 2>&1; then
  tail -40 "$work/fuzz.log" >&2
  fail "the fuzzer found a fault; the input is in $work/"
fi
grep -E "^stat::number_of_executed_units" "$work/fuzz.log" | sed 's/^/nrbf: /' || true

# ---- 2. the reference formatter ----
if ! command -v mcs >/dev/null || ! command -v mono >/dev/null; then
  echo "nrbf: mono is not installed; the round trips against the reference formatter are skipped"
  exit 0
fi
export NRBF_REFERENCE_BUILD_DIR=$build/nrbf-reference
reference=$root/tools/nrbf-reference/run.sh
"$reference" --build >/dev/null || fail "the reference formatter tool does not build"
tool=$build/tests/gameflow/savedata/roundtrip/nrbf_roundtrip
if [[ ! -x $tool ]]; then
  cmake --build "$build" -j "$jobs" --target nrbf_roundtrip >/dev/null || fail "nrbf_roundtrip does not build"
fi

# The lines of a byte listing (run.sh dump) whose offset lies near byte $1 (counted from 1).
near() {
  local at=$(( $1 - 1 )) line off
  while IFS= read -r line; do
    off=${line%% *}
    if [[ $off =~ ^[0-9a-f]{6}$ ]] && (( 16#$off >= at - 48 && 16#$off <= at + 32 )); then echo "$line"; fi
  done
}

# Shows where two files of Base64 lines ($1 ours, $2 the reference formatter's, for the records of $3)
# first differ: the record, the byte, and the bytes of both around it.
first_difference() {
  local line byte
  line=$(cmp "$1" "$2" 2>/dev/null | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
  [[ -n $line ]] || line=1
  byte=$(cmp <(sed -n "${line}p" "$1" | base64 -d) <(sed -n "${line}p" "$2" | base64 -d) 2>/dev/null |
         sed -n 's/.* byte \([0-9]*\),.*/\1/p' || true)
  echo "nrbf: record $line (seed $seed) first differs at byte ${byte:-?}: $(sed -n "${line}p" "$3" | cut -c1-400)" >&2
  for f in "$1" "$2"; do
    echo "--- $(basename "$f"), near that byte" >&2
    sed -n "${line}p" "$f" | "$reference" dump 2>&1 | near "${byte:-1}" >&2 || true
  done
}

# The fixtures themselves: each NAME.b64 is what the formatter writes for NAME.json, and
# what it reads back from it is NAME.json to the letter.
for json in "$fixtures"/*.json "$extra"/*.json; do
  b64=${json%.json}.b64
  cmp -s "$b64" <("$reference" encode <"$json") || fail "$(basename "$b64") is not what the reference formatter writes for $(basename "$json")"
  cmp -s "$json" <("$reference" decode <"$b64") || fail "the reference formatter reads $(basename "$b64") as other JSON than $(basename "$json")"
done

echo "nrbf: round trips against the reference formatter (seed $seed)"
cd "$work"
t=$tool
o=$reference

# Our writer: the fixtures' values and random records, byte for byte the reference formatter's.
"$t" compact "$fixtures"/*.json >records.jsonl
"$t" random 400 "$seed" >>records.jsonl
"$t" encode <records.jsonl >ours.b64 || fail "our writer refused a record: $(grep -m1 '^!' ours.b64)"
"$o" encode --lines <records.jsonl >reference.b64 || fail "the reference formatter refused a record: $(grep -m1 '^!' reference.b64)"
if ! cmp -s ours.b64 reference.b64; then
  first_difference ours.b64 reference.b64 records.jsonl
  fail "our writer's bytes differ from the reference formatter's"
fi
"$o" decode --lines <ours.b64 >reference-read.jsonl || fail "the reference formatter cannot read what we wrote: $(grep -m1 error reference-read.jsonl)"
"$t" compare records.jsonl reference-read.jsonl || fail "the reference formatter reads other values from what we wrote"

# Our reader: what the reference formatter writes, ordinary and odd, reads as the reference formatter reads it.
"$t" decode <reference.b64 >ours-read.jsonl || fail "we cannot read what the reference formatter wrote: $(grep -m1 error ours-read.jsonl)"
"$t" compare records.jsonl ours-read.jsonl || fail "we read other values from what the reference formatter wrote"
"$t" wild 300 "$seed" >wild.jsonl
"$o" encode --lines <wild.jsonl >wild.b64 || fail "the reference formatter refused an odd record: $(grep -m1 '^!' wild.b64)"
"$o" decode --lines <wild.b64 >wild-reference.jsonl || fail "the reference formatter cannot read its own odd record"
"$t" decode <wild.b64 >wild-ours.jsonl || fail "we cannot read an odd record of the reference formatter: $(grep -m1 error wild-ours.jsonl)"
"$t" compare wild-reference.jsonl wild-ours.jsonl || fail "we read other values from an odd record than the reference formatter"

# Records that name another library version, one at a time.
"$t" compact "$extra"/other-version.json >other.jsonl
"$o" encode <other.jsonl >other-reference.b64 || fail "the reference formatter refused the other library version"
"$t" encode <other.jsonl >other-ours.b64
cmp -s other-ours.b64 other-reference.b64 || { first_difference other-ours.b64 other-reference.b64 other.jsonl; fail "another library version is written differently"; }

echo "nrbf: $(wc -l <records.jsonl) records written byte for byte as the reference formatter does, $(wc -l <wild.jsonl) odd ones read alike"
