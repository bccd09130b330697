#!/bin/sh
# Builds everything and runs every test: on this machine, for 32-bit ARM under qemu, and with
# clang's address and undefined-behaviour sanitizers (with the fuzz targets' short runs).
# Usage: scripts/test-all.sh [host|arm|asan]...   (default: all three)
set -eu
cd "$(dirname "$0")/.."
presets="${*:-host arm asan}"
scripts/install-deps.sh $presets
for preset in $presets; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" -DTRELVANE_WERROR=ON >/dev/null
    cmake --build --preset "$preset"
    echo "== $preset: tests"
    ctest --preset "$preset" -j2
done
