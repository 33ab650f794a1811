#!/usr/bin/env bash
# What `cmake --install` puts under the prefix: the program, its menu entry,
# its AppStream metainfo, its icons and the licence, each at its usual place;
# the entry and the metainfo pass their validators and agree with each other
# and with the program; the icons have their sizes and a transparent
# background.
# Usage: installed_files.sh BUILD_DIR WORK_DIR APP_ID VERSION "ICON_SIZES"
set -euo pipefail
BUILD=$1 WORK=$2 ID=$3 VERSION=$4 SIZES=$5

fail() { echo "FAIL: $*" >&2; exit 1; }

root=$WORK/root
rm -rf "$WORK"
mkdir -p "$WORK"
DESTDIR=$root cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" ||
    { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }

usr=$root/usr
binary=$usr/bin/velmorade
entry=$usr/share/applications/$ID.desktop
metainfo=$usr/share/metainfo/$ID.metainfo.xml
for f in "$binary" "$entry" "$metainfo" "$usr/share/doc/velmorade/copyright"; do
    [ -f "$f" ] || fail "not installed: ${f#"$root"}"
done
[ -x "$binary" ] || fail "the program is not executable"
grep -q '^MIT License$' "$usr/share/doc/velmorade/copyright" || fail "the copyright file is not the MIT licence"

# Nothing else: a stray file would land in the package too.
expected=$(
    echo "/usr/bin/velmorade"
    echo "/usr/share/applications/$ID.desktop"
    echo "/usr/share/metainfo/$ID.metainfo.xml"
    echo "/usr/share/doc/velmorade/copyright"
    for s in $SIZES; do echo "/usr/share/icons/hicolor/${s}x${s}/apps/$ID.png"; done
)
actual=$(cd "$root" && find . -type f | sed 's/^\.//')
diff <(sort <<<"$expected") <(sort <<<"$actual") >&2 || fail "the installed files differ from the list above"

# The desktop entry. desktop-file-utils 0.26 (Debian 12) checks entries
# against version 1.4 of the format and rejects "Version=1.5" as unknown,
# although 1.5 is the format's current version and the entry uses no key
# that 1.4 lacks; later releases of the validator know 1.5. With a validator
# that says it follows 1.4, that one message is let through; any other
# message, even a hint, is a failure.
report=$(desktop-file-validate "$entry" 2>&1 || true)
if desktop-file-validate --help 2>&1 | grep -q 'Desktop Entry [a-z]* 1\.4\.'; then
    known="$entry: error: value \"1.5\" for key \"Version\" in group \"Desktop Entry\" is not a known version"
    report=$(grep -v -x -F "$known" <<<"$report" || true)
fi
[ -z "$report" ] || { echo "$report" >&2; fail "desktop-file-validate"; }

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Icon)" = "$ID" ] || fail "Icon= is not the id $ID"
[ "$(key Exec)" = velmorade ] || fail "Exec= does not start the installed program"
[ "$(key Version)" = 1.5 ] || fail "Version= is not the entry format's version"
[ -n "$(key 'Name\[fr\]')" ] && [ -n "$(key 'Comment\[fr\]')" ] || fail "no French name or comment"
key Categories | tr ';' '\n' | grep -qx RolePlaying || fail "the entry is not in the role-playing games"

# The metainfo: strict validation, offline (its screenshot's address is not
# fetched), then the tree as a software centre reads it.
appstreamcli validate --no-net --strict "$metainfo" >"$WORK/validate.log" 2>&1 ||
    { cat "$WORK/validate.log" >&2; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net --strict "$root/usr" >"$WORK/validate-tree.log" 2>&1 ||
    { cat "$WORK/validate-tree.log" >&2; fail "appstreamcli validate-tree"; }
xpath() { xmllint --xpath "$1" "$metainfo"; }
[ "$(xpath 'string(/component/id)')" = "$ID" ] || fail "the metainfo's id is not $ID"
[ "$(xpath 'string(/component/@type)')" = desktop-application ] || fail "the component is not a desktop application"
[ "$(xpath 'string(/component/launchable[@type="desktop-id"])')" = "$ID.desktop" ] ||
    fail "the metainfo does not launch the entry"
[ "$(xpath 'string(/component/releases/release[1]/@version)')" = "$VERSION" ] ||
    fail "the metainfo's latest release is not the project's version $VERSION"
[ "$(xpath 'string(/component/project_license)')" = MIT ] || fail "the project licence is not MIT"
for lang in en fr; do
    if [ $lang = en ]; then sel='not(@xml:lang)'; else sel='@xml:lang="fr"'; fi
    [ -n "$(xpath "string(/component/summary[$sel])")" ] || fail "no summary ($lang)"
    [ -n "$(xpath "string(/component/description/p[$sel])")" ] || fail "no description ($lang)"
done
[ -n "$(xpath 'string(/component/screenshots/screenshot/image)')" ] || fail "no screenshot"

# The program names itself with the same id (QGuiApplication::setDesktopFileName,
# a UTF-16 literal in the binary), so a Wayland session shows its icon.
strings -e l "$binary" | grep -qx -F "$ID" || fail "the program does not carry the id $ID"

# The icons: square at their nominal size, with transparency, and a fully
# transparent corner (the background, not only soft edges).
for s in $SIZES; do
    icon=$usr/share/icons/hicolor/${s}x${s}/apps/$ID.png
    read -r w h opaque corner < <(identify -format '%w %h %[opaque] %[fx:p{0,0}.a]\n' "$icon")
    [ "$w $h" = "$s $s" ] || fail "the ${s}px icon is ${w}x${h}"
    [ "$opaque" = false ] || fail "the ${s}px icon is opaque"
    [ "$corner" = 0 ] || fail "the ${s}px icon's corner is not transparent (alpha $corner)"
done

echo "PASS: installed files"
