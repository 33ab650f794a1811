#!/usr/bin/python3
"""Ten-million-character texts in the boxes, timed as a person meets them.

Runs bench_paste (built by bench/CMakeLists.txt) again and again on a private
Xvfb display, as bench/run_startup.py does for the start-up, and prints the
medians of:

  idle_cpu_percent:  the program idle for two seconds, the caret blinking in
                     the box that holds the text (the goal: under 1 %);
  click_ms:          a click into that box until it has painted again;
  press_to_show_ms:  Tab three times and Enter on "Calculer" until the
                     warning box gets its Show event;
  press_to_paint_ms: until the box's first Paint event, the box on screen;
  empty_ms:          Ctrl+A then Delete, from the Delete until the emptied box
                     has painted;
  echo_ms:           "Calculer" of the knock-out panel, failing with a
                     ten-million-digit damage, until "Dommages :" has painted
                     the echo;
  echo_idle_cpu_percent: the program idle for a second, the echo shown;
  paste_ms:          the paste of the ten million characters itself, before
                     the rest, to the model holding them.

Every time has the goal: under 100 ms; each CPU share: under 1 %.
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_startup import display_environment, on_own_session_bus, run_once, start_display  # noqa: E402

GOAL_MS = 100.0
GOAL_CPU_PERCENT = 1.0
TIMES = ("click_ms", "press_to_show_ms", "empty_ms", "echo_ms")
SHARES = ("idle_cpu_percent", "echo_idle_cpu_percent")


def figures_of(r):
    """The figures of one run."""
    return {
        "idle_cpu_percent": 100.0 * r["idle_cpu_ns"] / r["idle_wall_ns"],
        "click_ms": (r["clicked_ns"] - r["click_ns"]) / 1e6,
        "press_to_show_ms": (r["shown_ns"] - r["press_ns"]) / 1e6,
        "press_to_paint_ms": (r["painted_ns"] - r["press_ns"]) / 1e6,
        "empty_ms": (r["emptied_ns"] - r["empty_ns"]) / 1e6,
        "echo_ms": (r["echoed_ns"] - r["echo_ns"]) / 1e6,
        "echo_idle_cpu_percent": 100.0 * r["echo_idle_cpu_ns"] / r["echo_idle_wall_ns"],
        "paste_ms": (r["pasted_ns"] - r["paste_ns"]) / 1e6,
    }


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
    env, runtime_dir = display_environment(display, "velmorade-bench-")
    figures = {}
    chars = echo_chars = None
    try:
        for run in range(args.warmup + args.rounds):
            r = run_once(launcher, program, env)
            if run < args.warmup:
                continue
            for key, value in figures_of(r).items():
                figures.setdefault(key, []).append(value)
            chars = r["message_chars"]
            echo_chars = r["echo_chars"]
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(runtime_dir, ignore_errors=True)

    print(f"\npaste: bench_paste, ten million characters in a box, "
          f"{args.rounds} runs, medians (min to max)")
    for key, values in figures.items():
        print(f"  {key:22} {statistics.median(values):9.2f}   "
              f"({min(values):.2f} to {max(values):.2f})")
    print(f"  the box's message: {chars} characters; the echo: {echo_chars} characters")
    for key in TIMES:
        value = statistics.median(figures[key])
        verdict = "met" if value < GOAL_MS else "NOT met"
        print(f"  goal, {key} under {GOAL_MS:.0f} ms: {value:.2f} ms {verdict}")
    for key in SHARES:
        value = statistics.median(figures[key])
        verdict = "met" if value < GOAL_CPU_PERCENT else "NOT met"
        print(f"  goal, {key} under {GOAL_CPU_PERCENT:.0f} %: {value:.2f} % {verdict}")


if __name__ == "__main__":
    main()
