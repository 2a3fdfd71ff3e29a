#!/bin/bash
# Line and branch coverage of the gauges' code (fmc/, panel/, host/,
# platform/, sound/) by every test of the native build: builds
# build/coverage with gcc's --coverage instrumentation, runs ctest there,
# and writes the report with gcovr.
#
#   scripts/coverage.sh [BUILD_DIR]      (default build/coverage)
#
# Prints the per-file summary; the full report with every line and branch
# is BUILD_DIR/coverage/index.html, the summary also BUILD_DIR/coverage.txt.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build/coverage}
jobs=2
export GAUGE_SHM_PREFIX="cov$$_" # block names of this run only

command -v gcovr >/dev/null || {
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -q gcovr; else sudo apt-get install -y -q gcovr; fi
}

if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_FLAGS="--coverage -fprofile-update=atomic" \
        -DCMAKE_CXX_FLAGS="--coverage -fprofile-update=atomic" \
        -DCMAKE_EXE_LINKER_FLAGS="--coverage" -DCMAKE_SHARED_LINKER_FLAGS="--coverage" \
        -DGAUGES_FAULTS=ON
fi
ninja -C "$build" -j"$jobs"
# Counts of an earlier run would add up with this one's.
find "$build" -name '*.gcda' -delete
(cd "$build" && ctest -j"$jobs" --output-on-failure) || echo "== some tests failed; the report covers what ran"

mkdir -p "$build/coverage"
filters=()
for folder in fmc panel host platform sound; do
    filters+=(--filter "$repo/$folder/")
done
# The generated resource tables are data, not code.
gcovr --root "$repo" --object-directory "$build" "${filters[@]}" \
    --exclude '.*_resources\.cpp' --exclude-unreachable-branches --exclude-throw-branches \
    --html-details "$build/coverage/index.html" \
    --txt "$build/coverage.txt" --print-summary "$build"
cat "$build/coverage.txt"
