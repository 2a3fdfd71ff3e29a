#!/bin/bash
# Runs one two-process case: simhost holds the guidance panel while
# nd_partner, started as a separate process for each step, opens the shared
# block by name as the navigation display instrument would.
#
#   run_with_partner.sh SIMHOST PARTNER CASE EXPECTED
#
# CASE is a simhost script in which lines starting with "partner" are
# nd_partner commands. simhost reads the other lines from a FIFO as they
# come, so the partner's steps fall between its commands; the partner's
# `await` steps wait (bounded) until simhost has done what came before, by
# watching the block itself. The transcript is the partner's output in
# order, then "--- simhost" and simhost's own output, which it writes at the
# end; it must equal EXPECTED.
set -u
if [ $# -ne 4 ]; then
    echo "usage: $0 SIMHOST PARTNER CASE EXPECTED" >&2
    exit 2
fi
simhost=$1 partner=$2 case_file=$3 expected=$4
work=$(mktemp -d)
pid=
created=() # blocks a `partner create` left behind, removed whatever happens
cleanup() {
    exec 3>&- 2>/dev/null
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
    for name in "${created[@]}"; do "$partner" remove "$name"; done
    rm -rf "$work"
}
trap cleanup EXIT
trap '' PIPE # a simhost that ended early shows as a failed write, not a killed test

mkfifo "$work/in"
"$simhost" run - <"$work/in" >"$work/simhost.out" 2>"$work/simhost.err" &
pid=$!
exec 3>"$work/in"

transcript=$work/transcript
: >"$transcript"
while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
    partner\ *)
        # Words split on blanks; BYTES write a blank as \x20.
        read -r -a words <<<"${line#partner }"
        [ "${words[0]:-}" = create ] && created+=("${words[1]:-}")
        "$partner" "${words[@]}" >>"$transcript" 2>>"$work/partner.err"
        status=$?
        [ $status -eq 0 ] || echo "partner exit $status: ${line#partner }" >>"$transcript"
        ;;
    *)
        printf '%s\n' "$line" >&3 || echo "simhost gone before: $line" >>"$transcript"
        ;;
    esac
done <"$case_file"

exec 3>&-
wait "$pid"
status=$?
pid=
echo "--- simhost" >>"$transcript"
cat "$work/simhost.out" >>"$transcript"
[ $status -eq 0 ] || echo "simhost exit $status" >>"$transcript"

if ! diff -u "$expected" "$transcript"; then
    echo "--- simhost stderr" >&2
    cat "$work/simhost.err" >&2
    [ -f "$work/partner.err" ] && { echo "--- partner stderr" >&2; cat "$work/partner.err" >&2; }
    exit 1
fi
exit 0
