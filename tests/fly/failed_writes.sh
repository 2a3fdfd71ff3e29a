#!/usr/bin/env bash
# simhost reports every write that fails as an error and ends with a
# non-zero status: a picture written to a full device (`png`), a script's
# output that cannot be written, and the outputs of `simhost fly` that
# cannot be made (here, names already taken by folders).
#
#   failed_writes.sh SIMHOST GAUGE_DIR PLAN.pln
set -u
if [ $# -ne 3 ]; then
    echo "usage: $0 SIMHOST GAUGE_DIR PLAN.pln" >&2
    exit 2
fi
simhost=$1 plan=$3
export SIMHOST_GAUGE_DIR=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/failed_writes.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# expect_failure WHAT STATUS STDERR_FILE PATTERN
expect_failure() {
    if [ "$2" -eq 0 ]; then
        fail "$1: status 0"
    elif ! grep -q "$4" "$3"; then
        fail "$1: standard error does not say '$4':"
        cat "$3"
    else
        echo "$1: status $2, $(head -n 1 "$3")"
    fi
}

printf 'load NavComputer\nframe\npng /dev/full\n' |
    "$simhost" run --dir "$work" - >"$work/out" 2>"$work/err"
expect_failure "png to a full device" $? "$work/err" "cannot write /dev/full"

printf 'load NavComputer\nframe\nscreen\n' | "$simhost" run --dir "$work" - >/dev/full 2>"$work/err"
expect_failure "output to a full device" $? "$work/err" "cannot write the output"

mkdir -p "$work/fly/summary.txt" "$work/fly/track.png"
"$simhost" fly --plan "$plan" --scale 1000 --limit 1 --out "$work/fly" >"$work/out" 2>"$work/err"
status=$?
expect_failure "fly outputs" $status "$work/err" "cannot write .*summary.txt"
grep -q "cannot write .*track.png" "$work/err" || fail "fly outputs: track.png not reported"
[ "$status" -eq 2 ] || fail "fly outputs: status $status, not 2"
grep -q "summary.txt" <(sed -n '/^written:/,$p' "$work/out") &&
    fail "fly outputs: summary.txt listed as written"
exit $failed
