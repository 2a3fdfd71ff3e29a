#!/bin/bash
# The test command: installs what the build needs (on a fresh Debian
# machine), builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/asan, and runs every test (unit tests
# and simhost scenarios), showing the output of any that fails.
#
#   scripts/test.sh
#
# Each step is one function below; later steps (the Windows build under
# Wine, ThreadSanitizer, fuzzing) are added as further steps in `main`.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=2 # the machines are shared: never more than two compile jobs
# Named shared-memory blocks belong to the whole machine: this run's gauges
# prefix theirs, so that another run on the same machine never meets them.
export GAUGE_SHM_PREFIX="run$$_"

# Debian packages the native build and tests need.
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libstb-dev fonts-liberation2 libagg-dev
          libasound2-dev libcpp-httplib-dev nlohmann-json3-dev libpugixml-dev libgeographiclib-dev
          libcli11-dev python3 python3-selenium chromium chromium-driver) # the last three: simhost serve's browser test

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages that are missing; does nothing when all are there.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "== installing ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure DIR CMAKE_OPTIONS...: configures DIR with compiler warnings as
# errors (a user's build only shows them). A tree made by an earlier run
# takes the options again, quietly, so that an option added since reaches it.
configure() {
    local dir=$1
    shift
    if [ -f "$dir/build.ninja" ]; then
        cmake "$dir" -DGAUGES_WERROR=ON "$@" >/dev/null
    else
        cmake -G Ninja -S "$repo" -B "$dir" -DGAUGES_WERROR=ON "$@"
    fi
}

# build_tree DIR CMAKE_OPTIONS...: configures DIR, then builds all of it.
build_tree() {
    local dir=$1
    shift
    configure "$dir" "$@"
    ninja -C "$dir" -j"$jobs"
}

step_packages() {
    install_packages "${packages[@]}"
}

# The AddressSanitizer tree is also the fault injection build: its platform
# layer can be made to fail any call at its N-th use (platform/fault.h), and
# the faults.platform test runs the whole life of both gauges once per
# call site and use.
step_asan() {
    echo "== build/asan: AddressSanitizer and UndefinedBehaviorSanitizer"
    build_tree "$repo/build/asan" -DCMAKE_BUILD_TYPE=Debug -DGAUGES_SANITIZE=ON -DGAUGES_FAULTS=ON
    echo "== tests (build/asan)"
    (cd "$repo/build/asan" && ctest --output-on-failure -j"$jobs")
}

# A full Release tree (build/release-tests): every target, the tests
# included, optimised as a user builds it, with warnings as errors, so that
# the optimiser's warnings, which the Debug trees never see, cannot come
# back. The Windows step builds its layout test of the .gau files here too.
# Then the gauges alone, configured as on a machine without the packages of
# the tools and tests.
step_release() {
    echo "== build/release-tests: Release, every target, warnings as errors"
    build_tree "$repo/build/release-tests" -DCMAKE_BUILD_TYPE=Release
    echo "== build/gauges-only: the gauges without the tools' and tests' packages"
    bash "$repo/tests/build/gauges_only.sh" "$repo" "$repo/build/gauges-only" -DGAUGES_WERROR=ON
}

# The FMC's sequencer threads under ThreadSanitizer (build/tsan): the test
# program that starts and stops them thousands of times with a stand-in
# host, the kill and unload stress of both gauges, then the scenarios in
# which the gauge runs them inside simhost. Only those targets are built; a
# race or a thread never waited for fails.
step_tsan() {
    local tsan=$repo/build/tsan
    echo "== build/tsan: ThreadSanitizer, the sequencer threads"
    configure "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAUGES_TSAN=ON
    ninja -C "$tsan" -j"$jobs" guidance_sequencer_test simhost NavComputer GuidancePanel NavDisplay kill_stress
    local scenario
    (
        export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
        "$tsan/tests/unit/guidance/guidance_sequencer_test"
        # Kill and unload of the three gauges at random moments of a flight.
        "$tsan/tests/stress/kill_stress" "$tsan/fmc/NavComputer.so" \
            "$tsan/panel/GuidancePanel.so" "$tsan/display/NavDisplay.so" "$repo/tests/stress/dir" 300
        for scenario in "$repo"/tests/scenarios/fmc/sequencer_*.sim \
                        "$repo"/tests/scenarios/fmc/guidance_heading_steps.sim \
                        "$repo"/tests/scenarios/fmc/exec_autopilot_drop.sim \
                        "$repo"/tests/scenarios/fmc/clock_simulated_steps.sim; do
            echo "scenario $(basename "$scenario" .sim)"
            bash "$repo/tests/run_scenario.sh" "$scenario" "$tsan/fmc" "$tsan/simhost/simhost"
        done
    )
}

# Every fuzz target (clang's libFuzzer with ASan and UBSan; the gauge
# libraries and simhost's host compiled with the fuzzer's coverage), run one
# after another over their seeds, within five minutes in all: 190 s for the
# gauges' and simhost's seven and 100 s for the six of the plan tool; longer
# by hand with tests/fuzz/run_fuzz.sh build/fuzz SECONDS [NAMES...]. The
# seed is fixed here, so that this step finds the same things on every run;
# the runs by hand explore with fresh seeds.
step_fuzz() {
    install_packages clang libclang-rt-14-dev
    echo "== build/fuzz: fuzz targets (clang, libFuzzer)"
    CC=clang CXX=clang++ configure "$repo/build/fuzz" -DGAUGES_FUZZ=ON -DGAUGES_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
    local targets
    targets=$(ninja -C "$repo/build/fuzz" -t targets all | grep -E '^[a-z0-9_]+_fuzz: phony' |
        grep -v '^cmake_' | cut -d: -f1)
    # shellcheck disable=SC2086 # one word per target
    ninja -C "$repo/build/fuzz" -j"$jobs" $targets
    local binary names=() tool=()
    for binary in "$repo"/build/fuzz/tests/fuzz/*_fuzz; do
        binary=$(basename "$binary" _fuzz)
        if [[ $binary == fmcplan_* ]]; then tool+=("$binary"); else names+=("$binary"); fi
    done
    echo "== fuzz targets of the gauges and simhost, 190 s in all"
    FUZZ_SEED=1 "$repo/tests/fuzz/run_fuzz.sh" "$repo/build/fuzz" 190 "${names[@]}"
    echo "== fuzz targets of the plan tool, 100 s in all"
    FUZZ_SEED=1 "$repo/tests/fuzz/run_fuzz.sh" "$repo/build/fuzz" 100 "${tool[@]}"
}

# The Windows build (mingw-w64 i686): objdump and raw-byte checks of the
# .gau files, then the Windows tests and every scenario under Wine with
# simhost.exe, against the same expected outputs.
step_windows() {
    bash "$repo/scripts/test-windows.sh" "$repo/build/win" "$repo/build/release-tests"
}

# The simmer's package from the Windows tree: reproducible, complete, its
# guide's panel example loaded in the native simhost.
# The flight corpus: the route files checked against their data, then every
# route imported with fmcplan and flown on the simulated clock by the
# release build (build/release-tests, built by step_release), two at a time;
# out/flights/report.md has a row per route with a link to its track plot.
step_corpus() {
    local release=$repo/build/release-tests
    echo "== flight corpus: route files"
    python3 "$repo/tests/flights/make_routes.py" --check
    echo "== flight corpus: every route flown on the simulated clock (out/flights)"
    "$release/flight/fly_corpus" --routes "$repo/tests/flights" --fmcplan "$release/fmcplan/fmcplan" \
        --simhost "$release/simhost/simhost" --out "$repo/out/flights" --jobs "$jobs"
}

step_package() {
    echo "== package"
    bash "$repo/tests/package/check_package.sh" "$repo/build/win" "$repo/build/asan"
}

main() {
    step_packages
    step_asan
    step_release
    step_corpus
    step_tsan
    step_windows
    step_package
    step_fuzz
    echo "== all tests passed"
}

main "$@"
