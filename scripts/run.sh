#!/usr/bin/env bash
# Builds the program and opens it. Arguments go to GLUT (e.g. -display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${buildPackages[@]}"
# The "program" preset of CMakePresets.json, in build/.
(cd "$root" && cmake --preset program >/dev/null && cmake --build --preset program -j "$(nproc)")
exec "$root/build/trianglade" "$@"
