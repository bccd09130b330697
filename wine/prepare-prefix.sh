#!/bin/sh
# Makes the Wine prefix the comparison runs in, once: a fresh prefix (without the .NET and
# HTML engines' installers), window management off in the X11 driver (with it, hiding or
# destroying a window waits about 2 s for a window manager there is none of), neither the
# input method nor the XRandR extension asked for (each program's start on Wine asks the
# X server for both, which under load holds up a program's first window by up to a second),
# no visual theme, and the device's system colours, so that the colour scheme is no
# difference. Made with an older recipe (no .trelvane-ready.2), it is made again.
# Usage: wine/prepare-prefix.sh PREFIX
set -eu
[ $# -eq 1 ] || { echo "usage: wine/prepare-prefix.sh PREFIX" >&2; exit 2; }
# Wine takes only an absolute prefix.
prefix=$(realpath -m "$1")
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -f "$prefix/.trelvane-ready.2" ] && exit 0

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.trelvane-ready.2" ] && exit 0
rm -rf "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all
unset DISPLAY

echo "prepare-prefix: making the Wine prefix $prefix (once; about 15 s)" >&2
if ! WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot -i >"$prefix.log" 2>&1; then
    echo "prepare-prefix: Wine could not make the prefix $prefix; its messages are in $prefix.log" >&2
    exit 1
fi
reg() {
    "$wine" reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1
}
reg 'HKCU\Software\Wine\X11 Driver' Managed N
reg 'HKCU\Software\Wine\X11 Driver' UseXIM N
reg 'HKCU\Software\Wine\X11 Driver' UseXRandR N
reg 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' ThemeActive 0
colours='HKCU\Control Panel\Colors'
reg "$colours" ButtonFace '192 192 192'
reg "$colours" 3DObject '192 192 192'
reg "$colours" ButtonHilight '255 255 255'
reg "$colours" ButtonLight '223 223 223'
reg "$colours" ButtonShadow '128 128 128'
reg "$colours" ButtonDkShadow '0 0 0'
reg "$colours" ButtonText '0 0 0'
reg "$colours" WindowText '0 0 0'
reg "$colours" GrayText '128 128 128'
reg "$colours" Window '255 255 255'
reg "$colours" Background '0 64 96'
"$wineserver" -w
touch "$prefix/.trelvane-ready.2"
