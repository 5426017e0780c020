#!/usr/bin/env bash
# Packs the files named into a zip archive, at its top level in the order
# given. Its bytes depend on the files' contents alone: every file gets the
# time SOURCE_DATE_EPOCH (stored as UTC) and the same permissions, and zip
# stores no owner, no extra times (-X) and no folder entries (-D).
# Usage: make_zip.sh ARCHIVE FILE...
set -euo pipefail
archive=$(realpath -m "${1:?usage: make_zip.sh ARCHIVE FILE...}")
shift
[ $# -gt 0 ] || { echo "make_zip.sh: no files to pack" >&2; exit 2; }
: "${SOURCE_DATE_EPOCH:?make_zip.sh: set SOURCE_DATE_EPOCH for the times of the archived files (scripts/windows.sh does)}"

stage=$(mktemp -d "$(dirname "$archive")/zip-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
names=()
for file in "$@"; do
  cp "$file" "$stage/"
  names+=("$(basename "$file")")
done
chmod 0644 "$stage"/*
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*
rm -f "$archive"
(cd "$stage" && TZ=UTC zip -q -X -D "$archive" "${names[@]}")
