#!/usr/bin/env bash
# Checks the release package that scripts/package.sh builds, as a
# distribution would take it:
#   build         copies the source (tracked and new files, as lint sees
#                 them) into FIRST/src and builds FIRST/out/*.deb and the
#                 Windows archive, which the checks below and the install
#                 checks share;
#   lintian       Debian's package checker finds no error and no warning;
#   hardening     the packaged binary is PIE with BIND_NOW and full RELRO,
#                 its code compiled with Debian's hardening flags;
#   reproducible  a second copy in SECOND, a longer path, its files dated
#                 and permitted otherwise, built later in another time zone
#                 and locale, gives the same bytes, for the package and for
#                 the Windows archive beside it;
#   metadata      the AppStream metadata and the desktop entry pass their
#                 validators, and the version and date agree everywhere.
# Usage: check_package.sh MODE SOURCE_DIR FIRST_DIR SECOND_DIR VERSION
set -euo pipefail
mode=${1:?usage: check_package.sh build|lintian|hardening|reproducible|metadata SOURCE FIRST SECOND VERSION}
source=${2:?source folder}
first=${3:?folder of the first build}
second=${4:?folder of the second build}
version=${5:?project version}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# A missing tool fails the check: a release check that is skipped proves nothing.
requireTools() {
  local tool missing=0
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)" >&2; missing=1; }
  done
  [ "$missing" -eq 0 ] || exit 1
}

# The source as a fresh clone of it would hold it, copied to FOLDER/src,
# every file dated as if checked out at the time given (default: now).
copySource() {
  local folder=$1 checkedOut=${2:-now}
  rm -rf "$folder"
  mkdir -p "$folder/src"
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -xf - -C "$folder/src"
  find "$folder/src" -exec touch -h -d "$checkedOut" {} +
}

# The date package.sh gives the build in a git checkout; the copies have no
# history of their own.
sourceDate() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then echo "$SOURCE_DATE_EPOCH"; return; fi
  git -C "$source" log -1 --format=%ct || { echo "FAIL: $source has no git history for the build date" >&2; exit 1; }
}

# The one package in FOLDER/out.
packageIn() {
  local packages=("$1"/out/trianglade_*.deb)
  [ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "FAIL: no single package in $1/out" >&2; exit 1; }
  echo "${packages[0]}"
}

# The one Windows archive in FOLDER/out.
archiveIn() {
  local archives=("$1"/out/trianglade-*-windows-x86_64.zip)
  [ ${#archives[@]} -eq 1 ] && [ -f "${archives[0]}" ] || { echo "FAIL: no single Windows archive in $1/out" >&2; exit 1; }
  echo "${archives[0]}"
}

# Unpacks the first build's package once per check, in a folder of its own.
unpackFirst() {
  deb=$(packageIn "$first")
  unpacked=$(mktemp -d "$first/unpacked.XXXXXX")
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "$deb" "$unpacked"
  dpkg-deb -e "$deb" "$unpacked/DEBIAN"
}

checkBuild() {
  requireTools git tar dpkg-deb
  local date
  date=$(sourceDate)
  copySource "$first"
  # Without a git history and without SOURCE_DATE_EPOCH there is no date
  # to build with: the script must say so rather than guess.
  local message
  if message=$(cd "$first" && GIT_CEILING_DIRECTORIES=$first env -u SOURCE_DATE_EPOCH \
    bash "$first/src/scripts/package.sh" "$first/undated" 2>&1); then
    fail "package.sh built without a date to build with"
  elif ! grep -q 'SOURCE_DATE_EPOCH' <<<"$message"; then
    fail "package.sh failed without naming SOURCE_DATE_EPOCH: $message"
  fi
  rm -rf "$first/undated"
  SOURCE_DATE_EPOCH=$date bash "$first/src/scripts/package.sh" "$first/out" >"$first/build.log" 2>&1 ||
    { cat "$first/build.log" >&2; fail "package.sh failed"; return; }
  tail -1 "$first/build.log"
  packageIn "$first" >/dev/null
}

checkLintian() {
  requireTools lintian
  local deb report status=0
  deb=$(packageIn "$first")
  report=$(lintian --fail-on error,warning --display-info --pedantic "$deb" 2>&1) || status=$?
  echo "lintian --fail-on error,warning --display-info --pedantic $(basename "$deb"):"
  echo "${report:-(no tags)}"
  [ "$status" -eq 0 ] || fail "lintian found errors or warnings (status $status)"
}

# The facts hardening-check reads, from the packaged binary itself; and,
# from the unstripped build output the package came from, the flags each
# unit was compiled with. A function without arrays or exposed locals gets
# no stack canary, so hardening-check finds none in this program: for the
# stack protector the flags are the proof. (Fortify passes as long as no
# libc function with a checked variant is called unchecked.)
checkHardening() {
  requireTools hardening-check readelf strip cmp gcc
  unpackFirst
  local binary=$unpacked/usr/bin/trianglade built=$first/src/build-package/cmake/trianglade
  local report
  report=$(hardening-check --nostackprotector --nocfprotection "$binary") ||
    fail "hardening-check finds PIE, RELRO, BIND_NOW or fortify missing"
  echo "$report"

  local header dynamic segments sections
  header=$(readelf -hW "$binary")
  dynamic=$(readelf -dW "$binary")
  segments=$(readelf -lW "$binary")
  sections=$(readelf -SW "$binary")
  grep -q 'Type: *DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" ||
    fail "the binary is not a position-independent executable"
  grep -q 'FLAGS.*BIND_NOW' <<<"$dynamic" || fail "the binary has no BIND_NOW"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "the binary has no RELRO segment"
  if grep -q -E '\.(symtab|comment|debug_[a-z]+) ' <<<"$sections"; then
    fail "the binary is not stripped as Debian strips: $(grep -o -E '\.(symtab|comment|debug_[a-z]+) ' <<<"$sections" | tr -d '\n')"
  fi

  # The packaged binary is the build output, stripped and nothing else.
  local restripped=$unpacked/restripped
  strip --remove-section=.comment --remove-section=.note -o "$restripped" "$built"
  cmp -s "$restripped" "$binary" || fail "the packaged binary is not the stripped build output $built"

  # The flags Debian's dpkg-buildflags and package.sh give this architecture.
  local flags=(-fstack-protector-strong -O3) x86=
  case $(dpkg --print-architecture) in
    amd64 | i386) flags+=(-fstack-clash-protection -fcf-protection=full) x86=yes ;;
  esac
  local commands=$first/src/build-package/cmake/compile_commands.json producers units flag
  producers=$(readelf --debug-dump=info "$built" | sed -n 's/.*DW_AT_producer.*: GNU [^ ]* [^ ]* \(.*\)/\1/p')
  units=$(grep -c '"file":' "$commands")
  [ "$(grep -c . <<<"$producers")" -eq "$units" ] ||
    fail "the build output names $(grep -c . <<<"$producers") compiled units, the build compiled $units"
  for flag in "${flags[@]}"; do
    [ "$(grep -c -e " $flag\( \|$\)" <<<" $producers")" -eq "$units" ] || fail "not every unit was compiled with $flag"
  done
  [ "$(grep -c -e '-D_FORTIFY_SOURCE=2 ' "$commands")" -eq "$units" ] ||
    fail "not every unit was compiled with -D_FORTIFY_SOURCE=2"
  echo "each of the $units compiled units: $(sort -u <<<"$producers") -D_FORTIFY_SOURCE=2"
  [ -n "$x86" ] || return 0

  # The program's objects carry the CET marking (IBT, SHSTK); the linker
  # keeps it only when every object carries it, and Debian 12's C start
  # files do not. Once they do, the binary must carry it too.
  local cet='x86 feature: IBT, SHSTK' object startFile unmarked=
  while IFS= read -r object; do
    grep -q "$cet" <<<"$(readelf -n "$object")" || fail "$object has no IBT and SHSTK marking"
  done < <(find "$first/src/build-package/cmake" -name '*.o')
  for startFile in Scrt1.o crti.o crtn.o; do
    grep -q "$cet" <<<"$(readelf -n "$(gcc -print-file-name="$startFile")")" || unmarked+=" $startFile"
  done
  if [ -z "$unmarked" ]; then
    grep -q "$cet" <<<"$(readelf -n "$binary")" || fail "the binary has no IBT and SHSTK marking"
  else
    echo "control flow: each object of the program is marked IBT, SHSTK; the C start files$unmarked are not, so the binary is not"
  fi
}

# Names what differs between two packages: diffoscope when it is there,
# otherwise the differing members and, inside the archives, the entries.
showDifference() {
  local a=$1 b=$2
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$a" "$b" >&2 || true
    return
  fi
  local scratch member
  scratch=$(mktemp -d)
  mkdir "$scratch/a" "$scratch/b"
  (cd "$scratch/a" && ar x "$a") && (cd "$scratch/b" && ar x "$b")
  for member in $(ar t "$a"); do
    cmp -s "$scratch/a/$member" "$scratch/b/$member" && continue
    echo "member $member differs" >&2
    case $member in
      *.tar.*)
        diff <(tar -tvf "$scratch/a/$member" --full-time) <(tar -tvf "$scratch/b/$member" --full-time) >&2 || true
        mkdir "$scratch/a/${member%%.*}" "$scratch/b/${member%%.*}"
        tar -xf "$scratch/a/$member" -C "$scratch/a/${member%%.*}"
        tar -xf "$scratch/b/$member" -C "$scratch/b/${member%%.*}"
        diff -r -q "$scratch/a/${member%%.*}" "$scratch/b/${member%%.*}" >&2 || true
        ;;
    esac
  done
  rm -rf "$scratch"
}

checkReproducible() {
  requireTools sha256sum ar tar
  local debA debB date
  debA=$(packageIn "$first")
  date=$(sourceDate)
  # As a clone made under umask 077 an hour earlier would hold it.
  copySource "$second" "1 hour ago"
  chmod -R go-rwx "$second/src"
  (
    export TZ=Pacific/Chatham LC_ALL=C.UTF-8 LANG=C.UTF-8
    SOURCE_DATE_EPOCH=$date bash "$second/src/scripts/package.sh" "$second/out"
  ) >"$second/build.log" 2>&1 || { cat "$second/build.log" >&2; fail "the second package build failed"; return; }
  debB=$(packageIn "$second")
  local sumA sumB
  sumA=$(sha256sum <"$debA" | cut -d' ' -f1)
  sumB=$(sha256sum <"$debB" | cut -d' ' -f1)
  echo "$sumA  $debA"
  echo "$sumB  $debB"
  if [ "$sumA" != "$sumB" ]; then
    fail "two builds of the same source give different packages"
    showDifference "$debA" "$debB"
  fi
  # The Windows archive beside it: the same bytes too.
  local zipA zipB
  zipA=$(archiveIn "$first")
  zipB=$(archiveIn "$second")
  sha256sum "$zipA" "$zipB"
  if ! cmp -s "$zipA" "$zipB"; then
    fail "two builds of the same source give different Windows archives"
    cmp -l "$zipA" "$zipB" | head -n 20 >&2 || true
  fi
  # Neither build's folder may show in what it built.
  local folder deb scratch
  for folder in "$first" "$second"; do
    deb=$(packageIn "$folder")
    scratch=$(mktemp -d)
    dpkg-deb -R "$deb" "$scratch"
    grep -r -l -a -F "$folder" "$scratch" >"$scratch.found" && fail "the build folder $folder shows in: $(cat "$scratch.found")"
    rm -rf "$scratch" "$scratch.found"
  done
}

checkMetadata() {
  requireTools appstreamcli desktop-file-validate xmllint dpkg-parsechangelog
  unpackFirst
  local metainfo=$unpacked/usr/share/metainfo/org.example.Trianglade.metainfo.xml
  local desktop=$unpacked/usr/share/applications/trianglade.desktop
  [ -f "$metainfo" ] && [ -f "$desktop" ] || { fail "the package holds no metainfo or no desktop entry"; return; }

  local report severities
  report=$(appstreamcli validate --pedantic --no-net --format=yaml "$metainfo" 2>&1) ||
    fail "appstreamcli validate failed"
  severities=$(sed -n 's/^ *severity: //p' <<<"$report" | sort -u | tr '\n' ' ')
  echo "appstreamcli validate --pedantic --no-net: severities seen: ${severities:-none}"
  grep -q -E '^ *severity: (error|warning)' <<<"$report" && fail "appstreamcli reports above info: $report"
  # The whole installed tree: the launchable must be the packaged entry.
  report=$(appstreamcli validate-tree --pedantic --no-net "$unpacked" 2>&1) ||
    fail "appstreamcli validate-tree failed: $report"
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
  [ -z "$report" ] || fail "desktop-file-validate reports: $report"

  local xpath=(xmllint --xpath)
  [ "$("${xpath[@]}" 'string(/component/id)' "$metainfo")" = org.example.Trianglade ] ||
    fail "the component id is not org.example.Trianglade"
  [ "$("${xpath[@]}" 'string(/component/launchable[@type="desktop-id"])' "$metainfo")" = "$(basename "$desktop")" ] ||
    fail "the launchable is not the packaged desktop entry $(basename "$desktop")"
  [ "$("${xpath[@]}" 'string(/component/project_license)' "$metainfo")" = MIT ] &&
    head -1 "$source/LICENSE" | grep -q -x 'MIT License' || fail "the metainfo's project licence is not the LICENSE file's MIT"
  # What a software centre shows, each of which the validator lets pass
  # when it is missing.
  local field
  for field in name summary 'description/p[2]' developer_name 'content_rating[@type="oars-1.1"]/@type' \
    metadata_license 'releases/release[1]/description'; do
    [ -n "$("${xpath[@]}" "normalize-space(/component/$field)" "$metainfo")" ] || fail "the metainfo has no $field"
  done

  # One version and one release date: the control file, the Debian
  # changelog and the newest AppStream release.
  local changelog releaseVersion releaseDate changelogDate
  changelog=$(mktemp)
  gzip -dc "$unpacked/usr/share/doc/trianglade/changelog.gz" >"$changelog"
  releaseVersion=$("${xpath[@]}" 'string(/component/releases/release[1]/@version)' "$metainfo")
  releaseDate=$("${xpath[@]}" 'string(/component/releases/release[1]/@date)' "$metainfo")
  changelogDate=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" +%F)
  local name value
  for name in control changelog metainfo; do
    case $name in
      control) value=$(sed -n 's/^Version: //p' "$unpacked/DEBIAN/control") ;;
      changelog) value=$(dpkg-parsechangelog -l "$changelog" -S Version) ;;
      metainfo) value=$releaseVersion ;;
    esac
    [ "$value" = "$version" ] || fail "the $name names version '$value', the project $version"
  done
  [ "$releaseDate" = "$changelogDate" ] || fail "the metainfo release date $releaseDate is not the changelog's $changelogDate"
  [ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$(sed -n 's/^Maintainer: //p' "$unpacked/DEBIAN/control")" ] ||
    fail "the changelog's maintainer is not the package's"
  rm -f "$changelog"
  echo "version $version released $releaseDate in the control file, the changelog and the metainfo"
}

case $mode in
  build) checkBuild ;;
  lintian) checkLintian ;;
  hardening) checkHardening ;;
  reproducible) checkReproducible ;;
  metadata) checkMetadata ;;
  *) echo "unknown mode '$mode'" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures package check(s) failed" >&2; exit 1; }
echo "package $mode: all checks passed"
