#!/bin/sh
# Runs a scenario on the device and on Wine and compares what the system did on each side:
# its traces entry by entry, and the screenshots the scenario asks for against Wine's
# captures region by region. Fails on any difference that wine/known-differences.toml (the
# traces) or wine/known-pixel-differences.toml (the pictures) does not list; runs every
# comparison either way. Leaves NAME.diff.png beside each capture in OUT where both sides
# show a window of the system.
# A Wine side that did not get going (the system never started, or its trace stops short
# of the device's, or it was late for the primary program's window) is no disagreement: the run on Wine is made again once, the first kept
# in OUT.first; if it fails so again, the exit status is 3. A run on the device that fails
# (the scenario's expectations not met) is status 1.
# Usage: wine/compare-scenario.sh SCENARIO OUT
set -eu
[ $# -eq 2 ] || { echo "usage: wine/compare-scenario.sh SCENARIO OUT" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
host_build=$(realpath "${TRELVANE_HOST_BUILD:-$root/build/host}")

# Exits 0 when both sides agree, 1 when they do not, 3 when the Wine side did not get going.
compare_once() {
    "$root/wine/run-scenario.sh" "$1" "$2" || return $?
    limit_ms=$(sed -n 's/^time_limit\t//p' "$2/plan.txt")
    traces=0
    "$host_build/differential/trelvane-tracediff" --known "$root/wine/known-differences.toml" \
        --until-ms "$limit_ms" --tolerance-ms 1000 "$2/device.jsonl" "$2/wine.jsonl" ||
        traces=$?
    [ "$traces" -eq 3 ] && return 3

    # Each capture in the plan is the device's screenshot of the same name, as a BMP.
    pictures=0
    while IFS= read -r capture; do
        [ -n "$capture" ] || continue
        name=${capture%.bmp}
        echo "== pixels: $name"
        "$host_build/differential/pixels/trelvane-pixeldiff" \
            --known "$root/wine/known-pixel-differences.toml" --diff-image "$2/$name.diff.png" \
            "$2/$name.png" "$2/$name.device.layout.json" "$2/$capture" "$2/$name.layout.json" ||
            pictures=1
    done <<CAPTURES
$(sed -n 's/^capture\t[0-9]*\t//p' "$2/plan.txt")
CAPTURES
    [ "$traces" -eq 0 ] && [ "$pictures" -eq 0 ] && return 0
    [ "$traces" -eq 2 ] && return 2
    return 1
}

status=0
compare_once "$1" "$2" || status=$?
if [ "$status" -eq 3 ]; then
    echo "compare-scenario: the Wine side did not get going; running it again once" >&2
    rm -rf "$2.first"
    mv "$2" "$2.first"
    status=0
    compare_once "$1" "$2" || status=$?
    if [ "$status" -eq 3 ]; then
        echo "compare-scenario: the Wine side did not get going twice; see $2.first and $2" >&2
    fi
fi
exit $status
