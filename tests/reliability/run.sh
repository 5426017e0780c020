#!/usr/bin/env bash
# The longer reliability runs, each in its own build folder under the
# folder given (default: build-reliability in the repository):
#   1. the unit tests, the randomized sessions among them, built with
#      AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. the session fuzzer (clang, libFuzzer) for a bounded time, starting
#      from the seed corpus in tests/reliability/corpus;
#   3. the real program under valgrind memcheck in a private X server.
# Exits non-zero when any of them finds a fault.
# Usage: run.sh [BUILD_PARENT]   (TRIANGLADE_FUZZ_SECONDS overrides the 60 s)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
parent=${1:-$root/build-reliability}
mkdir -p "$parent"
parent=$(cd "$parent" && pwd)
jobs=$(nproc)
fuzzSeconds=${TRIANGLADE_FUZZ_SECONDS:-60}

echo "== reliability: unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
asan="$parent/reliability-asan"
cmake -S "$root" -B "$asan" -DBUILD_TESTING=ON -DTRIANGLADE_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$jobs" >/dev/null
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$asan" -L unit --output-on-failure -j "$jobs"

echo "== reliability: session fuzzer for ${fuzzSeconds} s"
fuzz="$parent/reliability-fuzz"
cmake -S "$root" -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=ON -DTRIANGLADE_FUZZ=ON >/dev/null
cmake --build "$fuzz" --target session_fuzzer -j "$jobs" >/dev/null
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

echo "== reliability: the program under valgrind memcheck"
memcheck="$parent/reliability-memcheck"
cmake -S "$root" -B "$memcheck" -DBUILD_TESTING=ON >/dev/null
cmake --build "$memcheck" --target trianglade x_tool -j "$jobs" >/dev/null
bash "$root/scripts/with-xvfb.sh" bash "$here/memcheck_session.sh" "$memcheck/trianglade" \
  "$memcheck/tests/reliability/x_tool" "$here/valgrind.supp" "$memcheck/memcheck.log"
echo "reliability: all passed"
