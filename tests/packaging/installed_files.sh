#!/usr/bin/env bash
# What `cmake --install` puts under the prefix: the program in games/, its
# manual page, its menu entry, its D-Bus service, its AppStream metainfo, its
# icons and the copyright file, each at its usual place; the entry and the
# metainfo pass their validators with nothing filtered and agree with each
# other, with the service and with the program; the icons have their sizes
# and a transparent background.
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
binary=$usr/games/velmorade
entry=$usr/share/applications/$ID.desktop
metainfo=$usr/share/metainfo/$ID.metainfo.xml
service=$usr/share/dbus-1/services/$ID.service
manual=$usr/share/man/man6/velmorade.6
copyright=$usr/share/doc/velmorade/copyright
for f in "$binary" "$entry" "$metainfo" "$service" "$manual" "$copyright"; do
    [ -f "$f" ] || fail "not installed: ${f#"$root"}"
done
[ -x "$binary" ] || fail "the program is not executable"
# The copyright file names the project's licence and that of the toolkit
# catalogue compiled into the program.
grep -qx 'License: MIT' "$copyright" || fail "the copyright file does not give the MIT licence"
grep -qx 'License: GPL-3 with Qt-1.0 exception' "$copyright" ||
    fail "the copyright file does not give the embedded catalogue's licence"
grep -q 'qtbase_fr\.qm' "$copyright" || fail "the copyright file does not name the embedded catalogue"

# Nothing else: a stray file would land in the package too.
expected=$(
    echo "/usr/games/velmorade"
    echo "/usr/share/man/man6/velmorade.6"
    echo "/usr/share/applications/$ID.desktop"
    echo "/usr/share/dbus-1/services/$ID.service"
    echo "/usr/share/metainfo/$ID.metainfo.xml"
    echo "/usr/share/doc/velmorade/copyright"
    for s in $SIZES; do echo "/usr/share/icons/hicolor/${s}x${s}/apps/$ID.png"; done
)
actual=$(cd "$root" && find . -type f | sed 's/^\.//')
diff <(sort <<<"$expected") <(sort <<<"$actual") >&2 || fail "the installed files differ from the list above"

# The desktop entry: any message of the validator, even a hint, is a
# failure.
report=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$report" ] || { echo "$report" >&2; fail "desktop-file-validate"; }

key() { sed -n "s/^$2=//p" "$1"; }
[ "$(key "$entry" Icon)" = "$ID" ] || fail "Icon= is not the id $ID"
[ "$(key "$entry" Exec)" = /usr/games/velmorade ] || fail "Exec= does not start the installed program"
[ "$(key "$entry" Version)" = 1.4 ] || fail "Version= is not 1.4, the entry format's version the validator knows"
# A launcher reaches the program through the bus; the service it uses is
# named after the entry and starts the same program.
[ "$(key "$entry" DBusActivatable)" = true ] || fail "the entry is not DBusActivatable"
[ "$(key "$service" Name)" = "$ID" ] || fail "the D-Bus service's Name= is not $ID"
[ "$(key "$service" Exec)" = /usr/games/velmorade ] || fail "the D-Bus service does not start the installed program"
[ -n "$(key "$entry" 'Name\[fr\]')" ] && [ -n "$(key "$entry" 'Comment\[fr\]')" ] || fail "no French name or comment"
grep -qx RolePlaying <<<"$(key "$entry" Categories | tr ';' '\n')" || fail "the entry is not in the role-playing games"

# The metainfo: pedantic validation, offline (its screenshot's address is
# not fetched), then the tree as a software centre reads it.
appstreamcli validate --no-net --pedantic --strict "$metainfo" >"$WORK/validate.log" 2>&1 ||
    { cat "$WORK/validate.log" >&2; fail "appstreamcli validate"; }
appstreamcli validate-tree --no-net --pedantic --strict "$root/usr" >"$WORK/validate-tree.log" 2>&1 ||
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
# a UTF-16 literal in the binary), so a Wayland session shows its icon. The
# strings go to a file first: grep -q stops reading at the first match, and
# under pipefail the writer's SIGPIPE would fail the pipe although the id is
# there.
strings -e l "$binary" >"$WORK/strings-utf16.txt"
grep -qx -F "$ID" "$WORK/strings-utf16.txt" || fail "the program does not carry the id $ID"

# The manual page: its name line is what `man -k` lists, and the version is
# the project's.
grep -q -F 'velmorade - aide de jeu' <<<"$(lexgrog "$manual")" || fail "the manual page has no name line for man -k"
grep -q "^\.TH \"velmorade\" \"6\" \"[^\"]*\" \"velmorade $VERSION\"" "$manual" ||
    fail "the manual page's heading does not carry velmorade $VERSION"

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
