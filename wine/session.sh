# Sourced by the scripts that run Wine. `wine_session_start PREFIX` readies the prefix,
# starts a virtual X display of the device's size and points Wine at both;
# `wine_session_end` stops this session's Wine server and display. One display and one
# server per run, so that nothing of a run outlives it.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

wine_session_start() {
    "$(dirname "$0")/prepare-prefix.sh" "$1"
    WINEPREFIX=$(realpath "$1")
    export WINEPREFIX WINEDEBUG=-all
    wine_display=90
    while [ -e "/tmp/.X11-unix/X$wine_display" ] || [ -e "/tmp/.X$wine_display-lock" ]; do
        wine_display=$((wine_display + 1))
    done
    Xvfb ":$wine_display" -screen 0 320x480x24 -nolisten tcp >/dev/null 2>&1 &
    wine_xvfb=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$wine_display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$wine_display"
}

wine_session_end() {
    "$wineserver" -k 2>/dev/null || true
    kill "$wine_xvfb" 2>/dev/null || true
}

# The Windows path of a Unix one, through drive Z:.
windows_path() {
    printf 'Z:%s' "$1" | tr '/' '\\'
}
