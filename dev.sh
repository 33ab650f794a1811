#!/usr/bin/env bash
# Velmorade's two set-up commands, for Debian 12 (bookworm):
#   ./dev.sh run    installs what is missing, builds, and starts the program
#   ./dev.sh test   installs what is missing, builds, and runs every test,
#                   then builds again with AddressSanitizer and
#                   UndefinedBehaviorSanitizer and runs the suite once more
#   ./dev.sh bench  installs what is missing and runs the benchmarks
#                   (bench/run.sh; its options pass through)
# Packages come from Debian through apt-get (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")"

# What building and running need.
RUN_PACKAGES=(g++ cmake make qt6-base-dev qt6-translations-l10n libgl-dev)
# What the tests need besides: a display server, a window manager, a session
# bus, the tools that act as a person, and screenshots.
# The packaging tests add the validators, hardening-check (devscripts) and
# what cpack needs to compute the package's dependencies; python3-pil and the
# fonts let a test draw the pictures again and compare them with assets/;
# clang with its fuzzing run-time for the fuzz targets, valgrind for a
# memcheck run of the real program.
TEST_PACKAGES=(xvfb xauth openbox wmctrl xdotool x11-utils imagemagick dbus dbus-bin
               fonts-dejavu-core desktop-file-utils appstream devscripts dpkg-dev file
               libxml2-utils python3-pil clang-14 libclang-rt-14-dev valgrind)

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
# (openbox only for bench/run.sh --wm).
BENCH_PACKAGES=(libbenchmark-dev xvfb openbox dbus dbus-bin fonts-dejavu-core python3)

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
bench)
    shift
    install_missing "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    exec bench/run.sh "$@"
    ;;
*)
    echo "usage: $0 run|test|bench [bench options]" >&2
    exit 2
    ;;
esac
