#!/usr/bin/env bash
# Builds Velmorade's Debian packages from a copy of the source tree, so that
# nothing of the build lands in the tree or beside it: dpkg-buildpackage
# writes its products into the parent of the directory it builds, here OUT.
# Usage: build_deb.sh SOURCE_DIR OUT_DIR [dpkg-buildpackage options]
#   SOURCE_DIR  the tree to build: with git, its tracked files and the new
#               ones git does not ignore (so no build directory); without
#               git, everything but the build*/ folders
#   OUT_DIR     emptied, then holds the copy (velmorade-VERSION/), the
#               build's log (build.log) and what dpkg-buildpackage makes
# The options default to `-us -uc` (unsigned source and binary packages).
# Ends with dpkg-buildpackage's status; its log is printed on failure.
set -euo pipefail
SRC=$(cd "$1" && pwd)
OUT=$2
shift 2
[ $# -gt 0 ] || set -- -us -uc

version=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
rm -rf "$OUT"
mkdir -p "$OUT/velmorade-$version"
OUT=$(cd "$OUT" && pwd)
copy=$OUT/velmorade-$version

if git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Listed files that were deleted in the working tree are left out.
    (cd "$SRC" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -xf - -C "$copy"
else
    (cd "$SRC" && tar --exclude='./build' --exclude='./build-*' --exclude='./.git' -cf - .) |
        tar -xf - -C "$copy"
fi

status=0
(cd "$copy" && dpkg-buildpackage "$@") >"$OUT/build.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 80 "$OUT/build.log" >&2
    echo "dpkg-buildpackage $* failed (status $status); the whole log is $OUT/build.log" >&2
fi
exit "$status"
