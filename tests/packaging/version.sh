#!/usr/bin/env bash
# One version, set once in CMake (project(VERSION)): the program's --version
# gives it, and the Debian changelog's latest entry is that upstream version
# with a Debian revision (1.0.0-1). (The manual page
# and the metainfo are configured from it; installed_files.sh checks them.)
# The placeholder web page and contact address, set once in CMake too: the
# Debian control and copyright files, which CMake does not write, give the
# same ones.
# Usage: version.sh SOURCE_DIR VERSION PROGRAM HOMEPAGE CONTACT
set -euo pipefail
SRC=$1 VERSION=$2 BINARY=$3 HOMEPAGE=$4 CONTACT=$5

fail() { echo "FAIL: $*" >&2; exit 1; }

changelog=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
[[ "$changelog" =~ ^([^-]+)-([0-9]+)$ ]] ||
    fail "debian/changelog's version $changelog is not UPSTREAM-REVISION"
[ "${BASH_REMATCH[1]}" = "$VERSION" ] ||
    fail "debian/changelog is at upstream version ${BASH_REMATCH[1]}, the project at $VERSION"
said=$("$BINARY" --version)
[ "$said" = "velmorade $VERSION" ] || fail "--version says '$said', not 'velmorade $VERSION'"
homepage=$(sed -n 's/^Homepage: //p' "$SRC/debian/control")
[ "$homepage" = "$HOMEPAGE" ] || fail "debian/control's Homepage is $homepage, not $HOMEPAGE"
source=$(sed -n 's/^Source: //p' "$SRC/debian/copyright")
[ "$source" = "$HOMEPAGE" ] || fail "debian/copyright's Source is $source, not $HOMEPAGE"
for field in Maintainer; do
    [[ $(grep "^$field:" "$SRC/debian/control") == *"<$CONTACT>" ]] || fail "debian/control's $field is not <$CONTACT>"
done
[[ $(grep '^Upstream-Contact:' "$SRC/debian/copyright") == *"<$CONTACT>" ]] ||
    fail "debian/copyright's Upstream-Contact is not <$CONTACT>"
echo "PASS: version $VERSION, $HOMEPAGE and $CONTACT everywhere"
