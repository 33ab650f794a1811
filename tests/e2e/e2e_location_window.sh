#!/usr/bin/env bash
# The hit-location window as a person uses it: "Loc." opens it, "Calcule"
# draws a location, closing the main window leaves the program running, and
# closing the hit-location window then ends it.
# Usage: e2e_location_window.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
main=$(e2e_window Velmorade)

e2e_click_on Velmorade Loc.
loc=$(e2e_window Localisation)
e2e_screenshot "$loc" location-window-chart
# The chart's box, where the window says it shows it.
read -r x y w h <<<"$(e2e_act where Localisation "Tableau des localisations")"
[ -n "$h" ] || e2e_fail "no place for the chart"
before=$(import -window "$loc" -crop "${w}x${h}+${x}+${y}" -format '%#' info:)

# "Calcule": a drawn location replaces the chart.
e2e_click_on Localisation Calcule
after=$(import -window "$loc" -crop "${w}x${h}+${x}+${y}" -format '%#' info:)
[ "$before" != "$after" ] || e2e_fail "the picture did not change after Calcule"
e2e_screenshot "$loc" location-window-located
e2e_screenshot "$main" main-window-with-location

e2e_close "$main"
e2e_no_window Velmorade
e2e_expect_running
e2e_close "$loc"
e2e_expect_exit
echo "PASS: location window"
