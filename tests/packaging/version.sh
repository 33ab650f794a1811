#!/usr/bin/env bash
# One version, set once in CMake (project(VERSION)): the program's --version
# gives it, and the Debian changelog's latest entry is that upstream version
# with a Debian revision (1.0.0-1). (The manual page
# and the metainfo are configured from it; installed_files.sh checks them.)
# Usage: version.sh SOURCE_DIR VERSION PROGRAM
set -euo pipefail
SRC=$1 VERSION=$2 BINARY=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

changelog=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
[[ "$changelog" =~ ^([^-]+)-([0-9]+)$ ]] ||
    fail "debian/changelog's version $changelog is not UPSTREAM-REVISION"
[ "${BASH_REMATCH[1]}" = "$VERSION" ] ||
    fail "debian/changelog is at upstream version ${BASH_REMATCH[1]}, the project at $VERSION"
said=$("$BINARY" --version)
[ "$said" = "velmorade $VERSION" ] || fail "--version says '$said', not 'velmorade $VERSION'"
echo "PASS: version $VERSION everywhere"
