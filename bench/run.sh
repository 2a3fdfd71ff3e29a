#!/usr/bin/env bash
# The benchmark command: builds the benchmarks (Release, build/bench), runs
# each with interleaved repetitions, and prints one line per measure:
#
#   bench <name> <median> <unit> goal <goal> <ok|MISS>
#
# Each program runs in PROCESSES separate processes one after another (each
# process lays out its code and data anew, and a burst of load from another
# program falls on one of them); a measure's figure is the median of the
# processes' medians over their repetitions. Every goal is an upper bound. A
# measure whose benchmark failed in any process prints "failed" and MISS.
# Ends with status 1 when any goal is missed or any benchmark failed. Google
# Benchmark's own tables of each process are kept in build/bench/logs/.
#
#   bench/run.sh [REPETITIONS [PROCESSES]]     (default 9 and 3)
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build/bench
repetitions=${1:-9}
processes=${2:-3}
logs=$build/logs

if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAUGES_BENCH=ON \
        -DGAUGES_TESTS=OFF >/dev/null || exit 1
fi
# nd_bench exists when the display does (its drawing and font packages found).
targets=(plan_bench guidance_bench panel_bench pacing_bench)
display=0
if ninja -C "$build" -t query nd_bench >/dev/null 2>&1; then
    targets+=(nd_bench)
    display=1
fi
ninja -C "$build" -j2 "${targets[@]}" >"$build/build.log" 2>&1 || {
    cat "$build/build.log"
    echo "bench: the benchmarks did not build" >&2
    exit 1
}
mkdir -p "$logs"

status=0
lines=""
# run NAME COMMAND...: runs one program in `processes` processes, prints the
# median of each of its measures, keeps its other report lines, and notes a
# failure (a status other than a missed goal's).
run() {
    local name=$1 out all="" rc p
    shift
    for ((p = 1; p <= processes; p++)); do
        out=$("$@" 2>"$logs/$name.$p.txt")
        rc=$?
        all+="$out"$'\n'
        if [ $rc -ne 0 ] && ! grep -q ' MISS$' <<<"$out"; then
            echo "bench: $name failed with status $rc (see $logs/$name.$p.txt)" >&2
            all+="failed $name"$'\n'
        fi
    done
    lines+=$(grep -v '^bench ' <<<"$all")$'\n'
    # One line per measure, in the order the program printed them: the median
    # of its processes' figures, "failed" when any of them failed.
    out=$(awk '
        $1 == "failed" { failed = 1 }
        $1 == "bench" {
            if (!($2 in unit)) { order[++names] = $2; unit[$2] = $4; goal[$2] = $6 }
            if ($3 == "failed") bad[$2] = 1; else value[$2, ++count[$2]] = $3
        }
        END {
            for (i = 1; i <= names; i++) {
                n = order[i]; c = count[n] + 0
                if ((n in bad) || failed || c == 0) {
                    printf "bench %s failed %s goal %s MISS\n", n, unit[n], goal[n]; continue
                }
                for (a = 1; a <= c; a++) v[a] = value[n, a] + 0
                for (a = 2; a <= c; a++) for (b = a; b > 1 && v[b - 1] > v[b]; b--) {
                    t = v[b]; v[b] = v[b - 1]; v[b - 1] = t
                }
                m = c % 2 ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2
                printf "bench %s %.2f %s goal %s %s\n", n, m, unit[n], goal[n], m <= goal[n] + 0 ? "ok" : "MISS"
            }
        }' <<<"$all")
    echo "$out"
    grep -q ' MISS$' <<<"$out" && status=1
}

interleaved=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
             --benchmark_min_time=0.05)
run guidance_bench "$build/bench/guidance_bench" "${interleaved[@]}"
run panel_bench "$build/bench/panel_bench" "${interleaved[@]}"
run plan_bench "$build/bench/plan_bench" "${interleaved[@]}"
run pacing_100 env GAUGE_TIME_SCALE=100 "$build/bench/pacing_bench"
run pacing_400 env GAUGE_TIME_SCALE=400 "$build/bench/pacing_bench"

# total NAME PARTS: a line adding the parts "part NAME <count>" over every
# process (PARTS of them a process): one allocation anywhere is a miss.
total() {
    local name=$1 expected=$(($2 * processes)) parts sum
    parts=$(grep "^part $name " <<<"$lines" | awk '{print $3}')
    if [ "$(grep -c . <<<"$parts")" -eq "$expected" ] && ! grep -q '^-' <<<"$parts"; then
        # A rare allocation averages below 0.005 an update: shown, not rounded away.
        sum=$(awk '{s += $1} END {printf(s > 0 && s < 0.005 ? "%.2g" : "%.2f", s)}' <<<"$parts")
        if awk -v t="$sum" 'BEGIN {exit !(t <= 0)}'; then
            echo "bench $name $sum count goal 0 ok"
            return
        fi
        echo "bench $name $sum count goal 0 MISS"
    else
        echo "bench $name failed count goal 0 MISS"
    fi
    status=1
}

# Both gauges' parts of allocations_per_frame (the most either makes in an
# update).
total allocations_per_frame 2

# The navigation display's lines last: its updates, redraws and allocations.
if [ $display -eq 1 ]; then
    run nd_bench "$build/bench/nd_bench" "${interleaved[@]}"
    total nd_allocations_per_frame 1
else
    echo "bench: NavDisplay was not configured (see cmake's message), so nd_bench was not built" >&2
    printf 'bench %s failed %s goal %s MISS\n' nd_update_idle ratio 1.3 nd_redraw_arc_320 ms 2 \
        nd_redraw_plan_10 ms 1 nd_allocations_per_frame count 0
    status=1
fi
exit $status
