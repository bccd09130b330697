#!/bin/sh
# Builds the emulator for this machine and runs it; any arguments go to trelvane-emu.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh host
cmake --preset host >/dev/null
cmake --build --preset host --target trelvane-emu >/dev/null
exec build/host/emulator/trelvane-emu "$@"
