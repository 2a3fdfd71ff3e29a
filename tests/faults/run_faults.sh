#!/usr/bin/env bash
# Fault injection over the whole life of both gauges. Runs flight.sim once
# to count each module's uses of each platform call site, then once more for
# every site and every use, with that one use failing (GAUGE_FAULT, see
# platform/fault.h), and checks each run:
#   - simhost ends with status 0 within the time limit (kill returns), with
#     no sanitizer report and no host rule broken;
#   - the state file is the old one or a whole new one (four lines), never
#     empty or cut, and no temporary file is left beside it;
#   - no named block of the run is left behind;
#   - the FMC shows the documented text of the failure: OPEN ERROR #1 when a
#     plan file cannot be opened or the plan list cannot be read, OPEN ERROR
#     #2 when the plan block cannot be made, the MENU page when the state
#     file cannot be read;
#   - the panel's controls still move their pictures without its block;
#   - after the failure the gauge works again: the re-installed FMC shows
#     PROGRESS of a restored plan (unless the failed use was that
#     re-install's own restore).
#
#   run_faults.sh GAUGE_DIR SIMHOST
# Needs a build configured with GAUGES_FAULTS=ON.
set -u
gauge_dir=$1
simhost=$2
here=$(cd "$(dirname "$0")" && pwd)
export SIMHOST_GAUGE_DIR=$gauge_dir
export GAUGE_TIME_SCALE=10
export GAUGE_SHM_PREFIX="${GAUGE_SHM_PREFIX:-}faults$$_"
work=$(mktemp -d "${TMPDIR:-/tmp}/faults.XXXXXX")
trap 'rm -rf "$work"; rm -f /dev/shm/"$GAUGE_SHM_PREFIX"*' EXIT
old_state=$here/dir/Gauges/fp.tmp

# run_once NAME [FAULT]: one run in a fresh copy of the fixture folder.
run_once() {
    local name=$1 fault=${2:-}
    rm -rf "$work/$name"
    mkdir -p "$work/$name"
    cp -R "$here/dir/." "$work/$name/dir/"
    GAUGE_FAULT=$fault GAUGE_FAULT_COUNTS=$work/$name/counts \
        timeout 60 "$simhost" run --dir "$work/$name/dir" "$here/flight.sim" \
        >"$work/$name/stdout" 2>"$work/$name/stderr"
    echo $? >"$work/$name/status"
}

failures=0
fail() {
    echo "FAIL $1: $2"
    sed 's/^/    /' "$work/$3/stderr" | head -20
    failures=$((failures + 1))
}

# The panel's icon lines, which must not depend on any failure.
icons() { grep '^icon ' "$work/$1/stdout"; }
# The last screen printed: the re-installed FMC on PROGRESS.
last_screen() { awk '/^text 0 /{s=""} /^text /{s=s $0 "\n"} END{printf "%s", s}' "$work/$1/stdout"; }

check_run() {
    local name=$1 module=$2 site=$3 use=$4 uses=$5
    local label="$module:$site:$use"
    local status
    status=$(cat "$work/$name/status")
    if [ "$status" -ne 0 ]; then
        fail "$label" "simhost ended with status $status" "$name"
        return
    fi
    if grep -qE 'Sanitizer|runtime error|^simhost:' "$work/$name/stderr"; then
        fail "$label" "sanitizer report or host rule broken" "$name"
        return
    fi
    if ! grep -q "^fault: $module $site $use\$" "$work/$name/stderr"; then
        echo "skip $label: not reached in this run"
        return
    fi
    local state=$work/$name/dir/Gauges/fp.tmp
    if compgen -G "$state*.new" >/dev/null; then
        fail "$label" "a temporary state file is left" "$name"
    fi
    # An empty file is the whole new one only when the re-install could not
    # load the saved plan: then there is no plan to save.
    local may_be_empty=0
    case "$module:$site" in
    NavComputer:map_file | NavComputer:open_block) [ "$use" -eq "$uses" ] && may_be_empty=1 ;;
    esac
    if ! cmp -s "$state" "$old_state" &&
        ! { [ $may_be_empty -eq 1 ] && [ -f "$state" ] && [ ! -s "$state" ]; } &&
        ! LC_ALL=C grep -qzP '^[^\r\n]+\r\n-?[0-9]+\r\n[0-9]+\r\n[01]\r\n$' "$state"; then
        fail "$label" "the state file is neither the old one nor a whole new one" "$name"
    fi
    if compgen -G "/dev/shm/$GAUGE_SHM_PREFIX*" >/dev/null; then
        fail "$label" "named blocks left: $(ls /dev/shm | grep "^$GAUGE_SHM_PREFIX")" "$name"
        rm -f /dev/shm/"$GAUGE_SHM_PREFIX"*
    fi
    # The first and the last use of the loader's sites are the restores at
    # install; the others are LOAD A FLIGHT PLAN clicks.
    local at_load=0 at_reinstall=0
    [ "$use" -gt 1 ] && [ "$use" -lt "$uses" ] && at_load=1
    [ "$use" -eq "$uses" ] && at_reinstall=1
    local expected=""
    case "$module:$site" in
    NavComputer:map_file) [ $at_load -eq 1 ] && expected='>>> OPEN ERROR #1' ;;
    NavComputer:open_block) [ $at_load -eq 1 ] && expected='>>> OPEN ERROR #2' ;;
    NavComputer:list_files) expected='>>> OPEN ERROR #1' ;;
    NavComputer:read_text) expected='text 0 [             MENU          1/1]' ;;
    esac
    if [ -n "$expected" ] && ! grep -qF "$expected" "$work/$name/stdout"; then
        fail "$label" "the FMC does not show '$expected'" "$name"
    fi
    if [ "$(icons "$name")" != "$(icons baseline)" ]; then
        fail "$label" "the panel's pictures differ from the run without failure" "$name"
    fi
    case "$module:$site" in
    NavComputer:map_file | NavComputer:open_block | NavComputer:read_text)
        [ $at_reinstall -eq 1 ] && return ;;
    esac
    local screen
    screen=$(last_screen "$name")
    if ! grep -q 'PROGRESS' <<<"$screen" || ! grep -q 'DEST' <<<"$screen"; then
        fail "$label" "the re-installed FMC does not show the restored plan's PROGRESS" "$name"
        echo "$screen" | sed 's/^/    /'
    fi
}

run_once baseline
if [ "$(cat "$work/baseline/status")" -ne 0 ] || [ ! -s "$work/baseline/counts" ]; then
    echo "the run without failures did not succeed (or the build has no fault switch):"
    cat "$work/baseline/stderr"
    exit 1
fi
runs=0
while read -r module site uses; do
    [ "$module" = simhost ] && continue # the host's own calls are not under test
    for ((use = 1; use <= uses; ++use)); do
        run_once fault "$module:$site:$use"
        check_run fault "$module" "$site" "$use" "$uses"
        runs=$((runs + 1))
    done
done < <(sort "$work/baseline/counts")
echo "$runs runs with one failing platform call, $failures failed"
[ "$failures" -eq 0 ]
