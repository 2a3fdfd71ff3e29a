#!/usr/bin/env bash
# Flies a plan twice on simhost's simulated clock and checks that the two
# flights wrote the same key-event log, track and summary, byte for byte.
#
#   fly_twice.sh SIMHOST GAUGE_DIR PLAN.pln [SIMHOST_PREFIX...]
#
# SIMHOST_PREFIX is what must come before the program (for example `wine`).
set -u

if [ $# -lt 3 ]; then
    echo "usage: $0 SIMHOST GAUGE_DIR PLAN.pln [PREFIX...]" >&2
    exit 2
fi
simhost=$1 gauges=$2 plan=$3
shift 3

out=$(mktemp -d "${TMPDIR:-/tmp}/fly-twice.XXXXXX")
trap 'rm -rf "$out"' EXIT

for run in 1 2; do
    if ! "$@" "$simhost" fly --plan "$plan" --time simulated --gauges "$gauges" --out "$out/$run" \
            >"$out/stdout$run" 2>&1; then
        echo "FAIL: flight $run of $plan did not reach its destination"
        cat "$out/stdout$run"
        exit 1
    fi
done
failed=0
for file in events.log track.csv summary.txt; do
    if cmp "$out/1/$file" "$out/2/$file"; then
        echo "$file: the same in both flights ($(wc -c <"$out/1/$file") bytes)"
    else
        echo "FAIL: $file differs between the two flights"
        diff "$out/1/$file" "$out/2/$file" | head -20
        failed=1
    fi
done
exit $failed
