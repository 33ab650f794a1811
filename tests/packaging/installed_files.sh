#!/usr/bin/env bash
# What `cmake --install` puts under the prefix: the program in games/, its
# manual pages (English and French), its menu entry, its D-Bus service, its
# AppStream metainfo, its icons and the copyright file, each at its usual
# place, and nothing else (the screenshot is fetched from the project's
# page, not installed); the entry and the metainfo pass their validators with
# nothing filtered and agree with each other, with the service and with the
# program; the screenshot, when the build took it, is a software centre's
# size; the icons have their sizes and a transparent background; the
# program holds no copy of the toolkit's catalogue.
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
manual_fr=$usr/share/man/fr/man6/velmorade.6
copyright=$usr/share/doc/velmorade/copyright
for f in "$binary" "$entry" "$metainfo" "$service" "$manual" "$manual_fr" "$copyright"; do
    [ -f "$f" ] || fail "not installed: ${f#"$root"}"
done
[ -x "$binary" ] || fail "the program is not executable"
# The program holds nothing under another licence: the copyright file gives
# the MIT licence alone, and no compiled catalogue (whose files begin with
# these 16 bytes) is in the program; it reads the toolkit's own at start.
grep -qx 'License: MIT' "$copyright" || fail "the copyright file does not give the MIT licence"
[ "$(grep -c '^License:' "$copyright")" = 2 ] || fail "the copyright file gives another licence than MIT"
if LC_ALL=C grep -q -a -P '\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd' "$binary"; then
    fail "the program embeds a translation catalogue"
fi

# Nothing else: a stray file would land in the package too.
expected=$(
    echo "/usr/games/velmorade"
    echo "/usr/share/man/man6/velmorade.6"
    echo "/usr/share/man/fr/man6/velmorade.6"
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

# The metainfo: pedantic and strict validation, offline (its addresses are
# not fetched), then the tree as a software centre reads it. AppStream
# before 1.0 (Debian 12's 0.16) does not know 1.0's <developer>: there its
# one note, that the element is unknown, is all that may be said, and the
# metainfo must pass without --strict.
as_version=$(appstreamcli --version | sed -n 's/.*[^0-9.]\([0-9][0-9]*\.[0-9][0-9.]*\).*/\1/p' | head -n 1)
validate() { # LOG COMMAND PATH
    local log=$WORK/$1
    shift
    appstreamcli "$1" --no-net --pedantic --strict --explain "$2" >"$log" 2>&1 && return 0
    if dpkg --compare-versions "$as_version" lt 1.0; then
        notes=$(grep -E '^ *[EWIP]: ' "$log" || true)
        if [ -n "$notes" ] && ! grep -v -E '^ *I: [^ ]+: unknown-tag developer$' <<<"$notes" >/dev/null; then
            appstreamcli "$1" --no-net --pedantic "$2" >"$log.lax" 2>&1 && return 0
        fi
    fi
    cat "$log" >&2
    fail "appstreamcli $1 (AppStream $as_version)"
}
validate validate.log validate "$metainfo"
validate validate-tree.log validate-tree "$root/usr"
xpath() { xmllint --xpath "$1" "$metainfo"; }
[ "$(xpath 'string(/component/id)')" = "$ID" ] || fail "the metainfo's id is not $ID"
[ "$(xpath 'string(/component/@type)')" = desktop-application ] || fail "the component is not a desktop application"
[ "$(xpath 'string(/component/launchable[@type="desktop-id"])')" = "$ID.desktop" ] ||
    fail "the metainfo does not launch the entry"
[ "$(xpath 'string(/component/releases/release[1]/@version)')" = "$VERSION" ] ||
    fail "the metainfo's latest release is not the project's version $VERSION"
[ "$(xpath 'string(/component/project_license)')" = MIT ] || fail "the project licence is not MIT"
# Each language's description is its own paragraphs and items: a language
# set on a list would put its items into the other description. Every
# English paragraph and item has its French one.
[ "$(xpath 'count(/component/description//*[@xml:lang and not(self::p or self::li)])')" = 0 ] ||
    fail "a description element other than a paragraph or an item carries xml:lang"
for kind in p li; do
    en=$(xpath "count(/component/description//$kind[not(@xml:lang)])")
    fr=$(xpath "count(/component/description//$kind[@xml:lang='fr'])")
    [ "$en" -gt 0 ] && [ "$en" = "$fr" ] || fail "the description has $en English and $fr French <$kind>"
done
for lang in en fr; do
    if [ $lang = en ]; then sel='not(@xml:lang)'; else sel='@xml:lang="fr"'; fi
    [ -n "$(xpath "string(/component/summary[$sel])")" ] || fail "no summary ($lang)"
done
grep -q 'French' <<<"$(xpath 'string(/component/summary[not(@xml:lang)])')" ||
    fail "the summary does not say the interface is French"
grep -q 'français' <<<"$(xpath 'string(/component/summary[@xml:lang="fr"])')" ||
    fail "the French summary does not say the interface is French"
for type in homepage bugtracker help vcs-browser; do
    grep -q '^https://' <<<"$(xpath "string(/component/url[@type='$type'])")" || fail "no https <url type=\"$type\">"
done
[ "$(xpath 'string(/component/provides/dbus[@type="user"])')" = "$ID" ] ||
    fail "the metainfo does not provide the session bus name $ID"
[ -n "$(xpath 'string(/component/requires/display_length)')" ] || fail "no display length required"
for control in keyboard pointing; do
    [ "$(xpath "count(/component/recommends/control[text()='$control'])")" = 1 ] || fail "the $control is not recommended"
done
# An explicit rating: every attribute of OARS 1.1 answered, none but "none".
[ "$(xpath 'string(/component/content_rating/@type)')" = oars-1.1 ] || fail "no OARS 1.1 rating"
[ "$(xpath 'count(/component/content_rating/content_attribute)')" = 27 ] || fail "the rating does not answer the 27 attributes of OARS 1.1"
[ "$(xpath 'count(/component/content_rating/content_attribute[text()!="none"])')" = 0 ] || fail "an attribute is rated other than none"
# AppStream 1.0's developer, with an id, and the older developer_name
# not beside it.
[ -n "$(xpath 'string(/component/developer/@id)')" ] || fail "the metainfo's <developer> has no id"
[ "$(xpath 'string(/component/developer/name)')" = "Équipe Velmorade" ] || fail "the developer's name is not Équipe Velmorade"
# The screenshot: its address lies under the project's page, where the
# site publishes the picture the build takes (packaging/site/ of the build
# directory, laid out as the page). When taken, it is what a software
# centre asks for: at least 620 pixels wide, near 16:9.
image=$(xpath 'string(/component/screenshots/screenshot[@type="default"]/image)')
home=$(xpath 'string(/component/url[@type="homepage"])')
path=${image#"$home"}
[ "$path" != "$image" ] || fail "the screenshot's address $image is not under the project's page"
shot=$BUILD/packaging/site$path
if [ -f "$shot" ]; then
    read -r w h < <(identify -format '%w %h\n' "$shot")
    [ "$w" -ge 620 ] || fail "the screenshot is ${w} pixels wide, under 620"
    # 16:9 is 1.78; a fixed window with its frame gives what it gives, so
    # between 1.6 and 2.
    [ $((w * 10)) -ge $((h * 16)) ] && [ "$w" -le $((h * 2)) ] || fail "the screenshot's ${w}x${h} is far from 16:9"
else
    echo "NOTE: no screenshot taken in this build (cmake -DVELMORADE_SCREENSHOT=ON takes it)"
fi

# The program names itself with the same id (QGuiApplication::setDesktopFileName,
# a UTF-16 literal in the binary), so a Wayland session shows its icon. The
# strings go to a file first: grep -q stops reading at the first match, and
# under pipefail the writer's SIGPIPE would fail the pipe although the id is
# there.
strings -e l "$binary" >"$WORK/strings-utf16.txt"
grep -qx -F "$ID" "$WORK/strings-utf16.txt" || fail "the program does not carry the id $ID"

# The manual pages: their name lines are what `man -k` lists, and the
# version is the project's (man_pages.sh reads them as man shows them).
grep -q -F 'velmorade - game master' <<<"$(lexgrog "$manual")" || fail "the English manual page has no name line for man -k"
grep -q -F 'velmorade - aide de jeu' <<<"$(lexgrog "$manual_fr")" || fail "the French manual page has no name line for man -k"
for page in "$manual" "$manual_fr"; do
    grep -q "^\.TH \"velmorade\" \"6\" \"[^\"]*\" \"velmorade $VERSION\"" "$page" ||
        fail "the manual page ${page#"$root"}'s heading does not carry velmorade $VERSION"
done

# The icons: square at their nominal size, with transparency, and a fully
# transparent corner (the background, not only soft edges).
for s in $SIZES; do
    icon=$usr/share/icons/hicolor/${s}x${s}/apps/$ID.png
    read -r w h opaque corner < <(identify -format '%w %h %[opaque] %[fx:p{0,0}.a]\n' "$icon")
    [ "$w $h" = "$s $s" ] || fail "the ${s}px icon is ${w}x${h}"
    # ImageMagick 6 says false, 7 False.
    [ "${opaque,,}" = false ] || fail "the ${s}px icon is opaque"
    [ "$corner" = 0 ] || fail "the ${s}px icon's corner is not transparent (alpha $corner)"
done

echo "PASS: installed files"
