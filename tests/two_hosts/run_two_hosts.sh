#!/bin/bash
# Runs one two-process case: two simhost processes, A and B, on one machine
# and one folder, as two simulators (or a simulator and a second program)
# would run side by side.
#
#   run_two_hosts.sh CASE EXPECTED GAUGE_DIR SIMHOST_COMMAND...
#
# CASE is a script whose lines are
#   A <simhost command>   a line for host A
#   B <simhost command>   a line for host B
#   sync A|B              wait until that host has done every line sent so far
#   crash A|B             end that host at once (SIGKILL), as a crash would
# Each host reads its lines from a FIFO as they come. `sync` has the host draw
# its current gauge to a marker file and waits (bounded) for the file. A
# CASE.dir beside CASE is copied into a fresh folder that both hosts take as
# --dir. The transcript is "--- A", A's output, "--- B", B's output (a
# crashed host prints nothing: its output dies with it); it must equal
# EXPECTED. SIMHOST_COMMAND is the simhost program with anything that must
# come before it (`wine simhost.exe`).
set -u
if [ $# -lt 4 ]; then
    echo "usage: $0 CASE EXPECTED GAUGE_DIR SIMHOST_COMMAND..." >&2
    exit 2
fi
case_file=$1 expected=$2
export SIMHOST_GAUGE_DIR=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/two_hosts.XXXXXX")
declare -A pid=() crashed=()
cleanup() {
    exec 3>&- 4>&- 2>/dev/null
    local host
    for host in "${!pid[@]}"; do
        kill "${pid[$host]}" 2>/dev/null
        wait "${pid[$host]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap '' PIPE # a host that ended early shows as a failed write

mkdir "$work/dir"
[ -d "${case_file%.*}.dir" ] && cp -R "${case_file%.*}.dir/." "$work/dir/"
for host in A B; do
    mkfifo "$work/$host.in"
    "$@" run --dir "$work/dir" - <"$work/$host.in" >"$work/$host.out" 2>"$work/$host.err" &
    pid[$host]=$!
done
exec 3>"$work/A.in" 4>"$work/B.in"

transcript=$work/transcript
: >"$transcript"
marks=0
send() { # HOST LINE
    local fd=3
    [ "$1" = B ] && fd=4
    printf '%s\n' "$2" >&$fd || echo "host $1 gone before: $2" >>"$transcript"
}
while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
    ''|'#'*) ;;
    [AB]\ *)
        send "${line%% *}" "${line#? }"
        ;;
    sync\ [AB])
        host=${line#sync }
        marks=$((marks + 1))
        mark=sync$marks.png
        send "$host" "png $mark 1"
        for _ in $(seq 600); do
            [ -s "$work/dir/$mark" ] && break
            sleep 0.1
        done
        [ -s "$work/dir/$mark" ] || echo "host $host did not reach: $line" >>"$transcript"
        ;;
    crash\ [AB])
        host=${line#crash }
        kill -KILL "${pid[$host]}" 2>/dev/null
        wait "${pid[$host]}" 2>/dev/null
        unset "pid[$host]"
        crashed[$host]=1
        ;;
    *)
        echo "bad case line: $line" >>"$transcript"
        ;;
    esac
done <"$case_file"

exec 3>&- 4>&-
for host in A B; do
    status=0
    if [ -n "${pid[$host]:-}" ]; then
        wait "${pid[$host]}"
        status=$?
        unset "pid[$host]"
    fi
    echo "--- $host" >>"$transcript"
    if [ -z "${crashed[$host]:-}" ]; then
        tr -d '\r' <"$work/$host.out" >>"$transcript"
        [ $status -eq 0 ] || echo "host $host exit $status" >>"$transcript"
    fi
done

if ! diff -u --label "expected $(basename "$expected")" --label "transcript" "$expected" "$transcript"; then
    for host in A B; do
        [ -s "$work/$host.err" ] && { echo "--- $host stderr" >&2; cat "$work/$host.err" >&2; }
    done
    exit 1
fi
exit 0
