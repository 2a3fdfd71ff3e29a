#!/usr/bin/env bash
# simhost's command line as a table: each case runs simhost with its
# arguments in a fresh folder and must end with the given status and print
# the given first line on the given stream; a * in the line stands for any
# text (such as a folder's absolute path).
#
#   simhost_cli_test.sh SIMHOST GAUGE_DIR VERSION
#
# GAUGE_DIR holds the Linux gauge libraries; VERSION is the project's
# version, which the usage and --version lines must show.
set -u
if [ $# -ne 3 ]; then
    echo "usage: $0 SIMHOST GAUGE_DIR VERSION" >&2
    exit 2
fi
simhost=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
export SIMHOST_GAUGE_DIR=$(cd "$2" && pwd)
version=$3
product="simhost (Azimuth Flight Deck) $version"

work=$(mktemp -d "${TMPDIR:-/tmp}/simhost_cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir folder
printf 'load NavComputer.gau\n' >load_gau.sim
printf 'load NoSuchGauge.gau\n' >load_missing_gau.sim
printf 'load NavComputer!ORLAN-AIRBUS-MCP-v4s\n' >load_wrong_name.sim

failed=0
# check STATUS STREAM FIRST_LINE_PATTERN ARGS...
check() {
    local status=$1 stream=$2 pattern=$3
    shift 3
    "$simhost" "$@" >stdout 2>stderr </dev/null
    local got=$? line glob
    line=$(head -n 1 "$stream")
    glob=${pattern//\\/\\\\}
    glob=${glob//[/\\[}
    glob=${glob//]/\\]}
    glob=${glob//\?/\\?}
    if [ "$got" -ne "$status" ] || [[ "$line" != $glob ]]; then
        echo "FAIL: simhost $*"
        echo "  expected status $status, $stream starting: $pattern"
        echo "  got status $got, $stream starting: $line"
        failed=1
    fi
    # Help and version print on standard output alone.
    if [ "$stream" = stdout ] && [ "$status" -eq 0 ] && [ -s stderr ]; then
        echo "FAIL: simhost $*: printed on standard error: $(head -n 1 stderr)"
        failed=1
    fi
}

#     status stream  first line                                                args
# Help and version forms.
check 2 stderr "$product: the stand-in for the simulator's panel system"
check 0 stdout "$product: the stand-in for the simulator's panel system"      --help
check 0 stdout "$product: the stand-in for the simulator's panel system"      -h
check 0 stdout "$product: the stand-in for the simulator's panel system"      help
check 0 stdout "$product"                                                      --version
check 0 stdout "usage: simhost run [--dir DIR] SCRIPT|-"                       run --help
check 0 stdout "usage: simhost run [--dir DIR] SCRIPT|-"                       run -h
check 0 stdout "usage: simhost run [--dir DIR] SCRIPT|-"                       help run
check 0 stdout "usage: simhost fly [--plan FILE.pln] *"                        fly --help
check 0 stdout "usage: simhost fly [--plan FILE.pln] *"                        fly --scale 5 -h
check 0 stdout "usage: simhost fly [--plan FILE.pln] *"                        help fly
check 0 stdout "usage: simhost serve *"                                        serve --help
check 0 stdout "usage: simhost serve *"                                        help serve
# Unknown subcommands and options are named.
check 2 stderr "simhost: unknown subcommand 'launch'"                          launch
check 2 stderr "simhost: unknown subcommand 'launch'"                          help launch
check 2 stderr "simhost: unknown option '--verbose'"                           --verbose
check 2 stderr "simhost run: unknown option '--verbose'"                       run --verbose x.sim
check 2 stderr "simhost run: no script given"                                  run
check 2 stderr "simhost run: --dir needs a folder"                             run x.sim --dir
check 2 stderr "simhost run: one script at a time: 'b.sim' is a second one"    run a.sim b.sim
check 2 stderr "simhost fly: unknown option '--speed'"                         fly --speed 5
check 2 stderr "simhost fly: unexpected argument 'KLAX-KSAN.pln'"              fly KLAX-KSAN.pln
check 2 stderr "simhost fly: --scale takes a number from 0.1 to 1000, not 'fast'" fly --scale fast
check 2 stderr "simhost fly: --plan needs a value"                             fly --plan
check 2 stderr "simhost serve: unknown option '--bogus'"                       serve --bogus
# Files that cannot be read say why.
check 2 stderr "simhost run: cannot read missing.sim: No such file or directory" run missing.sim
check 2 stderr "simhost run: cannot read folder: it is a folder"               run folder
check 2 stderr "simhost run: cannot enter nowhere: No such file or directory"  run --dir nowhere load_gau.sim
check 2 stderr "simhost fly: cannot read the plan missing.pln: No such file or directory" fly --plan missing.pln
# A Windows library named on Linux: the library to load instead, and where it was looked for.
check 1 stderr "error 1: cannot load NavComputer.gau: a .gau is the Windows library; on Linux the gauge library is NavComputer.so, found as $SIMHOST_GAUGE_DIR/NavComputer.so (write 'load NavComputer' for both systems)" run load_gau.sim
check 1 stderr "error 1: cannot load NoSuchGauge.gau: a .gau is the Windows library; on Linux the gauge library is NoSuchGauge.so, and it is not in $work or $SIMHOST_GAUGE_DIR" run load_missing_gau.sim
# A plan in another format: imported first and said (the flight then stops
# at its one-minute limit, status 1), or refused with the reason.
samples=$(cd "$(dirname "$0")/../fmcplan/samples" && pwd)
check 1 stdout "simhost fly: imported $samples/fsx-ksea-kolm.pln (an FSX/Prepar3D/MSFS XML .pln plan) into $work/out/simhost-fly-dir/NavData/FlightPlans/KSEA-KOLM.pln, 6 records" fly --plan "$samples/fsx-ksea-kolm.pln" --time simulated --limit 1 --out out
check 2 stderr "simhost fly: cannot import $samples/track-only.gpx:3: this GPX file holds a flown track (<trk>), not a route (<rte>)" fly --plan "$samples/track-only.gpx" --out out
# A relative SIMHOST_GAUGE_DIR names a folder where simhost was started,
# also once the script runs inside --dir.
ln -s "$SIMHOST_GAUGE_DIR" gauges
printf 'load NavComputer\nget 0x6d\n' >load_from_gauge_dir.sim
SIMHOST_GAUGE_DIR=gauges check 0 stdout "var 0x6d 0"                          run --dir folder load_from_gauge_dir.sim
# A gauge name that the library does not hold.
check 1 stderr "error 1: NavComputer holds the gauge ORLAN-Airbus-FMC-v3s, not ORLAN-AIRBUS-MCP-v4s" run load_wrong_name.sim

[ $failed -eq 0 ] && echo "all simhost command-line cases passed"
exit $failed
