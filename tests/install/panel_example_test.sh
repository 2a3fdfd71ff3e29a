#!/usr/bin/env bash
# The panel configuration examples of INSTALL.txt, loaded in simhost as a
# panel window would: every [WindowNN] section of the guide that holds a
# gauge line becomes a load of that file!gauge name, a frame and a picture
# at the line's width and height. The gauge name must be the one the
# library holds, the window's size_mm must match the gauge's size, and each
# picture must come out at that size.
#
#   panel_example_test.sh INSTALL.txt GAUGE_DIR SIMHOST_COMMAND...
#
# SIMHOST_COMMAND is the simhost program with anything that must come before
# it (for example `wine simhost.exe`); GAUGE_DIR holds the gauge libraries.
set -u
if [ $# -lt 3 ]; then
    echo "usage: $0 INSTALL.txt GAUGE_DIR SIMHOST_COMMAND..." >&2
    exit 2
fi
guide=$1
export SIMHOST_GAUGE_DIR=$(cd "$2" && pwd)
shift 2
simhost=("$@")
# A simhost given by a relative path is found from the work folder too.
last=$((${#simhost[@]} - 1))
if [ -e "${simhost[$last]}" ]; then
    simhost[$last]=$(cd "$(dirname "${simhost[$last]}")" && pwd)/$(basename "${simhost[$last]}")
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/panel_example.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The examples: one "window size_w size_h file gauge x y w h" row per gauge
# line, read from the indented [WindowNN] sections (CR LF or LF).
tr -d '\r' <"$guide" | awk '
    /^ *\[Window[0-9]+\]/ { window = $1; gsub(/[][ ]/, "", window); size = ""; next }
    /^ *\[/ { window = ""; next }
    window != "" && /^ *size_mm=/ { size = $0; sub(/^ *size_mm=/, "", size); gsub(/ /, "", size); next }
    window != "" && /^ *gauge[0-9]+=/ {
        line = $0; sub(/^ *gauge[0-9]+=/, "", line); gsub(/ /, "", line)
        split(line, f, ","); split(f[1], g, "!"); split(size, s, ",")
        print window, s[1], s[2], g[1], g[2], f[2], f[3], f[4], f[5]
    }' >"$work/examples"

count=$(wc -l <"$work/examples")
if [ "$count" -lt 6 ]; then
    echo "FAIL: INSTALL.txt shows $count gauge lines in [WindowNN] sections; expected the three gauges at two sizes"
    exit 1
fi

failed=0
n=0
: >"$work/panel.sim"
while read -r window width height file gauge x y w h; do
    n=$((n + 1))
    if [ "$width,$height" != "$w,$h" ] || [ "$x,$y" != "0,0" ]; then
        echo "FAIL: $window: size_mm=$width,$height but the gauge line places $file at $x,$y size $w,$h"
        failed=1
    fi
    printf 'load %s!%s example%d\nframe\npng example%d.png %sx%s\nunload\n' \
        "$file" "$gauge" "$n" "$n" "$w" "$h" >>"$work/panel.sim"
done <"$work/examples"

if ! (cd "$work" && "${simhost[@]}" run --dir "$work" "$work/panel.sim"); then
    echo "FAIL: simhost could not load the examples:"
    cat "$work/panel.sim"
    exit 1
fi

# Each picture's size, from its PNG header (width and height, big-endian,
# at bytes 16 and 20).
n=0
while read -r window width height file gauge x y w h; do
    n=$((n + 1))
    size=$(od -An -tu1 -j16 -N8 "$work/example$n.png" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    if [ "$size" != "${w}x${h}" ]; then
        echo "FAIL: $window ($file at ${w}x${h}) drew a picture of $size"
        failed=1
    fi
done <"$work/examples"

[ $failed -eq 0 ] && echo "INSTALL.txt: $count gauge lines loaded and drawn at their sizes"
exit $failed
