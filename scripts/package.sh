#!/bin/bash
# Writes out/ORLAN-gauges.zip for simulator users: the two Windows gauge
# libraries under Gauges\, the sample plans under NavData\FlightPlans\ and
# INSTALL.txt, laid out as they go into the simulator's main folder.
#
#   scripts/package.sh [WINDOWS_BUILD_DIR]     (default: build/win, as the test command)
#
# Builds the gauges for Windows first (installing the mingw-w64 cross
# compiler when it is missing).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build/win}
out=$repo/out/ORLAN-gauges.zip
# shellcheck source=windows-tools.sh
. "$repo/scripts/windows-tools.sh"

install_windows_tools
build_windows "$repo" "$build" NavComputer GuidancePanel

plans=("$repo"/data/NavData/FlightPlans/*.pln)
[ -e "${plans[0]}" ] || { echo "package: no sample plans in data/NavData/FlightPlans" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Gauges" "$stage/NavData/FlightPlans"
# The tested libraries without their symbol tables and debug sections (the
# code, data, exports and resources stay byte for byte).
for gau in "$build/fmc/NavComputer.gau" "$build/panel/GuidancePanel.gau"; do
    i686-w64-mingw32-strip --strip-all -o "$stage/Gauges/$(basename "$gau")" "$gau"
done
cp "${plans[@]}" "$stage/NavData/FlightPlans/"
# Windows line ends for the text that users open in Notepad; plan files are
# copied byte for byte (they already end their lines with CR LF).
sed 's/\r*$/\r/' "$repo/docs/INSTALL.txt" >"$stage/INSTALL.txt"
# Fixed times and order, so that the same inputs give the same archive.
find "$stage" -exec touch -h -d '2000-01-01 00:00:00' {} +

mkdir -p "$(dirname "$out")"
rm -f "$out"
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -q -X -D "$out" -@)
echo "wrote $out"
unzip -l "$out"
