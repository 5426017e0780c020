#!/usr/bin/env bash
# Takes the README's pictures: plays tests/scenes/screenshot.scene through
# the end-to-end harness (the program in a private Xvfb of its own, with
# no window manager, driven through XTest) and converts the scene's final
# 512 x 512 picture into a PNG at OUT_PNG (default: docs/screenshot.png);
# then plays the same scene in the browser page in headless Chromium and
# writes its picture beside it, as OUT-web.png (docs/screenshot-web.png);
# last, plays tests/scenes/phone_portrait.scene by touch on a phone's
# screen (390 x 844 page pixels at a pixel ratio of 2) and writes the
# whole screen as the phone shows it, as OUT-phone.png
# (docs/screenshot-phone.png); and the README's drawing stepped back to an
# earlier step, with the step bar under it, as OUT-steps.png
# (docs/screenshot-steps.png); and the same drawing with the Calls panel
# open beside it and a call chosen, as OUT-calls.png
# (docs/screenshot-calls.png), and with a call of it changed
# (docs/screenshot-changed.png); and tests/scenes/kind_strip.scene with
# Order on and its second triangle pointed at, as OUT-order.png
# (docs/screenshot-order.png).
# Builds the harness with the screenshot preset, or uses the e2e_tests
# binary named in TRIANGLADE_E2E_TESTS; builds the page with
# scripts/web.sh, or uses the one in the folder TRIANGLADE_WEB_PAGE names.
# It installs nothing, since a test runs it (tests/package/check_screenshot.sh):
# a missing Debian package or browser driver stops it with the command that
# installs it; scripts/test.sh installs them all.
# Usage: screenshot.sh [OUT_PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" --check "${screenshotPackages[@]}" "${webPackages[@]}" chromium nodejs
out=${1:-$root/docs/screenshot.png}
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")

fail() { echo "screenshot: $*" >&2; exit 1; }

harness=${TRIANGLADE_E2E_TESTS:-}
if [ -z "$harness" ]; then
  (cd "$root" && cmake --preset screenshot >/dev/null && cmake --build --preset screenshot -j "$(nproc)" >&2)
  harness=$root/build-screenshot/tests/e2e/e2e_tests
fi

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
# The scene's case writes its final picture as screenshot.ppm.
"$harness" --setting=bare --pictures="$pictures" --gtest_filter='Scenes/SceneTest.Plays/screenshot' >&2 ||
  fail "the screenshot scene failed"
[ -f "$pictures/screenshot.ppm" ] || fail "the harness wrote no picture: has it a scene named screenshot?"
# No time or name goes into the file, so the same picture gives the same bytes.
convert "$pictures/screenshot.ppm" -strip -define png:exclude-chunks=date,time "png24:$out"
echo "screenshot: wrote $out"

page=${TRIANGLADE_WEB_PAGE:-}
if [ -z "$page" ]; then
  bash "$root/scripts/web.sh" "$root/build-web" >&2
  page=$root/build-web
fi
[ -d "$root/tests/web/node_modules" ] ||
  fail "the browser drivers are missing: install them with: (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci)"
# One picture of the page as OUT-NAME.png: the scene played, what the
# picture is (for its failure), and the options of tests/web/screenshot.js
# that make it.
browserPicture() {
  local name=$1 scene=$2 what=$3
  shift 3
  local picture=${out%.png}-$name.png
  node "$root/tests/web/screenshot.js" --scene "$root/tests/scenes/$scene" --page "$page" --out "$picture" "$@" ||
    fail "$what failed in the browser"
  convert "$picture" -strip -define png:exclude-chunks=date,time "png24:$picture"
  echo "screenshot: wrote $picture"
}
browserPicture web screenshot.scene "the screenshot scene"
browserPicture phone phone_portrait.scene "the phone's scene" --phone 390x844 --ratio 2
browserPicture steps screenshot.scene "the step bar's picture" --back 21
browserPicture calls screenshot.scene "the Calls panel's picture" --calls
browserPicture changed screenshot.scene "the changed call's picture" --changed
browserPicture order kind_strip.scene "Order's picture" --order
