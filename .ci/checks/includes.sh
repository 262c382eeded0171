#!/usr/bin/env bash
# Game code talks to platform seams only: SDL and SQLite headers stay inside the
# backend folders (platform/<seam>/<backend>/), the app and build-time tools.
set -euo pipefail
cd "$(dirname "$0")/../.."
bad=$(grep -rnE '#include *[<"](SDL|sqlite3)' src \
  | grep -vE '^src/platform/[a-z]+/[a-z_]+/' || true)
if [[ -n "$bad" ]]; then
  echo "SDL or SQLite included outside a backend folder:"
  echo "$bad"
  exit 1
fi
echo "includes: SDL and SQLite stay inside backend folders"
