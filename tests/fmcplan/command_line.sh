#!/usr/bin/env bash
# The plan tool's command line: exit statuses (0 done, 1 a source that
# cannot be imported or a plan with an error, 2 a usage error or a file
# that cannot be read), the default output name, and the lines import and
# check print.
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
    "$@" "$fmcplan" "${prefix_args[@]}" >out.txt 2>&1 </dev/null
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: status $got, not $want: ${prefix_args[*]}"
        cat out.txt
        failed=1
    fi
}
run() { prefix_args=("${@:2}"); expect "$1" "${runner[@]}"; }
runner=("$@")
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
run 1 import missing.fms
contains "missing.fms: cannot read the file"
run 1 check source.pln
contains "error: not an FMC plan: this is an FS2004 .pln plan; convert it with: fmcplan import source.pln"
run 2 check missing.pln EGPB-EGPA.pln
contains "missing.pln: error: cannot read the file"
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
