#!/usr/bin/env bash
# Burst fire as a person uses it: choose "Une cible", type the skill, pick
# the bullets from the list, press "Calculer": the instruction line appears.
# Usage: e2e_burst_fire.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
main=$(e2e_window Velmorade)

# Client-area pixels; Frame3 lies at 0,130. Option1 at 10,20 in it, the
# skill Text5 at 110,70 (31 x 24), Combo1 at 250,70 (41 x 24), "Calculer"
# Command7 at 10,140 (71 x 21), the instruction line Label42 at 260,130.
e2e_click "$main" 20 158
e2e_retype "$main" 125 212 40
# The list's arrow, then the third item of its drop-down.
e2e_click "$main" 286 212
e2e_key Down
e2e_key Down
e2e_key Down
e2e_key Return
e2e_has_ink "$main" 260 260 300 30 && e2e_fail "the instruction line is not empty before Calculer"
e2e_click "$main" 45 280
e2e_has_ink "$main" 260 260 300 30 || e2e_fail "no instruction line after Calculer"
e2e_screenshot "$main" burst-fire-single-target

e2e_close "$main"
e2e_expect_exit
echo "PASS: burst fire"
