#!/usr/bin/env bash
# Builds the release: the Debian package trianglade_VERSION_ARCH.deb and the
# Windows archive trianglade-VERSION-windows-x86_64.zip (from
# scripts/windows.sh) in OUT_DIR (default: build-package in the repository).
# The Debian package is a Release build with Debian's hardening flags,
# stripped as Debian strips. Both are reproducible: the same commit gives
# the same bytes in any folder, at any time. SOURCE_DATE_EPOCH is the time of the last commit unless already set.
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

# Debian's flags. dpkg-buildflags maps the folder it runs in to "." in file
# names (-ffile-prefix-map), and the build folder lies inside it, so no
# build path reaches the binary. CMake reads no CPPFLAGS: they go with the
# compiler flags. Debian 12's dpkg-buildflags gives no control-flow (CET)
# or stack-clash protection; later ones do under hardening=+all, so add
# them where they are missing.
setBuildFlags() {
  eval "$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  local extra=
  case $(dpkg --print-architecture) in
    amd64 | i386) extra="-fstack-clash-protection -fcf-protection" ;;
    arm64) extra="-fstack-clash-protection -mbranch-protection=standard" ;;
  esac
  local flag
  for flag in $extra; do
    [[ " $CXXFLAGS " == *" ${flag%%=*}"* ]] || CXXFLAGS+=" $flag"
  done
  # shellcheck disable=SC2153 # CPPFLAGS comes from dpkg-buildflags
  export CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
}

# Each installed file in KiB, rounded up, and one for each other entry, as
# dpkg-gencontrol counts Installed-Size.
installedSize() {
  find "$1" -mindepth 1 -path "$1/DEBIAN" -prune -o -printf '%y %s\n' |
    awk '{ total += ($1 == "f") ? int(($2 + 1023) / 1024) : 1 } END { print total }'
}

# The shared libraries the binary needs, as package names with the least
# versions (dpkg-shlibdeps reads the package name from a debian/control).
# libgl1 is Debian's OpenGL runtime, the one package a user looks for.
dependencies() {
  local binary=$1 scratch
  scratch=$(mktemp -d)
  mkdir "$scratch/debian"
  printf 'Source: trianglade\n\nPackage: trianglade\nArchitecture: any\n' >"$scratch/debian/control"
  local libraries
  libraries=$(cd "$scratch" && dpkg-shlibdeps -O -e"$binary" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
  rm -rf "$scratch"
  [ -n "$libraries" ] || { echo "package.sh: dpkg-shlibdeps found no libraries for $binary" >&2; return 1; }
  echo "libgl1, $libraries"
}

buildDeb() {
  local build=$work/cmake stage=$work/stage
  rm -rf "$build" "$stage"
  (
    setBuildFlags
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  )
  cmake --build "$build" -j "$(nproc)" >&2
  DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

  # As dh_strip strips an executable; fixed modes whatever the umask was
  # when the files were made, and every file dated SOURCE_DATE_EPOCH, as
  # installed sources keep the time they were checked out. dpkg-deb makes
  # root the owner.
  strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/trianglade"
  find "$stage" -type d -exec chmod 0755 {} +
  find "$stage" -type f -exec chmod 0644 {} +
  chmod 0755 "$stage"/usr/bin/*
  find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

  mkdir -m 0755 "$stage/DEBIAN"
  (cd "$stage" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$stage/DEBIAN/md5sums"
  local architecture size depends
  architecture=$(dpkg --print-architecture)
  size=$(installedSize "$stage")
  depends=$(dependencies "$stage/usr/bin/trianglade")
  sed -e "s/\${Architecture}/$architecture/" -e "s/\${Installed-Size}/$size/" -e "s/\${Depends}/$depends/" \
    "$build/packaging/control" >"$stage/DEBIAN/control"
  chmod 0644 "$stage/DEBIAN/md5sums" "$stage/DEBIAN/control"

  local version deb
  version=$(sed -n 's/^Version: //p' "$stage/DEBIAN/control")
  deb=$out/trianglade_${version}_${architecture}.deb
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
  echo "$(sha256sum "$deb" | cut -d' ' -f1)  $deb"
}

# The Windows archive, cross-built in a folder of this build with the same
# SOURCE_DATE_EPOCH, so it is as reproducible as the package.
buildZip() {
  bash "$root/scripts/windows.sh" "$work/windows" >&2
  local archives=("$work"/windows/trianglade-*-windows-x86_64.zip)
  [ -f "${archives[0]}" ] || { echo "package.sh: windows.sh made no archive" >&2; exit 1; }
  local zip=$out/${archives[0]##*/}
  cp "${archives[0]}" "$zip"
  echo "$(sha256sum "$zip" | cut -d' ' -f1)  $zip"
}

# Each release file goes to OUT_DIR.
buildDeb
buildZip
