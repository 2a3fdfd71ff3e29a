#!/usr/bin/env bash
# Ctrl-C or SIGTERM during `simhost fly` ends the flight as its end would:
# the outputs written with the flight so far, the gauges killed (the FMC's
# state file written) and their blocks released, status 1. A flight killed
# outright leaves its blocks; the next flight removes them.
#
#   interrupt.sh SIMHOST GAUGE_DIR PLAN.pln
set -u
if [ $# -ne 3 ]; then
    echo "usage: $0 SIMHOST GAUGE_DIR PLAN.pln" >&2
    exit 2
fi
simhost=$1 gauges=$2 plan=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/fly_interrupt.XXXXXX")
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# start NAME: a slow flight in the background with blocks named after it;
# returns once its plan block exists.
start() {
    env -u GAUGE_SHM_PREFIX "$simhost" fly --plan "$plan" --scale 5 --gauges "$gauges" --out "$work/$1" \
        >"$work/$1.out" 2>"$work/$1.err" &
    pid=$!
    for _ in $(seq 150); do
        ls /dev/shm/fly${pid}_fltplanMap* >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    fail "$1: no plan block fly${pid}_fltplanMap* while the flight ran"
    return 1
}

for signal in TERM INT; do
    start "$signal" || continue
    sleep 1
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    left=$(ls /dev/shm | grep "^fly${pid}_")
    pid=
    [ "$status" -eq 1 ] || fail "$signal: status $status, not 1"
    grep -q "interrupted" "$work/$signal.err" || fail "$signal: no word of the interrupt: $(cat "$work/$signal.err")"
    for file in summary.txt events.log track.csv track.png fmc-end.png; do
        [ -s "$work/$signal/$file" ] || fail "$signal: $file not written"
    done
    [ -s "$work/$signal/simhost-fly-dir/Gauges/fp.tmp" ] || fail "$signal: the FMC's state file not written"
    [ -z "$left" ] || fail "$signal: blocks left behind: $left"
    echo "$signal: status $status, outputs written, no block left"
done

# Killed outright: its blocks stay until the next flight.
start killed && {
    dead=$pid
    kill -9 "$dead"
    wait "$dead" 2>/dev/null
    pid=
    [ -n "$(ls /dev/shm | grep "^fly${dead}_")" ] || fail "a killed flight left no block (nothing to test)"
    env -u GAUGE_SHM_PREFIX "$simhost" fly --plan "$plan" --time simulated --limit 1 --gauges "$gauges" \
        --out "$work/next" >"$work/next.out" 2>&1
    left=$(ls /dev/shm | grep "^fly${dead}_")
    [ -z "$left" ] && echo "the next flight removed the killed one's blocks" ||
        fail "the killed flight's blocks are still there: $left"
}
exit $failed
