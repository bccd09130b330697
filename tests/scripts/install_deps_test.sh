#!/bin/sh
# scripts/install-deps.sh against a package database of the test's own: which packages it
# finds missing, under which group, each once, and what it would run.
# Usage: install_deps_test.sh SCRIPT WORK_DIR
set -eu
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"

# dpkg-query -W -f=FORMAT NAME...: each queried name's entries among $INSTALLED ("NAME:ARCH"),
# as the script's format writes them; dpkg tells the foreign architectures in $FOREIGN.
cat > "$work/bin/dpkg-query" << 'FAKE'
#!/bin/sh
shift 2
for name in "$@"; do
    for entry in $INSTALLED; do
        case "$entry" in "$name":* | "$name") printf 'installed:%s ' "$entry" ;; esac
    done
done
FAKE
cat > "$work/bin/dpkg" << 'FAKE'
#!/bin/sh
[ "$1" = --print-foreign-architectures ] && printf '%s\n' $FOREIGN
FAKE
chmod +x "$work/bin/dpkg-query" "$work/bin/dpkg"

run_list="dpkg:amd64 cmake:amd64 ninja-build:amd64 g++:amd64 binutils-mingw-w64-x86-64:amd64
    libtomlplusplus-dev:amd64 rapidjson-dev:all libcli11-dev:all libfreetype-dev:amd64
    libpng-dev:amd64 libsdl2-dev:amd64 libx11-dev:amd64 fonts-liberation2:all"
host_list="$run_list clang-format:amd64 libgtest-dev:amd64 xvfb:amd64
    xdotool:amd64 python3:amd64 jq:amd64"
arm_list="$host_list g++-arm-linux-gnueabihf:amd64 qemu-user:amd64 libgtest-dev:armhf
    libtomlplusplus-dev:armhf libfreetype-dev:armhf"
win32_list="$host_list g++-mingw-w64-x86-64-posix:amd64 wine64:amd64"

failures=0
# check NAME EXIT PRESETS INSTALLED FOREIGN EXPECTED: the output is EXPECTED exactly.
check() {
    status=0
    # shellcheck disable=SC2086 # the presets are split into their names
    output=$(PATH="$work/bin:$PATH" INSTALLED="$4" FOREIGN="$5" sh "$script" $3 2>&1) ||
        status=$?
    if [ "$status" -ne "$2" ] || [ "$output" != "$6" ]; then
        failures=$((failures + 1))
        printf 'FAIL %s: exit %s (wanted %s), output:\n%s\nwanted:\n%s\n' "$1" "$status" "$2" \
            "$output" "$6"
    fi
}

check "everything there says nothing" 0 "host arm asan win32" \
    "$arm_list $win32_list clang:amd64 libclang-rt-14-dev:amd64 libpng-dev:armhf" armhf ""
check "the run list leaves the tests' packages out" 0 "run" "$run_list" "" ""
check "a package two presets want is listed once, in its first group" 0 "--dry-run host win32" \
    "$(echo "$win32_list" | sed 's/ xvfb:amd64//')" "" "install-deps: 1 package missing:
  the live window's test (a virtual X display and its input): xvfb
install-deps: --dry-run: as root this would run:
  apt-get update
  apt-get install -y --no-install-recommends xvfb"
check "a foreign architecture's package is not this machine's, nor the other way" 0 \
    "--dry-run arm" "$(echo "$arm_list" | sed 's/libsdl2-dev:amd64/libsdl2-dev:armhf/')" "" \
    "install-deps: 2 packages missing:
  the live window (--window): libsdl2-dev
  the 32-bit ARM build and qemu to run its tests: libpng-dev:armhf
install-deps: --dry-run: as root this would run:
  dpkg --add-architecture armhf
  apt-get update
  apt-get install -y --no-install-recommends libsdl2-dev libpng-dev:armhf"
check "an unknown preset" 2 "hots" "$host_list" "" \
    "install-deps: unknown preset 'hots' (use run, host, arm, asan or win32)"

[ "$failures" -eq 0 ] || exit 1
echo "install-deps: every case as wanted"
