#!/usr/bin/env bash
# The benchmark command: builds the benchmarks (Release, build/bench), runs
# each with interleaved repetitions, and prints one line per measure:
#
#   bench <name> <median> <unit> goal <goal> <ok|MISS>
#
# The median is over the repetitions; every goal is an upper bound. A
# measure whose benchmark failed prints "failed" and MISS. Ends with status
# 1 when any goal is missed or any benchmark failed. Google Benchmark's own
# tables of each run are kept in build/bench/logs/.
#
#   bench/run.sh [REPETITIONS]     (default 9)
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build/bench
repetitions=${1:-9}
logs=$build/logs

if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAUGES_BENCH=ON \
        -DGAUGES_TESTS=OFF >/dev/null || exit 1
fi
ninja -C "$build" -j2 plan_bench guidance_bench panel_bench pacing_bench >"$build/build.log" 2>&1 || {
    cat "$build/build.log"
    echo "bench: the benchmarks did not build" >&2
    exit 1
}
mkdir -p "$logs"

status=0
lines=""
# run NAME COMMAND...: runs one program, keeps its report lines, notes a failure.
run() {
    local name=$1 out
    shift
    out=$("$@" 2>"$logs/$name.txt")
    local rc=$?
    lines+="$out"$'\n'
    grep '^bench ' <<<"$out"
    if [ $rc -ne 0 ] && ! grep -q ' MISS$' <<<"$out"; then
        echo "bench: $name failed with status $rc (see $logs/$name.txt)" >&2
    fi
    [ $rc -eq 0 ] || status=1
}

interleaved=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
             --benchmark_min_time=0.05)
run guidance_bench "$build/bench/guidance_bench" "${interleaved[@]}"
run panel_bench "$build/bench/panel_bench" "${interleaved[@]}"
run plan_bench "$build/bench/plan_bench" "${interleaved[@]}"
run pacing_100 env GAUGE_TIME_SCALE=100 "$build/bench/pacing_bench"
run pacing_400 env GAUGE_TIME_SCALE=400 "$build/bench/pacing_bench"

# Both gauges' parts of allocations_per_frame: the most either makes in an update.
parts=$(grep '^part allocations_per_frame ' <<<"$lines" | awk '{print $3}')
if [ "$(wc -l <<<"$parts")" -eq 2 ] && ! grep -q '^-' <<<"$parts"; then
    total=$(awk '{s += $1} END {printf "%.2f", s}' <<<"$parts")
    if awk -v t="$total" 'BEGIN {exit !(t <= 0)}'; then
        echo "bench allocations_per_frame $total count goal 0 ok"
    else
        echo "bench allocations_per_frame $total count goal 0 MISS"
        status=1
    fi
else
    echo "bench allocations_per_frame failed count goal 0 MISS"
    status=1
fi
exit $status
