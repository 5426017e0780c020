#!/usr/bin/env bash
# Checks what installing Trianglade gives: "staging" installs the build into
# a DESTDIR folder and checks each file, the desktop entry, the manual page,
# the icon, the metadata and the Debian copyright and changelog; "deb"
# checks the control data and contents of the Debian package that
# scripts/package.sh built into PACKAGE_DIR.
# Usage: check_install.sh staging BUILD_DIR SOURCE_DIR VERSION
#        check_install.sh deb BUILD_DIR SOURCE_DIR VERSION PACKAGE_DIR
set -euo pipefail
mode=${1:?usage: check_install.sh staging|deb BUILD_DIR SOURCE_DIR VERSION [PACKAGE_DIR]}
build=${2:?build folder}
source=${3:?source folder}
version=${4:?project version}
packageDir=${5:-}

# Everything the install puts down, relative to the prefix, and nothing else.
expectedFiles=(
  bin/trianglade
  share/applications/trianglade.desktop
  share/icons/hicolor/scalable/apps/trianglade.svg
  share/man/man1/trianglade.1.gz
  share/metainfo/org.example.Trianglade.metainfo.xml
  share/doc/trianglade/copyright
  share/doc/trianglade/changelog.gz
)

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A folder of this run's own inside the build tree, so runs side by side
# never share one.
work=$(mktemp -d "$build/install-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Compares a sorted list of found files with the expected one under a prefix.
checkFileList() {
  local what=$1 prefix=$2 found=$3
  local expected
  expected=$(printf "%s\n" "${expectedFiles[@]/#/$prefix}" | sort)
  if [ "$found" != "$expected" ]; then
    fail "$what holds other files than expected:"
    diff <(echo "$expected") <(echo "$found") >&2 || true
  fi
}

checkStaging() {
  local root=$work/root
  DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; return; }
  checkFileList "the staging folder" "./usr/" "$(cd "$root" && find . \( -type f -o -type l \) | sort)"
  local bin=$root/usr/bin/trianglade desktop=$root/usr/share/applications/trianglade.desktop
  local icon=$root/usr/share/icons/hicolor/scalable/apps/trianglade.svg
  local manual=$root/usr/share/man/man1/trianglade.1.gz
  [ -f "$bin" ] && [ -f "$desktop" ] && [ -f "$icon" ] && [ -f "$manual" ] || return 0

  [ -x "$bin" ] || fail "the binary is not executable"
  file -b "$bin" | grep -q '^ELF .* executable' || fail "the binary is not an ELF executable: $(file -b "$bin")"
  cmp -s "$desktop" "$source/packaging/trianglade.desktop" || fail "the installed desktop entry differs from its source"
  cmp -s "$icon" "$source/packaging/trianglade.svg" || fail "the installed icon differs from its source"
  gzip -t "$manual" || fail "the manual page is not a valid gzip file"
  gzip -dc "$manual" | cmp -s - "$source/packaging/trianglade.1" || fail "the manual page does not unpack to its source"
  local docs=$root/usr/share/doc/trianglade
  gzip -dc "$docs/changelog.gz" | cmp -s - "$source/debian/changelog" || fail "the changelog does not unpack to its source"
  # As gzip -9n writes them: no flags (so no name), no time, best compression.
  local compressed header
  for compressed in "$manual" "$docs/changelog.gz"; do
    header=$(od -A n -t x1 -j 3 -N 6 "$compressed" | tr -d ' \n')
    [ "$header" = 000000000002 ] || fail "$(basename "$compressed") is not compressed as gzip -9n would: header $header"
  done
  cmp -s "$root/usr/share/metainfo/org.example.Trianglade.metainfo.xml" "$source/packaging/org.example.Trianglade.metainfo.xml" ||
    fail "the installed metainfo differs from its source"
  checkCopyright "$docs/copyright"

  # desktop-file-validate prints hints and warnings but exits 0 on them.
  local report
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
  [ -z "$report" ] || fail "desktop-file-validate reports: $report"
  local execName iconName
  execName=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  iconName=$(sed -n 's/^Icon=//p' "$desktop")
  [ "$execName" = trianglade ] || fail "the desktop entry runs '$execName', not the installed trianglade"
  [ "$iconName" = trianglade ] || fail "the desktop entry shows icon '$iconName', not the installed trianglade.svg"
  grep -q '^Categories=.*Graphics;' "$desktop" || fail "the desktop entry is not in the Graphics category"

  report=$(mandoc -T lint -W all "$manual" 2>&1) || fail "mandoc -T lint failed"
  [ -z "$report" ] || fail "mandoc -T lint reports: $report"
  grep -q "^\.TH TRIANGLADE 1 [^ ]* \"Trianglade $version\"" "$source/packaging/trianglade.1" ||
    fail "the manual page's title line does not name version $version"
  # What a reader must find on the rendered page: each control, each menu
  # entry, the options GLUT takes and the absence of files.
  local page
  page=$(mandoc -T utf8 "$manual" | sed 's/.\x08//g') || { fail "mandoc cannot render the manual page"; return; }
  local phrase
  for phrase in 'Left mouse button' 'Enter' 'Right mouse button' 'Closing the window' \
    'Primitives' 'Triangles' 'Triangle Strip' 'Triangle Fan' 'Colors' 'Red' 'Green' 'Blue' \
    'Clear' 'Rotate' '10 degrees every 50 milliseconds' 'up to 100 vertices' 'up to 100 primitives' \
    'no options of its own' '-display' '-geometry' 'reads and writes no files'; do
    grep -q -F -- "$phrase" <<<"$page" || fail "the manual page does not mention '$phrase'"
  done

  xmllint --noout "$icon" || fail "the icon is not well-formed XML"
  local rootName rootSpace
  rootName=$(xmllint --xpath 'local-name(/*)' "$icon" 2>/dev/null || true)
  rootSpace=$(xmllint --xpath 'namespace-uri(/*)' "$icon" 2>/dev/null || true)
  [ "$rootName" = svg ] || fail "the icon's root element is '$rootName', not svg"
  [ "$rootSpace" = http://www.w3.org/2000/svg ] || fail "the icon's root is not in the SVG namespace: '$rootSpace'"
}

# The machine-readable copyright file names the holder and the licence
# text of LICENSE: the text after its copyright line, indented one space,
# empty lines written " .".
checkCopyright() {
  local copyright=$1 holder licence paragraph
  grep -q -x 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    fail "the copyright file does not declare the machine-readable format"
  holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
  [ -n "$holder" ] || fail "LICENSE has no copyright line"
  grep -q -x -F "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
  grep -q -x 'Files: \*' "$copyright" || fail "the copyright file has no Files: * paragraph"
  licence=$(sed '1,/^Copyright (c) /d' "$source/LICENSE" | sed '/./,$!d')
  paragraph=$(awk '/^License: Expat$/ { ++seen; next } seen == 2 && /^ / { print; next } seen == 2 { exit }' "$copyright" |
    sed 's/^ //; s/^\.$//')
  [ -n "$licence" ] && [ "$paragraph" = "$licence" ] || fail "the copyright file's Expat licence text is not LICENSE's"
}

# The names in a Debian Depends value, one a line, without versions.
dependencyNames() { sed 's/([^)]*)//g; s/:any//g; s/[ \t]//g; s/[,|]/\n/g' <<<"$1" | grep -v '^$'; }

checkPackage() {
  [ -n "$packageDir" ] || { fail "no package folder given"; return; }
  local packages=("$packageDir"/trianglade_*.deb)
  if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    fail "$packageDir holds no single trianglade_*.deb"
    return
  fi
  local deb=${packages[0]}
  dpkg-deb -I "$deb" >"$work/info.txt" || { fail "dpkg-deb -I cannot read the package"; return; }
  grep -q '^ Depends: ' "$work/info.txt" || fail "dpkg-deb -I shows no Depends line"

  local field expected
  for field in Package Version Architecture; do
    case $field in
      Package) expected=trianglade ;;
      Version) expected=$version ;;
      Architecture) expected=$(dpkg --print-architecture) ;;
    esac
    [ "$(dpkg-deb -f "$deb" "$field")" = "$expected" ] || fail "$field is '$(dpkg-deb -f "$deb" "$field")', not '$expected'"
  done
  dpkg-deb -f "$deb" Maintainer | grep -q '^[^<]\+ <[^@>]\+@[^>]\+>$' || fail "the Maintainer field is not 'name <address>'"
  local depends
  depends=$(dependencyNames "$(dpkg-deb -f "$deb" Depends)")
  grep -q -x 'libglut[0-9.]*' <<<"$depends" || fail "Depends names no freeglut runtime: $depends"
  grep -q -x 'libgl1' <<<"$depends" || fail "Depends does not name libgl1: $depends"

  dpkg-deb -c "$deb" >"$work/contents.txt" || { fail "dpkg-deb -c cannot list the package"; return; }
  checkFileList "the package" "./usr/" "$(awk '$1 !~ /^d/ { print $6 }' "$work/contents.txt" | sort)"
  # The binary executable, everything else plain readable files, all root's.
  awk '$1 !~ /^d/ && $2 != "root/root" { print "owner " $2 " of " $6 }
       $1 !~ /^d/ && $6 ~ /\/bin\// && $1 != "-rwxr-xr-x" { print "mode " $1 " of " $6 }
       $1 !~ /^d/ && $6 !~ /\/bin\// && $1 != "-rw-r--r--" { print "mode " $1 " of " $6 }' \
    "$work/contents.txt" >"$work/modes.txt"
  [ ! -s "$work/modes.txt" ] || fail "the package has wrong owners or modes: $(cat "$work/modes.txt")"
}

case $mode in
  staging) checkStaging ;;
  deb) checkPackage ;;
  *) echo "unknown mode '$mode'" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures install check(s) failed" >&2; exit 1; }
echo "install $mode: all checks passed"
