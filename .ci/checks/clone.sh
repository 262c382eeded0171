#!/usr/bin/env bash
# The repository stands on its own: its committed HEAD, cloned into a fresh empty folder
# with nothing beside it, builds and passes the README's `make test` (Release). Work in
# progress that is not committed plays no part. ccache is shared with the usual builds.
# CLONE_JOBS sets the parallel jobs (at most 4 by default).
set -euo pipefail
cd "$(dirname "$0")/../.."

head=$(git rev-parse HEAD)
jobs=${CLONE_JOBS:-$(nproc 2>/dev/null || echo 2)}
(( jobs > 4 )) && jobs=4
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mirabloc-clone.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

echo "clone: cloning $(git rev-parse --short HEAD) into an empty folder"
git clone --quiet --no-checkout --no-hardlinks "$PWD" "$scratch/repo"
git -C "$scratch/repo" checkout --quiet --detach "$head"
if [[ -n $(ls -A "$scratch" | grep -v '^repo$') ]]; then
  echo "clone: the scratch folder holds more than the clone" >&2
  exit 1
fi

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/mirabloc-ccache}
export CCACHE_BASEDIR=$scratch/repo  # paths relative to the clone, so earlier builds hit the cache
if ! make -C "$scratch/repo" test BUILD=build JOBS="$jobs" >"$scratch/test.log" 2>&1; then
  grep -E "Error|error:|Failed|FAILED|\*\*\*" "$scratch/test.log" | head -40 >&2 || true
  tail -30 "$scratch/test.log" >&2
  echo "clone: a fresh clone does not pass make test" >&2
  exit 1
fi
grep -E "tests passed" "$scratch/test.log" | sed 's/^/clone: /'
