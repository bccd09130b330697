#!/bin/bash
# What the quick start's run command adds to the emulator once everything is installed and
# built: the CPU time (user and system, with every process each starts) of
# `scripts/run-default.sh --quiet` beside `trelvane-emu --quiet` on the same default scenario,
# alternately in the same run, from the repository's root as the run command runs it. Prints
# the minimum, median and maximum of each over ROUNDS rounds and the difference.
# Usage: bench/run_command.sh [ROUNDS]   (default: 5; build the emulator first)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
case "$rounds" in
'' | *[!0-9]* | 0)
    echo "run_command: ROUNDS must be a whole number from 1, not '$rounds'" >&2
    exit 2
    ;;
esac
emu=build/host/emulator/trelvane-emu
cd "$here"
case $(ninja -C build/host -n trelvane-emu 2> /dev/null || true) in
*"ninja: no work to do."*) ;;
*)
    echo "run_command: $emu is not built or not up to date; build it first" \
        "(scripts/run-default.sh does)" >&2
    exit 1
    ;;
esac

# The CPU seconds of one command with its children, from the shell's account of what the
# processes it waited for used.
TIMEFORMAT='%3U %3S'
cpu_seconds() {
    local times
    times=$({ time "$@" > /dev/null 2>&1; } 2>&1) || {
        echo "run_command: '$*' failed" >&2
        exit 1
    }
    awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%.3f\n", f[1] + f[2] }'
}

# "min median max" of the numbers on standard input.
summary() {
    sort -n | awk '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%.3f %.3f %.3f\n", v[1], m, v[NR] }'
}

# A round not counted, so that every counted one finds the files in the page cache.
cpu_seconds "$emu" --quiet > /dev/null
cpu_seconds scripts/run-default.sh --quiet > /dev/null
emu_times=""
run_times=""
for _ in $(seq "$rounds"); do
    emu_times="$emu_times$(cpu_seconds "$emu" --quiet)"$'\n'
    run_times="$run_times$(cpu_seconds scripts/run-default.sh --quiet)"$'\n'
done
read -r emu_min emu_median emu_max <<< "$(printf '%s' "$emu_times" | summary)"
read -r run_min run_median run_max <<< "$(printf '%s' "$run_times" | summary)"

echo "CPU seconds over $rounds rounds: min / median / max"
printf '  %-32s %s / %s / %s\n' "trelvane-emu --quiet" "$emu_min" "$emu_median" "$emu_max"
printf '  %-32s %s / %s / %s\n' "scripts/run-default.sh --quiet" "$run_min" "$run_median" \
    "$run_max"
awk -v a="$run_min" -v b="$emu_min" -v c="$run_median" -v d="$emu_median" 'BEGIN {
    printf "the run command adds %.3f s at the minimum, %.3f s at the median (goal: at most 0.3 s)\n",
        a - b, c - d }'
