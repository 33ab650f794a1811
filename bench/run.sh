#!/usr/bin/env bash
# Velmorade's benchmarks, all of them, from the top of the tree:
#
#     bench/run.sh [--rounds N] [--wm] [--no-idle] [--jobs N] [--display :N] [--cpu N]
#
# `./dev.sh bench` installs what is missing first, then runs this. It builds
# the benchmarks in build-bench/ (RelWithDebInfo, with
# VELMORADE_BUILD_BENCH=ON) with as many jobs as it is given (--jobs N, else
# CMAKE_BUILD_PARALLEL_LEVEL, else one per CPU), each driver on an Xvfb of its
# own, on the display it is told (--display :N, or VELMORADE_BENCH_DISPLAY,
# taken by each driver in turn; a free one Xvfb picks otherwise), the
# one-CPU runs on the CPU it is told (--cpu N, or VELMORADE_BENCH_CPU;
# CPU 0 otherwise), so that it can run beside other work. It then runs,
# each figure of the program against a bare Qt window in the same run, in
# the order of the final table:
#  1. the CPU time of all threads from exec to 1.5 s and the memory resident
#     2 s after the start, and after "Loc." opened and closed (against the
#     bare window whose one-picture window opened and closed), read from
#     /proc (bench/run_life.py, 20 and 10 runs of each);
#  2. the start-up of the program against a bare Qt window with the display,
#     the bus and both programs on one CPU alone (taskset), then on all
#     CPUs, and the opening of the hit-location window against a window with
#     one picture, in alternating runs under a private Xvfb on a session bus
#     of its own (bench/run_startup.py; --rounds N counted runs of each,
#     default 100; --wm adds a window manager), each goal as a ratio of the
#     medians with its paired bootstrap 95% interval;
#  3. a click on "Calculer" until the changed label is on screen, against a
#     bare Qt window whose button sets a label, through XTest and Damage
#     events (bench/run_click.py: 5 rounds after 31 s idle, then 40 rounds;
#     --no-idle leaves the idle rounds out);
#  4. the same under callgrind, in instructions: from exec to the first
#     frame, the 8 s after it, the opening of "Loc.", a click after 31 s idle
#     (not with --no-idle) and settled clicks (bench/run_callgrind.py);
#  5. every handler through the model (Google Benchmark, 5 repetitions,
#     medians);
#  6. ten million characters in a box: the idle program's CPU, a click, the
#     press to the warning box, emptying the box and the echo of a huge
#     damage (bench/run_paste.py, 10 runs on its own Xvfb);
#  7. the start on a bus whose one-instance name is held by a process that
#     never answers, and on a stopped bus daemon, beside the usual start
#     (bench/run_bus_patience.py, 20 runs of each).
# Last comes the table of every goal (bench/table.py), in Markdown, with the
# run's duration: some 10 minutes, some 7 with --no-idle (each idle round
# waits 31 s).
# The figures are printed and kept in build-bench/bench-results.txt, the
# table in build-bench/bench-table.md, the raw runs in
# build-bench/bench-handlers.json, bench-startup.json and bench-life.json.
# bench/ must be part of the build: the top-level CMakeLists.txt adds it when
# the GUI is built.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: $0 [--rounds N] [--wm] [--no-idle] [--jobs N] [--display :N] [--cpu N]"
startup_options=()
click_idle=5
callgrind_idle=1
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
while [ $# -gt 0 ]; do
    case "$1" in
    --no-idle) click_idle=0; callgrind_idle=0 ;;
    --rounds) startup_options+=("$1" "${2:?$usage}"); shift ;;
    --wm) startup_options+=("$1") ;;
    --jobs) jobs="${2:?$usage}"; shift ;;
    --display) export VELMORADE_BENCH_DISPLAY="${2:?$usage}"; shift ;;
    --cpu) export VELMORADE_BENCH_CPU="${2:?$usage}"; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
    shift
done
case "$jobs" in
'' | *[!0-9]* | 0) echo "--jobs takes a number of jobs, not '$jobs'" >&2; exit 2 ;;
esac
began=$(date +%s)
BUILD=build-bench
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORADE_BUILD_TESTS=OFF \
    -DVELMORADE_BUILD_BENCH=ON >/dev/null
if [ ! -d "$BUILD/bench" ]; then
    echo "bench/ is not part of the build: CMakeLists.txt needs add_subdirectory(bench)" >&2
    exit 1
fi
echo "Building the benchmarks in $BUILD/ with $jobs jobs (log: $BUILD/bench-build.log)"
cmake --build "$BUILD" -j "$jobs" --target bench_exec \
    bench_velmorade_start bench_bare_start bench_location_open bench_single_picture_open bench_bare_picture_open \
    bench_handlers bench_paste click_probe bench_velmorade_click bench_bare_click bench_xlib_click \
    >"$BUILD/bench-build.log" 2>&1 || { cat "$BUILD/bench-build.log" >&2; exit 1; }

# The system's font configuration with a font cache of the run's own: on a
# machine shared with other work, another process (a package installed in a
# chroot, say) can rewrite the system's cache while this runs, and a cache
# that lost a folder's fonts has every text shaped in another face. The
# cache is filled here, before any driver starts.
FONTS="$PWD/$BUILD/fontconfig"
mkdir -p "$FONTS/cache"
sed -e '/<cachedir/d' -e "s|<include ignore_missing=\"yes\">conf.d</include>|<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>|" \
    -e "s|</fontconfig>|<cachedir>$FONTS/cache</cachedir></fontconfig>|" \
    /etc/fonts/fonts.conf >"$FONTS/fonts.conf"
export FONTCONFIG_FILE="$FONTS/fonts.conf"
fc-cache >/dev/null 2>&1 || true
# The figures assume the fonts the bench installs (fonts-dejavu-core).
fonts_found() {
    case "$(fc-match -f '%{family}' 'DejaVu Sans' 2>/dev/null)" in
    DejaVu*) ;;
    *) echo "warning: fontconfig finds no DejaVu Sans: the figures are those of" \
        "another face" >&2 ;;
    esac
}
fonts_found

TABLE="$BUILD/bench-table.jsonl"
: >"$TABLE"
{
    cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
    echo "machine: $(nproc) CPUs, $cpu; display ${VELMORADE_BENCH_DISPLAY:-picked by Xvfb}," \
        "one-CPU runs on CPU ${VELMORADE_BENCH_CPU:-0}"
    python3 bench/run_life.py --build "$BUILD" --json "$BUILD/bench-life.json" --table "$TABLE"
    python3 bench/run_startup.py --build "$BUILD" --one-cpu --pairs start --table "$TABLE" \
        "${startup_options[@]}"
    python3 bench/run_startup.py --build "$BUILD" --json "$BUILD/bench-startup.json" \
        --table "$TABLE" "${startup_options[@]}"
    python3 bench/run_click.py --build "$BUILD" --idle-rounds "$click_idle" --table "$TABLE"
    python3 bench/run_callgrind.py --build "$BUILD" --idle-rounds "$callgrind_idle" \
        --table "$TABLE"
    "$BUILD/bench/bench_handlers" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
        --benchmark_report_aggregates_only=true --benchmark_out="$BUILD/bench-handlers.json" \
        --benchmark_out_format=json >/dev/null 2>"$BUILD/bench-handlers.log"
    python3 bench/handlers_summary.py "$BUILD/bench-handlers.json" --table "$TABLE"
    python3 bench/run_paste.py --build "$BUILD"
    python3 bench/run_bus_patience.py --build "$BUILD"
    python3 bench/table.py "$TABLE" --duration $(($(date +%s) - began)) |
        tee "$BUILD/bench-table.md"
    fonts_found
} 2>&1 | grep -v 'Failed to set fd limit' | tee "$BUILD/bench-results.txt"
