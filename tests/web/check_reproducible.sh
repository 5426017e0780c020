#!/usr/bin/env bash
# Builds the page and the release's web zip twice (make_web_zip.sh, which
# runs scripts/web.sh), from two copies of the source tree in folders whose
# names differ in depth and length, and checks that every file of the two
# pages, and the two zips, are the same bytes.
# Usage: check_reproducible.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
source=$(realpath "${1:?usage: check_reproducible.sh SOURCE_DIR WORK_DIR VERSION}")
work=$(realpath -m "${2:?work folder}")
version=${3:?version}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

zip=trianglade-$version-web.zip
rm -rf "$work"
folders=("$work/a" "$work/a-folder-with-a-much-longer-name/and-deeper")
for folder in "${folders[@]}"; do
  bash "$source/tests/support/copy_tree.sh" "$source" "$folder/src"
  bash "$folder/src/packaging/web/make_web_zip.sh" "$folder" > "$folder/build.log" 2>&1 ||
    { tail -n 30 "$folder/build.log" >&2; echo "FAIL: make_web_zip.sh failed in $folder" >&2; exit 1; }
done

# Every file of the page, as the first build lists them; the second must
# have the same list.
mapfile -t files < "${folders[0]}/src/build-emscripten/page-files.txt"
if ! cmp -s "${folders[0]}/src/build-emscripten/page-files.txt" "${folders[1]}/src/build-emscripten/page-files.txt"; then
  echo "FAIL: the two builds list different files for the page" >&2
  exit 1
fi
failures=0
for file in "${files[@]/#/page/}" "$zip"; do
  a=$(sha256sum < "${folders[0]}/$file")
  b=$(sha256sum < "${folders[1]}/$file")
  echo "${file#page/}: ${a%% *} / ${b%% *}"
  if [ "$a" != "$b" ]; then
    failures=$((failures + 1))
    echo "FAIL: $file differs; first differing bytes (offset, octal values):" >&2
    cmp -l "${folders[0]}/$file" "${folders[1]}/$file" | head -n 20 >&2 || true
  fi
done
[ "$failures" -eq 0 ] || exit 1
rm -rf "$work"
echo "web reproducible: both builds gave the same bytes"
