#!/bin/sh
# Standard output's reader goes away (the timeline piped to head): the run ends quietly, with
# the status of a tool that a closed pipe ended, 141. A trace file that cannot be written is
# still reported.
# Usage: closed_output.sh TRELVANE_EMU WORK_FOLDER
set -eu
emu=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
    echo "closed output test: $*" >&2
    exit 1
}

{ code=0; "$emu" 2> err || code=$?; echo $code > status; } | head -n 1 > first
[ -s first ] || fail "trelvane-emu printed nothing"
[ "$(cat status)" -eq 141 ] || fail "'trelvane-emu | head' ended with status $(cat status)"
[ ! -s err ] || fail "'trelvane-emu | head' said: $(cat err)"

status=0
"$emu" --trace /dev/full > /dev/null 2> err || status=$?
[ "$status" -eq 1 ] || fail "a trace that cannot be written ended with status $status"
grep -q "^trelvane-emu: /dev/full: writing failed: " err || fail "the trace's failure: $(cat err)"
echo "closed output test: passed"
