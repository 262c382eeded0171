#!/usr/bin/env bash
# Draws a spectrogram of every synthesized clip and prints its peak and RMS level, to look
# at what nobody can listen to here:  tools/synth/spectrograms.sh [BUILD_DIR] [OUT_DIR]
# Needs sox (tools/install-deps.sh installs it).
set -euo pipefail
build="$(realpath "${1:-build}")"
mkdir -p "${2:-$build/sound-spectrograms}"
out="$(realpath "${2:-$build/sound-spectrograms}")"
sounds="$build/assets/sound"
find "$sounds" -name '*.wav' | sort | while read -r clip; do
  name="${clip#"$sounds"/}"
  name="${name%.wav}"
  sox "$clip" -n spectrogram -x 800 -y 300 -z 90 -t "$name" -o "$out/${name//\//_}.png"
  printf '%-14s %s\n' "$name" "$(sox "$clip" -n stat 2>&1 |
    awk '/Maximum amplitude/ {p = $3} /RMS +amplitude/ {r = $3} END {printf "peak %s  rms %s", p, r}')"
done
echo "spectrograms in $out"
