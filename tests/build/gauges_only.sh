#!/usr/bin/env bash
# A user's build of the gauges alone, on a machine that has none of the
# packages the tools and tests need: configured as if GoogleTest, ALSA,
# pugixml, the stb headers, the Liberation font, cpp-httplib and
# nlohmann-json were all missing, the configure step says in one line each what it skips, and both
# gauge libraries build (the Linux ones without sound).
#
#   gauges_only.sh SOURCE_DIR BUILD_DIR [CMAKE_OPTIONS...]
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 SOURCE_DIR BUILD_DIR [CMAKE_OPTIONS...]" >&2
    exit 2
fi
source=$1 build=$2
shift 2
missing=/nonexistent/package
log=$(cmake -G Ninja -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_ALSA=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON -DCMAKE_DISABLE_FIND_PACKAGE_pugixml=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON \
    -DSIMHOST_FONT=$missing/font.ttf -DSIMHOST_STB_DIR=$missing 2>&1) || {
    echo "$log"
    echo "FAIL: configuring without the optional packages failed"
    exit 1
}
failed=0
for skipped in "Skipping fmcplan" "Skipping simhost and simhost fly" "Skipping the tests" \
        "Gauges without sound"; do
    if ! grep -q "^-- $skipped" <<<"$log"; then
        echo "FAIL: the configure step does not say '$skipped'"
        failed=1
    fi
done
grep '^-- \(Skipping\|Gauges without\)' <<<"$log" || true
[ "$failed" -eq 0 ] || exit 1
ninja -C "$build" -j2 NavComputer GuidancePanel
for gauge in fmc/NavComputer.so panel/GuidancePanel.so; do
    [ -s "$build/$gauge" ] || { echo "FAIL: $gauge was not built"; exit 1; }
done
echo "the gauges build with a compiler and CMake alone"
