#!/bin/sh
# The monitor as a script drives it, in real time without a display: a keypad code, a tap on
# a control and a key, a pause that stops the device's clock, a screenshot, the state, errors
# that name the problem, several connections, one after the other, and quit, which ends the
# run with the summary and the recording; the recording replays the same story in virtual
# time and the screenshot shows what the replay's screen shows at that device time. Standard
# input serves as the monitor too; a monitor without a run in real time is refused.
# Usage: session_test.sh TRELVANE_EMU MONITOR_CLIENT SOURCE_FOLDER WORK_FOLDER
set -eu
emu=$1
client=$2
source=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work"
unset DISPLAY WAYLAND_DISPLAY

emulator=""
trap '[ -z "$emulator" ] || kill $emulator 2> /dev/null || true' EXIT

fail() {
    echo "monitor test: $*" >&2
    for file in live.out live.err; do
        [ -f "$file" ] && { echo "--- $file" >&2; tail -n 30 "$file" >&2; }
    done
    exit 1
}

# Waits up to 20 s of wall time for the live timeline to show a text.
wait_for() {
    tries=0
    until grep -qF -e "$1" live.out; do
        tries=$((tries + 1))
        [ "$tries" -le 200 ] || fail "the timeline never showed: $1"
        sleep 0.1
    done
}

# Sends a command on a connection of its own; the answer must match the pattern.
answer=""
expect() {
    answer=$(printf '%s\n' "$1" | "$client" monitor.sock) || fail "'$1' got no answer"
    printf '%s\n' "$answer" | grep -qE -e "$2" || fail "'$1' was answered '$answer'"
}

# The story of a timeline as a replay tells it too (the live timeline prints a call's
# beginning and its end apart, the replay on one line where nothing came between).
story() {
    grep -E '^ +[0-9]+ ms  ' "$1" | grep -v -e "-- screenshot: " -e "-- the monitor's quit" |
        sed -e '/ms  *<- /d' -e 's/ \.\.\.$//' -e 's/  \[returned at [0-9]* ms\]$//' -e 's/ = .*$//'
}

status=0
"$emu" --monitor monitor.sock "$source/session.toml" > /dev/null 2> refused.err || status=$?
[ "$status" -eq 2 ] || fail "--monitor without a run in real time ended with status $status"
grep -q -e "--monitor requires --window or --realtime" refused.err ||
    fail "--monitor without --realtime: $(cat refused.err)"

: > not-a-socket
status=0
"$emu" --realtime --monitor not-a-socket "$source/session.toml" > /dev/null 2> taken.err ||
    status=$?
[ "$status" -eq 1 ] || fail "a file in the socket's place gave status $status"
grep -q "not-a-socket: cannot listen for the monitor: a file that is not a socket is there" \
    taken.err || fail "a file in the socket's place: $(cat taken.err)"

cp "$source/session.toml" session.toml
"$emu" --realtime --monitor monitor.sock --quiet --record recorded.toml session.toml \
    > live.out 2> live.err &
emulator=$!

# The dialog is made at 4 s and hidden at its first tick.
wait_for "ShowWindow(dialog, SW_HIDE)"
[ "$(stat -c %a monitor.sock)" = 700 ] || [ "$(stat -c %a monitor.sock)" = 600 ] ||
    fail "the socket may be used by others: mode $(stat -c %a monitor.sock)"
expect "state" '^ok time [0-9]+ ms; running; in front: AerivoMain \(Aerivo\.exe\); shown: AerivoMain \(Aerivo\.exe\); keypad event: reset, data 0x00000000$'
expect "press 0x800000C6" '^ok press 0x800000C6 for 100 ms at [0-9]+ ms$'
wait_for "ShowWindow(dialog, SW_SHOW)"
expect "state" '; in front: dialog; shown: dialog, AerivoMain \(Aerivo\.exe\); keypad event: '
expect "screenshot shot.png" '^ok screenshot shot\.png: the screen as of [0-9]+ ms$'
shot_at=$(printf '%s\n' "$answer" | sed 's/.* as of \([0-9]*\) ms$/\1/')
[ -s shot.png ] || fail "the screenshot was not written"

# What is wrong is answered, and the device goes on.
while IFS='|' read -r command pattern; do
    expect "$command" "$pattern"
done << 'EOF_CASES'
bogus|^error: unknown command 'bogus' \(the commands: press CODE \[MS\], key NAME, tap X Y, tap control ID, screenshot FILE, pause, resume, state, help, quit\)$
press|^error: usage: press CODE \[MS\]$
press 0xZZ|^error: press: '0xZZ' is not a keypad code
press 0x800000C6 abc|^error: press: 'abc' is not a hold in milliseconds
tap 320 10|^error: tap: '320 10' is not a point of the screen \(x 0 to 319, y 0 to 479\)$
tap control 4242|^error: tap: the system has no control 4242 \(its controls: [0-9, ]+\)$
key nope|^error: key: unknown key 'nope' \(the keys: escape, enter, tab, space, left, up, right, down\)$
state now|^error: state takes nothing after it$
screenshot /nonexistent/shot.png|^error: screenshot: /nonexistent/shot.png: 
EOF_CASES

# "Bildschirm sperren" is control 1003, at the top of the menu.
expect "tap control 1003" '^ok tap at 140, 38 \(control 1003\) at [0-9]+ ms$'
wait_for "EnableWindow(AerivoMain (Aerivo.exe), FALSE)"

# Paused, the device's time stands still; a key given meanwhile comes at the pause's time
# (it may be taken before the clock goes on, or as it goes on).
expect "pause" '^ok paused at [0-9]+ ms$'
expect "state" '^ok time [0-9]+ ms; paused; '
paused_state=$answer
sleep 0.3
expect "state" '; paused; '
[ "$answer" = "$paused_state" ] || fail "the device's time went on while paused: $answer"
expect "key escape" '^ok key escape at [0-9]+ ms$'
expect "resume" '^ok running at [0-9]+ ms$'
wait_for "key stroke: virtual key 0x1B"

# One connection, several lines: an answer each, in order, an empty line too.
printf 'help\n\nstate\n' | "$client" monitor.sock > three.out || fail "three lines got no answers"
[ "$(wc -l < three.out)" -eq 3 ] || fail "three lines were answered with $(cat three.out)"
sed -n 1p three.out | grep -q '^ok commands: press CODE \[MS\], key NAME' || fail "help: $(cat three.out)"
sed -n 2p three.out | grep -q '^error: empty command' || fail "an empty line: $(cat three.out)"
sed -n 3p three.out | grep -q '^ok time ' || fail "state after help: $(cat three.out)"

expect "quit" '^ok quit at [0-9]+ ms$'
status=0
wait $emulator || status=$?
emulator=""
[ "$status" -eq 0 ] || fail "the run ended with status $status after quit"
grep -q "The monitor's quit ended the run at [0-9]* ms with the supervisor still running" live.out ||
    fail "the summary does not say that the monitor's quit ended the run"
grep -q "The session's input (3 entries) recorded in recorded.toml" live.out ||
    fail "the monitor's input was not recorded"
[ ! -e monitor.sock ] || fail "the socket was left behind"

# The recording replays the story, and its screen at the screenshot's time is the picture.
cp recorded.toml replayed.toml
printf '\n[[screenshot]]\nat_ms = %s\nfile = "replayed.png"\n' "$shot_at" >> replayed.toml
"$emu" --quiet replayed.toml > replay.out 2> replay.err || fail "the replay failed: $(cat replay.err)"
story live.out > live.story
story replay.out > replay.story
cmp -s live.story replay.story || {
    diff live.story replay.story | head -n 20 >&2
    fail "the replay of the recording tells another story"
}
cmp -s shot.png replayed.png || fail "the screenshot differs from the replay's screen at $shot_at ms"

# Standard input as the monitor: the answers on standard output, with the timeline.
printf 'state\nquit\n' |
    "$emu" --realtime --monitor - --quiet session.toml > stdin.out 2> stdin.err ||
    fail "the run with the monitor on standard input failed: $(cat stdin.err)"
grep -q '^ok time [0-9]* ms; running; ' stdin.out || fail "no state on standard output"
grep -q '^ok quit at [0-9]* ms$' stdin.out || fail "no answer to quit on standard output"

# SIGTERM ends the run as quit does: the summary, the socket removed.
"$emu" --realtime --monitor monitor.sock --quiet session.toml > live.out 2> live.err &
emulator=$!
wait_for "ShowWindow(dialog, SW_HIDE)"
kill -TERM $emulator
status=0
wait $emulator || status=$?
emulator=""
[ "$status" -eq 0 ] || fail "the run ended with status $status after SIGTERM"
grep -q "The run was interrupted at [0-9]* ms with the supervisor still running" live.out ||
    fail "the summary does not say that the run was interrupted"
[ ! -e monitor.sock ] || fail "the socket was left behind after SIGTERM"
echo "monitor test: passed"
