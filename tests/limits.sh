#!/usr/bin/env bash
# The real program at the limits of its system, under Xvfb:
#  1. under address-space limits (ulimit -v) from too small to start the
#     loader up to enough: at each, the program either shows its window or
#     ends with status 1 and the one French line that memory ran out; a bare
#     Qt window is run at the same limit beside it, and its outcome printed,
#     so that what fails in the toolkit itself shows. A failure before the
#     program's first instruction (the dynamic loader's, status 127) is
#     allowed only where the bare window fails the same way.
#  2. under descriptor limits (ulimit -n) and thread limits (ulimit -u, as a
#     throwaway user when run as root, since root is not held to it) from
#     too few to enough: at each, the program either shows its window, opens
#     its help (F1, whose pictures the toolkit's painting pool converts on
#     threads of their own) and ends on Ctrl+Q with status 0, or ends before
#     any window with status 1 and one French line naming the limit; a bare
#     Qt window's outcome is printed beside it;
#  3. a closed standard error or output with a library's warning on the way
#     (a font configuration with an element it does not know): the window
#     still opens;
#  4. no English from the toolkit: started without XDG_RUNTIME_DIR and under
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
# Reachable by the throwaway user of step 2.
chmod 711 "$work"
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# The limited programs run as a throwaway user when this runs as root, and
# with a cache folder of their own: a library that runs out of memory while
# it writes its cache (the font configuration's) leaves it empty, and every
# later program of the machine would find no font.
throwaway=""
if [ "$(id -u)" -eq 0 ]; then
    # A user id no account has: nothing else of it runs, so its limit on
    # processes counts the program's threads alone.
    throwaway=54321
fi
# Copies the throwaway user can run wherever the build lies (a build under
# /root is not theirs to read).
mkdir -m 755 "$work/bin"
cp "$program" "$work/bin/velmorade"
cp "$bare" "$work/bin/bare_window"
chmod 755 "$work/bin/velmorade" "$work/bin/bare_window"

# Runs "$2" under an address-space limit of $1 KiB on a session bus of its
# own (none for the throwaway user), and sets $outcome to "window" (its window titled $3 is shown), or
# "status N" when it ended; its standard error is left in $work/err.
run_limited() {
    local limit=$1 binary=$2 title=$3 pid runtime
    runtime=$(mktemp -d -p "$work")
    chmod 777 "$runtime"
    : >"$work/err"
    chmod 666 "$work/err"
    # The bus daemon needs an account: the throwaway user's program runs
    # without a bus, as in a session that has none.
    local as=(dbus-run-session --)
    [ -n "$throwaway" ] &&
        as=(setpriv --reuid="$throwaway" --regid="$throwaway" --clear-groups env -u DBUS_SESSION_BUS_ADDRESS)
    "${as[@]}" env XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_CACHE_HOME="$runtime/cache" \
        LANG=C.UTF-8 LC_ALL=C.UTF-8 \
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
    # $pid is the bus's session runner, or the program itself.
    if [ "$outcome" = window ]; then
        pkill -TERM -P "$pid" 2>/dev/null
        kill -TERM "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    elif kill -0 "$pid" 2>/dev/null; then
        outcome="running without a window"
        pkill -KILL -P "$pid" 2>/dev/null
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        outcome="status $?"
    fi
}

printf '%-8s  %-28s  %s\n' "KiB" "bare Qt window" "velmorade"
failures=0 started=0 refused=0
for limit in 40000 60000 80000 90000 100000 105000 110000 113000 116000 120000 130000 160000 250000; do
    run_limited "$limit" "$work/bin/bare_window" "Fenêtre nue"
    bare_outcome=$outcome
    run_limited "$limit" "$work/bin/velmorade" "Velmorade"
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

# 2. Descriptors and threads. Runs "$3" (window title $4) under `ulimit $1 $2`
# without a session bus, as user $throwaway when that is set, and sets
# $outcome: "works" (its window shown, F1 opened the help when $5 says so,
# and Ctrl+Q ended it with status 0), "status N" (ended by itself), or what
# went wrong.
run_under() {
    local option=$1 level=$2 binary=$3 title=$4 help=$5 pid runtime window as=()
    runtime=$(mktemp -d -p "$work")
    chmod 777 "$runtime"
    : >"$work/err"
    chmod 666 "$work/err"
    [ -n "$throwaway" ] && as=(setpriv --reuid="$throwaway" --regid="$throwaway" --clear-groups)
    "${as[@]}" env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
        XDG_CACHE_HOME="$runtime/cache" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        bash -c 'ulimit "$1" "$2" && exec "$3" 2>"$4"' _ "$option" "$level" "$binary" "$work/err" \
        >/dev/null 2>&1 &
    pid=$!
    outcome="" window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$window" ]; then
        outcome=works
        if [ "$help" = help ]; then
            xdotool windowactivate --sync "$window" >/dev/null 2>&1
            xdotool key F1
            for _ in $(seq 50); do
                xdotool search --onlyvisible --name '^Aide$' >/dev/null 2>&1 && break
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            xdotool search --onlyvisible --name '^Aide$' >/dev/null 2>&1 || outcome="no help window"
            xdotool windowactivate --sync "$window" >/dev/null 2>&1
            xdotool key ctrl+q
        else
            kill "$pid" 2>/dev/null
        fi
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$pid" 2>/dev/null; then
            outcome="frozen: no end after Ctrl+Q"
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        else
            wait "$pid"
            local status=$?
            [ "$help" = help ] && [ "$status" -ne 0 ] && [ "$outcome" = works ] &&
                outcome="works, then status $status"
        fi
    elif kill -0 "$pid" 2>/dev/null; then
        outcome="running without a window"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        outcome="status $?"
    fi
}

descriptors_line="^velmorade : le système permet trop peu de fichiers ouverts \(ulimit -n\) : il en faut [0-9]+ ; le programme ne peut pas démarrer\.\$"
threads_line="^velmorade : le système ne permet pas de lancer les [0-9]+ fils d'exécution du programme \(ulimit -u\) ; le programme ne peut pas démarrer\.\$"
# sweep OPTION LINE LEVELS...
sweep() {
    local option=$1 line=$2 level verdict works=0 refused=0
    shift 2
    printf '%-10s  %-28s  %s\n' "ulimit $option" "bare Qt window" "velmorade"
    for level in "$@"; do
        run_under "$option" "$level" "$work/bin/bare_window" "Fenêtre nue" no
        bare_outcome=$outcome
        run_under "$option" "$level" "$work/bin/velmorade" "Velmorade" help
        verdict=ok
        case $outcome in
        works) works=$((works + 1)) ;;
        "status 1")
            if [ "$(wc -l <"$work/err")" -eq 1 ] && grep -Eq "$line" "$work/err"; then
                refused=$((refused + 1))
            else
                verdict="FAIL: status 1 but standard error: $(head -c 300 "$work/err")"
            fi
            ;;
        *) verdict="FAIL: $(head -c 300 "$work/err")" ;;
        esac
        printf '%-10s  %-28s  %-26s %s\n' "$level" "$bare_outcome" "$outcome" "$verdict"
        [ "$verdict" = ok ] || failures=$((failures + 1))
    done
    [ "$works" -gt 0 ] || e2e_fail "ulimit $option: the program worked under no limit"
    [ "$refused" -gt 0 ] || e2e_fail "ulimit $option: no limit was tight enough for the French line"
}
failures=0
# The last level of each is the usual one, where the program must work: a
# user other than the throwaway one has other processes of theirs counted.
sweep -n "$descriptors_line" 6 8 10 12 16 20 30 64 256 "$(ulimit -n)"
sweep -u "$threads_line" 1 3 5 8 12 20 64 256 "$(ulimit -u)"
[ "$failures" -eq 0 ] || e2e_fail "$failures limits gave another outcome"

# 3. Standard error or output closed, and a library that warns on the way.
cat >"$work/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><unknown-element/><include ignore_missing="yes">/etc/fonts/fonts.conf</include></fontconfig>
CONF
for closed in 2 1; do
    XDG_RUNTIME_DIR=$(mktemp -d -p "$work") FONTCONFIG_FILE="$work/fonts.conf" dbus-run-session -- \
        bash -c 'exec "$1" '"$closed"'>&-' _ "$program" >/dev/null 2>&1 &
    pid=$!
    shown=""
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Velmorade$' >/dev/null 2>&1 && shown=yes && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    pkill -TERM -P "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "$shown" ] || e2e_fail "with descriptor $closed closed, no window opened"
done

# 4. The display lost, after a start with the toolkit's warnings provoked.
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
