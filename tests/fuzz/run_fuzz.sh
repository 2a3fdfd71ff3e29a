#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build (every BUILD/tests/fuzz/*_fuzz, or
# the NAMES given, without the _fuzz) one after another, sharing SECONDS
# evenly among them. Each runs over a scratch corpus seeded with
# tests/fuzz/seeds/<name>/ and the files that tests/fuzz/<name>.seeds names
# (one shell pattern a line, from the repository's root), with
# tests/fuzz/<name>.dict as its dictionary and the libFuzzer options of
# tests/fuzz/<name>.options when they exist. Prints one line of figures per
# target (runs, coverage, seconds); its whole output is in
# BUILD/fuzz-logs/<name>.log. Ends non-zero when any target found a crash,
# leak, hang or undefined behaviour; the input is kept as
# BUILD/fuzz-artifacts/<name>-crash-*.
#
# FUZZ_SEED=N fixes libFuzzer's random seed: the test command's bounded runs
# take the same path through the inputs on every machine (as far as the
# time allows), so what they find does not come and go from run to run;
# runs by hand leave it unset and explore anew each time.
#
#   [FUZZ_SEED=N] run_fuzz.sh BUILD SECONDS [NAMES...]
set -u
build=$(cd "$1" && pwd)
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/tests/fuzz

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for binary in "$build"/tests/fuzz/*_fuzz; do
        [ -x "$binary" ] && names+=("$(basename "$binary" _fuzz)")
    done
fi
if [ ${#names[@]} -eq 0 ]; then
    echo "no fuzz targets in $build/tests/fuzz" >&2
    exit 2
fi
each=$((seconds / ${#names[@]}))
[ "$each" -lt 1 ] && each=1

scratch=$(mktemp -d "${TMPDIR:-/tmp}/fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/fuzz-logs" "$build/fuzz-artifacts"
failed=()
for name in "${names[@]}"; do
    binary=$build/tests/fuzz/${name}_fuzz
    if [ ! -x "$binary" ]; then
        echo "$name: no target $binary"
        failed+=("$name")
        continue
    fi
    corpus=$scratch/$name/corpus
    seeds=$scratch/$name/seeds
    mkdir -p "$corpus" "$seeds"
    [ -d "$here/seeds/$name" ] && cp -R "$here/seeds/$name/." "$seeds/"
    if [ -f "$here/$name.seeds" ]; then
        n=0
        while read -r pattern; do
            [ -z "$pattern" ] && continue
            for file in $root/$pattern; do
                [ -f "$file" ] && cp "$file" "$seeds/$((n++))_$(basename "$file")"
            done
        done <"$here/$name.seeds"
    fi
    options=(-max_total_time="$each" -timeout=20 -close_fd_mask=3 -print_final_stats=1
             -artifact_prefix="$build/fuzz-artifacts/$name-")
    [ -n "${FUZZ_SEED:-}" ] && options+=(-seed="$FUZZ_SEED")
    [ -f "$here/$name.dict" ] && options+=(-dict="$here/$name.dict")
    [ -f "$here/$name.options" ] && read -r -a extra <"$here/$name.options" && options+=("${extra[@]}")
    log=$build/fuzz-logs/$name.log
    start=$(date +%s)
    (cd "$scratch/$name" && "$binary" "${options[@]}" "$corpus" "$seeds") >"$log" 2>&1
    status=$?
    took=$(($(date +%s) - start))
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    corpus_size=$(ls "$corpus" | wc -l)
    if [ "$status" -ne 0 ]; then
        echo "$name: FAILED after ${took} s (status $status); see $log"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -8 | sed 's/^/    /'
        failed+=("$name")
    else
        echo "$name: ${runs:-?} runs, ${cov:-cov: ?}, corpus $corpus_size, ${took} s"
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}"
    exit 1
fi
