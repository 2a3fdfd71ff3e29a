#!/bin/bash
# Writes out/azimuth-flight-deck-VERSION.zip for simulator users: the three
# Windows gauge libraries under Gauges\, the sample plans under
# NavData\FlightPlans\, the plan tool as Tools\fmcplan.exe, and
# INSTALL.txt, CHANGELOG.md and LICENSE, laid out
# as they go into the simulator's main folder. VERSION is the project's
# version in CMake, read from the build's generated product_version.h.
#
# The zip depends only on the sources: fixed times, modes and order, no
# extra attributes, so two runs on the same sources give the same bytes.
#
#   scripts/package.sh [WINDOWS_BUILD_DIR]     (default: build/win, as the test command)
#
# Builds the gauges for Windows first (installing the mingw-w64 cross
# compiler when it is missing).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build/win}
# shellcheck source=windows-tools.sh
. "$repo/scripts/windows-tools.sh"

install_windows_tools
build_windows "$repo" "$build" NavComputer GuidancePanel NavDisplay fmcplan

version=$(sed -n 's/^#define PRODUCT_VERSION "\(.*\)"$/\1/p' "$build/generated/product_version.h")
[ -n "$version" ] || { echo "package: no PRODUCT_VERSION in $build/generated/product_version.h" >&2; exit 1; }
out=$repo/out/azimuth-flight-deck-$version.zip

plans=("$repo"/data/NavData/FlightPlans/*.pln)
[ -e "${plans[0]}" ] || { echo "package: no sample plans in data/NavData/FlightPlans" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Gauges" "$stage/NavData/FlightPlans" "$stage/Tools"
# The tested libraries without their symbol tables and debug sections (the
# code, data, exports and resources stay byte for byte). strip writes the
# time into the PE header unless SOURCE_DATE_EPOCH gives one: 0, as the
# linker leaves it.
for gau in "$build/fmc/NavComputer.gau" "$build/panel/GuidancePanel.gau" "$build/display/NavDisplay.gau"; do
    SOURCE_DATE_EPOCH=0 i686-w64-mingw32-strip --strip-all -o "$stage/Gauges/$(basename "$gau")" "$gau"
done
SOURCE_DATE_EPOCH=0 i686-w64-mingw32-strip --strip-all -o "$stage/Tools/fmcplan.exe" \
    "$build/fmcplan/fmcplan.exe"
cp "${plans[@]}" "$stage/NavData/FlightPlans/"
# Windows line ends for the text that users open in Notepad; plan files are
# copied byte for byte (they already end their lines with CR LF).
crlf() { sed 's/\r*$/\r/' "$1"; }
crlf "$repo/docs/INSTALL.txt" | sed "s/@PRODUCT_VERSION@/$version/g" >"$stage/INSTALL.txt"
crlf "$repo/CHANGELOG.md" >"$stage/CHANGELOG.md"
crlf "$repo/LICENSE" >"$stage/LICENSE"
# Fixed modes, times and order, so that the same inputs give the same archive.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d '2000-01-01 00:00:00' {} +

mkdir -p "$(dirname "$out")"
rm -f "$out"
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -q -X -D "$out" -@)
echo "wrote $out"
unzip -l "$out"
