#!/usr/bin/env bash
# Burst fire as a person uses it: choose "Une cible", type the skill, pick
# the bullets from the list, press "Calculer": the instruction line appears.
# Usage: e2e_burst_fire.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
main=$(e2e_window Velmorade)
panel=(Velmorade "Tir en Rafales")

# The controls by their names; the instruction line Label42 by its place,
# 260,260 in the client area.
e2e_click_on "${panel[@]}" "Une cible"
e2e_retype_in "${panel[@]}" "Compétence ?" 40
# A click on the list's arrow, at its right end, then the third item of its
# drop-down.
box=$(e2e_act box "${panel[@]}" "Nbr. Balles ? cible 1")
read -r x y w h <<<"$box"
xdotool mousemove "$((x + w - 5))" "$((y + h / 2))" click 1
sleep "$E2E_PAUSE"
e2e_key Down
e2e_key Down
e2e_key Down
e2e_key Return
e2e_has_ink "$main" 260 260 300 30 && e2e_fail "the instruction line is not empty before Calculer"
e2e_click_on "${panel[@]}" Calculer
e2e_has_ink "$main" 260 260 300 30 || e2e_fail "no instruction line after Calculer"
e2e_screenshot "$main" burst-fire-single-target

e2e_close "$main"
e2e_expect_exit
echo "PASS: burst fire"
