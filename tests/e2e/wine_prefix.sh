#!/usr/bin/env bash
# Makes the Wine prefix the windows end-to-end tests run the Windows build
# in, or stops its server once they are done. ctest runs it as the fixture
# around those tests; making an existing prefix again only refreshes it.
# Usage: wine_prefix.sh make|stop PREFIX WINE_LOADER WINESERVER
set -euo pipefail
action=${1:?usage: wine_prefix.sh make|stop PREFIX WINE_LOADER WINESERVER}
prefix=${2:?missing PREFIX}
loader=${3:?missing WINE_LOADER}
server=${4:?missing WINESERVER}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $action in
  make)
    "$loader" wineboot -i
    # wineboot returns before the prefix's server has written it all out.
    "$server" -w
    [ -f "$prefix/system.reg" ] || { echo "wineboot made no prefix in $prefix" >&2; exit 1; }
    ;;
  stop)
    # Fails when no server runs, which is how the scenarios leave it.
    "$server" -k 2>/dev/null || true
    "$server" -w
    ;;
  *)
    echo "unknown action $action: use make or stop" >&2
    exit 2
    ;;
esac
