#!/usr/bin/env bash
# simhost fly checks the plan before it flies: a copy of PLAN with an
# unreadable latitude stops it (status 2, the check's line on standard
# error); a copy whose name runs past its column is flown, with the
# check's warning shown.
#
#   fly_checked.sh SIMHOST GAUGE_DIR PLAN.pln [PREFIX...]
set -u
simhost=$1 gauges=$2 plan=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/fly-checked.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# Record 1 begins 105 bytes after record 0, which begins two bytes after "[WAYPOINTS]".
first=$(( $(grep -bo '\[WAYPOINTS\]' "$plan" | head -n 1 | cut -d: -f1) + 13 ))
damage() { # damage OFFSET TEXT OUT
    cp "$plan" "$3"
    printf '%s' "$2" | dd of="$3" bs=1 seek="$1" conv=notrunc status=none
}
damage $((first + 105 + 46)) X "$work/bad.pln"
damage $((first + 105 + 12)) "SANTA CATALINA VORTAC ISLAND" "$work/cut.pln"

"$@" "$simhost" fly --plan "$work/bad.pln" --time simulated --gauges "$gauges" --out "$work/bad" \
    >"$work/bad.out" 2>"$work/bad.err"
status=$?
if [ $status -ne 2 ] || ! grep -q 'bad.pln:19:47: error: latitude' "$work/bad.err"; then
    echo "FAIL: a plan with an error was not stopped (status $status)"
    cat "$work/bad.out" "$work/bad.err"
    failed=1
fi

"$@" "$simhost" fly --plan "$work/cut.pln" --time simulated --limit 2 --gauges "$gauges" \
    --out "$work/cut" >"$work/cut.out" 2>"$work/cut.err"
if ! grep -q 'cut.pln:19:13: warning: the name runs past its 25 columns' "$work/cut.out" ||
        ! grep -q '^simhost fly: cut, ' "$work/cut.out"; then
    echo "FAIL: a plan with a warning was not flown with the warning shown"
    cat "$work/cut.out" "$work/cut.err"
    failed=1
fi
exit $failed
