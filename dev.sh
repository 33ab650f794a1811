#!/usr/bin/env bash
# Velmorade's two set-up commands, for Debian 12 (bookworm):
#   ./dev.sh run    installs what is missing, builds, and starts the program
#   ./dev.sh test   installs what is missing, builds, and runs every test,
#                   then builds again with AddressSanitizer and
#                   UndefinedBehaviorSanitizer and runs the suite once more
#   ./dev.sh check  the quick loop: builds the tests of the layers and of the
#                   binding alone (in build-check/) and runs them headless;
#                   neither the program, the Debian packages, the
#                   sanitizers, the fuzz targets nor the end-to-end tests
#   ./dev.sh bench  installs what is missing and runs the benchmarks
#                   (bench/run.sh; its options pass through)
#   ./dev.sh package  installs what is missing and builds the Debian source
#                   and binary packages into build/package/
#   ./dev.sh dist [DIR]  writes the release tarball of the last commit (git
#                   archive) to DIR/velmorade-VERSION.tar.gz (DIR: build)
# Packages come from Debian through apt-get (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")"

# What building and running need: scdoc writes the manual pages, Xvfb hosts
# the program while the build takes its screenshot, the toolkit's French
# catalogue is read at start, and the wayland platform plug-in lets the
# program run natively on a Wayland desktop.
RUN_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-translations-l10n libgl-dev libxcb1-dev
              scdoc xvfb qt6-wayland)
# What the tests need besides: a display server, a window manager, a session
# bus, the tools that act as a person, and screenshots.
# The packaging tests add the validators, hardening-check (devscripts),
# debhelper and dpkg-dev to build the Debian packages and lintian to check
# them, man-db to index and show the manual pages (locales to compile the
# French locale man reads them under), appstream-compose to make a software
# centre's catalogue of the installed tree; weston, a Wayland compositor run
# headless, on which the program runs natively; python3-pil and the
# fonts let a test draw the pictures again and compare them with assets/;
# clang with its fuzzing run-time for the fuzz targets, valgrind for a
# memcheck run of the real program; Cantarell, the second family the layout
# is checked in, and the accessibility bus with its Python client, through
# which an end-to-end test hears what a screen reader would; gdbus, Python's
# D-Bus and X11 clients and the bus library's X11 autolaunch (dbus-x11), with
# which the bus and desktop tests call the program, hold its name, read the
# start-up notification messages and check that no bus is launched; procps
# (pkill) ends a program the memory-limit test started under its own session
# bus; a real screen reader with a speech server, whose words an end-to-end
# test reads back.
TEST_PACKAGES=(xvfb xauth openbox wmctrl xdotool x11-utils imagemagick dbus dbus-bin
               fonts-dejavu-core desktop-file-utils appstream devscripts dpkg-dev file
               libxml2-utils python3-pil clang-14 libclang-rt-14-dev valgrind
               fonts-cantarell at-spi2-core python3-pyatspi debhelper lintian man-db
               locales appstream-compose weston xclip libglib2.0-bin python3-dbus python3-xlib
               dbus-x11 procps orca speech-dispatcher)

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

# The quick loop's tests run under the offscreen platform; the layout's are
# measured in these two families.
CHECK_PACKAGES=(fonts-dejavu-core fonts-cantarell)

# The benchmarks: Google Benchmark, a display server and a session bus
# (openbox only for bench/run.sh --wm), the Xlib, XTest and Damage
# headers of the click-to-screen probe, and valgrind, whose callgrind counts
# the instructions (its header gives the probes their client requests).
BENCH_PACKAGES=(libbenchmark-dev xvfb openbox dbus dbus-bin fonts-dejavu-core python3
                libx11-dev libxtst-dev libxdamage-dev valgrind)

case "${1:-}" in
run)
    install_missing "${RUN_PACKAGES[@]}"
    build build -DVELMORADE_BUILD_TESTS=OFF
    exec ./build/app/velmorade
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
check)
    # The tree is configured once; the build reconfigures it when a
    # CMakeLists.txt changes. CMAKE_BUILD_PARALLEL_LEVEL and
    # CTEST_PARALLEL_LEVEL bound the jobs (all CPUs otherwise).
    install_missing "${RUN_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
    [ -f build-check/CMakeCache.txt ] ||
        cmake -S . -B build-check -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build-check -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(ncpu)}" \
        --target velmorade_quick_tests
    (cd build-check && ctest -L '^quick$' --output-on-failure \
        -j "${CTEST_PARALLEL_LEVEL:-$(ncpu)}")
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
    out=${2:-build}
    mkdir -p "$out"
    git archive --format=tar.gz --prefix="velmorade-$version/" \
        -o "$out/velmorade-$version.tar.gz" HEAD
    echo "$out/velmorade-$version.tar.gz"
    ;;
bench)
    shift
    install_missing "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    exec bench/run.sh "$@"
    ;;
*)
    echo "usage: $0 run|test|check|bench [bench options]|package|dist [DIR]" >&2
    exit 2
    ;;
esac
