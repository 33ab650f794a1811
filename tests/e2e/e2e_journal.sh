#!/usr/bin/env bash
# The journal on the real program: a roll in each panel and the hit-location
# window, each verdict's die as a screen reader hears it, the journal's lines
# through AT-SPI; then by keyboard alone the newest entry focused on opening,
# the move keys, "Copier" (read back from the clipboard with xclip) and
# "Effacer" by Tab and Return with what they say, Ctrl+Z after reopening,
# Escape, the help's caret, neither window over the two in use, and the
# program's end with its last window (atspi_journal.py), on one session bus
# with the accessibility bus. E2E_SCREEN=1024x600x24 runs it on a small screen.
# Usage: e2e_journal.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_prepare "$@"
XDG_RUNTIME_DIR="$(mktemp -d)" E2E_PATIENCE="$E2E_PATIENCE" PYTHONDONTWRITEBYTECODE=1 \
    dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_journal.py" \
    "$BINARY" "$ARTEFACTS/app.log"
