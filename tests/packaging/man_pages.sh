#!/usr/bin/env bash
# The manual pages as man shows them from the installed tree: French under a
# French locale, English under C; in French, a no-break space keeps « » with
# their words and ; : ? ! with the word before; no word is hyphenated and
# the address is never broken, even at a narrow width.
# Usage: man_pages.sh BUILD_DIR WORK_DIR
set -euo pipefail
BUILD=$1 WORK=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$WORK"
mkdir -p "$WORK"
root=$WORK/root
DESTDIR=$root cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" ||
    { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
# man picks the page by the locale of its messages, which must exist: the
# French one is compiled here (LOCPATH) when the system has not generated it.
locales=$WORK/locales
mkdir -p "$locales"
localedef -i fr_FR -f UTF-8 "$locales/fr_FR.UTF-8" >"$WORK/localedef.log" 2>&1 ||
    { cat "$WORK/localedef.log" >&2; fail "cannot compile the fr_FR.UTF-8 locale (package locales)"; }

show() { # LANG WIDTH
    env -i PATH="$PATH" LOCPATH="$locales" LANG="$1" MANPATH="$root/usr/share/man" MANWIDTH="$2" \
        MAN_KEEP_FORMATTING= man -P cat velmorade 2>"$WORK/man.err"
    [ ! -s "$WORK/man.err" ] || { cat "$WORK/man.err" >&2; fail "man $1 reports problems"; }
}
home=https://example.org/velmorade
for width in 80 60 50; do
    fr=$(show fr_FR.UTF-8 "$width")
    en=$(show C "$width")
    # The words are compared with their blanks folded: groff may justify
    # any line, the name line included (1.23 does), and break it anywhere.
    fr_words=$(tr -s ' \n' ' ' <<<"$fr")
    en_words=$(tr -s ' \n' ' ' <<<"$en")
    grep -q '^NOM$' <<<"$fr" && grep -q -F 'velmorade - aide de jeu pour le meneur' <<<"$fr_words" ||
        fail "LANG=fr_FR.UTF-8 does not show the French page"
    grep -q '^NAME$' <<<"$en" && grep -q -F "velmorade - game master's aid" <<<"$en_words" ||
        fail "LANG=C does not show the English page"
    grep -q 'reads no file of yours and writes none' <<<"$en_words" ||
        fail "the English page does not say it reads no file of yours"
    grep -q "ne lit aucun de vos fichiers et n'en écrit aucun" <<<"$fr_words" ||
        fail "the French page does not say it reads no file of yours"
    for page in "$fr" "$en"; do
        # A hyphenated word ends a line with a hyphen after a letter that
        # the source has not (the source's own hyphens are in words like
        # "role-playing" and "qt6-translations-l10n", which may break).
        bad=$(grep -n -E '[[:alpha:]]‐$' <<<"$page" || true)
        [ -z "$bad" ] || fail "hyphenated at width $width: $bad"
        grep -q -F "$home" <<<"$page" || fail "the address is broken at width $width"
    done
    bad=$(grep -n -E '^ *[;:?!»]|« *$' <<<"$fr" || true)
    [ -z "$bad" ] || fail "French punctuation cut from its word at width $width: $bad"
done
# The spaces that hold them are no-break spaces in the page itself.
grep -q -F 'Résistance »' "$root/usr/share/man/fr/man6/velmorade.6" && grep -q -F '« Loc.' "$root/usr/share/man/fr/man6/velmorade.6" ||
    fail "no no-break spaces inside « » in the French page"
grep -q -F 'meneur de jeu :' "$root/usr/share/man/fr/man6/velmorade.6" ||
    fail "no no-break space before the colon in the French page"
echo "PASS: manual pages"
