#!/bin/sh
# Runs a program of the Windows build on Wine, as the tests do, in the comparison's prefix
# with a display and a Wine server of its own, and exits with the program's status.
# Usage: wine/run-program.sh PREFIX PROGRAM [ARGUMENT...]
set -eu
if [ $# -lt 2 ]; then
    echo "usage: wine/run-program.sh PREFIX PROGRAM [ARGUMENT...]" >&2
    exit 2
fi
prefix=$1
program=$2
shift 2
. "$(dirname "$0")/session.sh"
if [ ! -f "$program" ]; then
    echo "run-program: $program is missing (build the win32 preset first)" >&2
    exit 2
fi
wine_session_start "$prefix"
trap wine_session_end EXIT
status=0
"$wine" "$(windows_path "$(realpath "$program")")" "$@" 8>&- || status=$?
exit $status
