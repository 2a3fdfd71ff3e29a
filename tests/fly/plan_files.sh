#!/usr/bin/env bash
# simhost fly and the files it is given and writes: a source in another
# format is imported into fly's own working folder, never over the source
# beside it; a folder, a device or a FIFO as the plan is refused at once
# with the reason; --gauges is the only folder looked in; a plan the FMC
# does not list stops the flight with status 2; and outputs that cannot be
# written whole leave the earlier ones as they were, with no temporary.
#
#   plan_files.sh SIMHOST GAUGE_DIR SAMPLES_DIR
set -u
simhost=$1 gauges=$2 samples=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/fly-files.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
# fly STATUS ARGS...: runs simhost fly (output through a pipe, so that a
# file size limit leaves it whole) and checks its status.
fly() {
    local want=$1
    shift
    timeout 120 "${wrapper[@]}" "$simhost" fly --time simulated --limit 2 "$@" 2>&1 </dev/null | cat >out.txt
    local got=${PIPESTATUS[0]}
    [ "$got" -eq "$want" ] || { fail "status $got, not $want: fly $*"; cat out.txt; }
}
says() { grep -qF -- "$1" out.txt || { fail "no \"$1\" in:"; cat out.txt; }; }
wrapper=()

# An FS2004 source named as its import would be, flown with --out beside it.
cp "$samples/fs9-egpb-egpa.pln" EGPB-EGPA.pln
fly 1 --plan EGPB-EGPA.pln --out . --gauges "$gauges"
says "simhost fly: imported EGPB-EGPA.pln (an FS2004 .pln plan) into $work/simhost-fly-dir/NavData/FlightPlans/EGPB-EGPA.pln"
cmp -s EGPB-EGPA.pln "$samples/fs9-egpb-egpa.pln" || fail "fly replaced its source"

# What is not a plan file is refused at once.
mkdir folder
mkfifo fifo
for input in folder:"it is a folder" fifo:"it is a FIFO (a named pipe), not a file" \
        /dev/zero:"it is a device, not a file"; do
    fly 2 --plan "${input%%:*}" --out out --gauges "$gauges"
    says "simhost fly: cannot read the plan ${input%%:*}: ${input#*:}"
done

# --gauges names the one folder looked in, whatever else would hold them.
SIMHOST_GAUGE_DIR=$gauges fly 2 --plan EGPB-EGPA.pln --out out --gauges folder
says "simhost fly: no NavComputer.so in folder (--gauges)"

# A file name with a backslash: the FMC does not list it, so the flight
# cannot start.
tr -d '\r' <"$samples/../../../data/NavData/FlightPlans/KLAX-KSAN.pln" | sed 's/$/\r/' >'KLAX\KSAN.pln'
fly 2 --plan 'KLAX\KSAN.pln' --out out --gauges "$gauges"
says "KLAX\\KSAN"

# Outputs that cannot be written whole (a file size limit of 16 KiB cuts
# the pictures) are reported, status 2; each is the earlier run's, whole,
# and no temporary is left.
fly 1 --plan EGPB-EGPA.pln --out limited --gauges "$gauges"
cp -r limited before
wrapper=(bash -c 'ulimit -f 16; exec "$@"' limit)
fly 2 --plan EGPB-EGPA.pln --out limited --gauges "$gauges"
wrapper=()
says "cannot write $work/limited/fmc-route.png: File too large"
for file in $(sed -n "s|^simhost fly: cannot write $work/limited/\([^:]*\): .*|\1|p" out.txt); do
    cmp -s "before/$file" "limited/$file" || fail "$file was cut by a failed write"
done
leftover=$(find limited -name '.*.tmp-*')
[ -z "$leftover" ] || fail "temporaries left: $leftover"
exit $failed
