#!/usr/bin/env bash
# Runs scripts/screenshot.sh with the given end-to-end harness, which plays
# tests/scenes/screenshot.scene in the program it was built with, and
# checks the picture it writes: a 512 x 512 PNG in which each primitive of
# the scene shows its colours where the scene put it, newer over older, the
# dots and outlines black, the primitive in progress without an outline.
# Then checks that the README's docs/screenshot.png is that same picture;
# and that the browser's picture of the scene (with the page in WEB_PAGE)
# is the desktop's, pixel for pixel, and docs/screenshot-web.png that one;
# and that docs/screenshot-phone.png is the phone's screen as the script
# shows it, docs/screenshot-steps.png the step bar's picture,
# docs/screenshot-calls.png the Calls panel's,
# docs/screenshot-changed.png the panel's with a call changed and
# docs/screenshot-order.png Order's on a strip.
# Usage: check_screenshot.sh E2E_TESTS SOURCE_DIR WORK_DIR [WEB_PAGE]
set -euo pipefail
harness=${1:?usage: check_screenshot.sh E2E_TESTS SOURCE_DIR WORK_DIR}
source=${2:?source folder}
work=${3:?work folder}
page=${4:-} # empty: screenshot.sh builds the page itself

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for tool in convert identify compare Xvfb; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

picture=$work/screenshot.png
webPicture=$work/screenshot-web.png
phonePicture=$work/screenshot-phone.png
rm -f "$work"/screenshot*.png
TRIANGLADE_E2E_TESTS=$harness TRIANGLADE_WEB_PAGE=$page bash "$source/scripts/screenshot.sh" "$picture" ||
  fail "screenshot.sh failed"
[ -f "$picture" ] || { echo "FAIL: screenshot.sh wrote no $picture" >&2; exit 1; }

format=$(identify -format '%m %w %h' "$picture")
[ "$format" = "PNG 512 512" ] || fail "the picture is '$format', not a 512 x 512 PNG"

# Window pixels (x right, y down) and the colour the scene puts there, with
# the tolerance per channel: well inside each shape, away from the outlines.
probes=(
  "20 20 FFFFFF 3 background"
  "60 60 FFFFFF 3 background above the first red triangle"
  "480 60 FFFFFF 3 background where the menus opened, beside the window"
  "120 160 FF0000 3 first red triangle"
  "420 440 FF0000 3 second red triangle"
  "150 280 00FF00 3 green strip, its second triangle"
  "403 197 0000FF 3 blue fan, its second triangle"
  "316 267 0000FF 3 blue fan over the older green strip"
  "113 457 555555 12 shaded strip, first triangle's centre: a third of red, green and blue"
  "247 90 00FF00 3 green triangle in progress"
  "240 51 00FF00 3 green triangle in progress, just inside its edge: no outline"
  "454 430 000000 3 second red triangle, just inside its edge: the outline"
  "120 200 000000 3 dot of the lone vertex in progress"
  "350 300 000000 3 dot of the fan's centre"
  "30 330 000000 3 dot of the strip's first vertex"
)
channel() { printf '%d' "0x${1:$2:2}"; }
for probe in "${probes[@]}"; do
  read -r x y want tolerance what <<<"$probe"
  seen=$(convert "$picture" -format "%[hex:p{$x,$y}]" info:)
  for offset in 0 2 4; do
    difference=$(($(channel "$seen" "$offset") - $(channel "$want" "$offset")))
    if [ "${difference#-}" -gt "$tolerance" ]; then
      fail "($x, $y), $what: expected #$want, seen #$seen"
      break
    fi
  done
done

# The README's picture is what the script draws today: at most 0.1% of the
# pixels may differ by more than 3%, for a renderer that rounds a shade
# differently.
committed=$source/docs/screenshot.png
if [ ! -f "$committed" ]; then
  fail "there is no $committed"
else
  differing=$(compare -metric AE -fuzz 3% "$picture" "$committed" null: 2>&1) || true
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 262 ] ||
    fail "docs/screenshot.png is not the scene's picture ($differing pixels differ); run scripts/screenshot.sh"
fi

# The browser draws the same scene to the same pixels, and the README's
# picture of the page is that one.
# A picture screenshot.sh wrote, held to the README's docs/NAME: at most
# LIMIT pixels differ by more than 3% (fonts and blending may move a few).
matchesCommitted() {
  local picture=$1 name=$2 limit=$3 what=$4 differing
  differing=$(compare -metric AE -fuzz 3% "$picture" "$source/docs/$name" null: 2>&1) || true
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$limit" ] ||
    fail "docs/$name is not $what ($differing pixels differ); run scripts/screenshot.sh"
}

if [ ! -f "$webPicture" ]; then
  fail "screenshot.sh wrote no $webPicture"
else
  differing=$(compare -metric AE -fuzz 1.2% "$picture" "$webPicture" null: 2>&1) || true
  [ "$differing" = "0" ] || fail "the browser's picture differs from the desktop's in $differing pixels"
  matchesCommitted "$webPicture" screenshot-web.png 262 "the page's picture of the scene"
fi

# The phone's screen: the page laid out for it and the drawing tapped on
# it, the same as the README shows.
if [ ! -f "$phonePicture" ]; then
  fail "screenshot.sh wrote no $phonePicture"
else
  format=$(identify -format '%m %w %h' "$phonePicture")
  [ "$format" = "PNG 780 1688" ] || fail "the phone's picture is '$format', not a 780 x 1688 PNG"
  matchesCommitted "$phonePicture" screenshot-phone.png 1316 "the phone's screen"
fi

# The drawing at an earlier step with the step bar, the Calls panel open
# beside it with a call chosen, and with a call changed, and Order on a
# strip, as the README shows them.
for shown in "steps:400:the step bar's picture" "calls:400:the Calls panel's picture" \
    "changed:0:the changed call's picture" "order:400:Order's picture"; do
  IFS=: read -r name limit what <<< "$shown"
  shownPicture=$work/screenshot-$name.png
  if [ ! -f "$shownPicture" ]; then
    fail "screenshot.sh wrote no $shownPicture"
  else
    matchesCommitted "$shownPicture" "screenshot-$name.png" "$limit" "$what"
  fi
done
[ "$failures" -eq 0 ] || { echo "$failures screenshot check(s) failed" >&2; exit 1; }
echo "screenshot: a 512 x 512 PNG, ${#probes[@]} probes as drawn, the browser's the same, docs/screenshot.png, docs/screenshot-web.png, docs/screenshot-phone.png, docs/screenshot-steps.png, docs/screenshot-calls.png, docs/screenshot-changed.png and docs/screenshot-order.png up to date"
