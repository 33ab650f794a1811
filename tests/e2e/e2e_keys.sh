#!/usr/bin/env bash
# The standard keys on the real program: F1 opens "Aide", Ctrl+W closes the
# active window alone, Ctrl+J and the "Journal" button open the journal, and
# Ctrl+Q ends the program with every window open.
# Usage: e2e_keys.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
main=$(e2e_window Velmorade)

# Keys go to the window made active, as a person's click on it would.
key_in() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    e2e_key "$2"
}

key_in "$main" F1
help=$(e2e_window Aide)
e2e_screenshot "$help" help-window
key_in "$help" ctrl+w
e2e_no_window Aide
e2e_window Velmorade >/dev/null

key_in "$main" ctrl+j
journal=$(e2e_window Journal)
key_in "$journal" ctrl+w
e2e_no_window Journal
e2e_window Velmorade >/dev/null
e2e_expect_running

e2e_click_on Velmorade Journal
journal=$(e2e_window Journal)
e2e_screenshot "$journal" journal-window
# "Loc.", then F1 from the hit-location window.
e2e_click_on Velmorade Loc.
loc=$(e2e_window Localisation)
key_in "$loc" F1
e2e_window Aide >/dev/null

# Ctrl+W on the main window closes it alone; Ctrl+Q from the hit-location
# window then closes the three others and ends the program.
key_in "$main" ctrl+w
e2e_no_window Velmorade
e2e_expect_running
key_in "$loc" ctrl+q
e2e_no_window Localisation
e2e_no_window Journal
e2e_no_window Aide
e2e_expect_exit
echo "PASS: keys"
