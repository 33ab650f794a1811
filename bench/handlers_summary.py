#!/usr/bin/python3
"""Summary of bench_handlers' JSON output: the median time of every
handler over the repetitions, and whether each is under one microsecond.

    bench/handlers_summary.py build-bench/bench-handlers.json [--table FILE]

With --table, appends the final table's rows (bench/table.py) to FILE: the
slowest handler, and each stated exception over the limit on its own.
"""

import argparse
import json

import paired

LIMIT_NS = 1000.0
# Handlers allowed over the limit, each with the reason the README gives.
EXCEPTIONS = {
    "Shell/Command9.Click/open": "creates the hit-location window's model: its 39-control "
                                 "table built, checked and bound, once per opening",
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("report", help="bench_handlers' JSON output")
    parser.add_argument("--table", help="append the final table's rows to this file")
    args = parser.parse_args()
    with open(args.report) as source:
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
    unexplained = [n for n in over if n not in EXCEPTIONS]
    for name in over:
        if name in EXCEPTIONS:
            print(f"  the exception: {name} {EXCEPTIONS[name]}")
    print(f"goal: every handler under 1 us, or a stated exception: "
          f"{'met' if not unexplained else 'NOT met'} "
          f"({len(handlers) - len(over)} of {len(handlers)} under 1 us)")
    ordinary = [n for n in handlers if n not in EXCEPTIONS]
    if ordinary:
        slowest = max(ordinary, key=medians.get)
        paired.add_raw_row(args.table, {
            "figure": f"Every handler through the model (bench_handlers, {len(ordinary)} "
                      f"handlers; slowest: {slowest})",
            "a": medians[slowest], "b": None, "unit": "ns", "ratio": None, "low": None,
            "high": None, "goal": "< 1 µs each",
            "met": "yes" if medians[slowest] < LIMIT_NS else "no"})
    for name in handlers:
        if name in EXCEPTIONS:
            paired.add_raw_row(args.table, {
                "figure": f"Handler {name} ({EXCEPTIONS[name]})", "a": medians[name],
                "b": None, "unit": "ns", "ratio": None, "low": None, "high": None,
                "goal": "< 1 µs", "met": "yes" if medians[name] < LIMIT_NS
                else "no (the stated exception)"})


if __name__ == "__main__":
    main()
