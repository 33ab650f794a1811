#!/usr/bin/env bash
# One program per session. On one private session bus: a second start opens
# no window, ends with status 0 and brings the first program's main window
# back from minimised to the front; with the main window closed, it brings
# the hit-location window to the front instead. A message to the program's
# bus name while it is not running starts it from its D-Bus service file.
# Without a session bus, each start runs on its own.
# Usage: e2e_single_instance.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
# The service file needs the program's absolute path.
e2e_prepare "$(realpath "$1")" "$2"
NAME=org.example.velmorade
work=$E2E_WORK
# The programs run in French, as a person starts them; the bus daemon passes
# its environment to the program it starts.
french=(env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 XDG_RUNTIME_DIR="$work")
e2e_private_bus "$work" "$BINARY" "$NAME" "${french[@]}"
e2e_accessibility_bus

start_first() {
    "${french[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$BINARY" >"$ARTEFACTS/$1.log" 2>&1 &
    APP_PID=$!
}
# A start that must hand over: it ends by itself, with status 0, at once.
start_second() {
    local status=0
    timeout 10 "${french[@]}" "$BINARY" >"$ARTEFACTS/$1.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || e2e_fail "the second start ended with status $status ($1)"
}
# (Captured, not piped into grep -q: under pipefail the writer's SIGPIPE
# would count as a failure.)
viewable() { [[ $(xwininfo -id "$1") == *"Map State: IsViewable"* ]]; }
# Waits for window $1 to be shown and to be the active window.
expect_in_front() {
    for _ in $(seq $((E2E_PATIENCE * 10))); do
        viewable "$1" && [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    e2e_fail "window $1 ($2) was not brought to the front"
}
name_owned() {
    [[ $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:"$NAME") == *"boolean true"* ]]
}

# Two starts, one window: the first one, restored and in front.
start_first first
main=$(e2e_window Velmorade)
for _ in $(seq 50); do name_owned && break; sleep 0.1; done
name_owned || e2e_fail "the program does not own $NAME on the session bus"
xdotool windowminimize "$main"
for _ in $(seq 50); do viewable "$main" || break; sleep 0.1; done
viewable "$main" && e2e_fail "the main window could not be minimised"
start_second second
expect_in_front "$main" "the minimised main window"
[ "$(e2e_count_windows Velmorade)" = 1 ] || e2e_fail "$(e2e_count_windows Velmorade) main windows after the second start"
e2e_expect_running
e2e_screenshot "$main" main-window-raised

# With the main window closed, the hit-location window comes to the front.
e2e_press Velmorade Loc.
loc=$(e2e_window Localisation)
e2e_close "$main"
e2e_no_window Velmorade
xdotool windowminimize "$loc"
for _ in $(seq 50); do viewable "$loc" || break; sleep 0.1; done
start_second third
expect_in_front "$loc" "the hit-location window"
[ "$(e2e_count_windows Velmorade)" = 0 ] || e2e_fail "the second start opened a main window"
e2e_close "$loc"
e2e_expect_exit
# The name goes with the program.
for _ in $(seq 50); do name_owned || break; sleep 0.1; done
name_owned && e2e_fail "$NAME is still owned after the program ended"

# Started by the bus from the service file: a message to the name finds the
# program's interface, and its window opens.
introspection=$(dbus-send --session --print-reply --dest="$NAME" /org/example/velmorade \
    org.freedesktop.DBus.Introspectable.Introspect) ||
    e2e_fail "the bus did not start the program from its service file"
for method in Activate Open ActivateAction; do
    grep -q "<method name=\"$method\">" <<<"$introspection" ||
        e2e_fail "org.freedesktop.Application has no $method"
done
grep -q '<interface name="org.freedesktop.Application">' <<<"$introspection" ||
    e2e_fail "no org.freedesktop.Application at /org/example/velmorade"
APP_PID=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:"$NAME" | awk '/uint32/ { print $2 }')
E2E_PIDS+=("$APP_PID")
activated=$(e2e_window Velmorade)
wmctrl -i -c "$activated"
e2e_no_window Velmorade
for _ in $(seq 100); do name_owned || break; sleep 0.1; done
name_owned && e2e_fail "the program started by the bus did not end with its window"

# Without a session bus each start is on its own: two windows.
APP_PID=""
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus "${french[@]}" "$BINARY" >"$ARTEFACTS/alone-1.log" 2>&1 &
alone1=$!
E2E_PIDS+=("$alone1")
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus "${french[@]}" "$BINARY" >"$ARTEFACTS/alone-2.log" 2>&1 &
APP_PID=$!
for _ in $(seq $((E2E_PATIENCE * 10))); do [ "$(e2e_count_windows Velmorade)" = 2 ] && break; sleep 0.1; done
[ "$(e2e_count_windows Velmorade)" = 2 ] || e2e_fail "without a session bus, a second start did not open its own window"
kill -0 "$alone1" 2>/dev/null || e2e_fail "without a session bus, the first start ended"
echo "PASS: single instance"
