# Shared steps of the end-to-end tests: a private X display with a small
# window manager, the real program started under its own session bus, its
# controls found by their accessible names (atspi_act.py), and a person's
# clicks and keys through xdotool. Sourced by the e2e_*.sh scripts.
set -euo pipefail

E2E_PIDS=()
APP_PID=""
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# How long to wait for a window, in seconds, and how long to let each action
# of the person be handled; a slow run (under valgrind) raises both.
E2E_PATIENCE=${E2E_PATIENCE:-10}
E2E_PAUSE=${E2E_PAUSE:-0.3}

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The common preamble of the scripts: arguments PROGRAM ARTEFACT_DIR (as
# BINARY and ARTEFACTS), a scratch folder E2E_WORK removed at the end, and a
# display.
e2e_prepare() {
    BINARY=$1
    ARTEFACTS=$2
    mkdir -p "$ARTEFACTS"
    E2E_WORK=$(mktemp -d)
    trap e2e_cleanup EXIT
    e2e_start_display
}

# The preamble, then the program on a session bus of the script's own, its
# controls reachable by their names.
e2e_begin() {
    e2e_prepare "$@"
    e2e_session_bus
    e2e_start_reachable "$BINARY"
}

e2e_cleanup() {
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill "$APP_PID" 2>/dev/null || true; fi
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ -n "${E2E_WORK:-}" ]; then rm -rf "$E2E_WORK"; fi
}

# Starts Xvfb on a display it picks itself (so tests may run side by side),
# then openbox on it. E2E_SCREEN sets the screen's size (WxHxDEPTH).
e2e_start_display() {
    local fifo n
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x800x24}" -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    read -r -t 10 n <"$fifo" || true
    rm -f "$fifo"
    [ -n "${n:-}" ] || e2e_fail "Xvfb did not start"
    export DISPLAY=":${n}"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb did not start on $DISPLAY"
    openbox >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    sleep 0.5
}

# Starts the program as a person would, with a session bus of its own so no
# dbus-launch stays behind. Words after the program run it (valgrind ...).
e2e_start_app() {
    local binary=$1
    shift
    LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 XDG_RUNTIME_DIR="$(mktemp -d)" \
        dbus-run-session -- "$@" "$binary" >"$ARTEFACTS/app.log" 2>&1 &
    APP_PID=$!
}

# A session bus for the rest of the script, as a desktop session has one: the
# program, the accessibility bus it starts on demand and atspi_act.py share
# it. Exports DBUS_SESSION_BUS_ADDRESS.
e2e_session_bus() {
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    E2E_PIDS+=("$(sed -n 2p <<<"$bus")")
    export DBUS_SESSION_BUS_ADDRESS
}

# Starts the program in French on the session bus in use, with the
# toolkit's accessibility bridge on so that its controls can be found by
# name; APP_PID is the program's own process.
e2e_start_reachable() {
    LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 XDG_RUNTIME_DIR="$(mktemp -d)" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$1" >"$ARTEFACTS/app.log" 2>&1 &
    APP_PID=$!
}

# Acts on a control of the program found by its accessible name: VERB (see
# atspi_act.py) WINDOW [CONTAINER...] CONTROL. The program is APP_PID, or
# E2E_TARGET where that is set.
e2e_act() {
    /usr/bin/python3 "$E2E_HERE/atspi_act.py" "$1" "${E2E_TARGET:-$APP_PID}" "${@:2}" ||
        e2e_fail "could not $1 '${*: -1}' in '$2'"
}

# Presses the control WINDOW [CONTAINER...] CONTROL through its action, as a
# switch or a screen reader does.
e2e_press() {
    e2e_act press "$@"
    sleep "$E2E_PAUSE"
}

# Gives the control WINDOW [CONTAINER...] CONTROL the keyboard focus.
e2e_focus() {
    e2e_act focus "$@"
}

# A person's left click at the centre of the control WINDOW [CONTAINER...]
# CONTROL, where the program says it is on the screen.
e2e_click_on() {
    local box x y w h
    box=$(e2e_act box "$@")
    read -r x y w h <<<"$box"
    xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
    sleep "$E2E_PAUSE"
}

# Replaces the text of the field WINDOW [CONTAINER...] FIELD by the last
# argument, typed.
e2e_retype_in() {
    e2e_focus "${@:1:$#-1}"
    e2e_key ctrl+a
    e2e_type "${*: -1}"
}

# Prints the id of the visible window whose title is exactly $1, waiting up
# to E2E_PATIENCE seconds for it.
e2e_window() {
    local title=$1 id
    for _ in $(seq $((E2E_PATIENCE * 10))); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        kill -0 "$APP_PID" 2>/dev/null || e2e_fail "the program ended before '$title' appeared"
        sleep 0.1
    done
    e2e_fail "no window titled '$title'"
}

# How many visible windows are titled exactly $1.
e2e_count_windows() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}

e2e_no_window() {
    local title=$1
    for _ in $(seq $((E2E_PATIENCE * 10))); do
        xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    e2e_fail "window '$title' is still there"
}

# A left click at x, y pixels of the window's client area, for a program run
# without the accessibility bridge (e2e_start_app), whose controls cannot be
# found by name.
e2e_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep "$E2E_PAUSE"
}

e2e_type() {
    xdotool type --delay 30 "$1"
    sleep "$E2E_PAUSE"
}

e2e_key() {
    xdotool key "$1"
    sleep "$E2E_PAUSE"
}

# Replaces the text of the input at x, y of window $1 by $4.
e2e_retype() {
    e2e_click "$1" "$2" "$3"
    e2e_key ctrl+a
    e2e_type "$4"
}

# Waits for the box titled $1, then closes it with Return.
e2e_dismiss() {
    e2e_window "$1" >/dev/null
    e2e_key Return
    e2e_no_window "$1"
}

e2e_screenshot() {
    import -window "$1" "$ARTEFACTS/$2.png"
}

# True when the rectangle x, y, w, h of the window holds dark pixels (text).
e2e_has_ink() {
    local min
    min=$(import -window "$1" -crop "${4}x${5}+${2}+${3}" -colorspace Gray -format '%[fx:minima]' info:)
    awk -v m="$min" 'BEGIN { exit !(m < 0.4) }'
}

# Waits up to E2E_PATIENCE seconds for ink in the rectangle x, y, w, h.
e2e_expect_ink() {
    for _ in $(seq $((E2E_PATIENCE * 2))); do
        e2e_has_ink "$@" && return 0
        sleep 0.5
    done
    return 1
}

# The window manager's close request, as a person's click on the close box.
e2e_close() {
    wmctrl -i -c "$1"
    sleep "$E2E_PAUSE"
}

# Waits up to $1 seconds for process $2 to end, and checks its status is 0;
# $3 says which step it is in the failures.
e2e_expect_end() {
    local limit=$1 pid=$2 status=0
    for _ in $(seq $((limit * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && e2e_fail "the program was still running $limit s later ($3)"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || e2e_fail "the program ended with status $status ($3)"
}

# Closes the main windows of process $2 as their close boxes do, and waits up
# to $1 seconds for it to end with status 0 ($3 names the step).
e2e_close_and_expect_end() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$2" --name '^Velmorade$' 2>/dev/null); do wmctrl -i -c "$w"; done
    e2e_expect_end "$@"
}

# Waits up to ten seconds for the program to end and checks its status.
e2e_expect_exit() {
    e2e_expect_end 10 "$APP_PID" "${1:-its last window closed}"
    APP_PID=""
}

e2e_expect_running() {
    sleep 0.5
    kill -0 "$APP_PID" 2>/dev/null || e2e_fail "the program ended"
}

# A session bus of its own in directory $1, whose only service is $2 (an
# absolute path) under the name $3, as the installed service file names the
# installed program. Exports DBUS_SESSION_BUS_ADDRESS and sets E2E_BUS_PID.
# Words after the name run the daemon (env settings it passes to the program
# it starts). E2E_BUS_LISTEN sets where it listens (a D-Bus address; a
# socket in $1 by default).
e2e_private_bus() {
    local dir=$1 exec=$2 name=$3
    shift 3
    mkdir -p "$dir/services"
    printf '[D-BUS Service]\nName=%s\nExec=%s\n' "$name" "$exec" >"$dir/services/$name.service"
    cat >"$dir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>${E2E_BUS_LISTEN:-unix:dir=$dir}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$dir/services</servicedir>
  <!-- As a desktop session's bus allows. -->
  <limit name="max_replies_per_connection">50000</limit>
  <limit name="max_message_size">1000000000</limit>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    "$@" dbus-daemon --config-file="$dir/bus.conf" --fork --print-address=1 --print-pid=1 >"$dir/bus"
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$dir/bus")
    E2E_BUS_PID=$(sed -n 2p "$dir/bus")
    E2E_PIDS+=("$E2E_BUS_PID")
    export DBUS_SESSION_BUS_ADDRESS
}

# The accessibility bus on a session bus that cannot start it itself (one of
# e2e_private_bus, whose only service is the program): its launcher, run as
# the desktop's service file would. A copy started then with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 can have its controls found by name.
e2e_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq $((E2E_PATIENCE * 10))); do
        [ -n "$(e2e_name_owner_pid org.a11y.Bus)" ] && return 0
        sleep 0.1
    done
    e2e_fail "the accessibility bus did not start"
}

# The process id of the owner of bus name $1, or nothing.
e2e_name_owner_pid() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:"$1" 2>/dev/null |
        awk '/uint32/ { print $2 }' || true
}

# Waits up to E2E_PATIENCE seconds for the owner of bus name $1 to be process
# $2 (or, with $2 empty, for the name to have no owner).
e2e_expect_name_owner() {
    for _ in $(seq $((E2E_PATIENCE * 10))); do
        [ "$(e2e_name_owner_pid "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    e2e_fail "the owner of $1 is '$(e2e_name_owner_pid "$1")', not '$2'"
}
