#!/usr/bin/env bash
# A short session with the real program under valgrind memcheck, in the X
# server of DISPLAY (run it through scripts/with-xvfb.sh): presses, Enter,
# Rotate on and off and Clear through the real pop-up menu, a resize, then
# closing the window. Exits 0 when the session went as planned and memcheck
# found no error outside the suppressions; prints memcheck's error count.
# Usage: memcheck_session.sh PROGRAM X_TOOL SUPPRESSIONS LOG
set -euo pipefail
program=$1 tool=$2 suppressions=$3 log=$4
readonly kErrorExit=42 white="255 255 255" black="0 0 0"

# softpipe needs no code generation of its own, which memcheck runs slowly.
GALLIUM_DRIVER=softpipe valgrind --tool=memcheck --error-exitcode=$kErrorExit --leak-check=no \
  --suppressions="$suppressions" --gen-suppressions=all --log-file="$log" "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

fail() { echo "memcheck session: $*" >&2; exit 1; }

# Polls until the pixel shows the colour (or, with "!", any other colour).
waitForPixel() {
  local x=$1 y=$2 want=$3 seen
  for _ in $(seq 1 150); do
    seen=$("$tool" pixel "$x" "$y")
    if [ "${want:0:1}" = "!" ]; then [ "$seen" != "${want:1}" ] && return 0
    else [ "$seen" = "$want" ] && return 0; fi
    sleep 0.1
  done
  return 1
}

press() { xdotool mousemove "$1" "$2" mousedown 1 mouseup 1; }

# Chooses entry number $1 of the main menu, opened with the right button
# held at (menuX, menuY); entries are 25 px high inside a 2 px border. The
# button is let go only once the entry shows highlighted; otherwise the
# pop-up is closed with a press away from it and the choice tried again.
# The menu opens over a part of the window that no primitive reaches at
# any angle, so its unpainted pop-up shows against white.
readonly menuX=420 menuY=20
chooseMainEntry() {
  local entryX=$((menuX + 4)) entryY=$((menuY + 2 + 25 * $1 + 4))
  for _ in 1 2 3; do
    xdotool mousemove "$menuX" "$menuY" mousedown 3
    if waitForPixel "$entryX" "$entryY" "!$white"; then
      sleep 0.3
      xdotool mousemove "$((entryX + 20))" "$((entryY + 8))"
      if waitForPixel "$entryX" "$entryY" "$white"; then
        xdotool mouseup 3
        return 0
      fi
    fi
    xdotool mouseup 3 mousemove 1200 1000 mousedown 1 mouseup 1
    sleep 1
  done
  fail "menu entry $1 never showed highlighted"
}

windowPicture() { "$tool" region 0 0 512 512; }

window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Trianglade$' | head -1)
[ -n "$window" ] || fail "the window never appeared"
waitForPixel 256 256 "$white" || fail "the window never showed white"

# A red triangle, finished with Enter, and a second primitive in progress.
press 100 100
press 400 100
press 250 400
xdotool key Return
press 150 300
press 200 330
waitForPixel 100 100 "$black" || fail "the first vertex never showed"
waitForPixel 250 200 "255 0 0" || fail "the triangle never filled"

chooseMainEntry 3 # Rotate on
sleep 2
before=$(windowPicture)
sleep 1
[ "$(windowPicture)" != "$before" ] || fail "the drawing does not turn after Rotate"

chooseMainEntry 3 # Rotate off
sleep 2
before=$(windowPicture)
sleep 1
[ "$(windowPicture)" = "$before" ] || fail "the drawing still turns after Rotate again"

xdotool windowsize "$window" 480 300
sleep 1
chooseMainEntry 2 # Clear
sleep 1
press 200 150
xdotool key Return

"$tool" close "$window"
status=0
for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end when its window was closed"
wait "$pid" || status=$?
trap - EXIT
errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$log" | tail -1)
echo "memcheck: ${errors:-?} errors (log: $log)"
[ "$status" -ne "$kErrorExit" ] || { grep -v '^==[0-9]*== *$' "$log" | tail -60 >&2; fail "memcheck found errors"; }
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ "${errors:-1}" -eq 0 ] || fail "memcheck counted errors"
