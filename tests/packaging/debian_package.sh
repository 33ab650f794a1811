#!/usr/bin/env bash
# The Debian package as a person installs it: cpack builds it from this build
# directory; it holds the program, its menu entry, its metainfo and its
# icons; its control fields carry the section, the maintainer and the
# dependencies that dpkg-shlibdeps computed; unpacked into a scratch root,
# the program its menu entry names starts and shows its window.
# Usage: debian_package.sh BUILD_DIR WORK_DIR APP_ID VERSION "ICON_SIZES" E2E_LIB ARTEFACT_DIR SANITIZE(0|1)
set -euo pipefail
BUILD=$1 WORK=$2 ID=$3 VERSION=$4 SIZES=$5 E2E_LIB=$6 ARTEFACTS=$7 SANITIZE=$8
source "$E2E_LIB"
trap e2e_cleanup EXIT

if [ "$SANITIZE" = 1 ]; then
    echo "SKIP: a sanitizer build; the package is made from the release program (the build without VELMORADE_SANITIZE)"
    exit 77
fi

rm -rf "$WORK" "$ARTEFACTS"
mkdir -p "$WORK" "$ARTEFACTS"
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; e2e_fail "cpack -G DEB failed"; }
arch=$(dpkg --print-architecture)
deb=$WORK/out/velmorade_${VERSION}-1_${arch}.deb
[ -f "$deb" ] || { ls "$WORK/out" >&2; e2e_fail "no package velmorade_${VERSION}-1_${arch}.deb"; }

# Its files.
listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in ./usr/bin/velmorade ./usr/share/applications/$ID.desktop \
    ./usr/share/metainfo/$ID.metainfo.xml ./usr/share/doc/velmorade/copyright; do
    grep -qx -F "$f" <<<"$listing" || e2e_fail "the package lacks $f"
done
for s in $SIZES; do
    grep -qx -F "./usr/share/icons/hicolor/${s}x${s}/apps/$ID.png" <<<"$listing" ||
        e2e_fail "the package lacks the ${s}px icon"
done

# Its control fields.
info=$(dpkg-deb -I "$deb")
echo "$info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmorade ] || e2e_fail "Package is not velmorade"
[ "$(field Version)" = "${VERSION}-1" ] || e2e_fail "Version is not ${VERSION}-1"
[ "$(field Architecture)" = "$arch" ] || e2e_fail "Architecture is not $arch"
[ "$(field Section)" = games ] || e2e_fail "Section is not games"
[ "$(field Maintainer)" = "Équipe Velmorade <equipe@example.org>" ] || e2e_fail "wrong Maintainer"
[ -n "$(field Description)" ] || e2e_fail "no Description"
# Depends as dpkg-shlibdeps writes it: one entry for each library package the
# binary links, each with the lowest version that has the symbols it uses,
# read from the libraries' symbols files. Nobody writes libc6 or libstdc++6
# by hand.
depends=$(field Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    grep -q -E "(^|, )${lib//+/\\+}(:any)? \(>= [^)]+\)" <<<"$depends" ||
        e2e_fail "Depends has no computed version of $lib: $depends"
done

# Unpacked as dpkg would install it, the entry's command is the packaged
# program, and it starts.
root=$WORK/root
dpkg -x "$deb" "$root"
entry=$root/usr/share/applications/$ID.desktop
exec_cmd=$(sed -n 's/^Exec=//p' "$entry")
binary=$root/usr/bin/$exec_cmd
[ -x "$binary" ] || e2e_fail "the entry's Exec=$exec_cmd is not a program of the package"

e2e_start_display
e2e_start_app "$binary"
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
