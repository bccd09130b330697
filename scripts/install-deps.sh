#!/bin/sh
# Installs the Debian packages a build needs, only those that are missing, and says which and
# why before apt shows its own progress. Prints nothing when everything is there.
#
# Usage: scripts/install-deps.sh [--dry-run] [PRESET]...   (default: host)
#   run     building and running trelvane-emu (what scripts/run-default.sh needs)
#   host    run, and the host tests, the benchmarks and the format check
#   arm     host, and the 32-bit ARM cross build with qemu to run its tests
#   asan    host, and clang with its sanitizer runtimes and libFuzzer
#   win32   host, and the Windows build with Wine to run it
# --dry-run tells what would be installed and the commands that would do it, and changes nothing.
set -eu

usage() {
    sed -n '/^# Usage:/,/^# --dry-run/s/^# \{0,1\}//p' "$0"
}

dry_run=no
presets=""
for argument in "$@"; do
    case "$argument" in
    --dry-run) dry_run=yes ;;
    -h | --help)
        usage
        exit 0
        ;;
    run | host | arm | asan | win32) presets="$presets $argument" ;;
    *)
        echo "install-deps: unknown preset '$argument' (use run, host, arm, asan or win32)" >&2
        exit 2
        ;;
    esac
done
[ -n "$presets" ] || presets=host

# The groups wanted, each as "why|packages" on a line of its own; a package is listed once, in
# the first group that wants it.
groups=""
packages=""
want() {
    why=$1
    shift
    added=""
    for package in "$@"; do
        case " $packages " in
        *" $package "*) ;;
        *)
            packages="$packages $package"
            added="$added $package"
            ;;
        esac
    done
    [ -z "$added" ] || groups="$groups$why|$added
"
}
want_run() {
    want "the compiler and the build tools" cmake ninja-build g++
    want "the resource compiler (windres)" binutils-mingw-w64-x86-64
    want "the libraries trelvane-emu is built with" libtomlplusplus-dev rapidjson-dev \
        libcli11-dev libfreetype-dev libpng-dev
    want "the live window (--window)" libsdl2-dev libx11-dev
    want "the device's font" fonts-liberation2
}
want_host() {
    want_run
    want "the format check" clang-format
    want "the unit tests" libgtest-dev
    want "the live window's test (a virtual X display and its input)" xvfb xdotool
    want "the documentation's check and its examples" python3 jq
    # The Chrome trace's test loads the trace with a trace-event library from the npm
    # registry; an npm that came with another build of Node.js does as well.
    command -v npm > /dev/null 2>&1 || want "the Chrome trace's test (Node.js and npm)" nodejs npm
}
for preset in $presets; do
    case "$preset" in
    run) want_run ;;
    host) want_host ;;
    arm)
        want_host
        want "the 32-bit ARM build and qemu to run its tests" g++-arm-linux-gnueabihf qemu-user \
            libgtest-dev:armhf libtomlplusplus-dev:armhf \
            libfreetype-dev:armhf libpng-dev:armhf
        ;;
    asan)
        want_host
        want "clang with its sanitizer runtimes and libFuzzer" clang libclang-rt-14-dev
        ;;
    win32)
        want_host
        # 64-bit mingw-w64 with POSIX threads; Wine's 64-bit loader is all the program needs.
        want "the Windows build and Wine to run it" g++-mingw-w64-x86-64-posix \
            binutils-mingw-w64-x86-64 wine64 xvfb
        ;;
    esac
done

# One query for all of them, each installed package as "installed:NAME:ARCH". A name without
# an architecture means this machine's own (or one for all architectures): the architecture of
# dpkg itself, asked in the same query.
# shellcheck disable=SC2086 # the list is split into its names
installed=" $(dpkg-query -W -f='${db:Status-Status}:${Package}:${Architecture} ' dpkg $packages \
    2> /dev/null || true) "
native=${installed#* installed:dpkg:}
native=${native%% *}
is_installed() {
    case "$1" in
    *:*) set -- "installed:$1 " ;;
    *) set -- "installed:$1:$native " "installed:$1:all " ;;
    esac
    for entry in "$@"; do
        case "$installed" in *" $entry"*) return 0 ;; esac
    done
    return 1
}

missing=""
count=0
plan=""
while IFS="|" read -r why wanted; do
    [ -n "$why" ] || continue
    group=""
    for package in $wanted; do
        if ! is_installed "$package"; then
            group="$group $package"
            count=$((count + 1))
        fi
    done
    [ -z "$group" ] && continue
    missing="$missing$group"
    plan="$plan  $why:$group
"
done << EOF
$groups
EOF
if [ -z "$missing" ]; then
    [ "$dry_run" = no ] || echo "install-deps: everything needed is installed"
    exit 0
fi

plural=s
[ "$count" -eq 1 ] && plural=""
add_armhf=no
case "$missing" in
*:armhf*) dpkg --print-foreign-architectures | grep -qx armhf || add_armhf=yes ;;
esac
install_command="apt-get install -y --no-install-recommends$missing"

if [ "$dry_run" = yes ]; then
    echo "install-deps: $count package$plural missing:"
    printf '%s' "$plan"
    echo "install-deps: --dry-run: as root this would run:"
    [ "$add_armhf" = no ] || echo "  dpkg --add-architecture armhf"
    echo "  apt-get update"
    echo "  $install_command"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: $count package$plural missing:" >&2
    printf '%s' "$plan" >&2
    echo "install-deps: run this as root, or install them yourself:" >&2
    [ "$add_armhf" = no ] || echo "  sudo dpkg --add-architecture armhf" >&2
    echo "  sudo apt-get update && sudo $install_command" >&2
    exit 1
fi

echo "install-deps: installing $count package$plural and what they depend on:"
printf '%s' "$plan"
[ "$add_armhf" = no ] || dpkg --add-architecture armhf
# apt shows its progress a line at a time where the output is not a terminal.
quiet=""
[ -t 1 ] || quiet=-q
echo "install-deps: updating the package lists"
apt-get update $quiet
echo "install-deps: downloading and installing (apt's own progress follows)"
# shellcheck disable=SC2086 # the list is split into its names
DEBIAN_FRONTEND=noninteractive apt-get install $quiet -y --no-install-recommends $missing
echo "install-deps: done"
