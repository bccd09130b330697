#!/bin/sh
# Runs a scenario on the device and on Wine and compares what the system did on each side:
# its traces entry by entry, and the screenshots the scenario asks for against Wine's
# captures. Fails on any difference that wine/known-differences.toml does not list.
# Usage: wine/compare-scenario.sh SCENARIO OUT
set -eu
[ $# -eq 2 ] || { echo "usage: wine/compare-scenario.sh SCENARIO OUT" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
host_build=$(realpath "${TRELVANE_HOST_BUILD:-$root/build/host}")
"$root/wine/run-scenario.sh" "$1" "$2"
limit_ms=$(sed -n 's/^time_limit\t//p' "$2/plan.txt")
status=0
"$host_build/differential/trelvane-tracediff" --known "$root/wine/known-differences.toml" \
    --until-ms "$limit_ms" "$2/device.jsonl" "$2/wine.jsonl" || status=$?
exit $status
