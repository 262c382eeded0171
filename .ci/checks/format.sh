#!/usr/bin/env bash
# Every C++ source of the tree is formatted as .clang-format says.
# Fix with: clang-format -i --style=file FILE...
set -euo pipefail
cd "$(dirname "$0")/../.."
cf=$(command -v clang-format-14 || command -v clang-format || true)
[[ -n $cf ]] || { echo "format: clang-format is not installed (tools/install-deps.sh installs it)"; exit 1; }
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
bad=()
for f in "${files[@]}"; do
  [[ -f $f ]] || continue
  if ! "$cf" --style=file --dry-run -Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if (( ${#bad[@]} )); then
  echo "format: these files are not formatted ($cf -i --style=file FILE):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format: ${#files[@]} sources formatted as .clang-format says"
