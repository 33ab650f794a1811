#!/usr/bin/env bash
# The Debian packages as a packager makes them and a person installs them.
# dpkg-buildpackage builds, from a copy of the source tree, the source package
# (3.0 (quilt): the release tarball as the upstream one, debian/ apart) and
# the binary one, running the test suite through dh_auto_test; lintian says
# nothing about the .deb, the .dsc or the .changes but what
# packaging/lintian_check.sh accepts, and nothing is overridden; the
# upstream tarball holds the sources and no build product nor packaging, and
# is ./dev.sh dist's when the tree is committed; the source package,
# unpacked elsewhere and built again, gives the same bytes; its autopkgtest
# runs there, as autopkgtest runs it, on the unpacked program. The .deb
# holds the program in /usr/games, its manual page (listed by man -k), its
# menu entry, its D-Bus service, its metainfo, its icons and the copyright
# file, and no screenshot; its control fields carry the section, the
# maintainer, the dependencies that dpkg-shlibdeps computed and the
# recommended catalogue and platform plug-in; its program is hardened;
# unpacked into a scratch root, the program its menu entry names starts and
# shows its window.
# Usage: debian_package.sh SOURCE_DIR WORK_DIR APP_ID VERSION "ICON_SIZES" E2E_LIB ARTEFACT_DIR SANITIZE(0|1)
set -euo pipefail
SRC=$1 WORK=$2 ID=$3 VERSION=$4 SIZES=$5 E2E_LIB=$6 ARTEFACTS=$7 SANITIZE=$8
# The Debian version: the upstream one and the package's revision.
DEBVERSION=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
source "$E2E_LIB"
trap e2e_cleanup EXIT

if [ "$SANITIZE" = 1 ]; then
    echo "SKIP: a sanitizer build; the package is made from the release program (the build without VELMORADE_SANITIZE)"
    exit 77
fi

rm -rf "$WORK" "$ARTEFACTS"
mkdir -p "$WORK" "$ARTEFACTS"
build_deb=$SRC/packaging/build_deb.sh
arch=$(dpkg --print-architecture)
# Other tests run beside this one: the package build takes six jobs at most.
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6

# The source and binary packages, with the test suite.
first=$WORK/first
bash "$build_deb" "$SRC" "$first" -us -uc -j"$jobs" || e2e_fail "dpkg-buildpackage -us -uc failed"
deb=$first/velmorade_${DEBVERSION}_${arch}.deb
dsc=$first/velmorade_${DEBVERSION}.dsc
changes=$first/velmorade_${DEBVERSION}_${arch}.changes
orig=$first/velmorade_${VERSION}.orig.tar.gz
debian_tar=$first/velmorade_${DEBVERSION}.debian.tar.xz
for f in "$deb" "$dsc" "$changes" "$orig" "$debian_tar"; do
    [ -f "$f" ] || { ls "$first" >&2; e2e_fail "dpkg-buildpackage made no ${f##*/}"; }
done
grep -q '^100% tests passed' "$first/build.log" || e2e_fail "dh_auto_test ran no test suite"

# lintian: nothing at all, not even information, experimental tags
# included, but the tags packaging/lintian_check.sh accepts (the watch
# file's signature check; on an older release, the tags by which its
# lintian says only that it predates the package's policy), and no tag
# overridden anywhere.
overrides=$(cd "$SRC" && find debian -name '*lintian-overrides*')
[ -z "$overrides" ] || e2e_fail "lintian overrides in the packaging: $overrides"
bash "$SRC/packaging/lintian_check.sh" "$deb" "$dsc" "$changes" >"$WORK/lintian.txt" 2>&1 ||
    { cat "$WORK/lintian.txt" >&2; e2e_fail "lintian"; }

# The upstream tarball: the sources under velmorade-VERSION/, without the
# packaging (which is the debian tarball) and nothing made by a build.
sources=$(tar -tzf "$orig")
grep -v -q "^velmorade-${VERSION}/" <<<"$sources" && e2e_fail "the upstream tarball has entries outside velmorade-${VERSION}/"
for f in CMakeLists.txt dev.sh app/main.cpp packaging/velmorade.fr.6.scd.in tools/generate_assets.py; do
    grep -qx -F "velmorade-${VERSION}/$f" <<<"$sources" || e2e_fail "the upstream tarball lacks $f"
done
stray=$(grep -E "^velmorade-${VERSION}/(build[^/]*|obj-[^/]*|\.git|debian)(/|$)" <<<"$sources" || true)
[ -z "$stray" ] || { head <<<"$stray" >&2; e2e_fail "the upstream tarball holds build products or the packaging"; }
packaging=$(tar -tJf "$debian_tar")
for f in debian/rules debian/control debian/copyright debian/tests/control debian/watch debian/source/format; do
    grep -qx -F "$f" <<<"$packaging" || e2e_fail "the debian tarball lacks $f"
done
[ "$(tar -xJOf "$debian_tar" debian/source/format)" = "3.0 (quilt)" ] || e2e_fail "the source format is not 3.0 (quilt)"
# Made from a tree with nothing uncommitted, it is the release tarball.
if git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
    [ -z "$(git -C "$SRC" status --porcelain --untracked-files=normal)" ]; then
    mkdir -p "$WORK/dist"
    "$SRC/dev.sh" dist "$WORK/dist" >/dev/null
    cmp "$WORK/dist/velmorade-$VERSION.tar.gz" "$orig" || e2e_fail "the upstream tarball is not ./dev.sh dist's"
else
    echo "NOTE: the tree has uncommitted changes: the upstream tarball is packed from the copy, not by ./dev.sh dist"
fi

# Reproducible: the source package, unpacked at another path and built
# again, gives the same .deb files byte for byte (dpkg-buildpackage takes
# SOURCE_DATE_EPOCH from debian/changelog).
second=$WORK/second-build
mkdir -p "$second"
dpkg-source -x "$dsc" "$second/velmorade-$VERSION" >"$second/extract.log" 2>&1 ||
    { cat "$second/extract.log" >&2; e2e_fail "dpkg-source -x of the source package failed"; }
(cd "$second/velmorade-$VERSION" && dpkg-buildpackage -us -uc -b -j"$jobs") >"$second/build.log" 2>&1 ||
    { tail -n 60 "$second/build.log" >&2; e2e_fail "the source package does not build"; }
for f in velmorade_${DEBVERSION}_${arch}.deb velmorade-dbgsym_${DEBVERSION}_${arch}.deb; do
    cmp "$first/$f" "$second/$f" || e2e_fail "two builds give different $f"
done

# Its files, exactly.
expected=$(
    echo "./usr/games/velmorade"
    echo "./usr/share/applications/$ID.desktop"
    echo "./usr/share/dbus-1/services/$ID.service"
    echo "./usr/share/doc/velmorade/changelog.Debian.gz"
    echo "./usr/share/doc/velmorade/copyright"
    for s in $SIZES; do echo "./usr/share/icons/hicolor/${s}x${s}/apps/$ID.png"; done
    echo "./usr/share/man/man6/velmorade.6.gz"
    echo "./usr/share/man/fr/man6/velmorade.6.gz"
    echo "./usr/share/metainfo/$ID.metainfo.xml"
)
listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
diff <(sort <<<"$expected") <(sort <<<"$listing") >&2 || e2e_fail "the package's files differ from the list above"

# Its control fields.
dpkg-deb -I "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmorade ] || e2e_fail "Package is not velmorade"
[ "$(field Version)" = "$DEBVERSION" ] || e2e_fail "Version is not the changelog's $DEBVERSION"
[[ "$DEBVERSION" == "$VERSION"-* ]] || e2e_fail "the package's version $DEBVERSION is not the project's $VERSION with a revision"
[ "$(field Architecture)" = "$arch" ] || e2e_fail "Architecture is not $arch"
[ "$(field Section)" = games ] || e2e_fail "Section is not games"
[ "$(field Maintainer)" = "Équipe Velmorade <equipe@example.org>" ] || e2e_fail "wrong Maintainer"
[ -n "$(field Description)" ] || e2e_fail "no Description"
# Depends as dpkg-shlibdeps writes it: one entry for each library package the
# binary links, each with the lowest version that has the symbols it uses,
# read from the libraries' symbols files. Nobody writes libc6 or libstdc++6
# by hand.
depends=$(field Depends)
# Debian 13 names the core library's package for its 64-bit time ABI
# (libqt6core6t64).
for lib in libqt6widgets6 libqt6gui6 'libqt6core6(t64)?' libqt6dbus6 libc6 libstdc++6; do
    grep -q -E "(^|, )${lib//+/\\+}(:any)? \(>= [^)]+\)" <<<"$depends" ||
        e2e_fail "Depends has no computed version of $lib: $depends"
done

# The toolkit's French texts come from its catalogue, the wayland platform
# from its plug-in, neither built into the program; it runs without either
# (in English, through XWayland), so both are recommended, not required.
grep -q -E "(^|, )qt6-translations-l10n(,|$)" <<<"$(field Recommends)" || e2e_fail "qt6-translations-l10n is not recommended"
grep -q -E "(^|, )qt6-wayland(,|$)" <<<"$(field Recommends)" || e2e_fail "qt6-wayland is not recommended"
! grep -q -E "qt6-translations-l10n|qt6-wayland" <<<"$depends" || e2e_fail "Depends requires a recommended package: $depends"

root=$WORK/root
dpkg -x "$deb" "$root"
binary=$root/usr/games/velmorade

# Hardened as Debian builds its own (see hardening.sh for fortification,
# which this program cannot show).
report=$(hardening-check --nocfprotection "$binary" || true)
for feature in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
    grep -qx -F " $feature: yes" <<<"$report" || { echo "$report" >&2; e2e_fail "the packaged program lacks \"$feature\""; }
done

# The manual page is listed by man -k once man-db has indexed it.
mandb -q -c "$root/usr/share/man" >/dev/null 2>&1 || true
grep -q -F 'velmorade (6)' <<<"$(man -M "$root/usr/share/man" -k velmorade)" || e2e_fail "man -k velmorade does not list the manual page"
[ "$("$binary" --version)" = "velmorade $VERSION" ] || e2e_fail "the packaged program's --version is not velmorade $VERSION"

# Unpacked as dpkg would install it, the entry's command is the packaged
# program, and it starts.
entry=$root/usr/share/applications/$ID.desktop
exec_cmd=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_cmd" = /usr/games/velmorade ] || e2e_fail "the entry's Exec=$exec_cmd is not the packaged program"
[ "$(sed -n 's/^Exec=//p' "$root/usr/share/dbus-1/services/$ID.service")" = "$exec_cmd" ] ||
    e2e_fail "the D-Bus service does not start the entry's program"

e2e_start_display
e2e_start_app "$root$exec_cmd"
main=$(e2e_window Velmorade)
e2e_screenshot "$main" packaged-main-window
# The window's class is the entry's StartupWMClass, by which an X11 desktop
# ties the window to the menu entry and its icon.
wm_class=$(xprop -id "$main" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$wm_class" = "$(sed -n 's/^StartupWMClass=//p' "$entry")" ] ||
    e2e_fail "the window's class '$wm_class' is not the entry's StartupWMClass"
e2e_close "$main"
e2e_expect_exit

# The autopkgtest, run as autopkgtest runs it: from the unpacked source
# package, with its own scratch and artefacts folders, on the unpacked
# program (the harness's one difference: the package is not installed).
tests_control=$second/velmorade-$VERSION/debian/tests/control
[ "$(sed -n 's/^Tests: //p' "$tests_control")" = installed-program ] || e2e_fail "debian/tests/control runs no installed-program test"
autopkgtest_tmp=$WORK/autopkgtest-tmp
mkdir -p "$autopkgtest_tmp" "$ARTEFACTS/autopkgtest"
(cd "$second/velmorade-$VERSION" && AUTOPKGTEST_TMP=$autopkgtest_tmp AUTOPKGTEST_ARTIFACTS=$ARTEFACTS/autopkgtest \
    VELMORADE_TEST_PROGRAM=$root$exec_cmd debian/tests/installed-program) >"$WORK/autopkgtest.log" 2>&1 ||
    { cat "$WORK/autopkgtest.log" >&2; e2e_fail "the autopkgtest installed-program failed"; }
echo "PASS: Debian package"
