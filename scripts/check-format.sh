#!/bin/sh
# Checks that the tracked C and C++ files are formatted as .clang-format says, before any
# build: names each file that differs and the command that formats them.
# Usage: scripts/check-format.sh
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
# res/resource.h is kept in the column layout the resource editor writes it in.
files=$(git ls-files '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' ':!:res/resource.h')
# Unquoted: one word a file, as tracked sources have no blanks in their names.
if report=$(clang-format --dry-run --Werror $files 2>&1); then
    echo "== format: $(echo "$files" | wc -l) files as .clang-format says"
    exit 0
fi
differ=$(echo "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' |
    uniq | tr '\n' ' ' | sed 's/ $//')
if [ -z "$differ" ]; then
    echo "$report" >&2
    echo "check-format: clang-format failed" >&2
    exit 1
fi
echo "check-format: these files differ from .clang-format: $differ" >&2
echo "check-format: format them with: clang-format -i $differ" >&2
exit 1
