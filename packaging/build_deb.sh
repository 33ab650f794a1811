#!/usr/bin/env bash
# Builds Velmorade's Debian packages from a copy of the source tree, so that
# nothing of the build lands in the tree or beside it: dpkg-buildpackage
# writes its products into the parent of the directory it builds, here OUT.
# The source package is `3.0 (quilt)`: its upstream tarball
# (velmorade_UPSTREAM.orig.tar.gz) is the release tarball `./dev.sh dist`
# writes, when the tree is a git checkout with nothing changed or added
# since its last commit; otherwise (work in progress, or no git) the same
# files as the copy, packed the same way from the copy.
# Usage: build_deb.sh SOURCE_DIR OUT_DIR [dpkg-buildpackage options]
#   SOURCE_DIR  the tree to build: with git, its tracked files and the new
#               ones git does not ignore (so no build directory); without
#               git, everything but the build*/ and obj-*/ folders and the
#               caches (.cache/, __pycache__/)
#   OUT_DIR     emptied, then holds the copy (velmorade-UPSTREAM/), the
#               upstream tarball, the build's log (build.log) and what
#               dpkg-buildpackage makes
# The options default to `-us -uc` (unsigned source and binary packages).
# Ends with dpkg-buildpackage's status; its log is printed on failure.
set -euo pipefail
SRC=$(cd "$1" && pwd)
OUT=$2
shift 2
[ $# -gt 0 ] || set -- -us -uc

version=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
upstream=${version%-*}
rm -rf "$OUT"
mkdir -p "$OUT/velmorade-$upstream"
OUT=$(cd "$OUT" && pwd)
copy=$OUT/velmorade-$upstream
orig=$OUT/velmorade_$upstream.orig.tar.gz

in_git=false
git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=true
"$(dirname "$0")/copy_tree.sh" "$SRC" "$copy"

# debhelper's compatibility level 14, the one unstable recommends, is still
# open for development in the debhelper of Debian 12 and 13, which provide
# debhelper-compat up to 13 only: there the copy is built at the highest
# level this debhelper provides, as a backport of the package would be
# (the packaging is otherwise the same; the changes of 14 touch nothing
# this package uses but the order of a few helpers and dh_dwz).
wanted=$(sed -n 's/.*debhelper-compat (= \([0-9]*\)).*/\1/p' "$copy/debian/control")
highest=$(dpkg-query -W -f='${Provides}' debhelper 2>/dev/null |
    grep -o 'debhelper-compat (= [0-9]*)' | grep -o '[0-9][0-9]*' | sort -n | tail -n 1)
if [ -n "$wanted" ] && [ -n "$highest" ] && [ "$highest" -lt "$wanted" ]; then
    echo "NOTE: this debhelper provides compatibility levels up to $highest, not $wanted: the package is built at $highest" >&2
    sed -i "s/debhelper-compat (= $wanted)/debhelper-compat (= $highest)/" "$copy/debian/control"
fi

if $in_git && [ -z "$(git -C "$SRC" status --porcelain --untracked-files=normal)" ]; then
    "$SRC/dev.sh" dist "$OUT" >/dev/null
    mv "$OUT/velmorade-$upstream.tar.gz" "$orig"
else
    # Packed as git archive packs: sorted, owned by root, dated from the
    # changelog, gzip without a name or time.
    epoch=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Timestamp)
    # The debian/ folder is left out, as from the release tarball
    # (.gitattributes).
    tar -C "$OUT" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
        --format=pax --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
        --exclude="velmorade-$upstream/debian" -cf - "velmorade-$upstream" | gzip -9n >"$orig"
fi

status=0
(cd "$copy" && dpkg-buildpackage "$@") >"$OUT/build.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 80 "$OUT/build.log" >&2
    echo "dpkg-buildpackage $* failed (status $status); the whole log is $OUT/build.log" >&2
fi
exit "$status"
