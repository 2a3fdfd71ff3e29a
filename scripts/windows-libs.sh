#!/bin/bash
# Fetches the sources of the libraries the plan tool uses (pugixml,
# GeographicLib, CLI11) from Debian's source packages, for the Windows
# build, which compiles them with mingw-w64 (cmake/plan_tool_libraries.cmake).
# The native build uses the same libraries' Debian binary packages.
#
#   scripts/windows-libs.sh [DIR]     (default: build/windows-libs)
#
# Adds a deb-src entry for Debian's archive when apt has none, and installs
# dpkg-dev (which unpacks source packages) when it is missing. Does nothing
# when DIR already holds all three.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$repo/build/windows-libs}
packages=(pugixml geographiclib cli11)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

[ -f "$dir/complete" ] && exit 0

# A source entry for every suite apt already takes binaries from.
if ! apt-get source --print-uris -q pugixml >/dev/null 2>&1; then
    echo "== adding Debian's source packages to apt"
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    as_root tee /etc/apt/sources.list.d/gauges-deb-src.sources >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    as_root apt-get update -q
fi
command -v dpkg-source >/dev/null ||
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends dpkg-dev

rm -rf "$dir"
mkdir -p "$dir"
echo "== fetching the sources of ${packages[*]} into $dir"
(cd "$dir" && apt-get source -q "${packages[@]}" >/dev/null 2>&1 ||
    { cd "$dir" && apt-get source "${packages[@]}"; exit 1; })
rm -f "$dir"/*.tar.* "$dir"/*.dsc
touch "$dir/complete"
