#!/usr/bin/python3
"""Start-up and window-opening benchmarks of Velmorade, in paired runs.

Starts a private Xvfb display (with -noreset, so the server keeps its state
from one client to the next) and runs, in turns, two pairs of benchmark
executables built by bench/CMakeLists.txt:

  start: bench_velmorade_start (A), the program's own start-up, against
         bench_bare_start (B), a bare 581x301 Qt Widgets window with a label;
  open:  bench_location_open (A), "Loc." pressed through the model once the
         program has started, against bench_single_picture_open (B), the same
         start followed by a 249x289 window with a single picture.

Each round runs A then B of each pair, so the runs alternate A B A B; the
warm-up rounds come first and are not counted.

Start-up is timed from just before the kernel executes the benchmark: every
run goes through bench_exec, a tiny launcher that reads CLOCK_MONOTONIC and
then executes the benchmark with that time in its environment. (A process's
own start time in /proc/self/stat counts in clock ticks of 10 ms, too coarse
here; and a launcher this small leaves next to nothing in the peak memory,
which Linux carries across exec.) Opening is timed from just before the call that
opens the window. Each benchmark reads the same clock at two moments of the
window's first paint:

  paint_event: the window receives its first Paint event (the moment the
               goals refer to);
  frame_done:  that paint pass, every child painted and the result flushed to
               the display, is over;

and prints its peak resident memory (getrusage ru_maxrss) at both, and,
for start-up, how many threads it has once the frame is done. The
script prints the medians, the ratios of the medians A / B and the medians
of the per-round ratios, and checks the goals on the ratios of the medians,
each with its paired bootstrap 95% interval (bench/paired.py).

It must run on a session bus of its own, or Qt starts a dbus-launch for
every run: it re-executes itself under dbus-run-session when
DBUS_SESSION_BUS_ADDRESS is not set. With --one-cpu it re-executes itself
under `taskset -c CPU` and a new session bus, so that Xvfb, the bus daemon,
this script and both programs all share that one CPU, as on a one-CPU
machine: CPU 0 unless VELMORADE_BENCH_CPU names another (a CPU no other
work runs on, on a shared machine).

Where the displays are (every driver of bench/ starts its own Xvfb through
start_display() below): on a free display number that Xvfb picks itself,
unless VELMORADE_BENCH_DISPLAY names one (":N" or "N"), which each driver
then takes in turn, one after the other.

    bench/run_startup.py [--build build-bench] [--rounds 100] [--warmup 3] [--wm]
                         [--one-cpu] [--pairs start,open] [--table FILE]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import paired

PAIRS = {
    "start": ("bench_velmorade_start", "bench_bare_start"),
    "open": ("bench_location_open", "bench_single_picture_open"),
}

# (pair, figure, limit, description): the goals, on the first frame fully
# painted and put on the display, and the peak memory at that moment; the
# first Paint event is reported beside them (limit None).
# The main window's first frame is allowed more on one CPU, where the
# threads that run beside its building (the bus) compete with it.
START_GOAL = {False: 1.10, True: 1.15}  # by --one-cpu
GOALS = [
    ("start", "frame_done_ms", START_GOAL,
     "main window, time to its first frame painted and flushed"),
    ("start", "rss_frame_done_kib", None, "(beside) main window, peak memory at that frame"),
    ("open", "frame_done_ms", 1.10, "hit-location window, time to its first frame painted"),
    ("start", "paint_event_ms", None, "(beside) main window, time to its first Paint event"),
    ("start", "rss_at_paint_kib", None, "(beside) main window, peak memory at that event"),
    ("open", "paint_event_ms", None, "(beside) hit-location window, time to its first Paint event"),
]


def on_own_session_bus(script):
    """Runs `script` again under a session bus of its own unless it has one:
    the programs measured register on the bus, as a person's program does."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        os.execvp("dbus-run-session",
                  ["dbus-run-session", "--", sys.executable, os.path.abspath(script)]
                  + sys.argv[1:])


def bench_cpu():
    """The CPU of the one-CPU runs: VELMORADE_BENCH_CPU, or 0."""
    text = os.environ.get("VELMORADE_BENCH_CPU", "0")
    if not text.isdigit() or int(text) not in os.sched_getaffinity(0):
        sys.exit(f"VELMORADE_BENCH_CPU={text} names no CPU this process may run on")
    return int(text)


def on_one_cpu(script):
    """Runs `script` again on bench_cpu() alone, with a session bus of its
    own started there, unless it already runs on that CPU alone."""
    cpu = bench_cpu()
    if os.sched_getaffinity(0) != {cpu}:
        os.execvp("taskset", ["taskset", "-c", str(cpu), "dbus-run-session", "--", sys.executable,
                              os.path.abspath(script)] + sys.argv[1:])


def start_display():
    """Starts Xvfb on the display VELMORADE_BENCH_DISPLAY names, or on one it
    picks itself; returns (process, display)."""
    read_end, write_end = os.pipe()
    told = os.environ.get("VELMORADE_BENCH_DISPLAY", "").lstrip(":")
    if told and not told.isdigit():
        sys.exit(f"VELMORADE_BENCH_DISPLAY={told} is no display number")
    # With a number, -displayfd writes that number back once the server is
    # ready, and nothing when the display is taken.
    where = [":" + told] if told else []
    server = subprocess.Popen(
        ["Xvfb"] + where + ["-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                            "-noreset", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as chosen:
        number = chosen.readline().strip()
    if not number:
        server.kill()
        sys.exit(f"Xvfb did not start on :{told} (taken?)" if told else "Xvfb did not start")
    return server, f":{number}"


def display_environment(display, prefix):
    """The environment a program is measured in: the display, a runtime
    folder of its own (made here, returned), the C locale and the real
    platform (xcb), whatever the caller's QT_QPA_PLATFORM says.
    Returns (env, runtime_dir)."""
    runtime_dir = tempfile.mkdtemp(prefix=prefix)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime_dir,
               LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)
    return env, runtime_dir


def run_once(launcher, program, env):
    """Runs one benchmark; returns its key=value report as a dict of ints."""
    done = subprocess.run([launcher, program], env=env, capture_output=True, text=True,
                          timeout=60)
    if done.returncode != 0:
        sys.exit(f"{program} failed ({done.returncode}):\n{done.stderr}")
    values = {}
    for line in done.stdout.splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key] = int(value)
    return values


def measures(kind, r):
    """The figures of one run, in milliseconds and KiB."""
    origin = r["launch_ns"] if kind == "start" else r["open_ns"]
    figures = {
        "paint_event_ms": (r["paint_start_ns"] - origin) / 1e6,
        "frame_done_ms": (r["painted_ns"] - origin) / 1e6,
        "painting_ms": (r["painted_ns"] - r["paint_start_ns"]) / 1e6,
    }
    if kind == "start":
        figures["exec_to_main_ms"] = (r["main_ns"] - r["launch_ns"]) / 1e6
        figures["main_to_built_ms"] = (r["built_ns"] - r["main_ns"]) / 1e6
    figures["rss_at_paint_kib"] = r["paint_rss_kib"]
    figures["rss_frame_done_kib"] = r["maxrss_kib"]
    if kind == "open":
        figures["rss_growth_kib"] = r["paint_rss_kib"] - r["rss_before_kib"]
    else:
        figures["threads_at_frame"] = r["threads"]
    return figures


def summarize(runs):
    """Medians and ratios of every figure; prints them."""
    summary = {}
    for kind, (a_runs, b_runs) in runs.items():
        a_name, b_name = PAIRS[kind]
        print(f"\n{kind}: {a_name} (A) against {b_name} (B), "
              f"{len(a_runs)} alternating runs each, medians")
        print(f"  {'':20} {'A':>10} {'B':>10} {'A/B':>7} {'paired':>7}")
        summary[kind] = {}
        for key in a_runs[0]:
            a = [r[key] for r in a_runs]
            b = [r[key] for r in b_runs]
            med_a, med_b = statistics.median(a), statistics.median(b)
            ratio = med_a / med_b if med_b else float("nan")
            paired = statistics.median(x / y for x, y in zip(a, b)) if all(b) else float("nan")
            summary[kind][key] = {"A": med_a, "B": med_b, "ratio": ratio, "paired_ratio": paired}
            print(f"  {key:20} {med_a:10.2f} {med_b:10.2f} {ratio:7.3f} {paired:7.3f}")
    return summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench", help="build directory")
    parser.add_argument("--rounds", type=int, default=100, help="counted runs of each program")
    parser.add_argument("--warmup", type=int, default=3, help="uncounted rounds first")
    parser.add_argument("--json", help="also write every run and the summary to this file")
    parser.add_argument("--wm", action="store_true",
                        help="run a window manager (openbox) on the display")
    parser.add_argument("--one-cpu", action="store_true",
                        help="run everything, display and bus included, on one CPU "
                             "(VELMORADE_BENCH_CPU, default 0)")
    parser.add_argument("--pairs", default=",".join(PAIRS),
                        help="which pairs to run, comma-separated (start, open)")
    parser.add_argument("--table", help="append the final table's rows to this file")
    args = parser.parse_args()
    kinds = [k for k in args.pairs.split(",") if k]
    if not kinds or any(k not in PAIRS for k in kinds):
        parser.error(f"--pairs takes some of: {', '.join(PAIRS)}")

    if args.one_cpu:
        on_one_cpu(__file__)
    on_own_session_bus(__file__)
    where = f"one CPU, taskset -c {bench_cpu()}" if args.one_cpu else f"all {len(os.sched_getaffinity(0))} CPUs"
    print(f"\nstart-up and opening on {where}")
    if args.rounds < 20:
        print(f"note: {args.rounds} runs of each program; the figures want at least 20",
              file=sys.stderr)

    bench_dir = os.path.join(args.build, "bench")
    launcher = os.path.join(bench_dir, "bench_exec")
    server, display = start_display()
    env, runtime_dir = display_environment(display, "velmorade-bench-")
    manager = None
    runs = {kind: ([], []) for kind in kinds}
    try:
        if args.wm:
            manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(0.5)
        for round_number in range(args.warmup + args.rounds):
            for kind in kinds:
                for side, program in enumerate(PAIRS[kind]):
                    report = run_once(launcher, os.path.join(bench_dir, program), env)
                    if round_number >= args.warmup:
                        runs[kind][side].append(measures(kind, report))
    finally:
        if manager:
            manager.terminate()
            manager.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(runtime_dir, ignore_errors=True)

    summary = summarize(runs)
    print("\ngoals, ratio of the medians A / B [paired bootstrap 95% interval]:")
    for kind, key, limit, description in GOALS:
        if isinstance(limit, dict):
            limit = limit[args.one_cpu]
        if kind not in runs:
            continue
        a = [r[key] for r in runs[kind][0]]
        b = [r[key] for r in runs[kind][1]]
        ratio, low, high = paired.ratio_with_interval(a, b)
        summary[kind][key]["interval"] = [low, high]
        goal = f" (goal {limit:.2f}) {paired.verdict(ratio, high, limit)}" if limit else ""
        print(f"  {description}: {ratio:.3f} [{low:.3f}-{high:.3f}]{goal}")
        if key == "frame_done_ms" and limit:
            figure = ("Start to first frame" if kind == "start"
                      else "Hit-location window to its first frame (bare: one-picture window)")
            paired.add_row(args.table, f"{figure}, {where}", a, b, "ms", limit)
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"rounds": args.rounds, "window_manager": args.wm,
                       "one_cpu": args.one_cpu, "runs": runs,
                       "summary": summary}, out, indent=1)


if __name__ == "__main__":
    main()
