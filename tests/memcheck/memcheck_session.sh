#!/usr/bin/env bash
# The real program under valgrind's memcheck through a person's session on a
# private X display: a resistance roll, a refused input and its warning box,
# the information box, a burst in two modes, the hit-location window (a drawn
# roll, a typed one, "Annonce", raised again by "Loc."), then both close
# boxes. Fails on any memcheck error or definite leak; the toolkit's and the
# system libraries' own faults are suppressed by library in toolkit.supp,
# never the program's code. The log is left in ARTEFACT_DIR/memcheck.log.
# Usage: memcheck_session.sh PROGRAM ARTEFACT_DIR
#        memcheck_session.sh --skip REASON   (exits 77: the test is skipped)
if [ "${1:-}" = --skip ]; then
    echo "SKIP: $2"
    exit 77
fi
source "$(dirname "$0")/../e2e/lib.sh"
BINARY=$1
ARTEFACTS=$2
SUPPRESSIONS="$(cd "$(dirname "$0")" && pwd)/toolkit.supp"
LOG="$ARTEFACTS/memcheck.log"
mkdir -p "$ARTEFACTS"
rm -f "$LOG"
# On a failure, valgrind goes too, not only the session bus that runs it.
mc_cleanup() {
    if [ -n "$APP_PID" ]; then pkill -P "$APP_PID" 2>/dev/null || true; fi
    e2e_cleanup
}
trap mc_cleanup EXIT
command -v valgrind >/dev/null || e2e_fail "valgrind is not installed"

# Under memcheck everything runs some twenty times slower: windows get a
# minute to appear and each action a second to be handled.
E2E_PATIENCE=60
E2E_PAUSE=1

e2e_start_display
e2e_start_app "$BINARY" valgrind --tool=memcheck --error-exitcode=1 \
    --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite \
    --suppressions="$SUPPRESSIONS" --gen-suppressions=all --num-callers=40 \
    --log-file="$LOG"

# Client-area pixels at 12 twips a pixel.
main=$(e2e_window Velmorade)
sleep 2

# Resistance: Text1 at 100,20, Text2 at 100,50 (31 x 24), "Calculer" at
# 100,100 (81 x 21), the threshold Label5 at 200,30.
e2e_retype "$main" 115 32 10
e2e_retype "$main" 115 62 12
e2e_click "$main" 140 110
e2e_expect_ink "$main" 200 30 80 20 || e2e_fail "no threshold after Calculer"
# A text that is no number: the warning box, nothing else.
e2e_retype "$main" 115 32 abc
e2e_retype "$main" 115 62 5
e2e_click "$main" 140 110
e2e_dismiss "Saisie incorrecte"

# The information box: "?" at 550,100 (21 x 21).
e2e_click "$main" 560 110
e2e_dismiss "A propos..."

# Burst fire, Frame3 at 0,130: Option1 at 10,20 in it (21 x 16), the skill
# Text5 at 110,70, Combo1 at 250,70 (41 x 24), "Calculer" (Command7) at
# 10,140 (71 x 21), the instruction line Label42 at 260,130.
e2e_click "$main" 20 158
e2e_retype "$main" 125 212 50
e2e_click "$main" 270 212
e2e_key Down
e2e_key Return
e2e_click "$main" 45 280
e2e_expect_ink "$main" 260 260 300 30 || e2e_fail "no instruction after the burst's Calculer"
e2e_screenshot "$main" burst-single
# Grouped targets (Option3 at 400,20 in the frame), all eight lists shown.
e2e_click "$main" 410 158
e2e_retype "$main" 125 212 30
e2e_click "$main" 45 280
e2e_screenshot "$main" burst-grouped

# "Loc." at 200,140 in the frame (41 x 21) opens "Localisation": "Calcule"
# at 0,290 (71 x 21), the roll input Text2 at 130,290, "Annonce" at 170,290.
e2e_click "$main" 220 280
loc=$(e2e_window Localisation)
sleep 2
e2e_click "$loc" 35 300
e2e_retype "$loc" 145 302 57
e2e_click "$loc" 35 300
e2e_screenshot "$loc" location-57
e2e_click "$loc" 205 300
# "Loc." again raises the open window.
e2e_click "$main" 220 280

e2e_close "$loc"
e2e_no_window Localisation
e2e_close "$main"

# The program ends, then valgrind checks the leaks and gives its verdict.
for _ in $(seq 1200); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$APP_PID" 2>/dev/null; then
    e2e_fail "the program still runs two minutes after its last window closed"
fi
status=0
wait "$APP_PID" || status=$?
APP_PID=""
grep -E "ERROR SUMMARY|definitely lost" "$LOG" || true
if [ "$status" -ne 0 ]; then
    grep -q "ERROR SUMMARY: 0 errors" "$LOG" || cat "$LOG" >&2
    e2e_fail "exit status $status under memcheck (the log is $LOG)"
fi
grep -q "ERROR SUMMARY: 0 errors" "$LOG" || e2e_fail "memcheck reported errors (the log is $LOG)"
echo "PASS: memcheck session"
