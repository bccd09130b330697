#!/bin/sh
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/install-deps.sh [host|arm|asan|win32]...   (default: host)
set -eu

# The format check, the host build and its tests; the live window needs SDL2, its test a
# virtual X display, xdotool and libX11; the documentation's check python3, its examples jq.
want_host="clang-format cmake ninja-build g++ libgtest-dev libbenchmark-dev libtomlplusplus-dev rapidjson-dev libcli11-dev binutils-mingw-w64-x86-64 libfreetype-dev libpng-dev fonts-liberation2 libsdl2-dev libx11-dev xvfb xdotool python3 jq"
# The Chrome trace's test loads the trace with a trace-event library from the npm registry
# (an npm that came with another build of Node.js does as well).
command -v npm >/dev/null 2>&1 || want_host="$want_host nodejs npm"
want_arm="g++-arm-linux-gnueabihf qemu-user libgtest-dev:armhf libbenchmark-dev:armhf libtomlplusplus-dev:armhf libfreetype-dev:armhf libpng-dev:armhf"
# clang with its sanitizer runtimes and libFuzzer.
want_asan="clang libclang-rt-14-dev"
# The Windows build (64-bit mingw-w64 with POSIX threads) and Wine with a virtual X display to
# run it; Wine's 64-bit loader is all it needs.
want_win32="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 xvfb"

packages=""
for preset in "${@:-host}"; do
    case "$preset" in
    host) packages="$packages $want_host" ;;
    arm) packages="$packages $want_host $want_arm" ;;
    asan) packages="$packages $want_host $want_asan" ;;
    win32) packages="$packages $want_host $want_win32" ;;
    *)
        echo "install-deps: unknown preset '$preset' (use host, arm, asan or win32)" >&2
        exit 2
        ;;
    esac
done

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages:$missing; run as root or install them yourself" >&2
    exit 1
fi
case "$missing" in
*:armhf*)
    dpkg --print-foreign-architectures | grep -qx armhf || dpkg --add-architecture armhf
    ;;
esac
echo "install-deps: installing$missing"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
