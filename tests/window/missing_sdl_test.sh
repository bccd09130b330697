#!/bin/sh
# Where SDL2 cannot be loaded, or has not every function the window calls, --window ends the
# run before the device starts, with one line that names the library, the loader's reason and
# the package to install, exit status 1, and nothing recorded or traced; a run without --window does not
# load SDL2 at all. The loader finds the test's own libraries under SDL2's soname first, on its
# library path.
# Usage: missing_sdl_test.sh TRELVANE_EMU SDL2_SONAME LIBRARY_WITHOUT_FUNCTIONS SCENARIO WORK_FOLDER
set -eu
emu=$1
soname=$2
incomplete=$3
scenario=$4
work=$5
rm -rf "$work"
mkdir -p "$work/unloadable" "$work/incomplete"
cd "$work"
echo "not a shared library" > "unloadable/$soname"
cp "$incomplete" "incomplete/$soname"

failed=0
# folder | what the message must hold (a shell pattern)
while IFS='|' read -r folder expected; do
  status=0
  DISPLAY=:0 LD_LIBRARY_PATH="$work/$folder" "$emu" --quiet --window --record recorded.toml \
    --trace trace.jsonl "$scenario" > /dev/null 2> "$folder.err" || status=$?
  message=$(cat "$folder.err")
  if [ "$status" -ne 1 ]; then
    echo "FAIL $folder: exit status $status, not 1: $message"
    failed=1
  fi
  case "$message" in
  $expected) ;;
  *)
    echo "FAIL $folder: the message was: $message"
    echo "  expected: $expected"
    failed=1
    ;;
  esac
  for written in recorded.toml trace.jsonl; do
    if [ -e "$written" ]; then
      echo "FAIL $folder: $written was written"
      failed=1
    fi
  done
done <<ROWS
unloadable|trelvane-emu: cannot open the window: cannot load $soname: $work/unloadable/$soname: * (install libsdl2-2.0-0)
incomplete|trelvane-emu: cannot open the window: $soname has no SDL_CreateRenderer: *undefined symbol: SDL_CreateRenderer (install libsdl2-2.0-0, SDL2 * or later)
ROWS
if ! LD_LIBRARY_PATH="$work/unloadable" "$emu" --quiet "$scenario" > /dev/null 2> plain.err; then
  echo "FAIL without --window, where SDL2 cannot be loaded: $(cat plain.err)"
  failed=1
fi
exit $failed
