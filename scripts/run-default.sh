#!/bin/sh
# Builds the emulator for this machine and runs it; any arguments go to trelvane-emu.
# What is installed and built on the way is told on standard error, so that standard output
# is the emulator's own. Once everything is installed and built, this adds one package query
# and one look of ninja's at the build to the emulator's run.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh run >&2
# A configured build directory stays so: ninja runs cmake again itself when a CMakeLists.txt
# changes.
if [ ! -f build/host/build.ninja ]; then
    echo "run-default: configuring the build in build/host" >&2
    cmake --preset host >&2
fi
case $(ninja -C build/host -n trelvane-emu 2> /dev/null || true) in
*"ninja: no work to do."*) ;;
*)
    if [ -x build/host/emulator/trelvane-emu ]; then
        echo "run-default: building the emulator's changes" >&2
    else
        echo "run-default: building the emulator (first build takes a few minutes)" >&2
    fi
    cmake --build --preset host --target trelvane-emu >&2
    echo "run-default: running build/host/emulator/trelvane-emu" >&2
    ;;
esac
exec build/host/emulator/trelvane-emu "$@"
