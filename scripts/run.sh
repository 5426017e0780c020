#!/usr/bin/env bash
# Builds the program and opens it. Arguments go to GLUT (e.g. -display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${buildPackages[@]}"
cmake -S "$root" -B "$root/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build" --target trianglade -j "$(nproc)"
exec "$root/build/trianglade" "$@"
