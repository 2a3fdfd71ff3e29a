#!/bin/bash
# The demo: builds the two gauges and simhost (release, build/release),
# loads both gauges into simhost as the simulator would, runs some frames
# and writes a picture of each gauge into out/.
#
#   scripts/demo.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build/release
out=$repo/out

packages=(build-essential cmake ninja-build pkg-config libstb-dev fonts-liberation2 libasound2-dev)
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

echo "== building (build/release)"
if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAUGES_TESTS=OFF
fi
ninja -C "$build" -j2 simhost NavComputer GuidancePanel

# The gauges' current directory: the sample plans, and room for the FMC's
# state file, outside the repository's sources.
run=$out/demo-run
rm -rf "$run"
mkdir -p "$run"
if [ -d "$repo/data/NavData" ]; then
    cp -R "$repo/data/NavData" "$run/"
fi

echo "== running both gauges in simhost"
"$build/simhost/simhost" run --dir "$run" - <<SCRIPT
load $build/fmc/NavComputer
load $build/panel/GuidancePanel
var 0x6b 270      # the autopilot's selected heading, shown on the panel
var 0x6d 12000    # and its selected altitude
frame 5
use NavComputer
screen
png $out/NavComputer.png
use GuidancePanel
png $out/GuidancePanel.png
SCRIPT

echo "== pictures:"
echo "   $out/NavComputer.png"
echo "   $out/GuidancePanel.png"
