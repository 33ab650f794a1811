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
    """(ratio of the medians, low, high) for paired lists a and b."""
    pairs = list(zip(a, b))
    ratio = statistics.median(a) / statistics.median(b)
    if len(pairs) < 2:
        return ratio, ratio, ratio
    chance = random.Random(seed)
    ratios = []
    for _ in range(resamples):
        sample = [pairs[chance.randrange(len(pairs))] for _ in pairs]
        ratios.append(statistics.median(x for x, _ in sample)
                      / statistics.median(y for _, y in sample))
    ratios.sort()
    return ratio, ratios[int(0.025 * resamples)], ratios[int(0.975 * resamples) - 1]


def verdict(ratio, high, limit):
    """'met' when the ratio is within the limit, with 'and its interval'
    when the whole interval is."""
    if ratio > limit:
        return "NOT met"
    return "met, interval within" if high <= limit else "met (interval reaches past it)"
