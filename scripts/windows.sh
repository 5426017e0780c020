#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64: freeglut from Debian's
# source package as a static library, then trianglade.exe (one file that
# needs only Windows' own DLLs) and the release archive
# trianglade-VERSION-windows-x86_64.zip, both byte for byte the same from
# whichever folder they are built. freeglut's source and build are kept under
# OUT_DIR/freeglut (or TRIANGLADE_FREEGLUT_CACHE), so a second run only
# builds the program. File times in the archive come from SOURCE_DATE_EPOCH,
# or else from the last commit.
# Usage: windows.sh [OUT_DIR [CMAKE_ARGS...]]
#   OUT_DIR defaults to build-windows in the repository; CMAKE_ARGS go to
#   the program's configuration (e.g. -DTRIANGLADE_BUILD_BENCH=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-windows}")
shift $(($# > 0 ? 1 : 0))
cache=$(realpath -m "${TRIANGLADE_FREEGLUT_CACHE:-$out/freeglut}")
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${windowsPackages[@]}"

[ -f "$root/LICENSE" ] || { echo "windows.sh: $root/LICENSE is missing; the archive ships it" >&2; exit 1; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) ||
    { echo "windows.sh: not a git checkout: set SOURCE_DATE_EPOCH for the archive's file times" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

# apt-get, retried for a minute while another apt-get or dpkg holds a lock.
aptGet() {
  local attempt
  for attempt in $(seq 1 12); do
    apt-get "$@" && return 0
    [ "$attempt" -lt 12 ] && sleep 5
  done
  return 1
}

# Read whole, not through a pipe: grep -q stops at its match, and under
# pipefail apt-cache's broken pipe would read as no match.
hasFreeglutSource() { grep -q '^Package: freeglut$' <<<"$(apt-cache showsrc freeglut 2>/dev/null)"; }

# apt's Debian archive entries (the ones whose Release file says Origin:
# Debian), as FILE:N, where N counts lines of a one-line .list file and
# paragraphs of a deb822 .sources file.
debianEntries() {
  # shellcheck disable=SC2016 # apt's own $(FIELD) placeholders
  apt-get indextargets --format '$(ORIGIN) $(TARGET_OF) $(SOURCESENTRY)' 'Created-By: Packages' |
    awk '$1 == "Debian" && $2 == "deb" { print $3 }' | sort -u
}

# The source entry for each Debian archive entry: the same URIs, suites,
# components and key, of type deb-src, in a file of the entry's own format.
writeSourceEntries() {
  local entry file number lists=() paragraphs=()
  while read -r entry; do
    file=${entry%:*}
    number=${entry##*:}
    case $file in
      *.sources)
        paragraphs+=("$(awk -v wanted="$number" '
          /^[[:space:]]*$/ { if (fields) count++; fields = 0; next }
          /^#/ { next }
          { fields = 1 }
          count + 1 == wanted { sub(/^Types:.*/, "Types: deb-src"); print }' "$file")") ;;
      *)
        lists+=("$(sed -n "${number}{s/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/;p}" "$file")") ;;
    esac
  done < <(debianEntries)
  if [ ${#paragraphs[@]} -eq 0 ] && [ ${#lists[@]} -eq 0 ]; then
    echo "windows.sh: apt has no Debian archive entry to take freeglut's source from" >&2
    exit 1
  fi
  local parts header="# Debian's source packages, for scripts/windows.sh of Trianglade."
  eval "$(apt-config shell parts Dir::Etc::sourceparts/d)"
  if [ ${#paragraphs[@]} -gt 0 ]; then
    { echo "$header"; printf '%s\n\n' "${paragraphs[@]}"; } > "${parts}trianglade-deb-src.sources"
    echo "windows.sh: wrote ${parts}trianglade-deb-src.sources"
  fi
  if [ ${#lists[@]} -gt 0 ]; then
    { echo "$header"; printf '%s\n' "${lists[@]}"; } > "${parts}trianglade-deb-src.list"
    echo "windows.sh: wrote ${parts}trianglade-deb-src.list"
  fi
}

# apt-get source needs deb-src entries; this adds them for the Debian
# archive already configured, naming no host of its own.
ensureSourceEntries() {
  hasFreeglutSource && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "windows.sh: apt knows no source package freeglut: add a deb-src entry for your Debian archive" >&2
    echo "(a copy of its deb entry with type deb-src) and run apt-get update, or run this script as root." >&2
    exit 1
  fi
  [ -n "$(debianEntries)" ] || aptGet update -qq
  writeSourceEntries
  aptGet update -qq
  hasFreeglutSource || { echo "windows.sh: still no source package freeglut after apt-get update" >&2; exit 1; }
}

# freeglut's Debian source, unpacked once; dpkg-source checks its checksums.
fetchFreeglut() {
  [ -e "$cache/source/.unpacked" ] && return 0
  ensureSourceEntries
  rm -rf "$cache/source"
  mkdir -p "$cache/source"
  (cd "$cache/source" && apt-get source -qq freeglut 2>&1 | { grep -v '^W: Download is performed unsandboxed' || true; })
  touch "$cache/source/.unpacked"
}

fetchFreeglut

# freeglut as a static library, with its own MinGW-w64 toolchain file, into
# a prefix of this build. The compiler never sees the folders' names, so the
# library comes out the same wherever the cache lies.
buildFreeglut() {
  local source build=$cache/build prefix=$cache/prefix settings
  source=$(find "$cache/source" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-*')
  [ -f "$source/CMakeLists.txt" ] || { echo "windows.sh: no freeglut source under $cache/source" >&2; exit 1; }
  settings=(
    -DCMAKE_TOOLCHAIN_FILE="$source/mingw_cross_toolchain.cmake"
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix"
    "-DCMAKE_C_FLAGS=-ffile-prefix-map=$source=freeglut -ffile-prefix-map=$build=freeglut"
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_DEMOS=OFF
    -DFREEGLUT_REPLACE_GLUT=ON
  )
  [ "$(cat "$prefix/.built" 2>/dev/null)" = "${settings[*]}" ] && return 0
  rm -rf "$build" "$prefix"
  echo "windows.sh: building freeglut (log: $cache/build.log)"
  { cmake -S "$source" -B "$build" "${settings[@]}" && cmake --build "$build" --parallel "$jobs" &&
      cmake --install "$build"; } > "$cache/build.log" 2>&1 ||
    { tail -n 40 "$cache/build.log" >&2; echo "windows.sh: freeglut failed to build" >&2; exit 1; }
  echo "${settings[*]}" > "$prefix/.built"
}

buildFreeglut

# The program, with the project's own toolchain file, finding freeglut in
# the prefix above.
program=$out/program
cmake -S "$root" -B "$program" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$cache/prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTRIANGLADE_WERROR=ON "$@" >/dev/null
rm -f "$program"/trianglade-*-windows-x86_64.zip
cmake --build "$program" --parallel "$jobs"

mkdir -p "$out"
archives=("$program"/trianglade-*-windows-x86_64.zip)
cp "$program/trianglade.exe" "${archives[0]}" "$out/"
echo "windows.sh: $out/trianglade.exe"
echo "windows.sh: $out/${archives[0]##*/}"
