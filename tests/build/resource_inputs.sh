#!/usr/bin/env bash
# Checks that a gauge's embedded resource table is made again whenever its
# resource script or any bitmap or WAVE file the script names changes: each
# of them must be an input of the table in the build tree's Ninja graph.
#
#   resource_inputs.sh BUILD_DIR TABLE RESOURCE_SCRIPT.rc
#
# TABLE is the generated table's path in BUILD_DIR (for example
# fmc/NavComputer_resources.cpp).
set -u
if [ $# -ne 3 ]; then
    echo "usage: $0 BUILD_DIR TABLE RESOURCE_SCRIPT.rc" >&2
    exit 2
fi
build=$1 table=$2 rc=$3
inputs=$(ninja -C "$build" -t query "$table") || exit 1
# The inputs as Ninja names them: absolute, or relative to the build tree.
inputs=$(sed -n '/^  input:/,/^  outputs:/p' <<<"$inputs" | sed -n 's/^    \([^|]\)/\1/p' |
    while read -r path; do
        case $path in
        /*) echo "$path" ;;
        *) realpath -m "$build/$path" ;;
        esac
    done)
rc_dir=$(dirname "$(realpath "$rc")")
wanted=("$(realpath "$rc")")
while read -r file; do
    wanted+=("$(realpath -m "$rc_dir/$file")")
done < <(tr -d '\r' <"$rc" | sed -n -E 's/^[0-9]+ +(BITMAP|WAVE) +"([^"]+)".*/\2/p')
failed=0
for file in "${wanted[@]}"; do
    if ! grep -qxF "$file" <<<"$inputs"; then
        echo "FAIL: $table is not made again when $file changes"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "$table: ${#wanted[@]} inputs, each one rebuilds it"
exit $failed
