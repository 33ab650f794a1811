#!/usr/bin/env bash
# The program in a Wayland session. On a headless weston at output scale 2
# it runs natively (the toolkit's wayland platform), both windows open, the
# presses through AT-SPI do what they do under X11, and the chart is the 2x
# drawing pixel for pixel where its box has the design size, or the next
# larger drawing resized to the box where the captions made the layout grow,
# not the 1x one blown up (wayland_session.py). On a session that says
# Wayland but has no compositor to reach, it opens on X11 and the toolkit
# says nothing (no warning about its wayland platform).
# Usage: e2e_wayland.sh PROGRAM ARTEFACT_DIR ASSETS_DIR
source "$(dirname "$0")/lib.sh"
e2e_prepare "$1" "$2"
ASSETS=$3

# The compositor, with a runtime folder of its own (its socket lies there).
runtime=$E2E_WORK/runtime
mkdir -m 700 "$runtime"
socket=velmorade-e2e-$$
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --width=1280 \
    --height=800 --scale=2 --socket="$socket" --no-config --debug \
    --log="$ARTEFACTS/weston.log" >/dev/null 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
[ -S "$runtime/$socket" ] || { cat "$ARTEFACTS/weston.log" >&2; e2e_fail "weston did not start"; }

rm -f "$ARTEFACTS"/wayland-screenshot-*.png
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" E2E_PATIENCE="$E2E_PATIENCE" \
    dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/wayland_session.py" \
    "$BINARY" "$ARTEFACTS/app-wayland.log" "$ARTEFACTS" "$ASSETS" ||
    { cat "$ARTEFACTS/app-wayland.log" >&2; e2e_fail "the Wayland session"; }
# What the toolkit said there: nothing.
[ ! -s "$ARTEFACTS/app-wayland.log" ] || { cat "$ARTEFACTS/app-wayland.log" >&2; e2e_fail "the program wrote messages on Wayland"; }

# A session that says Wayland, with no compositor behind its name: X11,
# silently.
XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=velmorade-no-such-compositor e2e_start_app "$BINARY"
main=$(e2e_window Velmorade)
e2e_close "$main"
e2e_expect_exit
# (The log holds the session bus's own lines too.)
said=$(grep -v '^dbus-daemon' "$ARTEFACTS/app.log" || true)
[ -z "$said" ] || { echo "$said" >&2; e2e_fail "the toolkit warned on the way to X11"; }
echo "PASS: Wayland"
