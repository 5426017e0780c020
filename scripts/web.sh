#!/usr/bin/env bash
# Builds the browser version: the program's own sources compiled with
# Debian's Emscripten over the layer in web/ (the "web" preset, in
# build-emscripten/), and the page written to OUT_DIR (default: build-web):
# the files the build lists in page-files.txt (the markup, style, scripts,
# program, manifest, icons and service worker), nothing else. The same
# commit gives the same bytes in any folder. A page that
# loads WebAssembly must come over http, not from a file: with --serve the
# script then serves OUT_DIR at http://127.0.0.1:8000/ (PORT to change it)
# until stopped.
# Usage: web.sh [--serve] [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=false
if [ "${1:-}" = "--serve" ]; then serve=true; shift; fi
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${webPackages[@]}"
out=${1:-$root/build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Emscripten's optimiser runs on node and looks for Debian's acorn there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
(cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web -j "$(nproc)" >&2)
build=$root/build-emscripten
mapfile -t files < "$build/page-files.txt"
for file in "${files[@]}"; do
  cp "$build/$file" "$out/$file"
  chmod 0644 "$out/$file"
done
if ! $serve; then
  echo "The page is in $out; scripts/web.sh --serve serves it at http://127.0.0.1:8000/" >&2
  exit 0
fi
port=${PORT:-8000}
echo "Serving the page at http://127.0.0.1:$port/ (Ctrl+C stops it)" >&2
exec python3 -m http.server --bind 127.0.0.1 "$port" --directory "$out"
