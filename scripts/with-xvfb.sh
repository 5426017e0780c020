#!/usr/bin/env bash
# Runs a command inside a private Xvfb on a free display number, with
# DISPLAY set for it, and stops the server afterwards whatever the outcome.
# Usage: with-xvfb.sh [-s WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]
set -euo pipefail
screen=1280x1024x24
if [ "${1:-}" = "-s" ]; then screen=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: with-xvfb.sh [-s WxHxD] COMMAND..." >&2; exit 2; }

xvfbPid=
stopServer() { [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null && wait "$xvfbPid" 2>/dev/null; true; }
trap stopServer EXIT

# Try display numbers until a server of ours owns one: another run may take
# the same number between the check and the start, so the lock decides.
for attempt in $(seq 1 20); do
  display=$(( (RANDOM % 400) + 100 ))
  [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ] && continue
  Xvfb ":$display" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
  xvfbPid=$!
  for _ in $(seq 1 100); do
    if [ -S "/tmp/.X11-unix/X${display}" ] && [ "$(tr -d ' ' < "/tmp/.X${display}-lock" 2>/dev/null)" = "$xvfbPid" ]; then
      break 2
    fi
    kill -0 "$xvfbPid" 2>/dev/null || break
    sleep 0.05
  done
  stopServer
  xvfbPid=
  [ "$attempt" -lt 20 ] || { echo "with-xvfb: no X server could be started" >&2; exit 1; }
done
DISPLAY=":$display" "$@"
