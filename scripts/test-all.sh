#!/bin/sh
# Checks the sources' format, then builds everything and runs every test: on this machine, for
# 32-bit ARM under qemu, with clang's address and undefined-behaviour sanitizers (with the fuzz
# targets' short runs), and the Windows program on Wine compared with the device (which needs
# the host build's tools).
# Usage: scripts/test-all.sh [host|arm|asan|win32]...   (default: all four)
set -eu
cd "$(dirname "$0")/.."
presets="${*:-host arm asan win32}"
for preset in $presets; do
    case "$preset" in
    host | arm | asan | win32) ;;
    *)
        echo "test-all: unknown preset '$preset' (use host, arm, asan or win32)" >&2
        exit 2
        ;;
    esac
done
echo "== presets: $presets"
scripts/install-deps.sh $presets
scripts/check-format.sh
built_host=no
build() {
    echo "== $1: configure and build"
    # The tests are what this is for: a configure without their libraries stops here (the
    # Windows build has its own). A build from nothing is quicker as a few large units per
    # target, each header read once a unit instead of once a source.
    options="-DTRELVANE_TESTS=ON"
    [ "$1" != win32 ] || options=""
    cmake --preset "$1" -DTRELVANE_WERROR=ON -DCMAKE_UNITY_BUILD=ON $options >/dev/null
    cmake --build --preset "$1"
}
for preset in $presets; do
    if [ "$preset" = win32 ] && [ "$built_host" = no ]; then
        build host
        built_host=yes
    fi
    build "$preset"
    [ "$preset" = host ] && built_host=yes
    echo "== $preset: tests"
    # The comparisons with Wine spend most of their time on stories in real time: four at once
    # keep two cores busy.
    jobs=2
    [ "$preset" != win32 ] || jobs=4
    ctest --preset "$preset" -j$jobs
done
echo "== every test passed: $presets"
