#!/usr/bin/env bash
# Builds the Debian package corvane-vpn_<version>_amd64.deb in build/package/
# from the build of PRESET (default ci) and prints its path last.
#
# The package is made from the preset's existing build: only the programs
# that go into it are brought up to date (nothing to do after a full build,
# as in CI); CPack then installs them stripped, with run paths relative to
# their own folder. Before packing, the manual page of `corvane` is made from
# its --help, and the desktop entry and AppStream data are validated; after
# packing, lintian must report no error.
#
# Usage: scripts/package.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

preset=${1:-ci}
build=build/$preset

corvane_install_packages
corvane_install_packages "${CORVANE_PACKAGING_PACKAGES[@]}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset "$preset" >/dev/null
fi
targets=(corvane_vpn corvane corvane-core-launcher app)
for optional in corvane_qr corvane_camera; do
  if ninja -C "$build" -t targets all 2>/dev/null | grep -q "^$optional:"; then
    targets+=("$optional")
  fi
done
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake --build --preset "$preset" --target "${targets[@]}" >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
docs=$build/package-docs
mkdir -p "$docs"

# The manual page: the program's own help, under the usual headings.
roff_escape() {
  sed -e 's/\\/\\e/g' -e 's/^\([.'"'"']\)/\\\&\1/' -e 's/-/\\-/g'
}
{
  echo ".TH CORVANE 1 \"\" \"corvane $version\" \"User Commands\""
  echo ".SH NAME"
  echo "corvane \\- command line of Corvane VPN"
  echo ".SH SYNOPSIS"
  echo ".B corvane"
  echo ".I COMMAND"
  echo "[\\fIARGS\\fR]"
  echo ".SH DESCRIPTION"
  echo "The command line of the Corvane VPN client: signs in, connects and manages"
  echo "imported keys, as the window does. The tunnel core starts through the core"
  echo "launcher, which members of the group corvane\\-vpn may run."
  echo ".PP"
  echo "The program's own help (\\fBcorvane \\-\\-help\\fR):"
  echo ".PP"
  echo ".nf"
  QT_QPA_PLATFORM=offscreen "$build/bin/corvane" --help | roff_escape
  echo ".fi"
  echo ".SH SEE ALSO"
  echo "Each command's own help: \\fBcorvane \\fICOMMAND\\fB \\-\\-help\\fR."
} >"$docs/corvane.1"
gzip -9nf "$docs/corvane.1"

cat >"$docs/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: corvane-vpn

Files: *
Copyright: Corvane
License: proprietary
 All rights reserved.
COPYRIGHT

date=$(date -u -R)
cat <<CHANGELOG | gzip -9n >"$docs/changelog.gz"
corvane-vpn ($version) stable; urgency=medium

  * Package of version $version.

 -- Corvane VPN <support@corvane.example>  $date
CHANGELOG

desktop-file-validate packaging/linux/com.corvane.vpn.desktop
appstreamcli validate --no-net --pedantic "$docs/com.corvane.vpn.metainfo.xml" >/dev/null

out=build/package
mkdir -p "$out"
rm -f "$out"/corvane-vpn_*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(ls "$out"/corvane-vpn_"$version"_*.deb)

# Run paths: relative to the file's own folder, never into the build.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"
while IFS= read -r -d '' file; do
  runpath=$(readelf -d "$file" 2>/dev/null | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p')
  if [ -n "$runpath" ] && [[ "$runpath" != '$ORIGIN'* ]]; then
    echo "package: $file has the run path $runpath" >&2
    exit 1
  fi
  if file "$file" | grep -q 'not stripped'; then
    echo "package: $file is not stripped" >&2
    exit 1
  fi
done < <(find "$stage" -type f \( -name '*.so*' -o -perm -u+x \) -print0)

lintian --fail-on error "$deb" ||
  { echo "package: lintian reports errors" >&2; exit 1; }
realpath "$deb"
