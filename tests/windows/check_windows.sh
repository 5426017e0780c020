#!/usr/bin/env bash
# Checks the cross-built Windows program and its release archive, as
# scripts/windows.sh leaves them side by side. "program": a 64-bit
# GUI-subsystem PE that imports from Windows' own DLLs only, stripped, with
# no link time and no build folder's name in it. "archive": the zip holds
# exactly that .exe, the readme and the licence, in that order, the text
# files with Windows line endings, every entry with the same time and
# permissions and no owner or extra field. "resources": the program's icon,
# read back from the .exe, is the desktop's SVG icon at each of Windows'
# sizes, and its version information names the product, the version, the
# description and the copyright of the source.
# Usage: check_windows.sh program|archive|resources EXE SOURCE_DIR VERSION
set -euo pipefail
mode=${1:?usage: check_windows.sh program|archive|resources EXE SOURCE_DIR VERSION}
exe=$(realpath "${2:?trianglade.exe}")
source=$(realpath "${3:?source folder}")
version=${4:?project version}
archive=$(dirname "$exe")/trianglade-$version-windows-x86_64.zip

# The DLLs every 64-bit Windows has in its system folder, and that this
# program may use.
allowedDlls=(ADVAPI32.dll GDI32.dll KERNEL32.dll msvcrt.dll OPENGL32.dll USER32.dll WINMM.dll)
archiveNames=(trianglade.exe README-windows.txt LICENSE.txt)
# The icon's pictures, smallest first; the last is stored as PNG.
iconSizes=(16 24 32 48 64 256)

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
objdump=x86_64-w64-mingw32-objdump

checkProgram() {
  local headers dll
  headers=$(TZ=UTC "$objdump" -p "$exe")
  grep -q 'file format pei-x86-64' <<<"$headers" || fail "not a 64-bit Windows program: $(file -b "$exe")"
  grep -q -E '^Magic[[:space:]]+020b' <<<"$headers" || fail "not PE32+"
  grep -q -E '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$headers" ||
    fail "not a GUI program: $(grep '^Subsystem' <<<"$headers")"
  grep -q -E '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970$' <<<"$headers" ||
    fail "the header holds a link time: $(grep '^Time/Date' <<<"$headers")"

  mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
  for dll in KERNEL32.dll OPENGL32.dll; do
    # A here-string, not a pipe: grep -q stops at the first match, and under
    # pipefail the writer's broken pipe would read as no match.
    grep -q -i -x -F "$dll" <<<"$(printf '%s\n' "${dlls[@]}")" || fail "does not import $dll: imports read as '${dlls[*]}'"
  done
  for dll in "${dlls[@]}"; do
    grep -q -i -x -F "$dll" <<<"$(printf '%s\n' "${allowedDlls[@]}")" || fail "imports $dll, which is not one of Windows' own DLLs"
  done

  grep -q 'symbols stripped' <<<"$headers" || fail "not stripped: it has a symbol table"
  grep -q -E '[[:space:]]\.debug' <<<"$("$objdump" -h "$exe")" && fail "has debugging sections"
  grep -q -E '^Entry 6 0+ 0+ Debug Directory' <<<"$headers" || fail "has a debug directory (a build ID?)"

  # No folder of the build, nor any other absolute Unix path, in either
  # encoding of strings.
  local found
  found=$({ strings -a -n 5 "$exe"; strings -a -n 5 -e l "$exe"; } |
    grep -F -e "$source" -e "$(dirname "$exe")" -e "$(dirname "$(dirname "$exe")")/" || true)
  found+=$({ strings -a -n 5 "$exe"; strings -a -n 5 -e l "$exe"; } |
    grep -E '(^|[^[:alnum:]])/(home|root|tmp|usr|var|work|build)/' || true)
  [ -z "$found" ] || fail "holds build paths: $(head -n 5 <<<"$found")"
}

checkArchive() {
  [ -f "$archive" ] || { fail "no archive $archive"; return; }
  local listing names work name
  names=$(zipinfo -1 "$archive")
  [ "$names" = "$(printf '%s\n' "${archiveNames[@]}")" ] ||
    fail "the archive holds '$(tr '\n' ' ' <<<"$names")' instead of '${archiveNames[*]}'"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  unzip -q "$archive" -d "$work"
  cmp -s "$work/trianglade.exe" "$exe" || fail "the archive's trianglade.exe differs from $exe"
  for name in README-windows.txt LICENSE.txt; do
    [ -f "$work/$name" ] || continue
    grep -q -v $'\r$' "$work/$name" && fail "$name has lines without Windows line endings"
    grep -q -E '@[A-Z_]+@' "$work/$name" && fail "$name has an unreplaced @VARIABLE@"
  done
  if [ -f "$work/LICENSE.txt" ]; then
    diff -q <(tr -d '\r' < "$work/LICENSE.txt") "$source/LICENSE" >/dev/null ||
      fail "LICENSE.txt is not the repository's LICENSE"
  fi
  if [ -f "$work/README-windows.txt" ]; then
    head -n 1 "$work/README-windows.txt" | grep -q -F "Trianglade $version for Windows" ||
      fail "the readme does not start with the name and version $version"
    for word in trianglade.exe 'Left click' Enter 'Right button' Primitives Colors Clear Rotate Close; do
      grep -q -F "$word" "$work/README-windows.txt" || fail "the readme does not mention $word"
    done
  fi

  # Every entry alike: one time, permissions 644, no extra fields (-X).
  listing=$(zipinfo -v "$archive")
  [ "$(grep -c 'file last modified on (DOS date/time)' <<<"$listing")" -eq "${#archiveNames[@]}" ] ||
    fail "zipinfo shows no time per entry"
  [ "$(grep 'file last modified on (DOS date/time)' <<<"$listing" | sort -u | wc -l)" -eq 1 ] ||
    fail "the entries have different times"
  grep -q -E 'length of extra field: +[1-9]' <<<"$listing" && fail "an entry has an extra field (owner or times)"
  # A count reads its input whole, so a broken pipe cannot hide an entry.
  [ "$(grep 'Unix file attributes' <<<"$listing" | grep -c -v '(100644 octal)')" -eq 0 ] ||
    fail "an entry has permissions other than 644"
  return 0
}

# The resources as objdump lists them, as wrestool extracts them and as
# windres decompiles them: three readers of the one resource section.
checkResources() {
  local tool
  for tool in wrestool icotool rsvg-convert compare x86_64-w64-mingw32-windres; do
    command -v "$tool" >/dev/null || { fail "$tool is missing (scripts/deps.sh installs it)"; return; }
  done
  local directory
  directory=$("$objdump" -p "$exe" | sed -n '/^The .rsrc Resource Directory section:/,/^ *Resources start/p')
  [ -n "$directory" ] || { fail "objdump finds no resource directory"; return; }
  # Type 3 holds the pictures, type 14 the icon that names them, type 16
  # the version information.
  local type
  for type in 000003 00000e 000010; do
    grep -q -E "^0[0-9a-f]{2}   Entry: ID: 0x$type," <<<"$directory" || fail "the resource directory has no type 0x$type"
  done
  grep -q 'name: .*: GLUT_ICON,' <<<"$directory" || fail "the resource directory names no GLUT_ICON"

  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  wrestool -x --type=14 --name=GLUT_ICON "$exe" >"$work/icon.ico" 2>"$work/wrestool.log" ||
    { fail "wrestool extracts no icon GLUT_ICON: $(cat "$work/wrestool.log")"; return; }
  local listed expected=
  listed=$(icotool --list "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/p' | tr '\n' ' ')
  for size in "${iconSizes[@]}"; do expected+="${size}x${size}x32 "; done
  [ "$listed" = "$expected" ] || fail "the icon holds pictures '$listed', not '$expected'"
  mkdir "$work/pictures"
  icotool --extract --output="$work/pictures" "$work/icon.ico"
  local size picture differing
  for size in "${iconSizes[@]}"; do
    picture=$(find "$work/pictures" -name "*_${size}x${size}x32.png" | head -n 1)
    [ -n "$picture" ] || continue
    rsvg-convert --width "$size" --height "$size" --output "$work/svg-$size.png" "$source/packaging/trianglade.svg"
    differing=$(compare -metric AE "$picture" "$work/svg-$size.png" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "the ${size}-pixel icon is not packaging/trianglade.svg drawn at that size ($differing pixels differ)"
  done
  # Windows reads the largest picture as PNG, the others as bitmaps.
  local last=${#iconSizes[@]}
  [ "$(wrestool -x --raw --type=3 --name="$last" "$exe" | head -c 8 | od -A n -t x1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the ${iconSizes[last - 1]}-pixel picture is not stored as PNG"

  local script
  script=$(x86_64-w64-mingw32-windres --input "$exe" --output-format rc 2>&1) || { fail "windres cannot read the resources: $script"; return; }
  local numbers holder description
  numbers=$(tr '.' ',' <<<"$version"),0
  numbers=${numbers//,/, }
  grep -q -x -F " FILEVERSION $numbers" <<<"$script" || fail "the file version is not $numbers: $(grep FILEVERSION <<<"$script")"
  grep -q -x -F " PRODUCTVERSION $numbers" <<<"$script" || fail "the product version is not $numbers"
  grep -q -x -F ' FILETYPE 0x1' <<<"$script" || fail "the version information does not say it is a program (VFT_APP)"
  holder=$(grep -m 1 '^Copyright (c) ' "$source/LICENSE")
  description=$(sed -n 's/^Description: //p' "$source/debian/control")
  local row name value
  for row in "ProductName=Trianglade" "FileVersion=$version" "ProductVersion=$version" \
    "FileDescription=$description" "LegalCopyright=$holder" "CompanyName=${holder#Copyright (c) [0-9][0-9][0-9][0-9] }" \
    "OriginalFilename=trianglade.exe" "InternalName=trianglade"; do
    name=${row%%=*}
    value=${row#*=}
    grep -q -x -F "      VALUE \"$name\", \"$value\"" <<<"$script" ||
      fail "the version information's $name is not '$value': $(grep -F "\"$name\"" <<<"$script" || echo missing)"
  done
  grep -q -F 'BLOCK "040904B0"' <<<"$script" && grep -q -x -F '    VALUE "Translation", 0x409, 1200' <<<"$script" ||
    fail "the version information is not U.S. English in Unicode"
}

case $mode in
  program) checkProgram ;;
  archive) checkArchive ;;
  resources) checkResources ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "windows $mode: all checks passed"
