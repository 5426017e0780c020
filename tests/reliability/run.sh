#!/usr/bin/env bash
# The longer reliability runs, each in the build folder of its preset in
# CMakePresets.json (build-sanitize/, build-fuzz/, build-memcheck/):
#   1. the unit tests, the randomized sessions among them, built with
#      AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. the session fuzzer (clang, libFuzzer) for a bounded time, starting
#      from the seed corpus in tests/reliability/corpus;
#   3. the property test of the page's drawing reader and link codec
#      (tests/web/drawing_fuzz.js, fast-check) for a bounded time, in node
#      with the modules the build installed in tests/web/node_modules;
#   4. the real program under valgrind memcheck in a private X server.
# Exits non-zero when any of them finds a fault.
# Usage: run.sh   (TRIANGLADE_FUZZ_SECONDS overrides the 60 s of the session
#                  fuzzer, TRIANGLADE_DRAWING_FUZZ_SECONDS the 30 s of the
#                  drawing's property test)
set -euo pipefail
if [ $# -ne 0 ]; then
  echo "usage: run.sh (no arguments: the build folders are the presets' in CMakePresets.json)" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root"
jobs=$(nproc)
fuzzSeconds=${TRIANGLADE_FUZZ_SECONDS:-60}
drawingFuzzSeconds=${TRIANGLADE_DRAWING_FUZZ_SECONDS:-30}

echo "== reliability: unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
# The preset runs the tests labelled unit with ASAN_OPTIONS and UBSAN_OPTIONS set.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs" >/dev/null
ctest --preset sanitize -j "$jobs"

echo "== reliability: session fuzzer for ${fuzzSeconds} s"
fuzz="$root/build-fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" >/dev/null
# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
rm -rf "$fuzz/corpus" "$fuzz/findings"
mkdir -p "$fuzz/corpus" "$fuzz/findings"
fuzzStatus=0
"$fuzz/tests/reliability/session_fuzzer" -max_total_time="$fuzzSeconds" -max_len=4096 -timeout=20 \
  -print_final_stats=1 -artifact_prefix="$fuzz/findings/" "$fuzz/corpus" "$here/corpus" \
  >"$fuzz/fuzz.log" 2>&1 || fuzzStatus=$?
runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 executions in \2 s/p' "$fuzz/fuzz.log")
if [ "$fuzzStatus" -ne 0 ] || [ -n "$(ls -A "$fuzz/findings")" ]; then
  tail -40 "$fuzz/fuzz.log" >&2
  echo "reliability: the fuzzer found a fault; reproduce with: $fuzz/tests/reliability/session_fuzzer" \
    "$fuzz/findings/*" >&2
  exit 1
fi
echo "fuzzer: ${runs:-no summary}, no finding"

echo "== reliability: the drawing's property test for ${drawingFuzzSeconds} s"
# Nothing is installed here: the test build installs tests/web/node_modules
# from its lock (npm ci, target web_drivers) before this script runs.
web="$root/tests/web"
if ! command -v node >/dev/null; then
  echo "reliability: node is missing; it comes with Debian's nodejs (scripts/packages.sh)" >&2
  exit 1
fi
if [ ! -f "$web/node_modules/fast-check/package.json" ]; then
  echo "reliability: $web/node_modules has no fast-check; the test build installs it" \
    "(cmake --build --preset test --target web_drivers), or run: (cd tests/web && npm ci)" >&2
  exit 1
fi
# A failure prints fast-check's counterexample and the command that replays it.
(cd "$web" && node drawing_fuzz.js --seconds "$drawingFuzzSeconds")

echo "== reliability: the program under valgrind memcheck"
memcheck="$root/build-memcheck"
cmake --preset memcheck >/dev/null
cmake --build --preset memcheck -j "$jobs" >/dev/null
bash "$root/scripts/with-xvfb.sh" bash "$here/memcheck_session.sh" "$memcheck/trianglade" \
  "$memcheck/tests/reliability/x_tool" "$here/valgrind.supp" "$memcheck/memcheck.log"
echo "reliability: all passed"
