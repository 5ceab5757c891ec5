#!/usr/bin/env bash
# Sets up a Debian 12 machine for Vorlith, builds it, and then starts it or runs every test.
#   ./build.sh run     install what is missing, build, start the windowed program
#   ./build.sh test    install what is missing, build, run all tests (the Windows ones under Wine too)
#   ./build.sh windows install what is missing, cross-build for Windows, run its tests under Wine
#   ./build.sh package install what is missing, build, make the Debian package, the Windows installer
#                      and the Windows zip, and say where they are
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev libgmock-dev zlib1g-dev
          fonts-dejavu-core fonts-dejavu-extra fonts-liberation xvfb xauth time bc)
# An SFV checker, with which the command-line tests check a set's manifest as a user would.
packages+=(cksfv)
# A second checksum tool that writes and checks SFV files: the bench times it beside cksfv as what a
# user would run instead of a checked split or join.
packages+=(rhash)
# The accessibility test: a D-Bus session of its own, the AT-SPI buses and registry that screen
# readers use, and the Python bindings through which it reads the windows as a screen reader does.
packages+=(dbus-daemon at-spi2-core python3-pyatspi)
# The desktop signals test: dbus-monitor records what the program says on the session bus.
packages+=(dbus-bin)
# MD5 for recovery data (libcrypto), and the reference PAR 2.0 client that the tests check our
# recovery files with and whose files we read.
packages+=(libssl-dev par2)
# The Windows cross build, GoogleTest's sources to build for it, and Wine to run it, with its own
# fonts for the windows of the Windows program.
packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64 fonts-wine)
# The packages: the Debian package's tools and checks (icon sizes drawn from the SVG, dependencies
# found by dpkg-shlibdeps, lintian, the desktop entry and AppStream checks, the file type database
# that the desktop entry's types are checked against), and what its test uses
# (xdotool finds the installed program's window; dpkg-repack keeps a vorlith package installed
# before the test); NSIS for the Windows installer.
packages+=(librsvg2-bin dpkg-dev file lintian desktop-file-utils shared-mime-info appstream xdotool dpkg-repack nsis)
# The desktop entry's test asks the system's type database, through gio, what type a file manager
# gives the files of other tools' sets.
packages+=(libglib2.0-bin)

install_missing() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j2
}

# The core, vorlith-cli and the windowed vorlith.exe for 64-bit Windows, and their tests run under
# Wine in a prefix of build-win (made by the first run; a Wine that cannot start fails the run), the
# windows' tests at a virtual X display that the run starts.
build_windows() {
    cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLITH_GUI=OFF \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
    cmake --build build-win -j2
}
test_windows() {
    build_windows
    ctest --test-dir build-win --output-on-failure
}

# The Debian package in build/, the Windows installer and zip in build-win/, all named by the
# project's version.
make_packages() {
    cpack -G DEB --config build/CPackConfig.cmake -B build
    build_windows
    cmake --build build-win --target windows_packages
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
    echo "Packages:"
    ls -1sh "$PWD/build/vorlith_${version}_amd64.deb" "$PWD/build-win/vorlith-$version-setup.exe" \
        "$PWD/build-win/vorlith-$version-windows.zip"
}

# The sanitizer build in build-asan: clang with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer over the core, vorlith-cli, their tests and the fuzz targets, whose tests
# are short fuzz runs from the kept corpus. The first report of any sanitizer fails the test that made it.
packages+=(clang-14 libclang-rt-14-dev llvm-14)
sanitizer_test() {
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
        -DVORLITH_GUI=OFF -DVORLITH_SANITIZE=ON -DVORLITH_FUZZ=ON
    cmake --build build-asan
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer \
        ctest --test-dir build-asan --output-on-failure
}

case "${1:-run}" in
run)
    install_missing
    build
    exec build/vorlith
    ;;
test)
    install_missing
    build
    # Everything is installed and this runs as root: a test that would skip (no mount, no cksfv)
    # fails instead.
    export VORLITH_REQUIRE_ALL_TESTS=1
    ctest --test-dir build --output-on-failure
    sanitizer_test
    test_windows
    ;;
windows)
    install_missing
    test_windows
    ;;
package)
    install_missing
    build
    make_packages
    ;;
*)
    echo "usage: $0 [run|test|windows|package]" >&2
    exit 2
    ;;
esac
