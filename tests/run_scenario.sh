#!/usr/bin/env bash
# Runs one simhost scenario and compares what it prints with what it must.
#
#   run_scenario.sh SCENARIO.sim GAUGE_DIR SIMHOST_COMMAND...
#
# SIMHOST_COMMAND is the simhost program with anything that must come before
# it (for example `wine simhost.exe`); GAUGE_DIR holds the gauge libraries
# that the scenario loads by name (exported as SIMHOST_GAUGE_DIR).
#
# Beside NAME.sim:
#   NAME.out  what simhost must print on standard output (required);
#   NAME.err  what it must print on standard error; the run must then end
#             with a non-zero status. Without it the run must succeed.
#   NAME.dir/ a fixture folder, copied into a fresh temporary folder that
#             becomes the gauges' current directory (--dir).
# Carriage returns are dropped before comparing, so that a Windows build's
# output compares the same. On a mismatch the differences are shown.
set -u

if [ $# -lt 3 ]; then
    echo "usage: $0 SCENARIO.sim GAUGE_DIR SIMHOST_COMMAND..." >&2
    exit 2
fi
scenario=$1
gauge_dir=$2
shift 2
base=${scenario%.sim}

work=$(mktemp -d "${TMPDIR:-/tmp}/scenario.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/dir"
if [ -d "$base.dir" ]; then
    cp -R "$base.dir/." "$work/dir/"
fi

export SIMHOST_GAUGE_DIR=$gauge_dir
"$@" run --dir "$work/dir" "$scenario" >"$work/stdout.raw" 2>"$work/stderr.raw"
status=$?
tr -d '\r' <"$work/stdout.raw" >"$work/stdout"
tr -d '\r' <"$work/stderr.raw" >"$work/stderr"

failed=0
if ! diff -u --label "expected $(basename "$base").out" --label "simhost stdout" \
        "$base.out" "$work/stdout"; then
    failed=1
fi
if [ -f "$base.err" ]; then
    if [ "$status" -eq 0 ]; then
        echo "simhost exited with status 0; the scenario expects a failure"
        failed=1
    fi
    if ! diff -u --label "expected $(basename "$base").err" --label "simhost stderr" \
            "$base.err" "$work/stderr"; then
        failed=1
    fi
elif [ "$status" -ne 0 ]; then
    echo "simhost exited with status $status; standard error:"
    cat "$work/stderr"
    failed=1
fi
exit $failed
