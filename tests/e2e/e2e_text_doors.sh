#!/usr/bin/env bash
# The text of every field through AT-SPI: the real program and the
# reader (atspi_text.py) share one session bus, on which the accessibility
# bus starts on demand.
# Usage: e2e_text_doors.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_prepare "$@"
XDG_RUNTIME_DIR="$(mktemp -d)" E2E_PATIENCE="$E2E_PATIENCE" \
    dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_text.py" \
    "$BINARY" "$ARTEFACTS/app.log"
