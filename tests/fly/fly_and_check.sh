#!/usr/bin/env bash
# Flies a plan with `simhost fly` and checks what it reports: every
# waypoint between departure and destination sequenced in order, EXEC ended
# within 3 NM of the destination, the autopilot disconnected, no fault
# report on the FMC, and every output written.
#
#   fly_and_check.sh SIMHOST GAUGE_DIR PLAN SCALE [SIMHOST_PREFIX...]
#
# PLAN may be a route in another planner's format, which fly imports.
#
# SCALE `simulated` flies on simhost's simulated clock (--time simulated).
# SIMHOST_PREFIX is what must come before the program (for example `wine`).
set -u

if [ $# -lt 4 ]; then
    echo "usage: $0 SIMHOST GAUGE_DIR PLAN.pln SCALE [PREFIX...]" >&2
    exit 2
fi
simhost=$1 gauges=$2 plan=$3 scale=$4
shift 4

out=$(mktemp -d "${TMPDIR:-/tmp}/fly.XXXXXX")
trap 'rm -rf "$out"' EXIT

if [ "$scale" = simulated ]; then
    timing=(--time simulated)
else
    timing=(--scale "$scale")
fi
"$@" "$simhost" fly --plan "$plan" "${timing[@]}" --gauges "$gauges" --out "$out" >"$out/stdout" 2>"$out/stderr"
status=$?
summary=$out/summary.txt
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

if [ "$status" -ne 0 ]; then
    fail "simhost fly exited with status $status"
fi
if [ ! -f "$summary" ]; then
    fail "no summary"
    cat "$out/stdout" "$out/stderr"
    exit 1
fi
tr -d '\r' <"$summary" >"$out/summary"
summary=$out/summary
cat "$summary"

# A route in another planner's format is imported into fly's working folder
# first, and fly says so; the plan flown is the imported one.
flown=$plan
if ! grep -q '\[WAYPOINTS\]' "$plan"; then
    flown=$(find "$out" -path '*/NavData/FlightPlans/*.pln' | head -n 1)
    grep -q '^simhost fly: imported ' "$out/stdout" || fail "fly did not say that it imported $plan"
    [ -n "$flown" ] || { fail "no imported plan in the output folder"; flown=/dev/null; }
fi

# The destination is the plan's last waypoint record (its ident, columns 5-9).
destination=$(tr -d '\r' <"$flown" | sed -n '/\[WAYPOINTS\]/,$p' | tail -n 1 | cut -c6-10 | tr -d ' ')

line=$(grep '^waypoints sequenced:' "$summary")
if ! [[ "$line" =~ ^waypoints\ sequenced:\ ([0-9]+)\ of\ ([0-9]+),\ in\ order$ ]] ||
        [ "${BASH_REMATCH[1]}" != "${BASH_REMATCH[2]}" ] || [ "${BASH_REMATCH[2]}" -lt 1 ]; then
    fail "not every waypoint sequenced in order: $line"
fi

line=$(grep '^EXEC ended:' "$summary")
if ! [[ "$line" =~ ,\ ([0-9.]+)\ NM\ from\ ([A-Z0-9]+), ]]; then
    fail "EXEC did not end: $line"
elif [ "${BASH_REMATCH[2]}" != "$destination" ] ||
        ! awk -v d="${BASH_REMATCH[1]}" 'BEGIN { exit !(d <= 3.0) }'; then
    fail "EXEC did not end within 3 NM of $destination: $line"
fi

line=$(grep '^autopilot disconnected:' "$summary")
if ! [[ "$line" =~ NM\ from\ $destination, ]]; then
    fail "the autopilot did not disconnect at $destination: $line"
fi

if ! grep -q '^FMC fault: none$' "$summary"; then
    fail "$(grep '^FMC fault:' "$summary")"
fi

if ! grep -q '^result: destination reached$' "$summary"; then
    fail "$(grep '^result:' "$summary")"
fi

for file in fmc-route.png fmc-legs.png fmc-progress-cruise.png fmc-end.png panel-cruise.png \
        nd-arc-40.png nd-rose-80.png nd-plan.png nd-end.png \
        panel-end.png track.png events.log track.csv; do
    if [ ! -s "$out/$file" ]; then
        fail "$file was not written"
    fi
done

if [ "$failed" -ne 0 ]; then
    echo "--- standard error:"
    cat "$out/stderr"
fi
exit $failed
