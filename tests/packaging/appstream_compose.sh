#!/usr/bin/env bash
# The installed tree as a software centre's catalogue gets it from
# `appstreamcli compose`: the English and the French descriptions each whole
# and apart, and the screenshot fetched, thumbnailed and listed. The
# screenshot's address is under the project's page, which a test cannot
# reach: the copy composed here points at the same path under a local web
# server that serves the build's packaging/site/ folder (the picture as the
# site publishes it), so what compose fetches is the file the build took.
# Skipped when the build took no screenshot (VELMORADE_SCREENSHOT off).
# Usage: appstream_compose.sh BUILD_DIR WORK_DIR APP_ID
set -euo pipefail
BUILD=$1 WORK=$2 ID=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true' EXIT

rm -rf "$WORK"
mkdir -p "$WORK"
root=$WORK/root
DESTDIR=$root cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" ||
    { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
metainfo=$root/usr/share/metainfo/$ID.metainfo.xml
xpath() { xmllint --xpath "$1" "$2"; }
home=$(xpath 'string(/component/url[@type="homepage"])' "$metainfo")
image=$(xpath 'string(//screenshot[@type="default"]/image)' "$metainfo")
path=${image#"$home"}
site=$BUILD/packaging/site
shot=$site$path
if [ ! -f "$shot" ]; then
    echo "SKIP: this build took no screenshot (configure with -DVELMORADE_SCREENSHOT=ON)"
    exit 77
fi

/usr/bin/python3 "$(dirname "$0")/serve_folder.py" "$site" >"$WORK/port" 2>"$WORK/server.log" &
server=$!
for _ in $(seq 50); do [ -s "$WORK/port" ] && break; sleep 0.1; done
port=$(head -n 1 "$WORK/port")
[ -n "$port" ] || { cat "$WORK/server.log" >&2; fail "the local web server did not start"; }
sed -i "s|>$image<|>http://127.0.0.1:$port$path<|" "$metainfo"

out=$WORK/out
no_proxy=127.0.0.1 NO_PROXY=127.0.0.1 appstreamcli compose --result-root="$out" --origin=velmorade \
    --media-baseurl=https://example.org/media --media-dir="$out/media" --print-report=full \
    "$root" >"$WORK/compose.log" 2>&1 || { cat "$WORK/compose.log" >&2; fail "appstreamcli compose"; }
catalogue=$WORK/catalogue.xml
gzip -dc "$out/usr/share/swcatalog/xml/velmorade.xml.gz" >"$catalogue"
# The one hint allowed: the local server's address is not https.
grep -E '^  [EW]: ' "$WORK/compose.log" && { cat "$WORK/compose.log" >&2; fail "compose reports problems"; }

# Each description, its whitespace folded, is exactly its language's
# paragraphs and items of the metainfo, in their order.
text_of() { xpath "$1" "$2" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
component=/components/component
for lang in en fr; do
    if [ $lang = en ]; then sel='not(@xml:lang)'; else sel='@xml:lang="fr"'; fi
    want=$(xmllint --xpath "/component/description//*[(self::p or self::li) and $sel]" "$metainfo" |
        sed -e 's/<[^>]*>/ /g' | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    got=$(xmllint --xpath "$component/description[$sel]//*[self::p or self::li]" "$catalogue" |
        sed -e 's/<[^>]*>/ /g' | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    [ -n "$want" ] || fail "the metainfo has no $lang description"
    [ "$got" = "$want" ] || { printf 'want: %s\ngot:  %s\n' "$want" "$got" >&2; fail "the composed $lang description is not the metainfo's"; }
done
[ "$(xpath "count($component/description)" "$catalogue")" = 2 ] || fail "the catalogue has not exactly two descriptions"

# The screenshot: its source picture is the build's, with a thumbnail.
source_image=$(xpath "string($component/screenshots/screenshot[@type='default']/image[@type='source'])" "$catalogue")
[ -n "$source_image" ] || fail "the catalogue lists no screenshot"
[ -f "$out/media/$source_image" ] || fail "compose kept no copy of the screenshot"
[ "$(compare -metric AE "$out/media/$source_image" "$shot" null: 2>&1)" = 0 ] ||
    fail "the composed screenshot is not the build's picture"
[ "$(xpath "count($component/screenshots/screenshot/image[@type='thumbnail'])" "$catalogue")" -ge 1 ] ||
    fail "compose made no thumbnail of the screenshot"
echo "PASS: appstream compose"
