#!/usr/bin/python3
"""How long the bus can hold the program's start: the real program's start
(bench_velmorade_start, to the main window's first frame painted and
flushed) on a private display, in turns, on three session buses of its own:

  free:     a bus where the one-instance name is free (the usual start);
  squatted: the name held by a process that never answers (tests/e2e/
            squat_name.py), so that the start waits for its answer;
  stopped:  a bus daemon stopped with SIGSTOP, which accepts the connection
            and never answers.

The start waits for the bus at most 300 ms (kBusPatienceMs in
app/qt/doors/single_instance.h) and then runs on its own: squatted and stopped
should take about 300 ms more than free, never the bus library's 25 s.
Prints the medians and the extremes of each.

    bench/run_bus_patience.py [--build build-bench] [--rounds 20]
"""

import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile

from run_startup import run_once, start_display

HERE = os.path.dirname(os.path.abspath(__file__))
SQUATTER = os.path.join(HERE, "..", "tests", "e2e", "squat_name.py")


def start_bus(directory):
    """A session bus daemon listening in `directory`: (pid, address)."""
    config = os.path.join(directory, "bus.conf")
    with open(config, "w") as f:
        f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir={directory}</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
""")
    out = subprocess.run(["dbus-daemon", f"--config-file={config}", "--fork", "--print-address=1",
                          "--print-pid=1"], capture_output=True, text=True, check=True).stdout
    address, pid = out.split()[:2]
    return int(pid), address


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--rounds", type=int, default=20)
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench")
    launcher = os.path.join(bench, "bench_exec")
    program = os.path.join(bench, "bench_velmorade_start")
    server, display = start_display()
    cleanup = [server.kill]
    try:
        buses = {}
        for kind in ("free", "squatted", "stopped"):
            directory = tempfile.mkdtemp(prefix=f"velmorade-bus-{kind}-")
            pid, address = start_bus(directory)
            cleanup.append(lambda pid=pid: (os.kill(pid, signal.SIGCONT), os.kill(pid, signal.SIGTERM)))
            buses[kind] = address
            if kind == "squatted":
                squatter = subprocess.Popen(
                    ["/usr/bin/python3", SQUATTER, "org.example.velmorade"],
                    env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address), stdout=subprocess.PIPE,
                    text=True)
                squatter.stdout.readline()
                cleanup.append(squatter.kill)
            if kind == "stopped":
                os.kill(pid, signal.SIGSTOP)
        times = {kind: [] for kind in buses}
        for _ in range(args.rounds):
            for kind, address in buses.items():
                env = dict(os.environ, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address,
                           QT_QPA_PLATFORM="xcb")
                r = run_once(launcher, program, env)
                times[kind].append((r["painted_ns"] - r["launch_ns"]) / 1e6)
        print(f"Start to the first frame, {args.rounds} runs of each:")
        for kind, values in times.items():
            print(f"  {kind:9} median {statistics.median(values):7.1f} ms"
                  f"  (min {min(values):.1f}, max {max(values):.1f})")
    finally:
        for step in reversed(cleanup):
            try:
                step()
            except (ProcessLookupError, OSError):
                pass


if __name__ == "__main__":
    sys.exit(main())
