#!/bin/sh
# How often the device and Wine agree on a busy machine: runs each scenario of the
# differential set N times through wine/compare-scenario.sh, JOBS at a time (each in a Wine
# prefix slot of its own), with a CPU hog on every core beside them, and prints the share of
# runs that agree, then each scenario's tally and the runs that did not agree.
# Usage: scripts/wine-agreement.sh [-n N] [-j JOBS] [-o OUT] [SCENARIO...]
#   N      runs of each scenario (default 3)
#   JOBS   runs at the same time (default: the number of cores)
#   OUT    where the runs are left (default build/agreement)
#   SCENARIO...  default: wine/scenarios/*.toml and the examples the Wine planner accepts
#                (those lasting more than a minute left out, and those compared as a copy
#                in wine/scenarios/example-NAME.toml)
# Environment as for wine/compare-scenario.sh (TRELVANE_HOST_BUILD, TRELVANE_WIN32_BUILD,
# TRELVANE_WINE_PREFIX).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
jobs=$(nproc)
out=$root/build/agreement
while getopts n:j:o: option; do
    case $option in
    n) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) out=$OPTARG ;;
    *) echo "usage: scripts/wine-agreement.sh [-n N] [-j JOBS] [-o OUT] [SCENARIO...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
host_build=$(realpath "${TRELVANE_HOST_BUILD:-$root/build/host}")
planner=$host_build/wine/plan/trelvane-wine-plan
[ -x "$planner" ] || { echo "wine-agreement: $planner is missing (build the host preset)" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
if [ $# -eq 0 ]; then
    # An example with a copy for the comparison (wine/scenarios/example-NAME.toml) is
    # measured by the copy, as CI runs it.
    set -- "$root"/wine/scenarios/*.toml
    for example in "$root"/examples/*.toml; do
        [ -e "$root/wine/scenarios/example-$(basename "$example")" ] || set -- "$@" "$example"
    done
fi
: >"$out/scenarios"
for scenario in "$@"; do
    if ! "$planner" --resources "$out/resources.txt" "$scenario" "$out/plan.txt" 2>/dev/null; then
        echo "wine-agreement: left out $scenario (the Wine planner refuses it)" >&2
    elif [ "$(sed -n 's/^time_limit\t//p' "$out/plan.txt")" -gt 60000 ]; then
        echo "wine-agreement: left out $scenario (it lasts more than a minute)" >&2
    else
        realpath "$scenario" >>"$out/scenarios"
    fi
done
rm -f "$out/plan.txt" "$out/resources.txt"

# The prefix and its slots are made first, so that no run pays for copying them.
prefix=${TRELVANE_WINE_PREFIX:-${TRELVANE_WIN32_BUILD:-$root/build/win32}/wine-prefix}
"$root/wine/prepare-prefix.sh" "$prefix"
prefix=$(realpath "$prefix")
. "$root/wine/session.sh"
for slot in $(seq "$jobs"); do
    (
        exec 8>"$prefix.slot$slot.lock"
        flock 8
        wine_copy_slot "$prefix" "$slot"
    )
done

# A hog on every core, for as long as the runs last.
hogs=
for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    hogs="$hogs $!"
done
trap 'kill $hogs 2>/dev/null || true' EXIT INT TERM

export TRELVANE_WINE_SLOTS="$jobs"
for i in $(seq "$runs"); do
    while IFS= read -r scenario; do
        printf '%s %s\n' "$i" "$scenario"
    done <"$out/scenarios"
done | AGREEMENT_OUT=$out xargs -P "$jobs" -L 1 sh -c '
    name=$(basename "$(dirname "$2")").$(basename "$2" .toml)
    status=0
    "$0/wine/compare-scenario.sh" "$2" "$AGREEMENT_OUT/$name.$1" \
        >"$AGREEMENT_OUT/$name.$1.log" 2>&1 || status=$?
    echo "$name $1 $status" >>"$AGREEMENT_OUT/results"
' "$root"

total=$(wc -l <"$out/results")
agreed=$(awk '$3 == 0' "$out/results" | wc -l)
echo "wine-agreement: $agreed of $total runs agree ($(awk -v a="$agreed" -v t="$total" \
    'BEGIN { printf "%.1f", t ? 100 * a / t : 0 }') %), $runs runs of $(wc -l <"$out/scenarios")" \
    "scenarios, $jobs at a time, with a CPU hog on each of $(nproc) cores"
sort "$out/results" | awk '{ runs[$1]++; if ($3 == 0) ok[$1]++ }
    END { for (name in runs) printf "  %-28s %d of %d\n", name, ok[name], runs[name] }' | sort
awk '$3 != 0 { printf "  not agreeing: %s run %s, status %s (%s)\n", $1, $2, $3,
    $3 == 1 ? "a disagreement" : $3 == 3 ? "Wine did not get going, twice" : "an error" }' \
    "$out/results"
