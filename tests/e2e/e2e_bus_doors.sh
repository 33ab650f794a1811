#!/usr/bin/env bash
# What other programs on the session bus can do to the one-instance name, on a
# private bus and display: every call the bus can carry answered, never a
# crash (the table of test_application_bus, run against the real program);
# a process that holds the name and never answers; a bus daemon stopped
# (SIGSTOP) before a start and while the program runs; a daemon that dies
# while it runs; a copy without a display (offscreen) and a copy on another
# display; a holder of the name that answers but shows no window; no session
# bus address at all, and addresses that are no Unix socket.
# Usage: e2e_bus_doors.sh PROGRAM ARTEFACT_DIR CALL_TABLE_TEST
source "$(dirname "$0")/lib.sh"
e2e_prepare "$(realpath "$1")" "$2"
CALLS=$3
NAME=org.example.velmorade
HERE=$(dirname "$0")
work=$E2E_WORK
french=(env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 XDG_RUNTIME_DIR="$work")
# For the starts that find no usable bus: under the sanitizers, the toolkit's
# own leak on that path is suppressed (toolkit_leaks.supp says which, and the
# full unwinding puts its constructor on the leaks' stacks); nothing of the
# program's is.
no_bus=(LSAN_OPTIONS="suppressions=$E2E_HERE/toolkit_leaks.supp:print_suppressions=0"
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
e2e_private_bus "$work" "$BINARY" "$NAME" "${french[@]}"

# Starts a copy in the background; its pid in $started. Words after the log's
# name are settings of its environment.
start() {
    "${french[@]}" "${@:2}" "$BINARY" >"$ARTEFACTS/$1.log" 2>&1 &
    started=$!
    E2E_PIDS+=("$started")
}
# Waits for $1 visible main windows.
expect_windows() {
    for _ in $(seq $((E2E_PATIENCE * 10))); do [ "$(e2e_count_windows Velmorade)" = "$1" ] && return 0; sleep 0.1; done
    e2e_fail "$(e2e_count_windows Velmorade) main windows, not $1 ($2)"
}

echo "step: the table of calls"
# Every call, against the real program: the QtTest table.
env -u QT_QPA_PLATFORM VELMORADE_PROGRAM="$BINARY" "${french[@]}" "$CALLS" -o "$ARTEFACTS/calls.txt,txt" ||
    { cat "$ARTEFACTS/calls.txt" >&2; e2e_fail "the table of calls failed"; }
e2e_expect_name_owner "$NAME" ""

echo "step: a squatter"
# A process that holds the name and never answers: each start runs on its
# own, the first one takes the name once the holder is gone, and a start
# from then on hands over to it.
/usr/bin/python3 "$HERE/squat_name.py" "$NAME" >"$work/squatter" &
squatter=$!
E2E_PIDS+=("$squatter")
for _ in $(seq 50); do grep -q owned "$work/squatter" && break; sleep 0.1; done
start squatted-1
first=$started
expect_windows 1 "a start beside the squatter"
start squatted-2
second=$started
expect_windows 2 "a second start beside the squatter"
kill "$squatter"
e2e_expect_name_owner "$NAME" "$first"
status=0
timeout 10 "${french[@]}" "$BINARY" >"$ARTEFACTS/after-squatter.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || e2e_fail "the start after the squatter ended with status $status"
expect_windows 2 "a start once the first copy has the name"
e2e_close_and_expect_end 5 "$first" "beside the squatter"
# The second copy, next in the queue, has the name now that the first is gone.
e2e_expect_name_owner "$NAME" "$second"
e2e_close_and_expect_end 5 "$second" "the second copy, once it has the name"

echo "step: a holder that answers but shows nothing"
# A process that holds the name and answers Activate, as a running copy
# would, but has no window: the start shows its own, within a second of
# asking (and a little more), instead of ending without a window.
/usr/bin/python3 "$HERE/record_activation.py" "$NAME" >"$work/recorder" &
recorder=$!
E2E_PIDS+=("$recorder")
for _ in $(seq 50); do grep -q owned "$work/recorder" && break; sleep 0.1; done
grep -q owned "$work/recorder" || e2e_fail "the recorder did not take the name"
start beside-recorder
beside=$started
expect_windows 1 "a start beside a holder without a window"
grep -q "org.example.velmorade.display" "$work/recorder" || e2e_fail "the start did not ask the holder"
kill "$recorder"
e2e_expect_name_owner "$NAME" "$beside"
e2e_close_and_expect_end 5 "$beside" "beside the recorder"

echo "step: a stopped daemon"
# A daemon stopped while the program runs: the end does not wait for it.
start stopped-while-running
running=$started
e2e_expect_name_owner "$NAME" "$running"
expect_windows 1 "before the daemon is stopped"
kill -STOP "$E2E_BUS_PID"
e2e_close_and_expect_end 3 "$running" "with the daemon stopped"
# A start while it is stopped opens its window and ends as soon as it closes.
start stopped-at-start "${no_bus[@]}"
expect_windows 1 "a start while the daemon is stopped"
e2e_close_and_expect_end 3 "$started" "started while the daemon was stopped"
kill -CONT "$E2E_BUS_PID"

echo "step: a daemon that dies"
# A daemon that dies while the program runs: the program goes on and ends
# normally. "Loc." is found by its name while the bus, and the accessibility
# bus started on it, are alive; the click goes there once they are gone.
e2e_accessibility_bus
start bus-dies QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dying=$started
e2e_expect_name_owner "$NAME" "$dying"
e2e_window Velmorade >/dev/null
loc_box=$(E2E_TARGET=$dying e2e_act box Velmorade Loc.)
read -r x y w h <<<"$loc_box"
kill "$E2E_BUS_PID"
sleep 1
kill -0 "$dying" 2>/dev/null || e2e_fail "the program ended with the bus daemon"
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
loc=$(e2e_window Localisation)
e2e_close "$loc"
e2e_no_window Localisation
e2e_close_and_expect_end 3 "$dying" "after the daemon died"

echo "step: no display, another display"
# A new bus. A copy without a display claims no name; a person's start then
# runs and takes it.
e2e_private_bus "$work/second" "$BINARY" "$NAME" "${french[@]}"
QT_QPA_PLATFORM=offscreen VELMORADE_TEST_ANY_PLATFORM=1 "${french[@]}" "$BINARY" >"$ARTEFACTS/offscreen.log" 2>&1 &
hidden=$!
E2E_PIDS+=("$hidden")
sleep 1
kill -0 "$hidden" 2>/dev/null || e2e_fail "the offscreen copy ended"
[ -z "$(e2e_name_owner_pid "$NAME")" ] || e2e_fail "a copy without a display took $NAME"
start person
person=$started
e2e_expect_name_owner "$NAME" "$person"
# A start on another display of the same bus runs there, beside it.
mine=$DISPLAY
e2e_start_display
other=$DISPLAY
start other-display
elsewhere=$started
expect_windows 1 "on the other display"
kill -0 "$elsewhere" 2>/dev/null || e2e_fail "the start on the other display handed over"
DISPLAY=$mine
[ "$(e2e_count_windows Velmorade)" = 1 ] || e2e_fail "a window opened on the first display"
[ "$(e2e_name_owner_pid "$NAME")" = "$person" ] || e2e_fail "the name moved to the other display"
kill "$hidden" "$elsewhere"
e2e_close_and_expect_end 5 "$person" "the person's copy"
DISPLAY=$other

echo "step: no bus address"
# Without any session bus address, no bus is launched for the program: the
# bus library's autolaunch would own this selection on the display.
selection="_DBUS_SESSION_BUS_SELECTION_$(id -un)_$(cat /etc/machine-id 2>/dev/null || cat /var/lib/dbus/machine-id)"
# The window owning that selection on the display, 0 for none.
selection_owner() {
    /usr/bin/python3 -c "
from Xlib import display
d = display.Display()
print(d.get_selection_owner(d.intern_atom('$selection')))"
}
env -u DBUS_SESSION_BUS_ADDRESS "${french[@]}" "${no_bus[@]}" "$BINARY" >"$ARTEFACTS/no-bus.log" 2>&1 &
alone=$!
E2E_PIDS+=("$alone")
expect_windows 1 "without a bus address"
owner=$(selection_owner)
[ "$owner" = 0 ] || e2e_fail "a session bus was launched on the display (selection owner $owner)"
e2e_close_and_expect_end 3 "$alone" "without a bus address"
# Addresses other than a Unix socket's are no bus: autolaunch would start a
# bus daemon that outlives the program, tcp would reach over the network.
for address in "autolaunch:" "tcp:host=127.0.0.1,port=9" "unix:dir=$work"; do
    env DBUS_SESSION_BUS_ADDRESS="$address" "${french[@]}" "${no_bus[@]}" "$BINARY" >"$ARTEFACTS/address.log" 2>&1 &
    alone=$!
    E2E_PIDS+=("$alone")
    expect_windows 1 "with the bus address $address"
    owner=$(selection_owner)
    [ "$owner" = 0 ] || e2e_fail "$address: a session bus was launched on the display"
    e2e_close_and_expect_end 3 "$alone" "with the bus address $address"
done
# Without an address but with the user's bus in XDG_RUNTIME_DIR, as a
# desktop session that starts one per user has it: that bus is used.
mkdir -p "$work/user"
E2E_BUS_LISTEN="unix:path=$work/user/bus" e2e_private_bus "$work/user-daemon" "$BINARY" "$NAME"
env -u DBUS_SESSION_BUS_ADDRESS LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 XDG_RUNTIME_DIR="$work/user" \
    "$BINARY" >"$ARTEFACTS/user-bus.log" 2>&1 &
user=$!
E2E_PIDS+=("$user")
e2e_expect_name_owner "$NAME" "$user"
e2e_close_and_expect_end 3 "$user" "on the user's bus"
said=$(cat "$ARTEFACTS"/*.log | grep -v '^QStandardPaths' || true)
[ -z "$said" ] || e2e_fail "a copy wrote to standard error: $said"
echo "PASS: bus doors"
