#!/usr/bin/env bash
# `simhost fly` names its gauges' shared-memory blocks with a prefix of its
# own process when GAUGE_SHM_PREFIX is not set, and with GAUGE_SHM_PREFIX
# when it is: while a short flight runs, its plan block must show up under
# that name in /dev/shm.
#
#   private_blocks.sh SIMHOST GAUGE_DIR PLAN.pln
set -u
if [ $# -ne 3 ]; then
    echo "usage: $0 SIMHOST GAUGE_DIR PLAN.pln" >&2
    exit 2
fi
simhost=$1 gauges=$2 plan=$3
run_prefix=${GAUGE_SHM_PREFIX:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/private_blocks.XXXXXX")
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failed=0

# fly_and_find NAME PREFIX_SETTING: flies 2 simulated minutes (6 s) in the
# background, looking for a plan block named with the prefix the setting
# gives ("unset", or the value to set) while it runs.
fly_and_find() {
    local name=$1 setting=$2 expected found=""
    if [ "$setting" = unset ]; then
        env -u GAUGE_SHM_PREFIX "$simhost" fly --plan "$plan" --scale 20 --limit 2 --gauges "$gauges" \
            --out "$work/$name" >"$work/$name.out" 2>&1 &
        pid=$!
        expected="fly${pid}_fltplanMap"
    else
        GAUGE_SHM_PREFIX=$setting "$simhost" fly --plan "$plan" --scale 20 --limit 2 --gauges "$gauges" \
            --out "$work/$name" >"$work/$name.out" 2>&1 &
        pid=$!
        expected="${setting}fltplanMap"
    fi
    for _ in $(seq 100); do
        found=$(cd /dev/shm && ls -d "$expected"* 2>/dev/null | head -n 1)
        [ -n "$found" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    wait "$pid" 2>/dev/null # the flight ends by itself and releases its blocks
    pid=
    if [ -n "$found" ]; then
        echo "$name: the plan block is /dev/shm/$found"
    else
        echo "FAIL: $name: no plan block named $expected* while the flight ran"
        cat "$work/$name.out"
        failed=1
    fi
}

fly_and_find "no prefix given" unset
fly_and_find "prefix given" "${run_prefix}given_"
exit $failed
