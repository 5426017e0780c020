#!/usr/bin/env bash
# Makes sure the Debian packages named on the command line are installed.
# As root it installs the missing ones with apt-get; otherwise it names them
# and stops, so the user can install them.
# With --check, and whenever it runs inside a test (ctest sets
# CTEST_INTERACTIVE_DEBUG_MODE in each test's environment), it only names
# the missing ones and stops: the scripts a test calls install nothing, as
# scripts/test.sh has installed every package of the tests before the first.
# Usage: deps.sh [--check] PACKAGE...
set -euo pipefail

check=false
if [ "${1:-}" = "--check" ]; then check=true; shift; fi
[ -n "${CTEST_INTERACTIVE_DEBUG_MODE:-}" ] && check=true

# Installed, or waiting only for another package's triggers to run, as
# packages are while another apt-get is at work.
installed() {
  case $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) in
    installed | triggers-awaited | triggers-pending) return 0 ;;
  esac
  return 1
}

missing=()
for package in "$@"; do
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if $check || [ "$(id -u)" -ne 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo "
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: ${sudo}apt-get install ${missing[*]}" >&2
  $check && echo "(scripts/test.sh installs every package of the tests before the first)" >&2
  exit 1
fi
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
