#!/usr/bin/python3
"""The final table of a run of bench/run.sh, in Markdown, from the rows the
drivers appended to one JSON-lines file (paired.add_row): each figure of
Velmorade beside the bare Qt window's, their ratio with its paired 95%
interval, the goal and whether it is met.

    bench/table.py build-bench/bench-table.jsonl [--duration SECONDS]
"""

import argparse
import json


def number(value, unit):
    if value is None:
        return "—"
    if isinstance(value, str):
        return value
    if unit == "MB":
        return f"{value:.1f} MB"
    if unit == "M":
        return f"{value:.2f} M"
    if unit == "ns":
        return f"{value:.0f} ns"
    if unit == "ms":
        return f"{value:.2f} ms" if value < 100 else f"{value:.0f} ms"
    return f"{value:g} {unit}".strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("rows")
    parser.add_argument("--duration", type=float, help="the run's duration, in seconds")
    args = parser.parse_args()
    with open(args.rows) as source:
        rows = [json.loads(line) for line in source if line.strip()]
    print("\n| Figure | Velmorade | Bare Qt | Ratio | 95% interval | Goal | Met? |")
    print("|---|---|---|---|---|---|---|")
    for r in rows:
        ratio = "—" if r.get("ratio") is None else f"{r['ratio']:.3f}"
        interval = ("—" if r.get("low") is None
                    else f"{r['low']:.3f} to {r['high']:.3f}")
        runs = f" ({r['runs']} runs)" if r.get("runs") else ""
        print(f"| {r['figure']}{runs} | {number(r.get('a'), r.get('unit'))} | "
              f"{number(r.get('b'), r.get('unit'))} | {ratio} | {interval} | "
              f"{r.get('goal') or '—'} | {r.get('met') or '—'} |")
    if args.duration:
        print(f"\nThe whole run took {args.duration / 60:.1f} minutes.")


if __name__ == "__main__":
    main()
