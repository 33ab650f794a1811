#!/bin/sh
# Turns a manual page written for scdoc into roff, with no word hyphenated:
# scdoc writes `.nh` before the page's `.TH`, which sets hyphenation again,
# so `.nh` is repeated after it.
# Usage: write_man_page.sh SCDOC INPUT.scd OUTPUT
set -eu
"$1" <"$2" | sed '/^\.TH /a .nh' >"$3.tmp"
mv "$3.tmp" "$3"
