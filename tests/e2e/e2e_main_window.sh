#!/usr/bin/env bash
# The main window as a person uses it: a resistance roll, the information
# box, then the close box ends the program.
# Usage: e2e_main_window.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
main=$(e2e_window Velmorade)
e2e_screenshot "$main" main-window-start

# Client-area pixels at 12 twips a pixel: Text1 at 100,20 (31 x 24), Text2
# at 100,50, "Calculer" at 100,100 (81 x 21), Label5 at 200,30, Label6 at
# 200,60, "?" at 550,100.
e2e_has_ink "$main" 200 30 80 20 && e2e_fail "the threshold is not empty at start"
e2e_click "$main" 115 32
e2e_type "10"
e2e_click "$main" 115 62
e2e_type "10"
e2e_click "$main" 140 110
e2e_has_ink "$main" 200 30 80 20 || e2e_fail "no threshold after Calculer"
e2e_has_ink "$main" 200 60 80 20 || e2e_fail "no verdict after Calculer"
e2e_screenshot "$main" main-window-after-roll

e2e_click "$main" 560 110
box=$(e2e_window "A propos...")
e2e_screenshot "$box" about-box
e2e_key Return
e2e_no_window "A propos..."

e2e_close "$main"
e2e_expect_exit
echo "PASS: main window"
