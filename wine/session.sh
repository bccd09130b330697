# Sourced by the scripts that run Wine. `wine_session_start PREFIX` readies the prefix,
# starts a virtual X display of the device's size and points Wine at both;
# `wine_session_end` stops this session's Wine server and display. One display and one
# server per run, so that nothing of a run outlives it.
# With TRELVANE_WINE_SLOTS=N, runs at the same time each take one of N copies of PREFIX
# (PREFIX.slotI, copied once when first needed), held for the run: one Wine server, one
# device drive and one registry a run, so that runs in parallel never meet.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

wine_session_start() {
    "$(dirname "$0")/prepare-prefix.sh" "$1"
    WINEPREFIX=$(realpath "$1")
    if [ -n "${TRELVANE_WINE_SLOTS:-}" ]; then
        wine_take_slot "$WINEPREFIX" "$TRELVANE_WINE_SLOTS"
    fi
    export WINEPREFIX WINEDEBUG=-all
    # Xvfb picks a free display itself and tells which, so that sessions started at the
    # same moment never share one.
    wine_display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 320x480x24 -nolisten tcp 3>"$wine_display_file" \
        >/dev/null 2>&1 8>&- &
    wine_xvfb=$!
    for _ in $(seq 100); do
        [ -s "$wine_display_file" ] && break
        sleep 0.1
    done
    wine_display=$(head -n 1 "$wine_display_file")
    rm -f "$wine_display_file"
    export DISPLAY=":$wine_display"
    # Wine's own services (the desktop, plug and play, RPC, the device drivers) start with
    # its first program and take seconds of CPU on a busy machine: started here, before the
    # story, they do not hold up the system's first calls.
    "$wineserver" -p 8>&-
    "$wine" cmd /c exit >/dev/null 2>&1 8>&- || true
}

# The first free slot of N, locked on descriptor 8 until the shell exits (Wine's commands
# run with it closed, so that a lingering server holds no slot); WINEPREFIX becomes its copy.
wine_take_slot() {
    slot=1
    while [ "$slot" -le "$2" ]; do
        exec 8>"$1.slot$slot.lock"
        flock -n 8 && break
        slot=$((slot + 1))
    done
    if [ "$slot" -gt "$2" ]; then
        slot=$(($$ % $2 + 1))
        exec 8>"$1.slot$slot.lock"
        flock 8
    fi
    wine_copy_slot "$1" "$slot"
    WINEPREFIX=$1.slot$slot
}

# Copies PREFIX to slot I unless that copy is made; with the slot's lock held.
wine_copy_slot() {
    if [ ! -f "$1.slot$2/.trelvane-ready.2" ]; then
        rm -rf "$1.slot$2" "$1.slot$2.copy"
        cp -a "$1" "$1.slot$2.copy"
        mv "$1.slot$2.copy" "$1.slot$2"
    fi
}

wine_session_end() {
    "$wineserver" -k 2>/dev/null || true
    kill "$wine_xvfb" 2>/dev/null || true
}

# The Windows path of a Unix one, through drive Z:.
windows_path() {
    printf 'Z:%s' "$1" | tr '/' '\\'
}
