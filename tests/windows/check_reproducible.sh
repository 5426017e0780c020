#!/usr/bin/env bash
# Builds the Windows program twice with scripts/windows.sh, from two copies
# of the source tree in folders whose names differ in depth and length, one
# after the other, and checks that the two trianglade.exe and the two
# release zips are the same bytes. Both builds take freeglut from one cache,
# so only the program and the archive are built twice.
# Usage: check_reproducible.sh SOURCE_DIR WORK_DIR FREEGLUT_CACHE
set -euo pipefail
source=$(realpath "${1:?usage: check_reproducible.sh SOURCE_DIR WORK_DIR FREEGLUT_CACHE}")
work=$(realpath -m "${2:?work folder}")
cache=$(realpath -m "${3:?freeglut cache folder}")
export TRIANGLADE_FREEGLUT_CACHE=$cache
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

rm -rf "$work"
folders=("$work/a" "$work/a-folder-with-a-much-longer-name/and-deeper")
for folder in "${folders[@]}"; do
  # The files of the working tree that git knows or would add, as they are.
  bash "$source/tests/support/copy_tree.sh" "$source" "$folder/src"
  bash "$folder/src/scripts/windows.sh" "$folder/out" > "$folder/build.log" 2>&1 ||
    { tail -n 30 "$folder/build.log" >&2; echo "FAIL: windows.sh failed in $folder" >&2; exit 1; }
done

failures=0
first=${folders[0]}/out
second=${folders[1]}/out
for file in trianglade.exe "$(cd "$first" && ls trianglade-*-windows-x86_64.zip)"; do
  a=$(sha256sum < "$first/$file")
  b=$(sha256sum < "$second/$file")
  echo "$file: ${a%% *} / ${b%% *}"
  if [ "$a" != "$b" ]; then
    failures=$((failures + 1))
    echo "FAIL: $file differs between $first and $second; first differing bytes (offset, octal values):" >&2
    cmp -l "$first/$file" "$second/$file" | head -n 20 >&2 || true
  fi
done
[ "$failures" -eq 0 ] || exit 1
rm -rf "$work"
echo "windows reproducible: both builds gave the same bytes"
