#!/usr/bin/env bash
# Takes the README's picture: plays tests/scenes/screenshot.scene through
# the end-to-end harness (the program in a private Xvfb of its own, with
# no window manager, driven through XTest) and converts the scene's final
# 512 x 512 picture into a PNG at OUT_PNG (default: docs/screenshot.png).
# Builds the harness with the screenshot preset, or uses the e2e_tests
# binary named in TRIANGLADE_E2E_TESTS. The browser's picture of the same
# scene belongs beside it, as docs/screenshot-web.png.
# Usage: screenshot.sh [OUT_PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${screenshotPackages[@]}"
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
