#!/usr/bin/env bash
# Measures the Windows build under Wine, that is on this machine's Mesa
# (llvmpipe, through Wine's OpenGL), not on Windows: the redraw benchmark
# cross-built for Windows, and start-up, memory and idle CPU of
# trianglade.exe taken by the Linux start-up probe, which starts it through
# Wine. Each runs in a private Xvfb of 1600 x 1200 (room for a 1024 x 1024
# window and Wine's frame), with a Wine prefix made fresh for the run.
# Prints the figures as name=value lines on stdout, as the benchmarks of
# scripts/bench.sh do; the builds' and Wine's messages go to stderr. Mesa's
# llvmpipe is limited to 2 threads unless LP_NUM_THREADS says otherwise.
# Usage: bench-wine.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${benchPackages[@]}" wine64

windows="$root/build-bench-windows"
bash "$root/scripts/windows.sh" "$windows" -DTRIANGLADE_BUILD_BENCH=ON >&2
build="$root/build-bench"
cmake -S "$root" -B "$build" -DTRIANGLADE_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTRIANGLADE_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target startup_probe >&2

wine=/usr/lib/wine/wine64
work=$(mktemp -d "$windows/wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$wine" wineboot -i >&2
/usr/lib/wine/wineserver -w

# The probe starts a program without arguments: this one is Wine running
# the .exe, in the same process (wine64 becomes the Windows process).
cat > "$work/trianglade" <<WRAPPER
#!/bin/sh
exec $wine "$windows/trianglade.exe"
WRAPPER
chmod +x "$work/trianglade"

withXvfb() { bash "$root/scripts/with-xvfb.sh" -s 1600x1200x24 "$@"; }
echo "== redraws under Wine" >&2
withXvfb "$wine" "$windows/program/bench/frame_bench.exe"
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
# What an idle window costs under Wine: the program itself, and the Wine
# server, which answers every message-queue call of GLUT's busy event loop.
# CPU ticks from /proc over five seconds, a few seconds after the start.
idleCpu() {
  local pid server program0 server0 hertz
  ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
  "$work/trianglade" 2>/dev/null &
  pid=$!
  sleep 4
  for server in $(pgrep -x wineserver64); do
    tr '\0' '\n' < "/proc/$server/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && break
  done
  program0=$(ticks "$pid") server0=$(ticks "$server") hertz=$(getconf CLK_TCK)
  sleep 5
  echo "wine.idle_program_cpu_percent=$(( ($(ticks "$pid") - program0) * 100 / (5 * hertz) ))"
  echo "wine.idle_wineserver_cpu_percent=$(( ($(ticks "$server") - server0) * 100 / (5 * hertz) ))"
  kill "$pid"
  wait "$pid" || true
}
export -f idleCpu
export work

# The first start after the Wine server has stopped starts the server and
# Wine's own services too; the starts after it find them running.
echo "== trianglade.exe under Wine: one start with the Wine server stopped, then more" >&2
withXvfb bash -c 'set -o pipefail; "$1" "$2" 1 | sed "s/^startup\./startup.first./" && "$1" "$2"' - \
  "$build/bench/startup_probe" "$work/trianglade"
echo "== idle CPU of trianglade.exe and the Wine server" >&2
withXvfb bash -c idleCpu
