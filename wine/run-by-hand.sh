#!/bin/sh
# Acts out a scenario on Wine by hand: the supervisor (build/win32/Trelvane.exe) in a world of
# stand-in programs conducted by World.exe. A first version; the runner proper comes later.
#
# Usage: wine/run-by-hand.sh [SCENARIO] [OUT_DIR]
#   SCENARIO  a scenario file; the built-in default scenario when absent
#   OUT_DIR   where the plan, World's log (world.log), the supervisor's trace (trace.txt)
#             and the captures go; default /tmp/wine-world-run
# Needs build/host (trelvane-wine-plan) and build/win32 (Trelvane.exe, World.exe, StandIn.exe).
# Environment: WINEPREFIX (default /tmp/wine-world-prefix, created when missing),
#              DEVICE_ROOT (default /tmp/wine-world-dev, mapped to D: and emptied first).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
scenario=${1:-}
out=${2:-/tmp/wine-world-run}
export WINEPREFIX=${WINEPREFIX:-/tmp/wine-world-prefix}
export WINEDEBUG=-all
device_root=${DEVICE_ROOT:-/tmp/wine-world-dev}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
plan_tool=$here/build/host/wine/plan/trelvane-wine-plan
win_build=$here/build/win32

windows_path() { # /tmp/x/y -> Z:\tmp\x\y
    printf 'Z:%s' "$1" | tr / '\\'
}

mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.bmp "$out/trace.txt" "$out/world.log"
if [ -n "$scenario" ]; then
    "$plan_tool" "$scenario" "$out/world.plan"
else
    "$plan_tool" "$out/world.plan"
fi

# A display of the device's size on the first free number from 90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 320x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
export DISPLAY=":$display"

if [ ! -d "$WINEPREFIX/drive_c" ]; then
    started=$(date +%s.%N)
    WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot -i >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    "$wineserver" -w
    echo "prefix created in $(echo "$(date +%s.%N) - $started" | bc) s"
fi

# The device: its root is D:, with a stand-in at every installed program's path.
rm -rf "$device_root"
mkdir -p "$device_root/Windows"
ln -sfn "$device_root" "$WINEPREFIX/dosdevices/d:"
cp "$win_build/Trelvane.exe" "$device_root/Windows/Trelvane.exe"
cp "$win_build/wine/world/World.exe" "$device_root/Windows/World.exe"
grep '^program	' "$out/world.plan" | cut -f3 | while read -r device_path; do
    target=$device_root$(printf '%s' "$device_path" | tr '\\' /)
    mkdir -p "$(dirname "$target")"
    cp "$win_build/wine/world/StandIn.exe" "$target"
done

export TRELVANE_TRACE="$(windows_path "$out/trace.txt")"
export TRELVANE_WORLD_PLAN="$(windows_path "$out/world.plan")"
export TRELVANE_WORLD_OUT="$(windows_path "$out")"
started=$(date +%s.%N)
status=0
(cd "$device_root" && "$wine" 'D:\Windows\World.exe' "$TRELVANE_WORLD_PLAN" \
    'D:\Windows\Trelvane.exe') >"$out/world.log" 2>&1 || status=$?
echo "World ended with status $status after $(echo "$(date +%s.%N) - $started" | bc) s"
echo "world's log: $out/world.log; supervisor's trace: $out/trace.txt"
exit "$status"
