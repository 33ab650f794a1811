#!/usr/bin/env bash
# What the desktop does to the program besides the bus's calls: start-up
# notification completed (the root window's _NET_STARTUP_INFO read back) for a
# cold start, a second start and an activation over the bus, cold and warm;
# the launcher's id and activation token a second start hands over;
# QT_SCALE_FACTOR values the toolkit cannot use ignored with one French line;
# at scale 2 on a 1024 x 600 screen, the main window's title bar on it.
# Usage: e2e_desktop_doors.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_prepare "$(realpath "$1")" "$2"
NAME=org.example.velmorade
HERE=$(dirname "$0")
work=$E2E_WORK
french=(env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 XDG_RUNTIME_DIR="$work")
e2e_private_bus "$work" "$BINARY" "$NAME" "${french[@]}"

/usr/bin/python3 "$HERE/startup_info.py" >"$work/startup" &
E2E_PIDS+=($!)
for _ in $(seq 50); do grep -q listening "$work/startup" && break; sleep 0.1; done
# The launcher's part: a new start announced.
announce() { /usr/bin/python3 "$HERE/startup_info.py" send "new: ID=$1 NAME=Velmorade SCREEN=0"; }
expect_removed() {
    for _ in $(seq $((E2E_PATIENCE * 10))); do
        grep -qxF "remove: ID=$1" "$work/startup" && return 0
        sleep 0.1
    done
    cat "$work/startup" >&2
    e2e_fail "no start-up notification 'remove: ID=$1' ($2)"
}
activate() {
    gdbus call --session --dest "$NAME" --object-path /org/example/velmorade \
        --method org.freedesktop.Application.Activate "{'desktop-startup-id': <'$1'>}" >/dev/null
}

echo "step: start-up notification"
announce velmorade-cold_TIME0
DESKTOP_STARTUP_ID=velmorade-cold_TIME0 "${french[@]}" "$BINARY" >"$ARTEFACTS/cold.log" 2>&1 &
APP_PID=$!
main=$(e2e_window Velmorade)
expect_removed velmorade-cold_TIME0 "a cold start"
# A second start hands its own id over: the running copy completes it, the
# id quoted as the protocol wants (it holds a blank), and sets it on the
# window it raises.
announce '"velmorade second_TIME1"'
status=0
DESKTOP_STARTUP_ID="velmorade second_TIME1" timeout 10 "${french[@]}" "$BINARY" >"$ARTEFACTS/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || e2e_fail "the second start ended with status $status"
expect_removed '"velmorade second_TIME1"' "a second start"
[[ $(xprop -id "$main" _NET_STARTUP_ID) == *'"velmorade second_TIME1"'* ]] ||
    e2e_fail "the raised window does not carry the second start's id"
announce velmorade-bus_TIME2
activate velmorade-bus_TIME2
expect_removed velmorade-bus_TIME2 "an activation over the bus"
e2e_close "$main"
e2e_expect_exit
e2e_expect_name_owner "$NAME" ""
# A launcher's activation starts the program through its service file.
announce velmorade-service_TIME3
activate velmorade-service_TIME3
expect_removed velmorade-service_TIME3 "a start by the bus"
activated=$(e2e_window Velmorade)
wmctrl -i -c "$activated"
e2e_no_window Velmorade
e2e_expect_name_owner "$NAME" ""

echo "step: a second start hands over its launcher's id and token"
# The running copy is stood in for by a recorder of what it is handed. The
# recorder answers Activate but shows no window (it does not say "shown"):
# the start then shows its own, within a second and a little more.
/usr/bin/python3 "$HERE/record_activation.py" "$NAME" >"$work/activations" &
recorder=$!
E2E_PIDS+=("$recorder")
for _ in $(seq 50); do grep -q owned "$work/activations" && break; sleep 0.1; done
grep -q owned "$work/activations" || e2e_fail "the recorder did not take the name"
DESKTOP_STARTUP_ID=velmorade-handed_TIME4 XDG_ACTIVATION_TOKEN=jeton-de-la-session \
    "${french[@]}" "$BINARY" >"$ARTEFACTS/handed.log" 2>&1 &
APP_PID=$!
own=$(e2e_window Velmorade)
e2e_close "$own"
e2e_expect_exit
handed=$(grep -v owned "$work/activations" || true)
[ "$(wc -l <<<"$handed")" -eq 1 ] || e2e_fail "the calls handed over: $handed"
for pair in '"desktop-startup-id": "velmorade-handed_TIME4"' \
            '"activation-token": "jeton-de-la-session"' \
            '"org.example.velmorade.display": "' "$DISPLAY"; do
    [[ $handed == *"$pair"* ]] || e2e_fail "the platform data handed over lacks $pair: $handed"
done
kill "$recorder"
wait "$recorder" 2>/dev/null || true
e2e_expect_name_owner "$NAME" ""

echo "step: scale factors"
e2e_accessibility_bus
for factor in -1 0 abc 1000; do
    QT_SCALE_FACTOR=$factor QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${french[@]}" "$BINARY" >"$ARTEFACTS/scale.log" 2>&1 &
    APP_PID=$!
    main=$(e2e_window Velmorade)
    # At scale 1: "Loc." where it is at that scale in the client area, and
    # both windows painted.
    loc_place=$(e2e_act where Velmorade Loc.)
    [ "${loc_place% * *}" = "200 270" ] ||
        e2e_fail "QT_SCALE_FACTOR=$factor: \"Loc.\" at $loc_place, not at 200,270 as at scale 1"
    e2e_press Velmorade Loc.
    loc=$(e2e_window Localisation)
    e2e_expect_ink "$main" 10 10 200 40 || e2e_fail "QT_SCALE_FACTOR=$factor: the main window is blank"
    e2e_screenshot "$main" "scale-${factor}"
    e2e_close "$loc"
    e2e_close "$main"
    e2e_expect_exit
    said=$(grep -v '^QStandardPaths' "$ARTEFACTS/scale.log" || true)
    [ "$said" = "velmorade : QT_SCALE_FACTOR « $factor » est ignoré (un facteur d'échelle de 0,25 à 8 est attendu) ; le programme s'affiche à l'échelle 1." ] ||
        e2e_fail "QT_SCALE_FACTOR=$factor: standard error said '$said'"
done

echo "step: the title bar at scale 2 on 1024 x 600"
E2E_SCREEN=1024x600x24 e2e_start_display
QT_SCALE_FACTOR=2 "${french[@]}" "$BINARY" >"$ARTEFACTS/scale-2.log" 2>&1 &
APP_PID=$!
main=$(e2e_window Velmorade)
e2e_expect_running
info=$(xwininfo -id "$main")
absolute=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
relative=$(awk '/Relative upper-left Y/ { print $4 }' <<<"$info")
[ $((absolute - relative)) -ge 0 ] && [ "$relative" -gt 0 ] ||
    e2e_fail "the main window's frame starts at y = $((absolute - relative)), its client at $absolute"
e2e_screenshot root small-screen-scale-2 || true
e2e_close "$main"
e2e_expect_exit
echo "PASS: desktop doors"
