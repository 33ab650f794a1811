#!/usr/bin/python3
"""Summary of bench_handlers' JSON output: the median time of every
handler over the repetitions, and whether each is under one microsecond.

    bench/handlers_summary.py build-bench/bench-handlers.json
"""

import json
import sys

LIMIT_NS = 1000.0


def main():
    with open(sys.argv[1]) as source:
        report = json.load(source)
    medians = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median":
            name = run["run_name"].removesuffix("/manual_time")
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
            medians[name] = run["real_time"] * scale
    if not medians:  # a single repetition gives no aggregates
        for run in report["benchmarks"]:
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
            medians[run["run_name"].removesuffix("/manual_time")] = run["real_time"] * scale
    print(f"handlers through the model, median of {report['benchmarks'][0].get('repetitions', 1)}"
          " repetitions (ns):")
    over = []
    for name, ns in medians.items():
        handler = not name.startswith("Rules/")
        mark = "" if not handler else ("  over 1 us" if ns >= LIMIT_NS else "")
        print(f"  {name:48} {ns:9.1f}{mark}")
        if handler and ns >= LIMIT_NS:
            over.append(name)
    handlers = [n for n in medians if not n.startswith("Rules/")]
    print(f"goal: every handler under 1 us: "
          f"{'met' if not over else 'NOT met'} ({len(handlers) - len(over)} of {len(handlers)})")


if __name__ == "__main__":
    main()
