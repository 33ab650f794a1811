#!/usr/bin/python3
"""Click-to-screen benchmark of Velmorade, in paired rounds.

Starts a private Xvfb display (-noreset) and, on it, bench/click_probe.cpp
with three programs side by side:

  A  bench_velmorade_click: the program, "Calculer" of the resistance panel
     with both characteristics typed;
  B  bench_bare_click: a bare Qt window whose button sets a label;
  C  bench_xlib_click: a raw Xlib window answering the same click, the
     method's floor.

The probe clicks each in turn (A B C A B C ...) through XTest and times each
click from the button's release to the first Damage event over the label's
box after which its pixels have changed. First come a few idle rounds (each
after 31 s in which nothing happens: Qt's pool threads retire after 30 s
idle), then the counted rounds. The goal is A / B, the ratio of the medians,
with its paired bootstrap 95% interval; idle rounds are reported on their
own, against the same goal.

    bench/run_click.py [--build build-bench] [--rounds 40] [--idle-rounds 5]
                       [--table FILE]

--idle-rounds 0 leaves the idle part out (31 s a round).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys

import paired
from run_startup import display_environment, on_own_session_bus, start_display

GOAL = 1.50
PROGRAMS = ("bench_velmorade_click", "bench_bare_click", "bench_xlib_click")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench", help="build directory")
    parser.add_argument("--rounds", type=int, default=40, help="counted rounds of clicks")
    parser.add_argument("--idle-rounds", type=int, default=5,
                        help="rounds after 31 s idle, before the counted ones (0: none)")
    parser.add_argument("--table", help="append the final table's rows to this file")
    args = parser.parse_args()

    on_own_session_bus(__file__)
    bench_dir = os.path.join(args.build, "bench")
    server, display = start_display()
    env, runtime_dir = display_environment(display, "velmorade-click-")
    try:
        done = subprocess.run(
            [os.path.join(bench_dir, "click_probe"), "--rounds", str(args.rounds),
             "--idle-rounds", str(args.idle_rounds)]
            + [os.path.join(bench_dir, p) for p in PROGRAMS],
            env=env, capture_output=True, text=True,
            timeout=120 + args.idle_rounds * 40 + args.rounds * 3)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(runtime_dir, ignore_errors=True)
    if done.returncode != 0:
        sys.exit(f"click_probe failed ({done.returncode}):\n{done.stderr}")

    # clicks[idle][round][program] = ms; a round with a lost click is dropped.
    clicks = {0: {}, 1: {}}
    lost = 0
    for line in done.stdout.splitlines():
        kind, *fields = line.split()
        f = dict(field.split("=") for field in fields)
        if kind == "lost":
            lost += 1
            clicks[int(f["idle"])].setdefault(int(f["round"]), {})["lost"] = True
        elif kind == "click":
            clicks[int(f["idle"])].setdefault(int(f["round"]), {})[int(f["program"])] = \
                int(f["ns"]) / 1e6

    print(f"\nclick: {PROGRAMS[0]} (A) against {PROGRAMS[1]} (B), floor {PROGRAMS[2]} (C); "
          f"release to the changed label on screen, medians")
    if lost:
        print(f"  ({lost} clicks whose label did not change within 1 s: their rounds are left out)")
    for idle, name, figure in (
            (0, f"{args.rounds} rounds", "Click on \"Calculer\" to the label on screen, settled"),
            (1, f"{args.idle_rounds} rounds after 31 s idle",
             "Click on \"Calculer\" to the label on screen, first after 31 s idle")):
        rounds = [r for r in clicks[idle].values() if "lost" not in r and len(r) == 3]
        if not rounds:
            continue
        a, b, c = ([r[i] for r in rounds] for i in range(3))
        ratio, low, high = paired.ratio_with_interval(a, b)
        print(f"  {name}: A {statistics.median(a):.3f} ms, B {statistics.median(b):.3f} ms, "
              f"C {statistics.median(c):.3f} ms")
        print(f"    A / B {ratio:.3f} [{low:.3f}-{high:.3f}] (goal {GOAL:.2f}) "
              f"{paired.verdict(ratio, high, GOAL)}")
        paired.add_row(args.table, figure, a, b, "ms", GOAL)


if __name__ == "__main__":
    main()
