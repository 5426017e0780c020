#!/usr/bin/env bash
# Takes the README's picture: builds the program (or uses the one named in
# TRIANGLADE_PROGRAM), starts it in a private Xvfb, draws a small scene
# through synthesized mouse and keyboard input and writes the window's
# 512 x 512 picture as a PNG to OUT_PNG (default: docs/screenshot.png).
# Usage: screenshot.sh [OUT_PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${screenshotPackages[@]}"
out=${1:-$root/docs/screenshot.png}
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")

program=${TRIANGLADE_PROGRAM:-}
if [ -z "$program" ]; then
  cmake -S "$root" -B "$root/build" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$root/build" --target trianglade -j "$(nproc)" >&2
  program=$root/build/trianglade
fi
bash "$root/scripts/with-xvfb.sh" -s 1280x1024x24 bash "$root/scripts/screenshot-scene.sh" "$program" "$out"
