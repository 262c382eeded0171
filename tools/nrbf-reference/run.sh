#!/usr/bin/env bash
# Runs the reference formatter tool (see README.md), building it first when its sources
# changed. The build goes to $NRBF_REFERENCE_BUILD_DIR, or else a folder under $TMPDIR
# (or /tmp); nothing is written beside the sources.
#
#   run.sh encode [--lines] < record.json > record.b64
#   run.sh decode [--lines] < record.b64  > record.json
#   run.sh dump             < record.b64
#   run.sh --build          only build, and print the path of the program
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v mcs >/dev/null && command -v mono >/dev/null ||
  { echo "nrbf-reference: needs mcs and mono (apt-get install mono-mcs mono-runtime)" >&2; exit 2; }

sources=("$here"/*.cs)
digest=$(cat "${sources[@]}" | sha1sum | cut -c1-12)
dir=${NRBF_REFERENCE_BUILD_DIR:-${TMPDIR:-/tmp}/nrbf-reference-$(id -u)}
exe=$dir/nrbf-reference-$digest.exe
if [[ ! -f $exe ]]; then
  mkdir -p "$dir"
  tmp=$(mktemp "$dir/.build.XXXXXX")
  # mcs reports on stdout; keep stdout for the tool's own output.
  mcs -nologo -optimize+ -target:exe -out:"$tmp" "${sources[@]}" >&2 || { rm -f "$tmp"; exit 2; }
  mv -f "$tmp" "$exe"
fi
if [[ ${1:-} == --build ]]; then echo "$exe"; exit 0; fi
exec mono "$exe" "$@"
