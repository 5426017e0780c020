#!/usr/bin/env bash
# Checks the release that scripts/package.sh builds, as a distribution
# would take it:
#   build         copies the source (tracked and new files, as lint sees
#                 them) into FIRST/src, commits it there as a fresh clone
#                 would hold it, and builds the release into FIRST/out,
#                 which the checks below and the install checks share;
#                 SHA256SUMS there names every artefact and is right;
#   lintian       Debian's package checker, on the .changes (the source
#                 package and the binary packages), finds no error, no
#                 warning and no pedantic tag;
#   hardening     the packaged binary is PIE with BIND_NOW and full RELRO,
#                 the build output stripped as Debian strips, its code
#                 compiled with Debian's hardening flags;
#   reproducible  a second copy in SECOND, a longer path, its files dated
#                 and permitted otherwise, built later in another time zone
#                 and locale, gives the same bytes for every artefact;
#   metadata      the AppStream metadata and the desktop entry pass their
#                 validators, and the version and date agree everywhere;
#   source        the source tarball is git archive of the commit, and the
#                 Debian source package holds the same files;
#   nocheck       DEB_BUILD_OPTIONS=nocheck builds the source package
#                 without the tests, to the same package, while the
#                 release's own build ran the unit tests;
#   reprotest     Debian's reprotest builds the released tree twice under
#                 every variation it has that runs here;
#   autopkgtest   autopkgtest installs the package and runs debian/tests,
#                 then the package is removed again.
# Usage: check_package.sh MODE SOURCE_DIR FIRST_DIR SECOND_DIR VERSION
set -euo pipefail
modes='build|lintian|hardening|reproducible|metadata|source|nocheck|reprotest|autopkgtest'
mode=${1:?usage: check_package.sh $modes SOURCE FIRST SECOND VERSION}
source=${2:?source folder}
first=${3:?folder of the first build}
second=${4:?folder of the second build}
version=${5:?project version}
architecture=$(dpkg --print-architecture)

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
  bash "$source/tests/support/copy_tree.sh" "$source" "$folder/src"
  find "$folder/src" -exec touch -h -d "$checkedOut" {} +
}

# Makes the copy in FOLDER/src a git checkout whose one commit, dated DATE,
# holds all its files: package.sh releases the last commit. Two copies of
# the same files give the same commit.
commitSource() {
  local folder=$1 date=$2
  local git=(git -C "$folder/src" -c init.defaultBranch=main -c commit.gpgsign=false -c core.hooksPath=/dev/null)
  "${git[@]}" init -q
  "${git[@]}" add -A
  GIT_AUTHOR_NAME=Trianglade GIT_AUTHOR_EMAIL=trianglade@example.org GIT_AUTHOR_DATE="@$date +0000" \
    GIT_COMMITTER_NAME=Trianglade GIT_COMMITTER_EMAIL=trianglade@example.org GIT_COMMITTER_DATE="@$date +0000" \
    "${git[@]}" commit -q -m "The source under test"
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

# What dpkg-buildpackage left for the build in FOLDER: the Debian source
# package, the binary packages and the .changes, and the tree it built in
# with CMake's build folder inside.
debianFolder() { echo "$1/src/build-package/debian"; }
builtTree() { echo "$(debianFolder "$1")/trianglade-$version"; }
cmakeFolder() { echo "$(builtTree "$1")/obj-$(dpkg-architecture -q DEB_HOST_MULTIARCH)"; }
changesIn() {
  local changes
  changes=$(debianFolder "$1")/trianglade_${version}_$architecture.changes
  [ -f "$changes" ] || { echo "FAIL: no $changes" >&2; exit 1; }
  echo "$changes"
}

# Every file of a release: the .deb, the source tarball and each archive
# whose builder the source holds.
expectedArtefacts() {
  echo "trianglade_${version}_$architecture.deb"
  echo "trianglade-$version.tar.gz"
  echo "trianglade-$version-windows-x86_64.zip"
  echo "trianglade-$version-web.zip"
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
  requireTools git tar dpkg-buildpackage sha256sum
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
  commitSource "$first" "$date"
  SOURCE_DATE_EPOCH=$date bash "$first/src/scripts/package.sh" "$first/out" >"$first/build.log" 2>&1 ||
    { tail -n 60 "$first/build.log" >&2; fail "package.sh failed"; return; }
  packageIn "$first" >/dev/null
  [ -f "$first/out/SHA256SUMS" ] || { fail "package.sh wrote no SHA256SUMS"; return; }
  cat "$first/out/SHA256SUMS"

  # SHA256SUMS names exactly the files beside it, each with its checksum.
  local listed present
  listed=$(sed 's/^[0-9a-f]\{64\}  //' "$first/out/SHA256SUMS" | sort)
  present=$(cd "$first/out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | sort)
  [ "$listed" = "$present" ] || fail "SHA256SUMS names '$(tr '\n' ' ' <<<"$listed")', the folder holds '$(tr '\n' ' ' <<<"$present")'"
  [ "$listed" = "$(expectedArtefacts | sort)" ] ||
    fail "the release holds '$(tr '\n' ' ' <<<"$listed")', not '$(expectedArtefacts | sort | tr '\n' ' ')'"
  (cd "$first/out" && sha256sum --strict --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
}

checkLintian() {
  requireTools lintian
  local changes report status=0
  changes=$(changesIn "$first")
  grep -q -x "Architecture: source $architecture" "$changes" ||
    fail "the .changes is not of the source and the $architecture packages: $(grep '^Architecture:' "$changes")"
  # Every tag, informational and experimental ones too, is shown; an
  # error, a warning or a pedantic tag fails.
  local failOn=error,warning,pedantic
  local options=(--fail-on "$failOn" --pedantic --display-info --display-experimental --show-overrides)
  report=$(lintian "${options[@]}" "$changes" 2>&1) || status=$?
  report=$(grep -v -x 'running with root privileges is not recommended!' <<<"$report" || true)
  echo "lintian ${options[*]} $(basename "$changes"):"
  echo "${report:-(no tags)}"
  [ "$status" -eq 0 ] || fail "lintian found errors, warnings or pedantic tags (status $status)"
}

# The facts hardening-check reads, from the packaged binary itself; and,
# from the unstripped build output the package came from, the flags each
# unit was compiled with. A function without arrays or exposed locals gets
# no stack canary, so hardening-check finds none in this program: for the
# stack protector the flags are the proof. (Fortify passes as long as no
# libc function with a checked variant is called unchecked.)
checkHardening() {
  requireTools hardening-check readelf strip objcopy cmp gcc
  unpackFirst
  local binary=$unpacked/usr/bin/trianglade built tree
  built=$(cmakeFolder "$first")/trianglade
  tree=$(builtTree "$first")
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

  # The packaged binary is the build output stripped, with a link to its
  # debugging symbols in the -dbgsym package, and nothing else.
  local symbols=$unpacked/symbols debugFile buildId
  dpkg-deb -x "$(debianFolder "$first")/trianglade-dbgsym_${version}_$architecture.deb" "$symbols" ||
    { fail "there is no trianglade-dbgsym package"; return; }
  buildId=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
  debugFile=$symbols/usr/lib/debug/.build-id/${buildId:0:2}/${buildId:2}.debug
  [ -f "$debugFile" ] || { fail "the -dbgsym package has no symbols for build ID '$buildId'"; return; }
  # Read whole, not through a pipe: grep -q stops at its match, and the
  # writer's broken pipe would then read as no match under pipefail.
  local sections
  sections=$(readelf -SW "$debugFile" 2>/dev/null)
  grep -q ' \.debug_info ' <<<"$sections" || fail "$(basename "$debugFile") holds no debugging information"
  local restripped=$unpacked/restripped
  strip --remove-section=.comment --remove-section=.note -o "$restripped" "$built"
  objcopy --add-gnu-debuglink="$debugFile" "$restripped"
  cmp -s "$restripped" "$binary" || fail "the packaged binary is not the stripped build output $built"

  # The flags Debian's dpkg-buildflags and debian/rules give this architecture.
  local flags=(-fstack-protector-strong -O3) x86=
  case $architecture in
    amd64 | i386) flags+=(-fstack-clash-protection -fcf-protection=full) x86=yes ;;
  esac
  # The compile commands of the program's own sources; the build compiles
  # the tests too.
  local commands producers units flag
  commands=$(awk -v tree="$tree" '
    /"command":/ { command = $0 }
    /"file":/ && (index($0, "\"" tree "/app/") || index($0, "\"" tree "/sketch/") || index($0, "\"" tree "/view/")) { print command }
  ' "$(cmakeFolder "$first")/compile_commands.json")
  producers=$(readelf --debug-dump=info "$built" | sed -n 's/.*DW_AT_producer.*: GNU [^ ]* [^ ]* \(.*\)/\1/p')
  units=$(grep -c . <<<"$commands")
  [ "$(grep -c . <<<"$producers")" -eq "$units" ] ||
    fail "the build output names $(grep -c . <<<"$producers") compiled units, the build compiled $units of the program"
  for flag in "${flags[@]}"; do
    [ "$(grep -c -e " $flag\( \|$\)" <<<" $producers")" -eq "$units" ] || fail "not every unit was compiled with $flag"
  done
  [ "$(grep -c -e '-D_FORTIFY_SOURCE=2 ' <<<"$commands")" -eq "$units" ] ||
    fail "not every unit was compiled with -D_FORTIFY_SOURCE=2"
  echo "each of the $units compiled units: $(sort -u <<<"$producers") -D_FORTIFY_SOURCE=2"
  [ -n "$x86" ] || return 0

  # The program's objects carry the CET marking (IBT, SHSTK); the linker
  # keeps it only when every object carries it, and Debian 12's C start
  # files do not. Once they do, the binary must carry it too.
  local cet='x86 feature: IBT, SHSTK' object startFile unmarked=
  while IFS= read -r object; do
    grep -q "$cet" <<<"$(readelf -n "$object")" || fail "$object has no IBT and SHSTK marking"
  done < <(find "$(cmakeFolder "$first")/CMakeFiles/trianglade.dir" "$(cmakeFolder "$first")/CMakeFiles/trianglade_core.dir" -name '*.o')
  for startFile in Scrt1.o crti.o crtn.o; do
    grep -q "$cet" <<<"$(readelf -n "$(gcc -print-file-name="$startFile")")" || unmarked+=" $startFile"
  done
  if [ -z "$unmarked" ]; then
    grep -q "$cet" <<<"$(readelf -n "$binary")" || fail "the binary has no IBT and SHSTK marking"
  else
    echo "control flow: each object of the program is marked IBT, SHSTK; the C start files$unmarked are not, so the binary is not"
  fi
}

# Names what differs between two files: diffoscope when it is there,
# otherwise the first differing bytes.
showDifference() {
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$1" "$2" >&2 || true
  else
    cmp -l "$1" "$2" | head -n 20 >&2 || true
  fi
}

checkReproducible() {
  requireTools sha256sum
  local date
  date=$(sourceDate)
  # As a clone made under umask 077 an hour earlier would hold it.
  copySource "$second" "1 hour ago"
  chmod -R go-rwx "$second/src"
  commitSource "$second" "$date"
  (
    export TZ=Pacific/Chatham LC_ALL=C.UTF-8 LANG=C.UTF-8
    SOURCE_DATE_EPOCH=$date bash "$second/src/scripts/package.sh" "$second/out"
  ) >"$second/build.log" 2>&1 || { tail -n 60 "$second/build.log" >&2; fail "the second release build failed"; return; }
  # Every artefact, the same bytes from both folders.
  local artefact
  while IFS= read -r artefact; do
    if [ ! -f "$second/out/$artefact" ]; then
      fail "the second build made no $artefact"
    elif cmp -s "$first/out/$artefact" "$second/out/$artefact"; then
      echo "$(sha256sum <"$first/out/$artefact" | cut -d' ' -f1)  $artefact, in both"
    else
      fail "two builds of the same source give different $artefact"
      showDifference "$first/out/$artefact" "$second/out/$artefact"
    fi
  done < <(expectedArtefacts)
  cmp -s "$first/out/SHA256SUMS" "$second/out/SHA256SUMS" || fail "the two SHA256SUMS differ"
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
  # changelog, the source package and the newest AppStream release.
  local changelog releaseVersion releaseDate changelogDate dsc
  changelog=$(mktemp)
  gzip -dc "$unpacked/usr/share/doc/trianglade/changelog.gz" >"$changelog"
  releaseVersion=$("${xpath[@]}" 'string(/component/releases/release[1]/@version)' "$metainfo")
  releaseDate=$("${xpath[@]}" 'string(/component/releases/release[1]/@date)' "$metainfo")
  changelogDate=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" +%F)
  dsc=$(debianFolder "$first")/trianglade_$version.dsc
  local name value
  for name in control changelog source metainfo; do
    case $name in
      control) value=$(sed -n 's/^Version: //p' "$unpacked/DEBIAN/control") ;;
      changelog) value=$(dpkg-parsechangelog -l "$changelog" -S Version) ;;
      source) value=$(sed -n 's/^Version: //p' "$dsc" 2>/dev/null) ;;
      metainfo) value=$releaseVersion ;;
    esac
    [ "$value" = "$version" ] || fail "the $name names version '$value', the project $version"
  done
  [ "$releaseDate" = "$changelogDate" ] || fail "the metainfo release date $releaseDate is not the changelog's $changelogDate"
  [ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$(sed -n 's/^Maintainer: //p' "$unpacked/DEBIAN/control")" ] ||
    fail "the changelog's maintainer is not the package's"
  rm -f "$changelog"
  echo "version $version released $releaseDate in the control file, the changelog, the source package and the metainfo"
}

# The files of a tarball under its top folder, one a line, with their
# modes: "MODE NAME".
tarballFiles() {
  tar -tvf "$1" --numeric-owner | awk '$1 !~ /^d/ { sub(/^[^\/]*\//, "", $6); print substr($1, 1, 10), $6 }' | sort -k 2
}

checkSource() {
  requireTools git tar gzip dpkg-source
  local tarball=$first/out/trianglade-$version.tar.gz
  [ -f "$tarball" ] || { fail "no source tarball $tarball"; return; }
  # As gzip -9n writes it: no name, no time, best compression.
  local header
  header=$(od -A n -t x1 -j 3 -N 6 "$tarball" | tr -d ' \n')
  [ "$header" = 000000000002 ] || fail "the tarball is not compressed as gzip -9n would: header $header"
  local commit
  commit=$(git -C "$first/src" rev-parse HEAD)
  [ "$(gzip -dc "$tarball" | git get-tar-commit-id)" = "$commit" ] || fail "the tarball is not git archive of the commit $commit"

  # Every file of the commit, with git's modes, under trianglade-VERSION/,
  # all of root's and dated the commit's time.
  local expected listed
  expected=$(git -C "$first/src" ls-tree -r HEAD |
    awk -F '\t' '{ split($1, entry, " "); print (entry[1] == "100755" ? "-rwxr-xr-x" : entry[1] == "100644" ? "-rw-r--r--" : entry[1]), $2 }' |
    sort -k 2)
  listed=$(tarballFiles "$tarball")
  [ "$listed" = "$expected" ] || {
    fail "the tarball does not hold exactly the commit's files with their modes:"
    diff <(echo "$expected") <(echo "$listed") >&2 || true
  }
  tar -tzf "$tarball" | grep -v -q "^trianglade-$version/" && fail "the tarball has entries outside trianglade-$version/"
  local wrong
  wrong=$(tar -tvzf "$tarball" --numeric-owner --full-time |
    awk -v day="$(date -u -d "@$(git -C "$first/src" log -1 --format=%ct)" '+%F %T')" '
      $2 != "0/0" { print "owner " $2 " of " $6 }
      $1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x)$/ { print "mode " $1 " of " $6 }
      $4 " " $5 != day { print "time " $4 " " $5 " of " $6 }' | head -n 5)
  [ -z "$wrong" ] || fail "the tarball's entries are not all root's, 644 or 755 and of the commit's time: $wrong"

  # The Debian source package: native, of this version, holding the same
  # files with the same contents but git's own (.gitignore), which
  # dpkg-source leaves out.
  local dsc sourceTarball
  dsc=$(debianFolder "$first")/trianglade_$version.dsc
  sourceTarball=$(debianFolder "$first")/trianglade_$version.tar.xz
  [ -f "$dsc" ] && [ -f "$sourceTarball" ] || { fail "no Debian source package trianglade_$version.dsc and .tar.xz"; return; }
  grep -q -x 'Format: 3.0 (native)' "$dsc" || fail "the source package is not 3.0 (native): $(grep '^Format:' "$dsc")"
  local gitsOwn='( |/)\.git[^/]*$' withoutGitsOwn
  withoutGitsOwn=$(grep -v -E "$gitsOwn" <<<"$listed")
  [ "$(tarballFiles "$sourceTarball")" = "$withoutGitsOwn" ] || {
    fail "the Debian source package does not hold the tarball's files:"
    diff <(echo "$withoutGitsOwn") <(tarballFiles "$sourceTarball") >&2 || true
  }
  local scratch
  scratch=$(mktemp -d)
  mkdir "$scratch/git" "$scratch/debian"
  tar -xzf "$tarball" -C "$scratch/git"
  tar -xJf "$sourceTarball" -C "$scratch/debian"
  diff -r -q -x '.git*' "$scratch/git" "$scratch/debian" >&2 || fail "the Debian source package's files differ from the tarball's"
  rm -rf "$scratch"
  echo "trianglade-$version.tar.gz: git archive of $commit, $(grep -c . <<<"$listed") files; trianglade_$version.dsc holds the same"
}

checkNocheck() {
  requireTools dpkg-source dpkg-buildpackage
  local date folder=$first/nocheck
  date=$(sourceDate)
  rm -rf "$folder"
  mkdir -p "$folder"
  dpkg-source --no-check -x "$(debianFolder "$first")/trianglade_$version.dsc" "$folder/trianglade-$version" >/dev/null ||
    { fail "dpkg-source cannot unpack the source package"; return; }
  (cd "$folder/trianglade-$version" && DEB_BUILD_OPTIONS=nocheck SOURCE_DATE_EPOCH=$date dpkg-buildpackage -b -us -uc) \
    >"$folder/build.log" 2>&1 || { tail -n 40 "$folder/build.log" >&2; fail "the nocheck build failed"; return; }

  # The release's build ran the unit tests, and only those; this one
  # configured no tests and ran none.
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, 0 tests failed out of [0-9]+$' "$first/build.log" || true)
  [ -n "$summary" ] && [ "${summary##* }" -gt 0 ] || fail "the release's build ran no tests"
  [ "$(sed -n '/^Label Time Summary:/,/^$/p' "$first/build.log" | sed -n 's/^\([^ ]*\) *=.*/\1/p' | sort -u)" = unit ] ||
    fail "the release's build ran tests of labels other than unit"
  grep -q -E 'tests passed|Test +#' "$folder/build.log" && fail "the nocheck build ran tests"
  grep -q -x 'BUILD_TESTING:BOOL=OFF' "$folder/trianglade-$version/obj-$(dpkg-architecture -q DEB_HOST_MULTIARCH)/CMakeCache.txt" ||
    fail "the nocheck build configured the tests"
  echo "the release's build: $summary; the nocheck build: no tests configured or run"

  # The tests change nothing of what the package holds.
  local deb=trianglade_${version}_$architecture.deb
  cmp -s "$folder/$deb" "$first/out/$deb" || { fail "the nocheck build gives another $deb"; showDifference "$first/out/$deb" "$folder/$deb"; }
}

# reprotest's variations, all but user_group: it has reprotest run the
# build through "sudo -h localhost", which this sudo refuses ("a remote
# host may only be specified when listing privileges").
checkReprotest() {
  requireTools reprotest disorderfs faketime sudo
  local folder=$first/reprotest
  rm -rf "$folder"
  mkdir -p "$folder"
  tar -xzf "$first/out/trianglade-$version.tar.gz" -C "$folder"
  local status=0
  (cd "$folder" && reprotest --verbosity 1 --min-cpus="$(nproc)" --vary=+all --vary=-user_group \
    --store-dir="$folder/differences" "trianglade-$version" -- null) >"$folder/reprotest.log" 2>&1 || status=$?
  # The experiment build must have varied everything but user_group.
  local experiment varied fixed
  experiment=$(grep -a -m 1 '^INFO:reprotest:build "experiment-1": ' "$folder/reprotest.log" | sed 's/^[^:]*:[^:]*:[^:]*: //')
  varied=$(tr ',' '\n' <<<"$experiment" | sed -n 's/^ *vary //p' | tr '\n' ' ')
  fixed=$(tr ',' '\n' <<<"$experiment" | sed -n 's/^ *FIX //p' | tr '\n' ' ')
  echo "reprotest varied: ${varied:-nothing}"
  echo "reprotest left fixed: ${fixed:-nothing}"
  [ -n "$varied" ] || fail "reprotest shows no variation it made"
  [ "$fixed" = "user_group " ] || fail "reprotest left '$fixed' fixed, not only user_group"
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$folder/reprotest.log" >&2
    fail "reprotest found the two builds different, or could not build (status $status)"
    return
  fi
  grep -a -q -x 'Reproduction successful' "$folder/reprotest.log" || fail "reprotest did not report a successful reproduction"
  grep -a -E '^[0-9a-f]{64}  ' "$folder/reprotest.log" || true
}

# autopkgtest, on this machine (its null backend): it installs the built
# package and the tests' dependencies through apt and leaves them
# installed, so the package is removed again afterwards.
checkAutopkgtest() {
  requireTools autopkgtest dpkg-query
  [ "$(id -u)" -eq 0 ] || { fail "autopkgtest installs the package on this machine: run this check as root"; return; }
  isInstalled() { dpkg-query -W -f='${Status}' trianglade 2>/dev/null | grep -q ' installed$'; }
  if isInstalled; then
    fail "trianglade is installed here already; remove it (apt-get remove trianglade) so that this check can install the built package and remove it again"
    return
  fi
  local output=$first/autopkgtest status=0
  rm -rf "$output"
  trap 'isInstalled && dpkg --purge trianglade >/dev/null' EXIT
  autopkgtest --output-dir="$output" "$(changesIn "$first")" -- null >"$first/autopkgtest.log" 2>&1 || status=$?
  cat "$output/summary" 2>/dev/null || true
  [ "$status" -eq 0 ] || { tail -n 60 "$first/autopkgtest.log" >&2; fail "autopkgtest failed (status $status)"; }
  grep -q -E '^draw-triangle +PASS$' "$output/summary" 2>/dev/null || fail "debian/tests/draw-triangle did not pass"
  # It tested the package built here, installed.
  grep -q -x -E "trianglade[[:space:]]+$version" "$output/draw-triangle-packages" 2>/dev/null ||
    fail "the test did not run with trianglade $version installed"
  isInstalled && dpkg --purge trianglade >/dev/null
  ! isInstalled || fail "trianglade is still installed after the check"
}

case $mode in
  build) checkBuild ;;
  lintian) checkLintian ;;
  hardening) checkHardening ;;
  reproducible) checkReproducible ;;
  metadata) checkMetadata ;;
  source) checkSource ;;
  nocheck) checkNocheck ;;
  reprotest) checkReprotest ;;
  autopkgtest) checkAutopkgtest ;;
  *) echo "unknown mode '$mode'" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures package check(s) failed" >&2; exit 1; }
echo "package $mode: all checks passed"
