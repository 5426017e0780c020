#!/usr/bin/env bash
# Builds everything and runs every test: the unit tests (the randomized
# sessions among them), the lint checks, the install and package checks and
# the end-to-end tests in a private X server, bare and under a window manager
# (ctest labels e2e and desktop), the checks of the cross-built Windows
# program and its zip, the end-to-end tests again with that program under
# Wine (label windows), and the browser version's page with the same scenes
# in Chromium, Firefox and WebKit (label web); then the sanitizer build of
# the unit tests, a bounded fuzzing run and the program under valgrind.
# Exits non-zero when any fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${testPackages[@]}"
# The builds are the presets in CMakePresets.json, run from the root; the
# test preset cross-builds the Windows program too.
cd "$root"
cmake --preset test >/dev/null
cmake --build --preset test -j "$(nproc)"
ctest --preset test -j "$(nproc)"
bash "$root/tests/reliability/run.sh"
