#!/usr/bin/env bash
# Checks the simmer's package: scripts/package.sh run twice on the same
# Windows tree gives the same bytes; the zip is named with the project's
# version and holds the gauges, the sample plans, the plan tool, INSTALL.txt,
# CHANGELOG.md and LICENSE; the text files have Windows line ends and
# INSTALL.txt names the version; the gauges and the tool carry no link time;
# the packaged tool imports the samples as expected; and the panel example of the
# packaged INSTALL.txt loads in the native simhost, and with the packaged
# gauges in simhost.exe under Wine.
#
#   check_package.sh WINDOWS_BUILD NATIVE_BUILD
set -u
if [ $# -ne 2 ]; then
    echo "usage: $0 WINDOWS_BUILD NATIVE_BUILD" >&2
    exit 2
fi
repo=$(cd "$(dirname "$0")/../.." && pwd)
win=$1 native=$2

version=$(sed -n 's/^#define PRODUCT_VERSION "\(.*\)"$/\1/p' "$win/generated/product_version.h")
zip=$repo/out/azimuth-flight-deck-$version.zip
work=$(mktemp -d "${TMPDIR:-/tmp}/package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

bash "$repo/scripts/package.sh" "$win" >"$work/first.log" 2>&1 || { cat "$work/first.log"; exit 1; }
[ -f "$zip" ] || { echo "FAIL: no $zip"; exit 1; }
cp "$zip" "$work/first.zip"
bash "$repo/scripts/package.sh" "$win" >"$work/second.log" 2>&1 || { cat "$work/second.log"; exit 1; }
cmp -s "$work/first.zip" "$zip" || fail "two runs of the package command gave different zips"

mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip") || fail "the zip does not unpack"
for entry in Gauges/NavComputer.gau Gauges/GuidancePanel.gau Gauges/NavDisplay.gau \
        NavData/FlightPlans/KLAX-KSAN.pln \
        Tools/fmcplan.exe INSTALL.txt CHANGELOG.md LICENSE; do
    [ -s "$work/unpacked/$entry" ] || fail "the zip lacks $entry"
done

for text in INSTALL.txt CHANGELOG.md LICENSE; do
    file=$work/unpacked/$text
    [ -f "$file" ] || continue
    lines=$(wc -l <"$file")
    crlf=$(grep -c $'\r$' "$file")
    [ "$lines" -eq "$crlf" ] || fail "$text: $((lines - crlf)) of $lines lines do not end in CR LF"
done
if [ -f "$work/unpacked/INSTALL.txt" ]; then
    head -n 1 "$work/unpacked/INSTALL.txt" | grep -q "Azimuth Flight Deck $version" ||
        fail "INSTALL.txt's title does not name version $version"
    ! grep -q '@PRODUCT_VERSION@' "$work/unpacked/INSTALL.txt" || fail "INSTALL.txt keeps a placeholder"
fi
grep -q "^## $version" "$repo/CHANGELOG.md" || fail "CHANGELOG.md has no section for $version"

# The PE header's link time: 4 bytes, 8 past the header, whose offset is
# the word at 0x3c.
word() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
for gau in "$work"/unpacked/Gauges/*.gau "$work"/unpacked/Tools/*.exe; do
    stamp=$(word "$gau" $(($(word "$gau" 60) + 8)))
    [ "$stamp" = 0 ] || fail "$(basename "$gau") carries a link time ($stamp)"
done

# The packaged guide's panel example: with the native gauges in simhost,
# and with the packaged gauges themselves in simhost.exe under Wine.
if [ -f "$work/unpacked/INSTALL.txt" ]; then
    bash "$repo/tests/install/panel_example_test.sh" "$work/unpacked/INSTALL.txt" "$native/gauges" \
        "$native/simhost/simhost" || fail "the packaged INSTALL.txt's panel example"
    if command -v wine >/dev/null && [ -f "$win/simhost/simhost.exe" ]; then
        WINEDEBUG=-all bash "$repo/tests/install/panel_example_test.sh" "$work/unpacked/INSTALL.txt" \
            "$work/unpacked/Gauges" wine "$win/simhost/simhost.exe" ||
            fail "the packaged INSTALL.txt's panel example with the packaged gauges under Wine"
    fi
fi

# The packaged plan tool imports every sample as the tests expect.
if command -v wine >/dev/null && [ -f "$work/unpacked/Tools/fmcplan.exe" ]; then
    WINEDEBUG=-all bash "$repo/tests/fmcplan/import_samples.sh" "$work/unpacked/Tools/fmcplan.exe" \
        "$repo/tests/fmcplan" wine >"$work/fmcplan.log" 2>&1 ||
        { cat "$work/fmcplan.log"; fail "the packaged fmcplan.exe's imports"; }
fi

[ $failed -eq 0 ] && echo "package $(basename "$zip"): reproducible, complete, CR LF text, no link times"
exit $failed
