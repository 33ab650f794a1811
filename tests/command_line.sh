#!/usr/bin/env bash
# The real program's command line and its start without a display: the two
# options, any other argument refused with status 2 before a window opens,
# and one French line with status 1 when no display can be opened.
# Usage: command_line.sh PROGRAM
set -uo pipefail
program=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail() { echo "FAIL: $*" >&2; echo "stdout:" >&2; cat "$out" >&2; echo "stderr:" >&2; cat "$err" >&2; exit 1; }

# Runs the program with "$@" (after env settings) and sets $status. A program
# that opened its window would wait for a person: the timeout (124) says so.
run() {
    status=0
    timeout 10 env "$@" >"$out" 2>"$err" || status=$?
}

for option in --help -h; do
    run QT_QPA_PLATFORM=offscreen "$program" "$option"
    [ "$status" -eq 0 ] || fail "$option: status $status"
    head -n 1 "$out" | grep -qx 'Usage : velmorade \[--help | --version\]' || fail "$option: no usage line"
    [ -s "$err" ] && fail "$option wrote to standard error"
done

for option in --version -v; do
    run QT_QPA_PLATFORM=offscreen "$program" "$option"
    [ "$status" -eq 0 ] || fail "$option: status $status"
    [ "$(cat "$out")" = "velmorade 1.0.0" ] || fail "$option printed '$(cat "$out")'"
done

# The toolkit's own options are refused like any other argument.
for args in "-reverse" "-platform offscreen" "--style=fusion" "fichier.txt"; do
    # shellcheck disable=SC2086
    run QT_QPA_PLATFORM=offscreen "$program" $args
    first=${args%% *}
    [ "$status" -eq 2 ] || fail "'$args': status $status, not 2"
    grep -qF "argument inconnu « $first »" "$err" || fail "'$args': the message does not name $first"
    grep -qF "velmorade --help" "$err" || fail "'$args': the message does not point to --help"
    [ -s "$out" ] && fail "'$args' wrote to standard output"
done

# A refused argument is quoted cut, its control characters as symbols: a
# 100 kB argument with a terminal's escape sequences gives one short line.
long=$(printf '\033[2J\033]0;pris\007%.0s' $(seq 10000))
run QT_QPA_PLATFORM=offscreen "$program" "$long"
[ "$status" -eq 2 ] || fail "a 100 kB argument: status $status, not 2"
[ "$(wc -c <"$err")" -lt 300 ] || fail "a 100 kB argument is echoed whole"
grep -q $'\033' "$err" && fail "an escape character reached the terminal"
grep -qF "argument inconnu « ␛[2J␛]0;pris␇" "$err" || fail "the argument is not quoted with symbols"
grep -qF "…" "$err" || fail "the long argument is not marked as cut"

# Platforms that show the windows elsewhere than on the person's screen are
# refused before anything opens: vnc would serve them to the network, and
# offscreen and minimal leave a process nobody can see or close.
for platform in vnc offscreen minimal "xcb;vnc"; do
    run DISPLAY=:999 QT_QPA_PLATFORM="$platform" "$program"
    [ "$status" -eq 2 ] || fail "QT_QPA_PLATFORM=$platform: status $status, not 2"
    [ "$(cat "$err")" = "velmorade : la plateforme d'affichage « $platform » (QT_QPA_PLATFORM) est refusée : le programme ne s'ouvre que sur l'écran (xcb ou wayland)." ] ||
        fail "QT_QPA_PLATFORM=$platform: not the one French line"
done
# The test suite's switch lets the offscreen platform through: the start then
# runs (and is ended here by the timeout, 124).
run QT_QPA_PLATFORM=offscreen VELMORADE_TEST_ANY_PLATFORM=1 timeout 2 "$program"
[ "$status" -eq 124 ] || fail "offscreen under the test switch: status $status, not 124"

# Display settings past what a screen holds are named and dropped before the
# toolkit reads them (the start then goes on, here to the missing display).
run -u WAYLAND_DISPLAY DISPLAY=:999 QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS=100 \
    QT_FONT_DPI=100000 "$program"
[ "$status" -eq 1 ] || fail "display settings: status $status, not 1 (no display)"
grep -qxF "velmorade : QT_SCREEN_SCALE_FACTORS « 100 » est ignoré (des facteurs d'échelle de 0,25 à 8 sont attendus, séparés par « ; »)." "$err" ||
    fail "QT_SCREEN_SCALE_FACTORS=100 is not named"
grep -qxF "velmorade : QT_FONT_DPI « 100000 » est ignoré (une résolution de 24 à 768 points par pouce est attendue)." "$err" ||
    fail "QT_FONT_DPI=100000 is not named"
[ "$(wc -l <"$err")" -eq 3 ] || fail "display settings: not one line each and the no-display line"

# A standard output that takes nothing: a French message, status 1.
for option in --help --version; do
    status=0
    timeout 10 env QT_QPA_PLATFORM=offscreen "$program" "$option" >/dev/full 2>"$err" || status=$?
    [ "$status" -eq 1 ] || fail "$option > /dev/full: status $status, not 1"
    grep -qxF "velmorade : impossible d'écrire sur la sortie standard." "$err" ||
        fail "$option > /dev/full: no French message"
done

# A closed standard output takes nothing either.
status=0
timeout 10 env QT_QPA_PLATFORM=offscreen "$program" --version >&- 2>"$err" || status=$?
[ "$status" -eq 1 ] || fail "--version >&-: status $status, not 1"
grep -qxF "velmorade : impossible d'écrire sur la sortie standard." "$err" ||
    fail "--version >&-: no French message"

# A session manager's restart command: "-session ID" is accepted and ignored
# (the start then goes on, here to the missing display), anywhere on the line;
# "-session" without its id is refused.
for args in "-session 1234abcd_5678" "--version -session x"; do
    # shellcheck disable=SC2086
    run -u WAYLAND_DISPLAY DISPLAY=:999 QT_QPA_PLATFORM=xcb "$program" $args
    if [ "$args" = "--version -session x" ]; then
        [ "$status" -eq 0 ] && [ "$(cat "$out")" = "velmorade 1.0.0" ] || fail "'$args': status $status"
    else
        [ "$status" -eq 1 ] || fail "'$args': status $status, not 1 (no display)"
        grep -qF "aucun affichage graphique" "$err" || fail "'$args' was not taken as a start"
    fi
done
run QT_QPA_PLATFORM=offscreen "$program" -session
[ "$status" -eq 2 ] || fail "-session without its id: status $status, not 2"
grep -qF "argument inconnu « -session »" "$err" || fail "-session without its id: wrong message"

# No display: nothing to connect to, or a display that is not there.
for display in unset :999; do
    if [ "$display" = unset ]; then
        run -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program"
    else
        run -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb "$program"
    fi
    [ "$status" -eq 1 ] || fail "display $display: status $status, not 1"
    grep -qF "aucun affichage graphique n'a été trouvé" "$err" || fail "display $display: no French message"
    [ "$(wc -l <"$err")" -eq 1 ] || fail "display $display: more than the French line on standard error"
done

echo "PASS: command line"
