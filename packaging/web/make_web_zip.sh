#!/usr/bin/env bash
# The release's web archive: builds the page with scripts/web.sh into
# FOLDER/page and packs its files, at the archive's top level, into
# FOLDER/trianglade-VERSION-web.zip, ready to unpack on any static web
# host. Its bytes depend on the files alone (make_zip.sh); the files' times
# are SOURCE_DATE_EPOCH, the last commit's time unless it is set.
# Usage: make_web_zip.sh FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(realpath -m "${1:?usage: make_web_zip.sh FOLDER}")
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
    { echo "make_web_zip.sh: not a git checkout: set SOURCE_DATE_EPOCH for the archive's file times" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(trianglade VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "make_web_zip.sh: no version in $root/CMakeLists.txt" >&2; exit 1; }

mkdir -p "$folder"
bash "$root/scripts/web.sh" "$folder/page" >&2
mapfile -t files < "$root/build-emscripten/page-files.txt"
(cd "$folder/page" && bash "$root/packaging/windows/make_zip.sh" "$folder/trianglade-$version-web.zip" "${files[@]}")
echo "$folder/trianglade-$version-web.zip"
