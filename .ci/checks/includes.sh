#!/usr/bin/env bash
# Game code talks to platform seams only.
# 1. SDL and SQLite headers stay inside the backend folders (platform/<seam>/<backend>/),
#    the app and build-time tools.
# 2. A backend's own headers (platform/<seam>/<backend>/…) are included only by the
#    backend folders themselves, the composition points that choose the backends of a
#    run (app/ for the program, src/platform/host/ for the quiet stand-ins), tests/,
#    tools/ (the save inspector opens the SQLite store of a data folder) and bench/
#    (benchmarks measure the real backends). fuzz/ builds sources of its own and needs none.
set -euo pipefail
cd "$(dirname "$0")/../.."
status=0
bad=$(grep -rnE '#include *[<"](SDL|sqlite3)' src \
  | grep -vE '^src/platform/[a-z]+/[a-z_]+/' || true)
if [[ -n "$bad" ]]; then
  echo "SDL or SQLite included outside a backend folder:"
  echo "$bad"
  status=1
fi
backend='#include *["<]platform/[a-z]+/[a-z_]+/'
bad=$(grep -rnE "$backend" src fuzz --include='*.h' --include='*.cpp' --include='*.hpp' \
  | grep -vE '^src/platform/[a-z]+/[a-z_]+/' \
  | grep -vE '^src/platform/host/' || true)
# A backend folder reaches another seam's backends only through the composition points.
cross=$(grep -rnE "$backend" src/platform --include='*.h' --include='*.cpp' \
  | grep -E '^src/platform/[a-z]+/[a-z_]+/' \
  | awk -F: '{ split($1, own, "/"); match($0, /platform\/[a-z]+\/[a-z_]+\//); inc = substr($0, RSTART, RLENGTH);
               if (inc != "platform/" own[3] "/" own[4] "/" && inc !~ "^platform/" own[3] "/") print }' || true)
if [[ -n "$bad$cross" ]]; then
  echo "a backend header included outside app/, src/platform/host/, tests/, tools/ and bench/:"
  [[ -n "$bad" ]] && echo "$bad"
  [[ -n "$cross" ]] && echo "$cross"
  status=1
fi
[[ $status -eq 0 ]] && echo "includes: SDL and SQLite stay inside backend folders; backends are chosen in app/ and src/platform/host/ only"
exit $status
