#!/bin/bash
# The demo: builds the three gauges and simhost (release, build/release) and
# flies a sample plan with `simhost fly`: the gauges on one panel, the plan
# loaded and EXEC pressed by clicks on the FMC's keys, the FMC flying the
# simulated aircraft to the destination through the autopilot, about a
# minute of wall time. The pictures, the track plot, the key-event log, the
# track and the summary land in out/fly/; the MENU page and the panel as
# first shown in out/fmc-menu.png and out/panel.png. Then the same flight
# on simhost's simulated clock, in a fraction of a second (out/fly-simulated/).
#
#   scripts/demo.sh [PLAN.pln [TIME_SCALE]]    (default: KLAX-KSAN, 25)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build/release
out=$repo/out

packages=(build-essential cmake ninja-build pkg-config libstb-dev fonts-liberation2 libagg-dev libasound2-dev
          libcpp-httplib-dev nlohmann-json3-dev libpugixml-dev libgeographiclib-dev libcli11-dev)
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
ninja -C "$build" -j2 simhost NavComputer GuidancePanel NavDisplay

# The two gauges as a pilot first sees them: the FMC's MENU page and the
# guidance panel, drawn by simhost.
echo "== drawing the gauges (out/fmc-menu.png, out/panel.png)"
mkdir -p "$out"
"$build/simhost/simhost" run --dir "$out" - <<EOF
load $build/fmc/NavComputer
frame
png fmc-menu.png
load $build/panel/GuidancePanel
frame 2
png panel.png
EOF

plan=${1:-$repo/data/NavData/FlightPlans/KLAX-KSAN.pln}
scale=${2:-25}
echo "== flying $(basename "$plan") in simhost (time scale $scale)"
status=0
"$build/simhost/simhost" fly --plan "$plan" --scale "$scale" --out "$out/fly" || status=$?

# The same flight on simhost's simulated clock: as fast as the machine
# allows, and the same outputs on every run.
echo "== the same flight on the simulated clock (out/fly-simulated)"
start=$(date +%s.%N)
"$build/simhost/simhost" fly --plan "$plan" --time simulated --out "$out/fly-simulated" >/dev/null || status=$?
echo "   flown in $(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }') s of wall time"

echo "== pictures: $out/fmc-menu.png (the FMC's MENU page), $out/panel.png (the guidance panel)"
echo "== the flight, in $out/fly/:"
echo "   track.png                 the flown track over the planned route"
echo "   fmc-route.png, fmc-legs.png, fmc-progress-cruise.png, fmc-end.png"
echo "   panel-cruise.png, panel-end.png"
echo "   nd-arc-40.png, nd-rose-80.png, nd-plan.png, nd-end.png (the navigation display)"
echo "   summary.txt, events.log, track.csv"
echo "== the same flight on the simulated clock, in $out/fly-simulated/"
exit $status
