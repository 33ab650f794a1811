#!/usr/bin/env bash
# lintian on the built packages, everything shown (pedantic, experimental
# and information tags, overrides too): nothing may be said but the tags
# below. Prints lintian's report; ends with 1 when anything else is said.
# Usage: lintian_check.sh FILE.deb FILE.dsc FILE.changes ...
#
# Said and accepted:
# - the watch file's check of an upstream signature: the releases are not
#   signed yet, and a key to check them against must be the project's own
#   (debian/upstream/signing-key.asc);
# - on a release older than the package's Standards-Version (Debian 12 and
#   13, whose lintian says newer-standards-version), the tags by which that
#   lintian tells only that it predates what the package follows: the
#   policy version, the watch file's format 5 (uscan's current one, unknown
#   to older lintian), and the fields unstable's lintian calls redundant,
#   Rules-Requires-Root: no and Priority: optional, which dpkg now takes as
#   the default and older lintian still asks for. (debhelper's level is
#   settled by build_deb.sh: 13 where debhelper provides no higher.)
set -euo pipefail
report=$(mktemp)
trap 'rm -f "$report" "$report.tags"' EXIT
status=0
lintian --pedantic -E -I --display-experimental --show-overrides --fail-on error,warning \
    "$@" >"$report" 2>&1 || status=$?
cat "$report"
grep -v -x -e 'running with root privileges is not recommended!' \
    -e 'X: velmorade source: debian-watch-does-not-check-openpgp-signature \[debian/watch\]' \
    "$report" >"$report.tags" || true
if grep -q -E '^W: velmorade source: newer-standards-version ' "$report.tags"; then
    grep -v -E -e '^W: velmorade source: newer-standards-version [0-9.]+ \(current is [0-9.]+\)$' \
        -e '^W: velmorade source: missing-debian-watch-file-standard \[debian/watch\]$' \
        -e '^P: velmorade source: silent-on-rules-requiring-root \[debian/control\]$' \
        -e '^W: velmorade source: recommended-field \(in section for source\) Priority \[debian/control:1\]$' \
        -e '^W: velmorade: recommended-field velmorade_[^ ]+_[a-z0-9]+\.deb Priority$' \
        "$report.tags" >"$report.tags.new" || true
    mv "$report.tags.new" "$report.tags"
    # fail-on may have failed on a tag accepted above.
    [ -s "$report.tags" ] || status=0
fi
if [ "$status" -ne 0 ] || [ -s "$report.tags" ]; then
    echo "lintian (status $status) says more than it may:" >&2
    cat "$report.tags" >&2
    exit 1
fi
echo "lintian: nothing but the accepted tags"
