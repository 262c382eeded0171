#!/usr/bin/env bash
# The game as it is installed: `cmake --install` into a temporary prefix, the installed
# program run headless from there (it must find the sounds installed beside it, not the
# build's, and exit 0 with a dump and a screenshot), the desktop entry and the AppStream
# metadata validated (when desktop-file-validate / appstreamcli are installed), then the
# .deb built by cpack, its control data and contents listed and checked, and the game it
# unpacks run once.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${MB_BUILD_DIR:-build}
id=io.mirabloc.Puzzle
[[ -x $build/app/mirabloc && -f $build/CPackConfig.cmake ]] || { echo "install: $build is not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install: $*"; exit 1; }

# --- the install tree
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
expected=(bin/mirabloc bin/mirabloc-save share/mirabloc/sound/click.wav share/mirabloc/sound/5/1.wav
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml")
for size in 32 48 64 128 256 512; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expected[@]}"; do [[ -s $prefix/$f ]] || fail "the install tree has no $f"; done
clips=$(find "$build/assets/sound" -name '*.wav' | wc -l)
installed=$(find "$prefix/share/mirabloc/sound" -name '*.wav' | wc -l)
(( clips > 0 && installed == clips )) || fail "$installed sound clips installed, the build made $clips"

# --- the installed game, headless, from its own folder, on the board (its first scene is the menu)
run=$work/run
mkdir -p "$run"
printf 'frames 30\npress-cell 0 0\ndrag-cell 1 0\nrelease\nframes 5\ndump %s/state.json\nscreenshot %s/shot.png\nquit\n' \
  "$run" "$run" >"$run/script.txt"
(cd "$run" && timeout 120 "$prefix/bin/mirabloc" --headless --seed 5 --scene Game --data-dir "$run/data" --script "$run/script.txt") \
  >"$run/out.log" 2>&1 || { cat "$run/out.log"; fail "the installed game failed"; }
grep -qF "Sound clips: $clips in $prefix/share/mirabloc/sound (installed)" "$run/out.log" \
  || { cat "$run/out.log"; fail "the installed game did not find its installed sounds"; }
[[ -s $run/shot.png && -s $run/state.json ]] || { cat "$run/out.log"; fail "no screenshot or dump"; }
grep -q '"scene": *"Game"' "$run/state.json" || fail "the dump is not of the Game scene: $(head -c 200 "$run/state.json")"
"$prefix/bin/mirabloc-save" --help >/dev/null || fail "the installed save inspector does not run"
echo "install: the installed game found its $clips sound clips beside itself, dumped and drew a frame"

# --- the desktop entry and the metainfo
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry is not valid"
  echo "install: the desktop entry is valid"
else
  echo "install: desktop-file-validate is not installed (desktop-file-utils); the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo is not valid"
else
  echo "install: appstreamcli is not installed (appstream); the metainfo is not validated"
fi

# --- the .deb
(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(find "$work/deb" -maxdepth 1 -name '*.deb' | head -1)
[[ -n $deb ]] || { cat "$work/cpack.log"; fail "cpack made no .deb"; }
dpkg-deb -I "$deb"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"
for f in "${expected[@]}"; do grep -qxF "./usr/$f" "$work/contents.txt" || fail "the .deb has no /usr/$f"; done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  [[ $depends == *"$lib"* ]] || fail "the .deb does not depend on $lib (Depends: $depends)"
done
# What the package unpacks runs as installed: its game finds the sounds it brings.
dpkg-deb -x "$deb" "$work/unpacked"
timeout 120 "$work/unpacked/usr/bin/mirabloc" --headless --frames 5 --data-dir "$work/unpacked-data" >"$work/deb-run.log" 2>&1 \
  || { cat "$work/deb-run.log"; fail "the packaged game failed"; }
grep -qF "Sound clips: $clips in $work/unpacked/usr/share/mirabloc/sound (installed)" "$work/deb-run.log" \
  || { cat "$work/deb-run.log"; fail "the packaged game did not find its sounds"; }
echo "install: $(basename "$deb"), $(stat -c %s "$deb") bytes, $(grep -c . "$work/contents.txt") entries:"
grep -v '/$' "$work/contents.txt"
