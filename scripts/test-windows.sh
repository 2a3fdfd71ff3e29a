#!/bin/bash
# The Windows part of the test command: builds the i686 Windows tree with
# mingw-w64 (gauges as .gau, simhost.exe, the Windows test program), checks
# each .gau with objdump and with the raw-byte layout test, and runs under
# Wine the Windows test program and every simhost scenario, against the same
# expected outputs as the Linux run. Installs mingw-w64 and Wine first when
# they are missing.
#
#   scripts/test-windows.sh [WINDOWS_BUILD_DIR [LAYOUT_TEST_BUILD_DIR]]
#
# Defaults: build/win and build/wintest in the repository. The Wine prefix
# lives in the Windows build folder; no Wine process outlives the run.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
win=${1:-$repo/build/win}
native=${2:-$repo/build/wintest}
jobs=2
# shellcheck source=windows-tools.sh
. "$repo/scripts/windows-tools.sh"
windows_cmake_options=(-DGAUGES_WERROR=ON)

export WINEPREFIX=$win/wineprefix
export WINEDEBUG=-all
# No audio driver: a machine without a sound device. No Mono or Gecko offer.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv=d"

# System DLLs a gauge may import; anything else (libstdc++-6.dll,
# libgcc_s_*.dll, libwinpthread-1.dll) would have to be shipped with it.
system_dlls='^(kernel32|user32|gdi32|advapi32|msvcrt|dsound|winmm|ole32|ntdll)\.dll$'

# check_gau FILE: a PE32 DLL exporting exactly Linkage and ImportTable by
# name and importing only system DLLs.
check_gau() {
    local file=$1 dump
    dump=$(i686-w64-mingw32-objdump -p "$file")
    grep -q 'file format pei-i386' <<<"$dump" || { echo "$file: not a pei-i386 image"; return 1; }
    grep -Eq '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)' <<<"$dump" || { echo "$file: not PE32"; return 1; }
    grep -Eq '^[[:space:]]+DLL$' <<<"$dump" || { echo "$file: not a DLL"; return 1; }
    local exports
    exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
                   on && /^[[:space:]]*\[ *[0-9]+\] / {print $NF; next}
                   on {exit}' <<<"$dump" | LC_ALL=C sort | tr '\n' ' ')
    [ "$exports" = "ImportTable Linkage " ] || { echo "$file: exports [$exports]"; return 1; }
    local dll bad=0
    while read -r dll; do
        if ! tr 'A-Z' 'a-z' <<<"$dll" | grep -Eq "$system_dlls"; then
            echo "$file: imports $dll, which is not a Windows system DLL"
            bad=1
        fi
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
    [ $bad -eq 0 ] || return 1
    echo "$(basename "$file"): PE32 DLL, exports Linkage and ImportTable, imports" \
        "$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr '\n' ' ')"
}

stop_wine() {
    wineserver -k 2>/dev/null || true
}

main() {
    install_windows_tools wine

    echo "== $win: the Windows build (mingw-w64 i686)"
    build_windows "$repo" "$win"

    echo "== objdump checks"
    for gau in "$win/fmc/NavComputer.gau" "$win/panel/GuidancePanel.gau" "$win/display/NavDisplay.gau"; do
        check_gau "$gau"
    done

    echo "== raw-byte layout of the .gau files ($native)"
    cmake -G Ninja -S "$repo" -B "$native" -DCMAKE_BUILD_TYPE=Release -DGAUGES_GAU_DIR="$win" >/dev/null
    ninja -C "$native" -j"$jobs" gau_layout_test
    (cd "$native" && ctest --output-on-failure --no-tests=error -R '^gau_layout$')

    echo "== Wine: the Windows test program and every scenario with simhost.exe"
    # The tests start one wineserver for the whole run (building the prefix
    # on the first run) and stop it at the end; should the run break off,
    # it is stopped here, with every Wine process of the prefix.
    trap stop_wine EXIT
    (cd "$win" && ctest --output-on-failure --no-tests=error -j"$jobs")

    # Said, not skipped in silence: the display-instrument cases need a block
    # that another process made and left behind, and read it from a second
    # process. Windows keeps neither: a block lives only while some process
    # holds it, and a second process sees it as whole pages.
    local case names=()
    for case in "$repo"/tests/nd_partner/cases/*.script; do
        [ -e "$case" ] && names+=("nd_partner.$(basename "$case" .script)")
    done
    [ ${#names[@]} -eq 0 ] ||
        echo "== not run under Wine (two-process cases, Linux only): ${names[*]}"
}

main "$@"
