#!/bin/sh
# Takes the metainfo's picture of the program: runs velmorade_screenshot on
# an Xvfb display of its own (chosen by the server, so that builds may run
# side by side), in the C locale, and stops the server.
# Usage: take_screenshot.sh SCREENSHOT_PROGRAM OUTPUT.png
set -eu
program=$1 out=$2
dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
read -r n <"$dir/display" || { cat "$dir/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$n" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_SCALE_FACTOR=1 \
    XDG_RUNTIME_DIR="$dir" "$program" "$out"
