#!/usr/bin/env bash
# The Debian packages as a packager makes them and a person installs them.
# dpkg-buildpackage builds, from a copy of the source tree, the source package
# and the binary one, running the test suite through dh_auto_test; lintian
# finds nothing to say about the .deb, the .dsc or the .changes (beyond the
# tags overridden in debian/ with their reason); the source tarball holds the
# sources and no build product; the source package, unpacked elsewhere and
# built again, gives the same bytes. The .deb holds the program in
# /usr/games, its manual page (listed by man -k), its menu entry, its D-Bus
# service, its metainfo, its icons and the copyright file; its control fields
# carry the section, the maintainer and the dependencies that dpkg-shlibdeps
# computed; its program is hardened; unpacked into a scratch root, the
# program its menu entry names starts and shows its window.
# Usage: debian_package.sh SOURCE_DIR WORK_DIR APP_ID VERSION "ICON_SIZES" E2E_LIB ARTEFACT_DIR SANITIZE(0|1)
set -euo pipefail
SRC=$1 WORK=$2 ID=$3 VERSION=$4 SIZES=$5 E2E_LIB=$6 ARTEFACTS=$7 SANITIZE=$8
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
deb=$first/velmorade_${VERSION}_${arch}.deb
dsc=$first/velmorade_${VERSION}.dsc
changes=$first/velmorade_${VERSION}_${arch}.changes
for f in "$deb" "$dsc" "$changes" "$first/velmorade_${VERSION}.tar.xz"; do
    [ -f "$f" ] || { ls "$first" >&2; e2e_fail "dpkg-buildpackage made no ${f##*/}"; }
done
grep -q '^100% tests passed' "$first/build.log" || e2e_fail "dh_auto_test ran no test suite"

# lintian: nothing at all, not even information, but what debian/ overrides.
lintian_out=$WORK/lintian.txt
status=0
lintian --pedantic -E -I --fail-on error,warning "$first"/*.deb "$dsc" "$changes" >"$lintian_out" || status=$?
[ "$status" -eq 0 ] && [ ! -s "$lintian_out" ] ||
    { cat "$lintian_out" >&2; e2e_fail "lintian (status $status)"; }

# The source tarball: the sources under velmorade-VERSION/, and nothing made
# by a build (no build directory, no debhelper output, no git metadata).
sources=$(tar -tJf "$first/velmorade_${VERSION}.tar.xz")
grep -v -q "^velmorade-${VERSION}/" <<<"$sources" && e2e_fail "the source tarball has entries outside velmorade-${VERSION}/"
for f in CMakeLists.txt debian/rules debian/control app/qt/main.cpp packaging/velmorade.6.scd.in; do
    grep -qx -F "velmorade-${VERSION}/$f" <<<"$sources" || e2e_fail "the source tarball lacks $f"
done
stray=$(grep -E "^velmorade-${VERSION}/(build[^/]*|obj-[^/]*|\.git|debian/(velmorade|\.debhelper|files$|.*\.substvars$))(/|$)" <<<"$sources" || true)
[ -z "$stray" ] || { head <<<"$stray" >&2; e2e_fail "the source tarball holds build products"; }

# Reproducible: the source package, unpacked at another path and built
# again, gives the same .deb files byte for byte (dpkg-buildpackage takes
# SOURCE_DATE_EPOCH from debian/changelog).
second=$WORK/second-build
mkdir -p "$second"
dpkg-source -x "$dsc" "$second/velmorade-$VERSION" >"$second/extract.log" 2>&1 ||
    { cat "$second/extract.log" >&2; e2e_fail "dpkg-source -x of the source package failed"; }
(cd "$second/velmorade-$VERSION" && dpkg-buildpackage -us -uc -b -j"$jobs") >"$second/build.log" 2>&1 ||
    { tail -n 60 "$second/build.log" >&2; e2e_fail "the source package does not build"; }
for f in velmorade_${VERSION}_${arch}.deb velmorade-dbgsym_${VERSION}_${arch}.deb; do
    cmp "$first/$f" "$second/$f" || e2e_fail "two builds give different $f"
done

# Its files, exactly.
expected=$(
    echo "./usr/games/velmorade"
    echo "./usr/share/applications/$ID.desktop"
    echo "./usr/share/dbus-1/services/$ID.service"
    echo "./usr/share/doc/velmorade/changelog.gz"
    echo "./usr/share/doc/velmorade/copyright"
    for s in $SIZES; do echo "./usr/share/icons/hicolor/${s}x${s}/apps/$ID.png"; done
    echo "./usr/share/lintian/overrides/velmorade"
    echo "./usr/share/man/man6/velmorade.6.gz"
    echo "./usr/share/metainfo/$ID.metainfo.xml"
)
listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
diff <(sort <<<"$expected") <(sort <<<"$listing") >&2 || e2e_fail "the package's files differ from the list above"

# Its control fields.
dpkg-deb -I "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmorade ] || e2e_fail "Package is not velmorade"
[ "$(field Version)" = "$VERSION" ] || e2e_fail "Version is not the project's $VERSION"
[ "$(field Architecture)" = "$arch" ] || e2e_fail "Architecture is not $arch"
[ "$(field Section)" = games ] || e2e_fail "Section is not games"
[ "$(field Maintainer)" = "Équipe Velmorade <equipe@example.org>" ] || e2e_fail "wrong Maintainer"
[ -n "$(field Description)" ] || e2e_fail "no Description"
# Depends as dpkg-shlibdeps writes it: one entry for each library package the
# binary links, each with the lowest version that has the symbols it uses,
# read from the libraries' symbols files. Nobody writes libc6 or libstdc++6
# by hand.
depends=$(field Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libc6 libstdc++6; do
    grep -q -E "(^|, )${lib//+/\\+}(:any)? \(>= [^)]+\)" <<<"$depends" ||
        e2e_fail "Depends has no computed version of $lib: $depends"
done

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
echo "PASS: Debian package"
