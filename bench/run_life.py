#!/usr/bin/python3
"""What the start costs a person's machine beyond the first frame: the CPU
time of all the process's threads from exec to 1.5 s after it, and the
resident memory 2 s after it, of Velmorade against the bare Qt window, in
paired runs (A B A B ...) on a private Xvfb and a session bus of its own.

  start: bench_velmorade_start (A), the program's own start (RunVelmorade),
         against bench_bare_start (B); both keep running after their first
         frame (VELMORADE_BENCH_AFTER_FRAME=stay, bench/probe.h);
  open:  bench_location_open (A), "Loc." pressed through the model after the
         start and its window closed through the model's close box once
         painted, against bench_bare_picture_open (B), the bare window whose
         one-picture window is opened and closed likewise
         (VELMORADE_BENCH_AFTER_OPEN=close, bench/open_probe.h).

From outside the process, the time counted from just before it is started:
at 1.5 s, utime+stime of /proc/PID/stat (every thread, the ended ones too,
in clock ticks) and the process's CPU clock (the same sum, in ns:
clock_getcpuclockid); at 2 s, VmRSS of /proc/PID/status (the memory
resident then, not the peak). Then the process is killed.

    bench/run_life.py [--build build-bench] [--rounds 20] [--open-rounds 10]
                      [--table FILE] [--json FILE]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

import paired
from run_startup import display_environment, on_own_session_bus, start_display

CPU_AT_S = 1.5
RSS_AT_S = 2.0
CPU_GOAL = 1.20
RSS_GOAL = 1.07
PAIRS = {
    "start": (("bench_velmorade_start", "bench_bare_start"),
              {"VELMORADE_BENCH_AFTER_FRAME": "stay"}),
    "open": (("bench_location_open", "bench_bare_picture_open"),
             {"VELMORADE_BENCH_AFTER_OPEN": "close"}),
}
TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")


def process_cpu_clock(pid):
    """The clock id of the CPU time of every thread of process `pid` (what
    clock_getcpuclockid gives: CPUCLOCK_SCHED of the whole process)."""
    return ((~pid) << 3) | 2


def sleep_until(deadline_ns):
    while True:
        left = deadline_ns - time.monotonic_ns()
        if left <= 0:
            return
        time.sleep(left / 1e9)


def run_once(program, env):
    """One run: the figures read at 1.5 s and 2 s after the start."""
    start = time.monotonic_ns()
    child = subprocess.Popen([program], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    try:
        sleep_until(start + int(CPU_AT_S * 1e9))
        clock_ms = time.clock_gettime_ns(process_cpu_clock(child.pid)) / 1e6
        with open(f"/proc/{child.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        stat_ms = (int(fields[11]) + int(fields[12])) * TICK_MS
        sleep_until(start + int(RSS_AT_S * 1e9))
        rss_kib = None
        with open(f"/proc/{child.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    rss_kib = int(line.split()[1])
        read_ns = time.monotonic_ns()
    finally:
        child.kill()
        out, _ = child.communicate()
    report = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    if "painted_ns" not in report:
        sys.exit(f"{program} did not paint its window within {RSS_AT_S} s")
    if "open_ns" in report and ("closed_ns" not in report or int(report["closed_ns"]) > read_ns):
        sys.exit(f"{program} had not closed its window {RSS_AT_S} s after its start")
    return {"cpu_clock_ms": clock_ms, "cpu_stat_ms": stat_ms, "rss_kib": rss_kib}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-bench", help="build directory")
    parser.add_argument("--rounds", type=int, default=20, help="counted runs of each start")
    parser.add_argument("--open-rounds", type=int, default=10,
                        help="counted runs of each opening and closing")
    parser.add_argument("--warmup", type=int, default=2, help="uncounted rounds first")
    parser.add_argument("--table", help="append the final table's rows to this file")
    parser.add_argument("--json", help="write every run to this file")
    args = parser.parse_args()

    on_own_session_bus(__file__)
    bench_dir = os.path.join(args.build, "bench")
    server, display = start_display()
    base, runtime_dir = display_environment(display, "velmorade-life-")
    runs = {kind: ([], []) for kind in PAIRS}
    try:
        for kind, (programs, extra) in PAIRS.items():
            env = dict(base, **extra)
            counted = args.rounds if kind == "start" else args.open_rounds
            for round_number in range(args.warmup + counted):
                for side, program in enumerate(programs):
                    figures = run_once(os.path.join(bench_dir, program), env)
                    if round_number >= args.warmup:
                        runs[kind][side].append(figures)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(runtime_dir, ignore_errors=True)

    print(f"\nlife: the CPU time of all threads from exec to {CPU_AT_S} s and the memory "
          f"resident at {RSS_AT_S} s, A / B [paired bootstrap 95% interval]")
    rows = [
        ("start", "cpu_clock_ms", "ms", CPU_GOAL,
         f"CPU time, all threads, exec to {CPU_AT_S} s (process CPU clock, ns)"),
        ("start", "cpu_stat_ms", "ms", CPU_GOAL,
         f"CPU time, all threads, exec to {CPU_AT_S} s "
         f"(utime+stime of /proc/PID/stat, {TICK_MS:g} ms ticks)"),
        ("start", "rss_kib", "MB", RSS_GOAL, f"Resident memory {RSS_AT_S:g} s after the start"),
        ("open", "rss_kib", "MB", RSS_GOAL,
         f"Resident memory {RSS_AT_S:g} s after the start, \"Loc.\" opened and closed "
         "(bare: its one-picture window opened and closed)"),
        ("open", "cpu_clock_ms", "ms", None,
         f"(beside) CPU time to {CPU_AT_S} s, \"Loc.\" opened and closed"),
    ]
    for kind, key, unit, limit, figure in rows:
        scale = 1 / 1024 if unit == "MB" else 1
        a = [r[key] * scale for r in runs[kind][0]]
        b = [r[key] * scale for r in runs[kind][1]]
        ratio, low, high = paired.ratio_with_interval(a, b)
        goal = f" (goal {limit:.2f}) {paired.verdict(ratio, high, limit)}" if limit else ""
        print(f"  {figure}: A {statistics.median(a):.2f} {unit}, B {statistics.median(b):.2f} "
              f"{unit}: {ratio:.3f} [{low:.3f}-{high:.3f}]{goal}")
        paired.add_row(args.table, figure, a, b, unit, limit)
    if args.json:
        with open(args.json, "w") as out:
            json.dump(runs, out, indent=1)


if __name__ == "__main__":
    main()
