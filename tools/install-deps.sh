#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing the game need.
# Quick when everything is there; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ccache pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  # ThreadSanitizer's runtime for .ci/checks/tsan.sh (GCC's; build-essential brings it too)
  libtsan2
  # storage
  libsqlite3-dev
  # window, drawing, text, sound, images, command line
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core
  libcli11-dev nlohmann-json3-dev
  # window checks under a virtual display
  xvfb xauth xdotool
  # measuring and drawing spectrograms of the synthesized sounds
  sox
  # the installed game's checks: the desktop entry and AppStream validators; dpkg-shlibdeps for the .deb
  desktop-file-utils appstream dpkg-dev
  # comparing the dumps of a recorded run and its replay (.ci/checks/replay.sh)
  jq
  # the store's integrity check after each kill (.ci/checks/crash.sh)
  sqlite3
)
# Extra packages for the CI-only checks (tools/nrbf-reference, the reference formatter) are opt-in.
if [[ "${MB_WITH_ORACLE:-0}" == "1" ]]; then
  packages+=(mono-mcs mono-runtime)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "install-deps: these packages are missing and I am not root and there is no sudo: ${missing[*]}" >&2
    echo "install-deps: install them as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq; then
  echo "install-deps: apt-get update failed (no network or no package source?)" >&2
  exit 1
fi
if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps: apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
