#!/usr/bin/env bash
# Draws the program's SVG icon at each size Windows shows it (16 to 64
# pixels in lists, menus and the title bar, 256 in Explorer's large views)
# and packs the pictures into one .ico, smallest first: the small ones as
# 32-bit bitmaps, the 256-pixel one as PNG, as Windows expects. Its bytes
# depend on the SVG alone.
# Usage: make_icon.sh ICO SVG
set -euo pipefail
icon=$(realpath -m "${1:?usage: make_icon.sh ICO SVG}")
svg=$(realpath "${2:?usage: make_icon.sh ICO SVG}")
bitmapSizes=(16 24 32 48 64)
pngSize=256

stage=$(mktemp -d "$(dirname "$icon")/icon-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
pictures=()
for size in "${bitmapSizes[@]}" "$pngSize"; do
  rsvg-convert --width "$size" --height "$size" --output "$stage/$size.png" "$svg"
done
for size in "${bitmapSizes[@]}"; do pictures+=("$stage/$size.png"); done
icotool --create --output "$stage/icon.ico" "${pictures[@]}" --raw="$stage/$pngSize.png"
mv "$stage/icon.ico" "$icon"
