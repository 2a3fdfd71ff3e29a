# Helpers for the Windows build, sourced by test-windows.sh and package.sh:
# installing Debian's mingw-w64 cross compiler and Wine when they are
# missing, and configuring and building the i686 Windows tree.

# Runs a command as root (directly, or through sudo).
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

have_mingw() {
    command -v i686-w64-mingw32-g++ >/dev/null && command -v i686-w64-mingw32-windres >/dev/null
}

have_wine() {
    # The 32-bit Wine (wine32:i386) is what runs i686 programs.
    command -v wine >/dev/null && command -v wineserver >/dev/null &&
        dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'ok installed'
}

# install_windows_tools [wine]: installs the cross compiler, and Wine too when
# asked, from Debian's packages. Nothing is done when they are present.
install_windows_tools() {
    local packages=()
    have_mingw || packages+=(g++-mingw-w64-i686)
    command -v zip >/dev/null || packages+=(zip)
    command -v unzip >/dev/null || packages+=(unzip)
    if [ "${1:-}" = wine ] && ! have_wine; then
        as_root dpkg --add-architecture i386
        packages+=(wine wine32:i386)
    fi
    [ ${#packages[@]} -eq 0 ] && return 0
    echo "== installing ${packages[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"
}

# Further CMake options of the Windows build (the test command sets
# -DGAUGES_WERROR=ON).
windows_cmake_options=()

# build_windows SOURCE BUILD TARGET...: configures BUILD for i686 Windows
# with the mingw-w64 toolchain, Release, and builds the targets. A tree made
# earlier is configured again only to take windows_cmake_options.
build_windows() {
    local source=$1 build=$2
    shift 2
    if [ ! -f "$build/build.ninja" ]; then
        rm -f "$build/CMakeCache.txt" # a half-made folder starts again
        cmake -G Ninja -S "$source" -B "$build" \
            -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchain-mingw-i686.cmake" \
            -DCMAKE_BUILD_TYPE=Release "${windows_cmake_options[@]}" >/dev/null || return 1
    elif [ ${#windows_cmake_options[@]} -gt 0 ]; then
        cmake "$build" "${windows_cmake_options[@]}" >/dev/null || return 1
    fi
    ninja -C "$build" -j2 "$@"
}
