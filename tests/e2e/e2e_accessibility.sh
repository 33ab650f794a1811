#!/usr/bin/env bash
# What a screen reader hears, through AT-SPI: the real program and the
# reader (atspi_names.py) share one session bus, on which the accessibility
# bus starts on demand.
# Usage: e2e_accessibility.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/lib.sh"
e2e_prepare "$@"
XDG_RUNTIME_DIR="$(mktemp -d)" E2E_PATIENCE="$E2E_PATIENCE" \
    dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_names.py" \
    "$BINARY" "$ARTEFACTS/app.log"
