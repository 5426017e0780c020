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
rm -f "$picture"
webPicture=$work/screenshot-web.png
rm -f "$webPicture"
phonePicture=$work/screenshot-phone.png
rm -f "$phonePicture"
stepsPicture=$work/screenshot-steps.png
rm -f "$stepsPicture"
callsPicture=$work/screenshot-calls.png
rm -f "$callsPicture"
changedPicture=$work/screenshot-changed.png
rm -f "$changedPicture"
orderPicture=$work/screenshot-order.png
rm -f "$orderPicture"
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
if [ ! -f "$webPicture" ]; then
  fail "screenshot.sh wrote no $webPicture"
else
  differing=$(compare -metric AE -fuzz 1.2% "$picture" "$webPicture" null: 2>&1) || true
  [ "$differing" = "0" ] || fail "the browser's picture differs from the desktop's in $differing pixels"
  committedWeb=$source/docs/screenshot-web.png
  differing=$(compare -metric AE -fuzz 3% "$webPicture" "$committedWeb" null: 2>&1) || true
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 262 ] ||
    fail "docs/screenshot-web.png is not the page's picture of the scene ($differing pixels differ); run scripts/screenshot.sh"
fi

# The phone's screen: the page laid out for it and the drawing tapped on
# it, the same as the README shows.
if [ ! -f "$phonePicture" ]; then
  fail "screenshot.sh wrote no $phonePicture"
else
  format=$(identify -format '%m %w %h' "$phonePicture")
  [ "$format" = "PNG 780 1688" ] || fail "the phone's picture is '$format', not a 780 x 1688 PNG"
  committedPhone=$source/docs/screenshot-phone.png
  differing=$(compare -metric AE -fuzz 3% "$phonePicture" "$committedPhone" null: 2>&1) || true
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 1316 ] ||
    fail "docs/screenshot-phone.png is not the phone's screen ($differing pixels differ); run scripts/screenshot.sh"
fi

# The drawing at an earlier step with the step bar, as the README shows it.
if [ ! -f "$stepsPicture" ]; then
  fail "screenshot.sh wrote no $stepsPicture"
else
  committedSteps=$source/docs/screenshot-steps.png
  differing=$(compare -metric AE -fuzz 3% "$stepsPicture" "$committedSteps" null: 2>&1) || true
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 400 ] ||
    fail "docs/screenshot-steps.png is not the step bar's picture ($differing pixels differ); run scripts/screenshot.sh"
fi

# The Calls panel open beside the drawing, a call chosen, as the README
# shows it.
if [ ! -f "$callsPicture" ]; then
  fail "screenshot.sh wrote no $callsPicture"
else
  committedCalls=$source/docs/screenshot-calls.png
  differing=$(compare -metric AE -fuzz 3% "$callsPicture" "$committedCalls" null: 2>&1) || true
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 400 ] ||
    fail "docs/screenshot-calls.png is not the Calls panel's picture ($differing pixels differ); run scripts/screenshot.sh"
fi

if [ ! -f "$changedPicture" ]; then
  fail "screenshot.sh wrote no $changedPicture"
else
  committedChanged=$source/docs/screenshot-changed.png
  differing=$(compare -metric AE -fuzz 3% "$changedPicture" "$committedChanged" null: 2>&1) || true
  if [ "$differing" != "0" ]; then
    fail "docs/screenshot-changed.png is not the changed call's picture ($differing pixels differ); run scripts/screenshot.sh"
  fi
fi
if [ ! -f "$orderPicture" ]; then
  fail "screenshot.sh wrote no $orderPicture"
else
  committedOrder=$source/docs/screenshot-order.png
  differing=$(compare -metric AE -fuzz 3% "$orderPicture" "$committedOrder" null: 2>&1) || true
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 400 ] ||
    fail "docs/screenshot-order.png is not Order's picture ($differing pixels differ); run scripts/screenshot.sh"
fi
[ "$failures" -eq 0 ] || { echo "$failures screenshot check(s) failed" >&2; exit 1; }
echo "screenshot: a 512 x 512 PNG, ${#probes[@]} probes as drawn, the browser's the same, docs/screenshot.png, docs/screenshot-web.png, docs/screenshot-phone.png, docs/screenshot-steps.png, docs/screenshot-calls.png, docs/screenshot-changed.png and docs/screenshot-order.png up to date"
