#!/usr/bin/env bash
# The main window as a person uses it: a resistance roll, the information
# box, then the close box ends the program.
# Usage: e2e_main_window.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
main=$(e2e_window Velmorade)
e2e_screenshot "$main" main-window-start

# The controls by their names, a person's clicks on them; the results by
# their place in the client area at 12 twips a pixel: the threshold Label5
# at 200,30, the verdict Label6 at 200,60.
e2e_has_ink "$main" 200 30 80 20 && e2e_fail "the threshold is not empty at start"
e2e_click_on Velmorade "Jet de Résistance" "Car. Active ?"
e2e_type "10"
e2e_click_on Velmorade "Jet de Résistance" "Car. Passive ?"
e2e_type "10"
e2e_click_on Velmorade "Jet de Résistance" Calculer
e2e_has_ink "$main" 200 30 80 20 || e2e_fail "no threshold after Calculer"
e2e_has_ink "$main" 200 60 80 20 || e2e_fail "no verdict after Calculer"
e2e_screenshot "$main" main-window-after-roll

e2e_click_on Velmorade "A propos"
box=$(e2e_window "A propos...")
e2e_screenshot "$box" about-box
e2e_key Return
e2e_no_window "A propos..."

e2e_close "$main"
e2e_expect_exit
echo "PASS: main window"
