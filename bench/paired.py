"""Paired ratios with their spread, shared by the benchmark scripts.

A figure of program A against its reference B is the ratio of the medians
A / B over runs made in turns (A B A B ...); its spread is a 95% bootstrap
interval: the runs are resampled by pairs (a run of A with the run of B
that followed it), 2000 times, and the interval holds the middle 95% of the
resampled ratios of the medians.
"""

import random
import statistics


def ratio_with_interval(a, b, resamples=2000, seed=12):
    """(ratio of the medians, low, high) for paired lists a and b; NaN for
    all three when the median of b is 0 (a figure too coarse for its runs),
    and the resamples whose median of b is 0 are left out."""
    pairs = list(zip(a, b))
    if statistics.median(b) == 0:
        return float("nan"), float("nan"), float("nan")
    ratio = statistics.median(a) / statistics.median(b)
    if len(pairs) < 2:
        return ratio, ratio, ratio
    chance = random.Random(seed)
    ratios = []
    for _ in range(resamples):
        sample = [pairs[chance.randrange(len(pairs))] for _ in pairs]
        below = statistics.median(y for _, y in sample)
        if below:
            ratios.append(statistics.median(x for x, _ in sample) / below)
    ratios.sort()
    return ratio, ratios[int(0.025 * len(ratios))], ratios[int(0.975 * len(ratios)) - 1]


def verdict(ratio, high, limit):
    """'met' when the ratio is within the limit, with 'and its interval'
    when the whole interval is."""
    if ratio != ratio:
        return "not measured (the reference's median is 0)"
    if ratio > limit:
        return "NOT met"
    return "met, interval within" if high <= limit else "met (interval reaches past it)"


def add_row(path, figure, a, b, unit, limit=None, paired_values=True, goal_text=None,
            below=None):
    """Appends one row of the final table (bench/table.py) to the JSON-lines
    file `path` (nothing when it is None): the figure's medians of `a`
    (Velmorade) and `b` (the bare window), in `unit`, their ratio with its
    paired 95% interval (paired_values: a[i] and b[i] come from one round),
    and whether the ratio is within `limit`, or, with `below`, whether the
    median of `a` itself is under that many units."""
    if path is None:
        return
    if paired_values:
        ratio, low, high = ratio_with_interval(a, b)
    else:
        ratio = statistics.median(a) / statistics.median(b) if statistics.median(b) else None
        low = high = None
    if ratio != ratio:  # NaN
        ratio = low = high = None
    row = {"figure": figure, "a": statistics.median(a), "b": statistics.median(b),
           "unit": unit, "runs": len(a), "ratio": ratio, "low": low, "high": high,
           "goal": goal_text or (f"≤ {limit:.2f}" if limit else "(beside)"),
           "met": None if limit is None or ratio is None else
           ("yes" if (high or ratio) <= limit else "yes (interval reaches past)"
            if ratio <= limit else "no")}
    if below is not None:
        row["goal"] = goal_text or f"A < {below:g} {unit}"
        row["met"] = "yes" if max(a) < below else "no"
    add_raw_row(path, row)


def add_raw_row(path, row):
    """Appends a row already made (figure, a, b, unit, runs, ratio, low,
    high, goal, met; absent values None) to the table file `path`."""
    if path is None:
        return
    import json
    with open(path, "a") as out:
        out.write(json.dumps(row, ensure_ascii=False) + "\n")
