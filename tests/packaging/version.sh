#!/usr/bin/env bash
# One version, set once in CMake (project(VERSION)): the program's --version
# and the Debian changelog's latest entry give the same one. (The manual page
# and the metainfo are configured from it; installed_files.sh checks them.)
# Usage: version.sh SOURCE_DIR VERSION PROGRAM
set -euo pipefail
SRC=$1 VERSION=$2 BINARY=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

changelog=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
[ "$changelog" = "$VERSION" ] ||
    fail "debian/changelog is at $changelog, the project at $VERSION (a native package's version is the project's)"
said=$("$BINARY" --version)
[ "$said" = "velmorade $VERSION" ] || fail "--version says '$said', not 'velmorade $VERSION'"
echo "PASS: version $VERSION everywhere"
