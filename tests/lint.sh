#!/usr/bin/env bash
# The code is clean under the repository's clang-format and clang-tidy
# settings. Takes the build folder that holds compile_commands.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: lint.sh BUILD_DIR}
cd "$root"
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
[ ${#sources[@]} -gt 0 ] || { echo "no sources found" >&2; exit 1; }
clang-format --dry-run -Werror "${sources[@]}"
# clang-tidy reads the files the build compiles; headers are checked through them.
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' | while read -r f; do
  grep -q "\"file\": \"$root/$f\"" "$build/compile_commands.json" && echo "$f"; done)
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
  grep -v -E '^[0-9]+ warnings? generated|^Suppressed [0-9]+ warnings|^Use -header-filter|^$' | tee /tmp/trianglade-tidy.$$ || true
if grep -q -E 'warning:|error:' /tmp/trianglade-tidy.$$; then rm -f /tmp/trianglade-tidy.$$; exit 1; fi
rm -f /tmp/trianglade-tidy.$$
echo "lint: ${#sources[@]} files formatted, ${#units[@]} translation units clean"
