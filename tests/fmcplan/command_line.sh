#!/usr/bin/env bash
# The plan tool's command line: exit statuses (0 done, 1 a source that
# cannot be imported or a plan with an error, 2 a usage error, a file that
# cannot be read or an output that cannot be written), the default output
# name, the lines import and check print, and the files it never harms.
#
#   command_line.sh FMCPLAN SAMPLES_DIR [PREFIX...]
set -u
fmcplan=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
samples=$(cd "$2" && pwd)
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/fmcplan-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

# expect STATUS COMMAND...: runs the tool, keeps its output in out.txt.
expect() {
    local want=$1
    shift
    # Through a pipe, so that a file size limit on the tool leaves its
    # messages whole.
    "$@" "$fmcplan" "${prefix_args[@]}" 2>&1 </dev/null | cat >out.txt
    local got=${PIPESTATUS[0]}
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: status $got, not $want: ${prefix_args[*]}"
        cat out.txt
        failed=1
    fi
}
run() { prefix_args=("${@:2}"); expect "$1" "${runner[@]}"; }
# wrapped STATUS WRAPPER... -- ARGS: as run, with WRAPPER before the runner.
wrapped() {
    local want=$1 wrapper=()
    shift
    while [ "$1" != -- ]; do wrapper+=("$1"); shift; done
    prefix_args=("${@:2}")
    expect "$want" "${wrapper[@]}" "${runner[@]}"
}
runner=("$@")
# FIFOs, devices and file size limits are the Linux tool's (Wine maps
# them its own way); under Wine, where each start takes a second or two,
# the cases that run the same code on both take one command each.
native=$([ $# -eq 0 ] && echo 1 || echo 0)
commands=(import check show export)
nonplans=(text.txt empty.pln source.pln)
if [ "$native" = 0 ]; then
    commands=(check)
    nonplans=(text.txt)
fi
contains() {
    if ! tr -d '\r' <out.txt | grep -qF -- "$1"; then
        echo "FAIL: no line with \"$1\" in:"
        cat out.txt
        failed=1
    fi
}

cp "$samples/fs9-egpb-egpa.pln" source.pln
run 0 import source.pln
contains "  3 FIX D205T"
contains "wrote EGPB-EGPA.pln (6 records, from an FS2004 .pln plan)"
[ -f EGPB-EGPA.pln ] || { echo "FAIL: no EGPB-EGPA.pln"; failed=1; }
run 0 check EGPB-EGPA.pln
contains "EGPB-EGPA.pln: 6 records, 0 errors, 0 warnings"
run 0 show EGPB-EGPA.pln
contains "departure EGPB  runway 27"
run 0 export EGPB-EGPA.pln --to gpx -o back.gpx
run 0 import back.gpx -o again.pln --cruise FL070
# The records come back byte for byte (a GPX route has no runway to carry).
cmp -s <(sed -n '/WAYPOINTS/,$p' EGPB-EGPA.pln) <(sed -n '/WAYPOINTS/,$p' again.pln) ||
    { echo "FAIL: the GPX round trip changed the records"; failed=1; }

run 0 import source.pln --format fs9-pln -o forced.pln
cmp -s EGPB-EGPA.pln forced.pln || { echo "FAIL: --format fs9-pln changed the plan"; failed=1; }
run 1 import source.pln --format gpx
contains "source.pln:16: not well-formed XML: No document element found"
run 1 import "$samples/track-only.gpx"
contains "track-only.gpx:3: this GPX file holds a flown track"
run 2 import missing.fms
contains "missing.fms: cannot read the file: No such file or directory"
run 1 check source.pln
contains "error: not an FMC plan: this is an FS2004 .pln plan; convert it with: fmcplan import source.pln"
run 2 check missing.pln EGPB-EGPA.pln
contains "missing.pln: error: cannot read the file"

# What is not a regular file is refused at once by every command, with the
# reason, status 2; `check` goes on with the next file.
mkdir folder
inputs=(folder:"it is a folder")
if [ "$native" = 1 ]; then
    mkfifo fifo
    inputs+=(fifo:"it is a FIFO (a named pipe), not a file" /dev/zero:"it is a device, not a file")
fi
for input in "${inputs[@]}"; do
    file=${input%%:*} reason=${input#*:}
    for command in "${commands[@]}"; do
        extra=()
        [ "$command" = export ] && extra=(--to gpx)
        wrapped 2 timeout 20 -- "$command" "$file" "${extra[@]}"
        contains "$file: "
        contains "cannot read the file: $reason"
    done
done
run 2 check folder EGPB-EGPA.pln
contains "EGPB-EGPA.pln: 6 records, 0 errors, 0 warnings"
head -c $((16 * 1024 * 1024 + 1)) /dev/zero >huge.pln
run 2 check huge.pln
contains "huge.pln: error: cannot read the file: it is larger than 16 MiB"

# Import never writes over its source or a file that is not an FMC plan
# unless --force says so; an FMC plan is replaced.
cp "$samples/fs9-egpb-egpa.pln" EGPB-EGPA.pln
run 2 import EGPB-EGPA.pln
contains "EGPB-EGPA.pln: not replaced: it is the file being read"
cmp -s EGPB-EGPA.pln "$samples/fs9-egpb-egpa.pln" || { echo "FAIL: import replaced its source"; failed=1; }
echo "notes of my own" >notes.txt
run 2 import EGPB-EGPA.pln -o notes.txt
contains "notes.txt: not replaced: it exists and is not an FMC plan; name another file with -o, or give --force"
[ "$(cat notes.txt)" = "notes of my own" ] || { echo "FAIL: import replaced notes.txt"; failed=1; }
run 0 import EGPB-EGPA.pln -o plan.pln
run 0 import EGPB-EGPA.pln -o plan.pln --cruise FL080
contains "wrote plan.pln"
run 0 import EGPB-EGPA.pln --force
contains "wrote EGPB-EGPA.pln"
# Export never writes over the plan it reads, nor over an FMC plan.
run 2 export plan.pln --to gpx -o plan.pln
contains "plan.pln: not replaced: it is the file being read"
run 2 export plan.pln --to fms -o EGPB-EGPA.pln
contains "EGPB-EGPA.pln: not replaced: it is an FMC plan"

# Export of what is not a plan says why, writes nothing and fails.
echo "just some text" >text.txt
: >empty.pln
for input in "${nonplans[@]}"; do
    cp notes.txt target.gpx
    run 1 export "$input" --to gpx -o target.gpx
    contains "fmcplan: $input: not exported: the FMC cannot read it as a plan"
    [ "$(cat target.gpx)" = "notes of my own" ] || { echo "FAIL: export of $input replaced the target"; failed=1; }
done
[ "$native" = 0 ] || contains "not an FMC plan: this is an FS2004 .pln plan"

# Export says what the format cannot carry.
run 0 export plan.pln --to fms -o plan.fms
contains "the fms export drops waypoint names"

# A write that fails part-way (here past a file size limit of 1 KiB)
# leaves the earlier file whole and no temporary beside it; status 2.
{
    echo '<?xml version="1.0"?><gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><rte>'
    for i in $(seq 0 39); do
        echo "<rtept lat=\"59.$((10 + i))\" lon=\"-1.$((10 + i))\"><name>P$i</name></rtept>"
    done
    echo '</rte></gpx>'
} >long.gpx
if [ "$native" = 1 ]; then
    mkdir limited && cp EGPB-EGPA.pln limited/old.pln && cp notes.txt limited/old.gpx
    limit=(bash -c 'ulimit -f 1; exec "$@"' limit)
    wrapped 2 "${limit[@]}" -- import long.gpx -o limited/old.pln
    contains "limited/old.pln: cannot write the file: File too large"
    run 0 import long.gpx -o long.pln
    wrapped 2 "${limit[@]}" -- export long.pln --to gpx -o limited/old.gpx
    contains "limited/old.gpx: cannot write the file: File too large"
    cmp -s limited/old.pln EGPB-EGPA.pln || { echo "FAIL: a failed import cut the earlier plan"; failed=1; }
    cmp -s limited/old.gpx notes.txt || { echo "FAIL: a failed export cut the earlier file"; failed=1; }
    [ "$(ls -A limited | tr '\n' ' ')" = "old.gpx old.pln " ] ||
        { echo "FAIL: left behind: $(ls -A limited)"; failed=1; }
fi
run 2 import
run 2 import source.pln --cruise high
contains "--cruise takes FL350 or 35000"
run 2 import source.pln --departure-runway 27
run 2 export EGPB-EGPA.pln --to kml
run 2 frobnicate
run 0 --version
contains "fmcplan (Azimuth Flight Deck) "
run 0 --help
exit $failed
