#!/bin/sh
# The live window as a user drives it, on a virtual X display: F1 tapped as a keyboard taps
# it shows the menu, a click on "Bildschirm sperren" locks the screen, closing the window ends
# the run; the window's pixels are the emulator's own screenshots; the recorded input replays
# the same story in virtual time, from the scenario as it was when the session began, though
# it was edited meanwhile. A second session loses its display: the run ends with our
# message, the summary and the recording, exit status 1.
# The monitor drives the window's session too: its state is the window's.
# Usage: session_test.sh TRELVANE_EMU X11_WINDOW SOURCE_FOLDER WORK_FOLDER MONITOR_CLIENT
set -eu
emu=$1
x11=$2
source=$3
work=$4
client=$5
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
    echo "window test: $*" >&2
    for file in live.out live.err lost.out lost.err; do
        [ -f "$file" ] && { echo "--- $file" >&2; tail -n 30 "$file" >&2; }
    done
    exit 1
}

# The window shows the picture once it has drawn what the device did: within a second.
shows() {
    tries=0
    until "$x11" matches "$window" "$1" 2> matches.err; do
        tries=$((tries + 1))
        [ "$tries" -le 10 ] || fail "the window does not show $2: $(cat matches.err)"
        sleep 0.1
    done
}

# Waits up to 20 s of wall time for the live timeline (live.out, or the one given) to show a
# text.
wait_for() {
    tries=0
    until grep -qF -e "$1" "${2:-live.out}"; do
        tries=$((tries + 1))
        [ "$tries" -le 200 ] || fail "the timeline never showed: $1"
        sleep 0.1
    done
}

# The story of a timeline as a replay tells it too (the live timeline prints a call's
# beginning and its end apart, the replay on one line where nothing came between, so the
# entries are compared without their ends).
story() {
    grep -E '^ +[0-9]+ ms  ' "$1" | grep -v -e "-- screenshot: " -e "-- the device's window" |
        sed -e '/ms  *<- /d' -e 's/ \.\.\.$//' -e 's/  \[returned at [0-9]* ms\]$//' -e 's/ = .*$//'
}

# The recording replays the live timeline's story in virtual time.
replays() {
    "$emu" --quiet "$1" > replay.out 2> replay.err || fail "the replay failed: $(cat replay.err)"
    story "$2" > live.story
    story replay.out > replay.story
    cmp -s live.story replay.story || {
        diff live.story replay.story | head -n 20 >&2
        fail "the replay of $1 tells another story"
    }
}

# Without a display the window cannot open: our message alone, and exit 1.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$emu" --window "$source/session.toml" \
    > /dev/null 2> no-display.err || status=$?
[ "$status" -eq 1 ] || fail "without a display the exit status was $status, not 1"
[ "$(cat no-display.err)" = "trelvane-emu: cannot open the window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)" ] ||
    fail "without a display: $(cat no-display.err)"

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x1400x24 -nolisten tcp > xvfb.log 2>&1 &
xvfb=$!
emulator=""
trap 'kill $xvfb 2> /dev/null || true; [ -z "$emulator" ] || kill $emulator 2> /dev/null || true' EXIT
export DISPLAY=":$display"
tries=0
until [ -e "/tmp/.X11-unix/X$display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "Xvfb did not start"
    sleep 0.1
done

cp "$source/session.toml" session.toml
"$emu" --window --scale 1 --quiet --record recorded.toml --monitor monitor.sock session.toml \
    > live.out 2> live.err &
emulator=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^trelvane-emu: ' | head -n 1)
[ -n "$window" ] || fail "no window appeared"

# The dialog is made at 4 s and hidden at its first tick; then the keypad's menu code, its
# key down and up within a few milliseconds, between two of the supervisor's polls.
wait_for "ShowWindow(dialog, SW_HIDE)"
xdotool mousemove --window "$window" 160 530
xdotool windowfocus --sync "$window" 2> /dev/null || true
xdotool key F1
wait_for "ShowWindow(dialog, SW_SHOW)"
state=$(echo state | "$client" monitor.sock) || fail "the monitor did not answer"
case $state in
"ok time "*"; running; in front: dialog; shown: dialog, AerivoMain (Aerivo.exe); "*) ;;
*) fail "the monitor's state beside the window: $state" ;;
esac

# What the file says now is not what the session runs, nor what it records.
cat >> session.toml << 'EOF'
[[keypad.press]]
at_ms = 5000
data = 0x8000007D
EOF
sed -i 's/^description = .*/description = "edited during the session"/' session.toml
sleep 0.5
xdotool key F12
wait_for "trelvane-screen-001.png"
shows trelvane-screen-001.png "the menu's screenshot"
menu=$("$x11" pixel "$window" 5 330)
[ "$menu" = "#C0C0C0" ] || fail "the menu's face at 5, 330 is $menu, not #C0C0C0"

# "Bildschirm sperren" stands at the top of the menu: its centre is 140, 38.
xdotool mousemove --window "$window" 140 38 click 1
wait_for "EnableWindow(AerivoMain (Aerivo.exe), FALSE)"
sleep 0.5
xdotool key F12
wait_for "trelvane-screen-002.png"
shows trelvane-screen-002.png "the locked screen's screenshot"
locked=$("$x11" pixel "$window" 5 330)
[ "$locked" != "#C0C0C0" ] || fail "the menu is still shown after the lock"

"$x11" close "$window"
status=0
wait $emulator || status=$?
emulator=""
[ "$status" -eq 0 ] || fail "the run ended with status $status after the window closed"
grep -q "The window was closed at [0-9]* ms with the supervisor still running" live.out ||
    fail "the summary does not say the window was closed"
grep -q "recorded in recorded.toml" live.out || fail "no recording was written"
! grep -q -e "edited during the session" -e "0x8000007D" recorded.toml ||
    fail "the recording was made from the scenario as edited during the session"
replays recorded.toml live.out

# The display goes away while the device runs, a tap on the screen recorded.
"$emu" --window --scale 1 --quiet --record lost.toml session.toml > lost.out 2> lost.err &
emulator=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^trelvane-emu: ' | head -n 1)
[ -n "$window" ] || fail "no window appeared for the second session"
xdotool mousemove --window "$window" 100 100 click 1
wait_for "-- tap: at 100, 100" lost.out
kill $xvfb
status=0
wait $emulator || status=$?
emulator=""
[ "$status" -eq 1 ] || fail "the run that lost its display ended with status $status, not 1"
grep -q "^trelvane-emu: the window's display :$display went away" lost.err ||
    fail "no message says that the display went away"
grep -q "The run ended at [0-9]* ms, when the window's display went away, with the supervisor still running" lost.out ||
    fail "the summary does not say that the display went away"
grep -q "The session's input (1 entry) recorded in lost.toml" lost.out ||
    fail "the session that lost its display was not recorded"
replays lost.toml lost.out
echo "window test: passed"
