#!/usr/bin/env bash
# Imports every sample source and compares what the tool writes with the
# expected files: the plan byte for byte (expected/NAME.pln), what it prints
# (expected/NAME.out, line ends aside) and its exit status (a refused
# source has no .pln). The same expected files serve the Linux tool and
# fmcplan.exe under Wine, so the two write identical plans.
#
#   import_samples.sh FMCPLAN TESTS_FMCPLAN_DIR [PREFIX...]
#   import_samples.sh --update FMCPLAN TESTS_FMCPLAN_DIR   (rewrites the expected files)
set -u
update=0
if [ "${1:-}" = --update ]; then
    update=1
    shift
fi
fmcplan=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(cd "$2" && pwd)
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/fmcplan-samples.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
for sample in "$dir"/samples/*; do
    name=$(basename "$sample")
    cp "$sample" "$work/$name"
    (cd "$work" && "$@" "$fmcplan" import "$name" -o "$name.plan" >"$name.stdout" 2>&1 </dev/null
     echo "status $?" >>"$name.stdout")
    tr -d '\r' <"$work/$name.stdout" >"$work/$name.out"
    if [ $update -eq 1 ]; then
        cp "$work/$name.out" "$dir/expected/$name.out"
        rm -f "$dir/expected/$name.pln"
        [ -f "$work/$name.plan" ] && cp "$work/$name.plan" "$dir/expected/$name.pln"
        continue
    fi
    if ! diff -u "$dir/expected/$name.out" "$work/$name.out"; then
        echo "FAIL: $name: what import printed differs"
        failed=1
    fi
    if [ -f "$dir/expected/$name.pln" ] || [ -f "$work/$name.plan" ]; then
        if ! cmp "$dir/expected/$name.pln" "$work/$name.plan"; then
            echo "FAIL: $name: the plan differs from expected/$name.pln"
            failed=1
        fi
    fi
done
[ $failed -eq 0 ] && echo "all samples imported as expected"
exit $failed
