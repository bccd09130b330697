#!/bin/sh
# Runs a scenario on the device and on Wine and compares what the system did on each side:
# its traces entry by entry, and the screenshots the scenario asks for against Wine's
# captures region by region. Fails on any difference that wine/known-differences.toml (the
# traces) or wine/known-pixel-differences.toml (the pictures) does not list; runs every
# comparison either way. Leaves NAME.diff.png beside each capture in OUT.
# Usage: wine/compare-scenario.sh SCENARIO OUT
set -eu
[ $# -eq 2 ] || { echo "usage: wine/compare-scenario.sh SCENARIO OUT" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
host_build=$(realpath "${TRELVANE_HOST_BUILD:-$root/build/host}")
"$root/wine/run-scenario.sh" "$1" "$2"
limit_ms=$(sed -n 's/^time_limit\t//p' "$2/plan.txt")
status=0
"$host_build/differential/trelvane-tracediff" --known "$root/wine/known-differences.toml" \
    --until-ms "$limit_ms" --tolerance-ms 1000 "$2/device.jsonl" "$2/wine.jsonl" || status=$?

# Each capture in the plan is the device's screenshot of the same name, as a BMP.
sed -n 's/^capture\t[0-9]*\t//p' "$2/plan.txt" | {
    pictures=0
    while IFS= read -r capture; do
        name=${capture%.bmp}
        echo "== pixels: $name"
        "$host_build/differential/pixels/trelvane-pixeldiff" \
            --known "$root/wine/known-pixel-differences.toml" --diff-image "$2/$name.diff.png" \
            "$2/$name.png" "$2/$name.device.layout.json" "$2/$capture" "$2/$name.layout.json" ||
            pictures=1
    done
    exit $pictures
} || status=1
exit $status
