#!/usr/bin/env bash
# Velmorade's two set-up commands, for Debian 12 (bookworm) and Debian 13
# (trixie):
#   ./dev.sh run    installs what is missing, builds, and starts the program
#   ./dev.sh test   installs what is missing, then runs three stages, each
#                   whatever became of the one before, and names every
#                   failure at the end: the whole suite in build/ (the tests
#                   configured on, whatever `run` left there), the suite
#                   again built with AddressSanitizer and
#                   UndefinedBehaviorSanitizer in build-sanitize/, and the
#                   fuzz targets (clang) in build-fuzz/
#   ./dev.sh check  the quick loop: builds the tests of the layers and of the
#                   binding alone (in build-check/) and runs them headless;
#                   neither the program, the Debian packages, the
#                   sanitizers, the fuzz targets nor the end-to-end tests
#   ./dev.sh bench  installs what is missing and runs the benchmarks
#                   (bench/run.sh; its options pass through)
#   ./dev.sh package  installs what is missing, builds the Debian source
#                   and binary packages into build/package/ (their tests
#                   run in the build) and checks them with lintian
#   ./dev.sh package --in RELEASE [DIR]  the same, as root, inside a fresh
#                   minimal Debian RELEASE (unstable, trixie, bookworm) made
#                   by debootstrap in DIR (/var/tmp/velmorade-chroots/RELEASE)
#   ./dev.sh dist [DIR]  writes the release tarball of the last commit (git
#                   archive) to DIR/velmorade-VERSION.tar.gz (DIR: build)
# Packages come from Debian through apt-get (with sudo when not root). On a
# system without apt-get nothing is installed: one line says what to
# install, and the build goes on with what is there.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL bound the jobs (all
# CPUs otherwise); VELMORADE_TEST_EXCLUDE, a regular expression, leaves the
# tests it matches out of `test`'s runs (ctest -E).
set -euo pipefail
cd "$(dirname "$0")"

# What building and running need: the compilers and make (build-essential,
# which dpkg-buildpackage also asks for), scdoc writes the manual pages, the
# toolkit's French catalogue is read at start, and the wayland platform
# plug-in lets the program run natively on a Wayland desktop.
RUN_PACKAGES=(build-essential cmake pkgconf qt6-base-dev qt6-translations-l10n libgl-dev
              libxcb1-dev scdoc qt6-wayland)
# What the tests need besides: a display server (on which the build also
# takes the metainfo's screenshot), a window manager, a session bus, the
# tools that act as a person, and screenshots.
# The packaging tests add the validators, hardening-check (devscripts),
# debhelper and dpkg-dev (with fakeroot, which Debian 12's dpkg-buildpackage
# runs the package's rules under) to build the Debian packages and lintian
# to check them, man-db to index and show the manual pages (locales to
# compile the French locale man reads them under), appstream-compose to make
# a software centre's catalogue of the installed tree; weston, a Wayland
# compositor run headless, on which the program runs natively; python3-pil
# and the DejaVu fonts (Sans Bold from fonts-dejavu-core, Sans Condensed
# Bold from fonts-dejavu-extra) let a test draw the pictures again and
# compare them with assets/; the release's own clang with its fuzzing
# run-time for the fuzz targets, valgrind for a memcheck run of the real
# program; Cantarell, the second family the layout is checked in, and the
# accessibility bus with its Python client, through which an end-to-end test
# hears what a screen reader would; gdbus, Python's D-Bus and X11 clients
# and the bus library's X11 autolaunch (dbus-x11), with which the bus and
# desktop tests call the program, hold its name, read the start-up
# notification messages and check that no bus is launched; procps (pkill)
# ends a program the memory-limit test started under its own session bus; a
# real screen reader with a speech server, whose words an end-to-end test
# reads back.
TEST_PACKAGES=(xvfb xauth openbox wmctrl xdotool x11-utils imagemagick dbus dbus-bin
               fonts-dejavu-core fonts-dejavu-extra desktop-file-utils appstream devscripts
               dpkg-dev fakeroot file libxml2-utils python3-pil clang libclang-rt-dev valgrind
               fonts-cantarell at-spi2-core python3-pyatspi debhelper lintian man-db
               locales appstream-compose weston xclip libglib2.0-bin python3-dbus python3-xlib
               dbus-x11 procps orca speech-dispatcher)
# What `package` needs besides the package's Build-Depends (those that
# dpkg-checkbuilddeps finds unmet are installed by name): the tools that
# build and check it.
PACKAGE_PACKAGES=(build-essential debhelper dpkg-dev fakeroot lintian)

# Without apt-get nothing is installed: one line says what to, by the
# usual names of Fedora and Arch, and the build goes on with what is there.
have_apt() { command -v apt-get >/dev/null && command -v dpkg-query >/dev/null; }
no_apt_note() {
    echo "dev.sh: no apt-get here, so nothing is installed; install CMake, scdoc and the Qt 6" \
        "development packages (Fedora: dnf install gcc-c++ cmake scdoc qt6-qtbase-devel;" \
        "Arch: pacman -S base-devel cmake scdoc qt6-base) and the build goes on with what is there." >&2
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    if ! have_apt; then
        no_apt_note
        return 0
    fi
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

ncpu() { nproc 2>/dev/null || echo 2; }
build_jobs() { echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(ncpu)}"; }
test_jobs() { echo "${CTEST_PARALLEL_LEVEL:-$(ncpu)}"; }

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
        cmake --build "$dir" -j "$(build_jobs)"
}

# ctest in DIR with its options; a tree with no test is a failure, never a
# silent success.
run_ctest() {
    local dir=$1
    shift
    local exclude=()
    [ -z "${VELMORADE_TEST_EXCLUDE:-}" ] || exclude=(-E "$VELMORADE_TEST_EXCLUDE")
    (cd "$dir" && ctest --output-on-failure --no-tests=error "${exclude[@]}" "$@")
}

# The stages of `test`: each runs whatever became of the one before; the
# failed ones are named at the end.
failed_stages=()
stage() { # NAME BUILD_DIR COMMAND...
    local name=$1 dir=$2 started=$SECONDS
    shift 2
    echo "== $name"
    rm -f "$dir/Testing/Temporary/LastTestsFailed.log"
    if "$@"; then
        echo "== $name: passed in $((SECONDS - started)) s"
        return 0
    fi
    echo "== $name: FAILED in $((SECONDS - started)) s"
    # ctest's list of the tests that failed; without it, the build did.
    local failed=$dir/Testing/Temporary/LastTestsFailed.log
    if [ -s "$failed" ]; then
        failed_stages+=("$name: $(cut -d: -f2- "$failed" | tr '\n' ' ')")
    else
        failed_stages+=("$name: the build or ctest itself failed (see above)")
    fi
}
test_normal() {
    build build -DVELMORADE_BUILD_TESTS=ON -DVELMORADE_SCREENSHOT=ON || return 1
    run_ctest build -j "$(test_jobs)"
}
test_sanitize() {
    build build-sanitize -DVELMORADE_BUILD_TESTS=ON -DVELMORADE_SANITIZE=ON || return 1
    ASAN_OPTIONS=detect_leaks=1 run_ctest build-sanitize -j "$(test_jobs)"
}
# The fuzz targets (libFuzzer needs clang: the release's default one), each
# for a bounded time.
test_fuzz() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORADE_BUILD_TESTS=ON -DVELMORADE_FUZZ=ON -DVELMORADE_SANITIZE=ON \
        -DVELMORADE_BUILD_GUI=OFF &&
        cmake --build build-fuzz -j "$(build_jobs)" --target velmorade_fuzzers || return 1
    run_ctest build-fuzz -L fuzz -j 3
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
    stage "the suite (build/)" build test_normal
    stage "the suite under the sanitizers (build-sanitize/)" build-sanitize test_sanitize
    stage "the fuzz targets (build-fuzz/)" build-fuzz test_fuzz
    if [ ${#failed_stages[@]} -gt 0 ]; then
        echo "== FAILED: ${#failed_stages[@]} of 3 stages (their output is above):" >&2
        printf '   %s\n' "${failed_stages[@]}" >&2
        exit 1
    fi
    echo "== every stage passed"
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
    if [ "${2:-}" = --in ]; then
        # The same, as root, in a fresh minimal system of that release
        # (packaging/in_chroot.sh: debootstrap, needs root); the tree is
        # copied in, so nothing of this machine's builds is used.
        release=${3:?usage: $0 package --in RELEASE [DIR]}
        dir=${4:-/var/tmp/velmorade-chroots/$release}
        if [ "$(id -u)" -ne 0 ]; then
            install_missing debootstrap
            exec sudo --preserve-env=CMAKE_BUILD_PARALLEL_LEVEL,CTEST_PARALLEL_LEVEL \
                packaging/in_chroot.sh "$release" "$dir" ./dev.sh package
        fi
        install_missing debootstrap
        exec packaging/in_chroot.sh "$release" "$dir" ./dev.sh package
    fi
    # Build-Depends of debian/control, then
    # dpkg-buildpackage on a copy of the tree (packaging/build_deb.sh):
    # nothing is written beside the tree. The tests run in the build
    # (dh_auto_test); lintian then checks what it made.
    install_missing "${PACKAGE_PACKAGES[@]}"
    if have_apt; then
        # The unmet ones by name, versions and alternatives dropped; the
        # debhelper level is build_deb.sh's to settle (on Debian 12 and 13
        # it builds at 13).
        unmet=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
            sed -e 's/([^)]*)//g' -e 's/|[^ ]*//g' -e 's/<[^>]*>//g' -e 's/:any//g' |
            tr ' ' '\n' | grep -v -e '^$' -e '^debhelper-compat$' || true)
        # shellcheck disable=SC2086
        [ -z "$unmet" ] || install_missing $unmet
    fi
    packaging/build_deb.sh . build/package -us -uc -j"$(build_jobs)"
    ls build/package/*.deb build/package/*.dsc
    packaging/lintian_check.sh build/package/*.deb build/package/*.dsc build/package/*.changes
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
    echo "usage: $0 run|test|check|bench [bench options]|package [--in RELEASE [DIR]]|dist [DIR]" >&2
    exit 2
    ;;
esac
