#!/usr/bin/env bash
# Sets up a Debian 12 machine for Vorlith, builds it, and then starts it or runs every test.
#   ./build.sh run     install what is missing, build, start the windowed program
#   ./build.sh test    install what is missing, build, run all tests
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev libgmock-dev
          fonts-dejavu-core fonts-dejavu-extra xvfb xauth time)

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
    cmake --build build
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
    ctest --test-dir build --output-on-failure
    ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
