#!/usr/bin/env bash
# Velmorade's two set-up commands, for Debian 12 (bookworm):
#   ./dev.sh run    installs what is missing, builds, and starts the program
#   ./dev.sh test   installs what is missing, builds, and runs every test,
#                   then builds again with AddressSanitizer and
#                   UndefinedBehaviorSanitizer and runs the suite once more
#   ./dev.sh bench  installs what is missing and runs the benchmarks
#                   (bench/run.sh; its options pass through)
#   ./dev.sh package  installs what is missing and builds the Debian source
#                   and binary packages into build/package/
#   ./dev.sh dist   writes the source tarball of the last commit (git archive)
#                   to build/velmorade-VERSION.tar.gz
# Packages come from Debian through apt-get (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")"

# What building and running need (scdoc writes the manual page).
RUN_PACKAGES=(g++ cmake make qt6-base-dev qt6-translations-l10n libgl-dev scdoc)
# What the tests need besides: a display server, a window manager, a session
# bus, the tools that act as a person, and screenshots.
# The packaging tests add the validators, hardening-check (devscripts),
# debhelper and dpkg-dev to build the Debian packages and lintian to check
# them, man-db to index the manual page; python3-pil and the
# fonts let a test draw the pictures again and compare them with assets/;
# clang with its fuzzing run-time for the fuzz targets, valgrind for a
# memcheck run of the real program; Cantarell, the second family the layout
# is checked in, and the accessibility bus with its Python client, through
# which an end-to-end test hears what a screen reader would; a real screen
# reader with a speech server, whose words an end-to-end test reads back.
TEST_PACKAGES=(xvfb xauth openbox wmctrl xdotool x11-utils imagemagick dbus dbus-bin
               fonts-dejavu-core desktop-file-utils appstream devscripts dpkg-dev file
               libxml2-utils python3-pil clang-14 libclang-rt-14-dev valgrind
               fonts-cantarell at-spi2-core python3-pyatspi debhelper lintian man-db
               orca speech-dispatcher)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

ncpu() { nproc 2>/dev/null || echo 2; }

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j "$(ncpu)"
}

# The benchmarks: Google Benchmark, a display server and a session bus
# (openbox only for bench/run.sh --wm), and the Xlib, XTest and Damage
# headers of the click-to-screen probe.
BENCH_PACKAGES=(libbenchmark-dev xvfb openbox dbus dbus-bin fonts-dejavu-core python3
                libx11-dev libxtst-dev libxdamage-dev)

case "${1:-}" in
run)
    install_missing "${RUN_PACKAGES[@]}"
    build build -DVELMORADE_BUILD_TESTS=OFF
    exec ./build/app/qt/velmorade
    ;;
test)
    install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build build
    (cd build && ctest --output-on-failure -j "$(ncpu)")
    build build-sanitize -DVELMORADE_SANITIZE=ON
    (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(ncpu)")
    # The fuzz targets (libFuzzer needs clang), each for a bounded time.
    CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORADE_FUZZ=ON -DVELMORADE_SANITIZE=ON -DVELMORADE_BUILD_GUI=OFF
    cmake --build build-fuzz -j "$(ncpu)" --target velmorade_fuzzers
    (cd build-fuzz && ctest -L fuzz --output-on-failure -j 3)
    ;;
package)
    # Build-Depends of debian/control, then dpkg-buildpackage on a copy of
    # the tree (packaging/build_deb.sh): nothing is written beside the tree.
    install_missing "${RUN_PACKAGES[@]}" debhelper dpkg-dev fonts-dejavu-core fonts-cantarell
    packaging/build_deb.sh . build/package -us -uc
    ls build/package/*.deb build/package/*.dsc
    ;;
dist)
    version=$(sed -n 's/^project(velmorade VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    mkdir -p build
    git archive --format=tar.gz --prefix="velmorade-$version/" \
        -o "build/velmorade-$version.tar.gz" HEAD
    echo "build/velmorade-$version.tar.gz"
    ;;
bench)
    shift
    install_missing "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    exec bench/run.sh "$@"
    ;;
*)
    echo "usage: $0 run|test|bench [bench options]|package|dist" >&2
    exit 2
    ;;
esac
