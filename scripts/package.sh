#!/usr/bin/env bash
# Builds the release of the last commit into OUT_DIR (default: build-package
# in the repository):
#   trianglade-VERSION.tar.gz           the commit's tree, from git archive;
#   trianglade_VERSION_ARCH.deb         built from that tree by
#                                       dpkg-buildpackage, which leaves the
#                                       Debian source package, the .changes
#                                       and the build in build-package/debian;
#   the archives of archiveBuilders     the Windows zip and the web zip;
#   SHA256SUMS                          the checksums of all of them.
# Every file is reproducible: the same commit gives the same bytes in any
# folder, at any time. SOURCE_DATE_EPOCH is the time of the last commit
# unless already set. Changes not committed are not in the release.
# Usage: package.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${packagePackages[@]}"

work=$root/build-package
out=${1:-$work}
mkdir -p "$out"
out=$(cd "$out" && pwd)
umask 022

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
  if [ -z "$SOURCE_DATE_EPOCH" ]; then
    echo "package.sh: $root is not a git checkout with a commit, so the build has no date;" \
      "set SOURCE_DATE_EPOCH (seconds since 1970) to the source's date" >&2
    exit 1
  fi
fi
export SOURCE_DATE_EPOCH
if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" != "$root" ]; then
  echo "package.sh: $root is not a git checkout of its own: the release is made from its last commit" >&2
  exit 1
fi
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  echo "package.sh: the working tree has changes that are not committed; the release leaves them out" >&2

version=$(git -C "$root" show HEAD:debian/changelog | dpkg-parsechangelog -l - -S Version)
architecture=$(dpkg --print-architecture)
artefacts=()

# The commit's tree with its files in git's order and modes 644 and 755
# whatever the user's tar.umask; gzip -n stores no name and no time.
buildSource() {
  local tarball=trianglade-$version.tar.gz
  git -C "$root" -c tar.umask=0022 archive --format=tar --prefix="trianglade-$version/" HEAD |
    gzip -9 -n >"$out/$tarball"
  artefacts+=("$tarball")
}

# A fresh copy of the released tree in FOLDER/trianglade-VERSION.
unpackSource() {
  rm -rf "$1"
  mkdir -p "$1"
  tar -xzf "$out/trianglade-$version.tar.gz" -C "$1"
}

# The Debian source and binary packages, by Debian's own tools from the
# released tree: debian/rules says how. The build dependencies come from
# debian/control.
buildDebian() {
  local folder=$work/debian
  unpackSource "$folder"
  local tree=$folder/trianglade-$version
  if ! (cd "$tree" && dpkg-checkbuilddeps) 2>/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
      DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends "$tree" >&2
    else
      (cd "$tree" && dpkg-checkbuilddeps) || true
      echo "package.sh: install the build dependencies with: sudo apt-get build-dep $root" >&2
      exit 1
    fi
  fi
  (cd "$tree" && dpkg-buildpackage -us -uc) >&2
  local deb=trianglade_${version}_$architecture.deb
  cp "$folder/$deb" "$out/$deb"
  artefacts+=("$deb")
}

# The archives beside the Debian package, one line each: the script that
# builds it, run from a fresh copy of the released tree as
# "bash SCRIPT FOLDER" with a folder of its own, and the archive it leaves
# in that folder.
archiveBuilders=(
  "scripts/windows.sh trianglade-$version-windows-x86_64.zip"
  "packaging/web/make_web_zip.sh trianglade-$version-web.zip"
)

buildArchives() {
  local tree=$work/source/trianglade-$version builder script archive
  unpackSource "$work/source"
  for builder in "${archiveBuilders[@]}"; do
    read -r script archive <<<"$builder"
    [ -f "$tree/$script" ] || { echo "package.sh: no $script in the released tree for $archive" >&2; exit 1; }
    local folder
    folder=$work/$(basename "$script" .sh)
    bash "$tree/$script" "$folder" >&2
    [ -f "$folder/$archive" ] || { echo "package.sh: $script made no $archive in $folder" >&2; exit 1; }
    cp "$folder/$archive" "$out/$archive"
    artefacts+=("$archive")
  done
}

buildSource
buildDebian
buildArchives
(cd "$out" && sha256sum -- "${artefacts[@]}" >SHA256SUMS)
sed "s|  |  $out/|" "$out/SHA256SUMS"
