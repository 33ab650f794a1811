#!/usr/bin/python3
"""Instructions, which a noisy machine does not change: Velmorade against the
bare Qt window, each run under callgrind (valgrind --tool=callgrind, every
thread counted together) on a private Xvfb and a session bus of its own.

  start: bench_velmorade_start (A) and bench_bare_start (B), run side by
         side, with VELMORADE_BENCH_AFTER_FRAME=callgrind=8000 (bench/
         probe.h): the count from exec to the first frame painted and
         flushed ("to-frame"), then the count of the 8 s after it
         ("after-frame"), the work the start left for later;
  open:  bench_location_open (A) and bench_single_picture_open (B), run
         side by side, with VELMORADE_BENCH_AFTER_OPEN=callgrind (bench/
         open_probe.h): the count from the press on "Loc." (the call that
         opens the one-picture window) to the end of that window's first
         paint;
  click: bench_velmorade_click (A) and bench_bare_click (B) under
         bench/click_probe.cpp, with VELMORADE_BENCH_CALLGRIND_CLICK=1
         (bench/click_target.h): every click counted from its release
         reaching the application to the idle event loop after the label's
         paint; the first click after 31 s idle (--idle-rounds), then the
         settled ones.

Prints the medians and their ratios with the paired 95% interval.

    bench/run_callgrind.py [--build build-bench] [--runs 2] [--click-rounds 10]
                           [--idle-rounds 1] [--table FILE] [--only start,open,click]
"""

import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys

import paired
from run_startup import display_environment, on_own_session_bus, start_display

AFTER_FRAME_MS = 8000
# Nothing decoded or built after the first frame that the person did not ask
# for: the instructions of the program in the AFTER_FRAME_MS after it.
AFTER_FRAME_GOAL_M = 2.0
VALGRIND = ["valgrind", "--tool=callgrind", "--dump-instr=no", "--compress-strings=no"]


def parts(out_file):
    """{mark: [instructions of each dump with that mark, in order]} of the
    part files callgrind wrote for `out_file`."""
    found = {}
    numbered = sorted(glob.glob(out_file + ".*"), key=lambda p: int(p.rsplit(".", 1)[1]))
    for path in numbered:
        mark, total = None, None
        with open(path) as part:
            for line in part:
                if line.startswith("desc: Trigger: Client Request: "):
                    mark = line.split(": ", 3)[-1].strip()
                elif line.startswith("summary:"):
                    total = int(line.split()[1])
                    break
        if mark is not None and total is not None:
            found.setdefault(mark, []).append(total)
    return found


def start_runs(bench_dir, env, work, runs):
    """to-frame and after-frame counts of both start-ups, `runs` times."""
    counts = {"A": [], "B": []}
    env = dict(env, VELMORADE_BENCH_AFTER_FRAME=f"callgrind={AFTER_FRAME_MS}")
    for run in range(runs):
        children = {}
        for side, program in (("A", "bench_velmorade_start"), ("B", "bench_bare_start")):
            out = os.path.join(work, f"start-{side}-{run}.out")
            children[side] = (out, subprocess.Popen(
                VALGRIND + [f"--callgrind-out-file={out}", os.path.join(bench_dir, program)],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for side, (out, child) in children.items():
            if child.wait(timeout=300) != 0:
                sys.exit(f"the start of {side} failed under callgrind")
            found = parts(out)
            counts[side].append((found["to-frame"][0], found["after-frame"][0]))
    return counts


def open_runs(bench_dir, env, work, runs):
    """The opening's counts of both programs, `runs` times."""
    counts = {"A": [], "B": []}
    env = dict(env, VELMORADE_BENCH_AFTER_OPEN="callgrind")
    # One after the other: both start as the program does, and on one bus a
    # second start would hand over to the first and count nothing.
    for run in range(runs):
        for side, program in (("A", "bench_location_open"), ("B", "bench_single_picture_open")):
            out = os.path.join(work, f"open-{side}-{run}.out")
            child = subprocess.run(
                VALGRIND + [f"--callgrind-out-file={out}", os.path.join(bench_dir, program)],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            if child.returncode != 0:
                sys.exit(f"the opening of {side} failed under callgrind")
            opened = parts(out).get("open")
            if not opened:
                sys.exit(f"the opening of {side} counted nothing under callgrind")
            counts[side].append(opened[0])
    return counts


def click_runs(bench_dir, env, work, rounds, idle_rounds):
    """Every counted click of both programs: {side: [instructions]}, the
    idle ones first."""
    wrappers, outs = [], []
    for side, program in (("A", "bench_velmorade_click"), ("B", "bench_bare_click")):
        out = os.path.join(work, f"click-{side}.out")
        wrapper = os.path.join(work, f"click-{side}.sh")
        with open(wrapper, "w") as script:
            script.write("#!/bin/sh\nexec " + " ".join(VALGRIND) +
                         f" --callgrind-out-file={out} {os.path.join(bench_dir, program)} "
                         "2>/dev/null\n")
        os.chmod(wrapper, 0o755)
        wrappers.append(wrapper)
        outs.append(out)
    done = subprocess.run(
        [os.path.join(bench_dir, "click_probe"), "--rounds", str(rounds), "--idle-rounds",
         str(idle_rounds), "--settle-ms", "10000"] + wrappers,
        env=dict(env, VELMORADE_BENCH_CALLGRIND_CLICK="1"), capture_output=True, text=True,
        timeout=300 + idle_rounds * 40 + rounds * 10)
    if done.returncode != 0:
        sys.exit(f"click_probe under callgrind failed ({done.returncode}):\n{done.stderr}")
    lost = done.stdout.count("lost ")
    counts = {side: parts(out).get("click", []) for side, out in zip("AB", outs)}
    return counts, lost


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench", help="build directory")
    parser.add_argument("--runs", type=int, default=2, help="start-ups of each under callgrind")
    parser.add_argument("--click-rounds", type=int, default=10, help="settled clicks of each")
    parser.add_argument("--idle-rounds", type=int, default=1,
                        help="clicks after 31 s idle, before the settled ones")
    parser.add_argument("--table", help="append the final table's rows to this file")
    parser.add_argument("--only", default="start,open,click",
                        help="which counts to take, comma-separated (start, open, click)")
    args = parser.parse_args()
    only = set(args.only.split(","))
    if not only or not only <= {"start", "open", "click"}:
        parser.error("--only takes some of: start, open, click")

    on_own_session_bus(__file__)
    bench_dir = os.path.join(args.build, "bench")
    server, display = start_display()
    env, work = display_environment(display, "velmorade-callgrind-")
    try:
        starts = start_runs(bench_dir, env, work, args.runs) if "start" in only else None
        opens = open_runs(bench_dir, env, work, args.runs) if "open" in only else None
        clicks, lost = (click_runs(bench_dir, env, work, args.click_rounds, args.idle_rounds)
                        if "click" in only else (None, 0))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)

    print(f"\ncallgrind: instructions (millions) of A against B, medians; "
          f"{args.runs} start-ups of each, side by side")
    rows = []
    for index, figure in ((0, "Instructions, exec to the first frame (callgrind)"),
                          (1, f"Instructions in the {AFTER_FRAME_MS / 1000:g} s after the "
                              "first frame (callgrind)")):
        if starts is None:
            break
        a = [run[index] / 1e6 for run in starts["A"]]
        b = [run[index] / 1e6 for run in starts["B"]]
        rows.append((figure, a, b, AFTER_FRAME_GOAL_M if index == 1 else None))
    if opens is not None:
        rows.append(("Instructions, \"Loc.\" to its first frame (bare: one-picture window) "
                     "(callgrind)", [n / 1e6 for n in opens["A"]], [n / 1e6 for n in opens["B"]],
                     None))
    if lost:
        print(f"  ({lost} clicks whose label did not change within 1 s under callgrind)")
    if clicks is not None:
        for side in "AB":
            if len(clicks[side]) < args.idle_rounds + 1:
                sys.exit(f"callgrind counted {len(clicks[side])} clicks of {side}")
        a_clicks = [n / 1e6 for n in clicks["A"]]
        b_clicks = [n / 1e6 for n in clicks["B"]]
        if args.idle_rounds:
            rows.append((f"Instructions of a first click after 31 s idle (callgrind)",
                         a_clicks[:args.idle_rounds], b_clicks[:args.idle_rounds], None))
        settled = min(len(a_clicks), len(b_clicks))
        rows.append(("Instructions of a settled click (callgrind)",
                     a_clicks[args.idle_rounds:settled], b_clicks[args.idle_rounds:settled],
                     None))
    for figure, a, b, below in rows:
        ratio, low, high = paired.ratio_with_interval(a, b)
        goal = (f" (goal: A under {below:g} M) {'met' if max(a) < below else 'NOT met'}"
                if below is not None else "")
        print(f"  {figure}: A {statistics.median(a):.3f} M, B {statistics.median(b):.3f} M, "
              f"A / B {ratio:.3f} [{low:.3f}-{high:.3f}] ({len(a)} of each){goal}")
        paired.add_row(args.table, figure, a, b, "M", below=below)


if __name__ == "__main__":
    main()
