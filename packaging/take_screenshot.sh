#!/bin/sh
# Takes the metainfo's picture of the program: runs velmorade_screenshot on
# an Xvfb display of its own (chosen by the server, so that builds may run
# side by side) with openbox managing it, so that the picture is the whole
# window with its frame, in the C locale, and stops both.
# Software centres ask for pictures at least 620 pixels wide and near 16:9:
# the window is drawn at twice its size (1162 x 602 pixels), which with the
# frame's title bar comes close to that shape, as on a high-resolution
# screen.
# Usage: take_screenshot.sh SCREENSHOT_PROGRAM OUTPUT.png
set -eu
program=$1 out=$2
mkdir -p "$(dirname "$out")"
dir=$(mktemp -d)
xvfb="" wm=""
trap 'kill $wm $xvfb 2>/dev/null || true; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -noreset -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
read -r n <"$dir/display" || { cat "$dir/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$n" XDG_RUNTIME_DIR="$dir" HOME="$dir"
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# The manager is up when it names itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    i=$((i + 1))
    [ "$i" -le 100 ] || { cat "$dir/openbox.log" >&2; echo "openbox did not start" >&2; exit 1; }
    sleep 0.1
done
QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_SCALE_FACTOR=2 "$program" "$out"
