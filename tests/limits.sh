#!/usr/bin/env bash
# The real program at the limits of its system, under Xvfb:
#  1. under address-space limits (ulimit -v) from too small to start the
#     loader up to enough: at each, the program either shows its window or
#     ends with status 1 and the one French line that memory ran out; a bare
#     Qt window is run at the same limit beside it, and its outcome printed,
#     so that what fails in the toolkit itself shows. A failure before the
#     program's first instruction (the dynamic loader's, status 127) is
#     allowed only where the bare window fails the same way.
#  2. no English from the toolkit: started without XDG_RUNTIME_DIR and under
#     a locale the system does not know, typed into, then its display server
#     ended: the program ends with status 1 and one French line, the only
#     thing on its standard error.
# Usage: limits.sh PROGRAM BARE_WINDOW
set -uo pipefail
program=$1
bare=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e/lib.sh
source "$here/e2e/lib.sh"
set +e
trap e2e_cleanup EXIT
e2e_start_display

memory_line="velmorade : la mémoire disponible ne suffit pas ; le programme s'arrête."
lost_line="velmorade : la connexion à l'affichage graphique a été perdue ; le programme s'arrête."
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# Runs "$2" under an address-space limit of $1 KiB on a session bus of its
# own, and sets $outcome to "window" (its window titled $3 is shown), or
# "status N" when it ended; its standard error is left in $work/err.
run_limited() {
    local limit=$1 binary=$2 title=$3 pid runtime
    runtime=$(mktemp -d -p "$work")
    : >"$work/err"
    XDG_RUNTIME_DIR=$runtime LANG=C.UTF-8 LC_ALL=C.UTF-8 dbus-run-session -- \
        bash -c 'ulimit -v "$1" && exec "$2" 2>"$3"' _ "$limit" "$binary" "$work/err" \
        >/dev/null 2>&1 &
    pid=$!
    outcome=""
    for _ in $(seq 100); do
        if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
            outcome=window
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$outcome" = window ]; then
        pkill -TERM -P "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    elif kill -0 "$pid" 2>/dev/null; then
        outcome="running without a window"
        pkill -KILL -P "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        outcome="status $?"
    fi
}

printf '%-8s  %-28s  %s\n' "KiB" "bare Qt window" "velmorade"
failures=0 started=0 refused=0
for limit in 40000 60000 80000 90000 100000 105000 110000 113000 116000 120000 130000 160000 250000; do
    run_limited "$limit" "$bare" "Fenêtre nue"
    bare_outcome=$outcome
    run_limited "$limit" "$program" "Velmorade"
    verdict=ok
    case $outcome in
    window) started=$((started + 1)) ;;
    "status 1")
        if [ "$(cat "$work/err")" = "$memory_line" ]; then
            refused=$((refused + 1))
        else
            verdict="FAIL: status 1 but standard error: $(head -c 300 "$work/err")"
        fi
        ;;
    "status 127")
        [ "$bare_outcome" = "status 127" ] ||
            verdict="FAIL: the loader failed where the bare window did not"
        ;;
    *) verdict="FAIL: $(head -c 300 "$work/err")" ;;
    esac
    printf '%-8s  %-28s  %-26s %s\n' "$limit" "$bare_outcome" "$outcome" "$verdict"
    [ "$verdict" = ok ] || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || e2e_fail "$failures limits gave another outcome"
# The sweep must have crossed the edge: refused below it, started above.
[ "$started" -gt 0 ] || e2e_fail "the program started under no limit"
[ "$refused" -gt 0 ] || e2e_fail "no limit was tight enough for the memory line"

# 2. The display lost, after a start with the toolkit's warnings provoked.
e2e_cleanup
E2E_PIDS=()
e2e_start_display
server=${E2E_PIDS[0]}
: >"$work/err"
env -u XDG_RUNTIME_DIR LANG=xx_YY.UTF-8 LC_ALL=xx_YY.UTF-8 dbus-run-session -- \
    bash -c 'exec "$1" 2>"$2"' _ "$program" "$work/err" >/dev/null 2>&1 &
pid=$!
APP_PID=$pid
main=$(e2e_window Velmorade)
xdotool windowactivate --sync "$main" >/dev/null 2>&1
xdotool type --window "$main" "12a" 2>/dev/null
sleep 0.5
kill "$server"
status=""
for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || e2e_fail "the program goes on without its display"
[ "$status" -eq 1 ] || e2e_fail "the display lost: status $status, not 1"
[ "$(cat "$work/err")" = "$lost_line" ] ||
    e2e_fail "the display lost: standard error is '$(cat "$work/err")'"
echo "PASS: limits"
