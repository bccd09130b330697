#!/bin/sh
# The live window's cost while nothing changes: the share of one core that trelvane-emu uses
# with the window open on a virtual X display, the menu hidden and the supervisor polling,
# beside the same run with --realtime and no window.
# Usage: bench/window_idle.sh [TRELVANE_EMU [SECONDS]]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
emu=${1:-$here/build/host/emulator/trelvane-emu}
seconds=${2:-30}
scenario=$here/tests/window/session.toml
work=$(mktemp -d)
trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x1400x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
sleep 1

# CPU time of a process in nanoseconds, from the scheduler's own account.
cpu_ns() { cut -d ' ' -f 1 "/proc/$1/schedstat"; }

measure() {
    name=$1
    shift
    DISPLAY=":$display" "$emu" "$@" "$scenario" > "$work/$name.out" 2>&1 &
    pid=$!
    sleep 6 # past the boot wait and the dialog's first tick: the menu is hidden
    start=$(cpu_ns $pid)
    sleep "$seconds"
    end=$(cpu_ns $pid)
    kill $pid
    wait $pid 2> /dev/null || true
    echo "$name: $(awk -v used=$((end - start)) -v seconds="$seconds" 'BEGIN { printf "%.3f", used / (seconds * 10000000) }') % of one core" \
        "over $seconds s"
}

measure realtime --realtime
measure window --window
measure window-quiet --window --quiet
