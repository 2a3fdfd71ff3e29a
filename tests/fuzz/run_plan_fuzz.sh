#!/usr/bin/env bash
# Runs the plan fuzz target for a bounded time over a scratch corpus seeded
# with the sample plans and the scenario fixture plans; ends non-zero on the
# first crash, leak or undefined behaviour (the input is left as crash-*).
#
#   run_plan_fuzz.sh PLAN_FUZZ_BINARY [SECONDS]     (default 60)
set -eu
binary=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
corpus=$(mktemp -d "${TMPDIR:-/tmp}/plan_fuzz.XXXXXX")
trap 'rm -rf "$corpus"' EXIT
seeds=("$root/data/NavData/FlightPlans")
for folder in "$root"/tests/scenarios/fmc/*.dir/NavData/FlightPlans; do
    seeds+=("$folder")
done
"$binary" -max_total_time="$seconds" -max_len=40000 -dict="$root/tests/fuzz/plan.dict" \
    -print_final_stats=1 "$corpus" "${seeds[@]}"
