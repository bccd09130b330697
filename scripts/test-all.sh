#!/bin/sh
# Builds everything and runs every test, on this machine and for 32-bit ARM under qemu.
# Usage: scripts/test-all.sh [host|arm]...   (default: both)
set -eu
cd "$(dirname "$0")/.."
presets="${*:-host arm}"
scripts/install-deps.sh $presets
for preset in $presets; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" -DTRELVANE_WERROR=ON >/dev/null
    cmake --build --preset "$preset"
    echo "== $preset: tests"
    ctest --preset "$preset" -j2
done
