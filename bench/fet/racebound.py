#!/usr/bin/env python3
"""What a race of independent passes could give at best, from one thread's runs.

    bench_generate --threads 1 --seeds N ... > runs.txt
    python3 bench/fet/racebound.py runs.txt [WORKERS (4)] [LAGS in seconds ("0 0.03 0.06 0.1")]

With several threads the generator races whole passes: the caller's first pass against the
helpers' own passes, each helper's starting some time after the caller's (the fork and its page
copy). Without any cost of the workers to each other, such a race ends at the smallest of the
workers' times, the helpers' taken plus the lag. This draws those times from the one-thread runs
of each school in the file (the "run" phase of every random seed: a run that needs several passes
counts all of them, as a worker's would) and prints, per school and lag, the mean time over the
mean of the race's, and the median over the race's median: the most that racing N workers can
give on that school, before any cost of memory, copies or the machine's load.
"""
import random
import re
import statistics
import sys


def read_runs(path):
    """School -> the run phase's seconds of each random seed (the fixed seed is left out)."""
    runs = {}
    school = None
    for line in open(path, encoding="utf-8", errors="replace"):
        head = re.match(r"(\S+)\s+(\S+)\s+\d+\s+\d+\s", line)
        if head and head.group(1) != "school":
            school = head.group(1) if head.group(2) != "fixed" else None
            continue
        phase = re.search(r"phases ms: .*?run ([\d.]+)", line)
        if phase and school:
            runs.setdefault(school, []).append(float(phase.group(1)) / 1000.0)
            school = None
    return runs


def race(times, workers, lag, draws, rng):
    """Mean and median of the race's end over draws of its workers' times."""
    ends = []
    for _ in range(draws):
        end = rng.choice(times)
        for _ in range(workers - 1):
            end = min(end, lag + rng.choice(times))
        ends.append(end)
    return statistics.mean(ends), statistics.median(ends)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    lags = [float(x) for x in (sys.argv[3] if len(sys.argv) > 3 else "0 0.03 0.06 0.1").split()]
    if workers < 1:
        sys.exit("WORKERS must be at least 1")
    runs = read_runs(sys.argv[1])
    if not runs:
        sys.exit("no runs of random seeds in " + sys.argv[1])
    rng = random.Random(1)
    for school, times in runs.items():
        print(f"{school}: {len(times)} seeds, run s min {min(times):.3f} median {statistics.median(times):.3f} "
              f"max {max(times):.3f}")
        for lag in lags:
            mean, median = race(times, workers, lag, 20000, rng)
            print(f"  {workers} workers, helpers {lag * 1000:.0f} ms late: mean / race's mean "
                  f"{statistics.mean(times) / mean:.2f}, median / race's median {statistics.median(times) / median:.2f}")


if __name__ == "__main__":
    main()
