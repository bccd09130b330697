#!/bin/sh
# Runs one scenario on both sides: on the emulated device, and on Wine with the world's
# stand-in programs, in real time under a virtual X display. Leaves in OUT:
#   device.jsonl, wine.jsonl   the system's trace on each side
#   device.txt, world.log      the emulator's timeline; what the world did on Wine (and
#                              what the system printed there)
#   device/                    the device's root on Wine (drive D:), with its programs
#   resources.txt, resources.log  the scenario's changes to the Windows program's resources;
#                              what ResourceEditor.exe did to its copy (when there are any)
#   *.png / *.bmp              the scenario's screenshots: the device's, and Wine's captures
#   NAME.device.layout.json,   where the system's windows were on the device's NAME.png and
#   NAME.layout.json           on Wine's NAME.bmp (World names its layouts as the emulator
#                              does, so the device's are renamed before World runs)
# Usage: wine/run-scenario.sh SCENARIO OUT
# Exit status: 0 when both sides ran, 3 when the system on Wine did not get going (it could
# not be started, gave no sign of its start, wrote no trace or hung), 1 when the run on the
# device failed (an expectation of the scenario not met, say) or the world failed otherwise,
# 2 on bad usage or a scenario the plan refuses.
# Environment: TRELVANE_HOST_BUILD (default build/host), TRELVANE_WIN32_BUILD (default
# build/win32), TRELVANE_WINE_PREFIX (default <win32 build>/wine-prefix; made on first use),
# TRELVANE_WINE_SLOTS (runs in parallel: see wine/session.sh).
set -eu

usage() {
    echo "usage: wine/run-scenario.sh SCENARIO OUT" >&2
    exit 2
}
[ $# -eq 2 ] || usage
root=$(cd "$(dirname "$0")/.." && pwd)
scenario=$(realpath "$1")
out=$2
host_build=$(realpath "${TRELVANE_HOST_BUILD:-$root/build/host}")
win32_build=$(realpath "${TRELVANE_WIN32_BUILD:-$root/build/win32}")
prefix=${TRELVANE_WINE_PREFIX:-$win32_build/wine-prefix}
. "$root/wine/session.sh"

emulator=$host_build/emulator/trelvane-emu
planner=$host_build/wine/plan/trelvane-wine-plan
supervisor=$win32_build/Trelvane.exe
world=$win32_build/wine/world/World.exe
stand_in=$win32_build/wine/world/StandIn.exe
editor=$win32_build/wine/resources/ResourceEditor.exe
for file in "$scenario" "$emulator" "$planner" "$supervisor" "$world" "$stand_in" "$editor" \
    "$wine"; do
    if [ ! -e "$file" ]; then
        echo "run-scenario: $file is missing (build the host and win32 presets first)" >&2
        exit 2
    fi
done

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

# The plan refuses what the world on Wine cannot have; nothing runs then.
"$planner" --resources "$out/resources.txt" "$scenario" "$out/plan.txt"

# The device's side: virtual time, a fraction of a second. It fails on the scenario's own
# expectations too, which is no fault of Wine's side.
(cd "$out" && "$emulator" --layouts --trace device.jsonl "$scenario" >device.txt) || {
    echo "run-scenario: the run on the device failed (trelvane-emu's status $?); see" \
        "$out/device.txt" >&2
    exit 1
}
for layout in "$out"/*.layout.json; do
    if [ -e "$layout" ]; then
        mv "$layout" "${layout%.layout.json}.device.layout.json"
    fi
done

# The device's root: Trelvane.exe where the device has it, a stand-in at each program's path.
device="$out/device"
mkdir -p "$device/Windows"
cp "$supervisor" "$device/Windows/Trelvane.exe"
sed -n 's/^program\t[0-9]*\t\([^\t]*\)\t.*/\1/p' "$out/plan.txt" | while IFS= read -r path; do
    unix_path=$device$(printf '%s' "$path" | tr '\\' '/')
    mkdir -p "$(dirname "$unix_path")"
    cp "$stand_in" "$unix_path"
done

wine_session_start "$prefix"
trap 'wine_session_end; rm -f "$WINEPREFIX/dosdevices/d:"' EXIT

ln -sfn "$device" "$WINEPREFIX/dosdevices/d:"
# The copy gets the scenario's resources, as the device's system module does.
if grep -q -v '^trelvane-resource-changes' "$out/resources.txt"; then
    "$wine" "$(windows_path "$editor")" "$(windows_path "$out/resources.txt")" \
        'D:\Windows\Trelvane.exe' >"$out/resources.log" 2>&1 || {
        echo "run-scenario: the resources of the Windows program's copy could not be changed;" \
            "see $out/resources.log" >&2
        exit 1
    }
fi
limit_ms=$(sed -n 's/^time_limit\t//p' "$out/plan.txt")
TRELVANE_TRACE=$(windows_path "$out/wine.jsonl") \
TRELVANE_WORLD_PLAN=$(windows_path "$out/plan.txt") \
TRELVANE_WORLD_OUT=$(windows_path "$out") \
    timeout $((limit_ms / 1000 + 60)) "$wine" "$(windows_path "$world")" \
    "$(windows_path "$out/plan.txt")" 'D:\Windows\Trelvane.exe' >"$out/world.log" 2>&1 8>&- ||
    status=$?
case ${status:-0} in
0) ;;
3 | 4 | 124)
    # The supervisor could not be started, gave no sign of its start, or the run hung.
    echo "run-scenario: the system on Wine did not get going (the world's status $status);" \
        "see $out/world.log" >&2
    exit 3
    ;;
*)
    echo "run-scenario: the world on Wine ended with status $status; see $out/world.log" >&2
    exit 1
    ;;
esac
if [ ! -s "$out/wine.jsonl" ]; then
    echo "run-scenario: the system on Wine did not get going: it wrote no trace;" \
        "see $out/world.log" >&2
    exit 3
fi
