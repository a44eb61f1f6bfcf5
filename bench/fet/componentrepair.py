#!/usr/bin/env python3
"""componentrepair.py SCHOOL.fet DUMP.txt OUT.txt SECONDS: a greedy repair of an incomplete
timetable by `componentsat.py`: for each card left, its component re-solved with it on every set of
2, then of 3 days (SECONDS each), the first solution kept; sweeps again until a sweep places
nothing. Writes the last state to OUT.txt (a dump; judge it by FET with the times pinned and the
rooms free) and prints each placement and a last line "placed by the repair: N ... left: M"."""
import sys
import os
import subprocess
import itertools
import shutil
import collections

if len(sys.argv) != 5:
    sys.exit(__doc__)
fet, dump, out, secs = sys.argv[1:5]
solver = os.path.join(os.path.dirname(os.path.abspath(__file__)), "componentsat.py")
shutil.copy(dump, out)


def left_cards():
    return [f[3][4:] for f in (l.split("\t") for l in open(out, encoding="utf-8")) if f[0] == "card" and f[4] != "1"]


placed = 0
sizes = collections.Counter()
more = True
while more:
    more = False
    for i in left_cards():
        done = False
        for n in (2, 3):
            for days in itertools.combinations(range(5), n):
                r = subprocess.run([sys.executable, solver, fet, out, out + ".try", "auto", secs,
                                    "--days", ",".join(map(str, days)), "--only", i], capture_output=True, text=True)
                if " SATISFIABLE" in r.stdout and "keeps every rule" in r.stdout:
                    shutil.move(out + ".try", out)
                    placed += 1
                    sizes[n] += 1
                    more = done = True
                    print(i, "placed, days", days, r.stdout.split("\n")[1].strip(), flush=True)
                    break
            if done:
                break
print("placed by the repair:", placed, "(on 2 days %d, on 3 days %d)" % (sizes[2], sizes[3]), "left:", len(left_cards()))
