#!/usr/bin/python3
"""The press after a million-character paste, timed to its warning box.

Runs bench_paste (built by bench/CMakeLists.txt) again and again on a private
Xvfb display, as bench/run_startup.py does for the start-up, and prints the
medians of:

  press_to_show_ms:  "Calculer" pressed until the warning box gets its Show
                     event (the goal: under 50 ms);
  press_to_paint_ms: until the box's first Paint event, the box on screen;
  paste_ms:          the paste of the million characters itself, before the
                     press (the text box lays the whole text out).

It re-executes itself under dbus-run-session when DBUS_SESSION_BUS_ADDRESS is
not set.

    bench/run_paste.py [--build build-bench] [--rounds 10] [--warmup 1]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_startup import on_own_session_bus, run_once, start_display  # noqa: E402

GOAL_MS = 50.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench", help="build directory")
    parser.add_argument("--rounds", type=int, default=10, help="counted runs")
    parser.add_argument("--warmup", type=int, default=1, help="uncounted runs first")
    args = parser.parse_args()

    on_own_session_bus(__file__)

    bench_dir = os.path.join(args.build, "bench")
    launcher = os.path.join(bench_dir, "bench_exec")
    program = os.path.join(bench_dir, "bench_paste")
    server, display = start_display()
    runtime_dir = tempfile.mkdtemp(prefix="velmorade-bench-")
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime_dir,
               LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)  # the real platform, xcb
    figures = {"press_to_show_ms": [], "press_to_paint_ms": [], "paste_ms": []}
    chars = None
    try:
        for run in range(args.warmup + args.rounds):
            r = run_once(launcher, program, env)
            if run < args.warmup:
                continue
            figures["press_to_show_ms"].append((r["shown_ns"] - r["press_ns"]) / 1e6)
            figures["press_to_paint_ms"].append((r["painted_ns"] - r["press_ns"]) / 1e6)
            figures["paste_ms"].append((r["pasted_ns"] - r["paste_ns"]) / 1e6)
            chars = r["message_chars"]
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(runtime_dir, ignore_errors=True)

    print(f"\npaste: bench_paste, a million characters pasted, then \"Calculer\", "
          f"{args.rounds} runs, medians (min to max)")
    for key, values in figures.items():
        print(f"  {key:20} {statistics.median(values):9.2f}   "
              f"({min(values):.2f} to {max(values):.2f})")
    print(f"  the box's message: {chars} characters")
    show = statistics.median(figures["press_to_show_ms"])
    verdict = "met" if show < GOAL_MS else "NOT met"
    print(f"  goal, press to the box under {GOAL_MS:.0f} ms: {show:.2f} ms {verdict}")


if __name__ == "__main__":
    main()
