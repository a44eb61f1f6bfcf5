#!/usr/bin/env python3
"""lastneighbour.py SCHOOL.fet DUMP.txt SECONDS [--days 1,2] [--level class|year] [CARD...]

For every card left unplaced in a timetable (a `puxdump`, each card carrying its FET activity id):
whether a freed neighbourhood can place it with every other card where it stands. The
neighbourhood of a card on a set of days is every placed card there of its classes (the FET
groups its students belong to; with "--level year", of its years) and of its teachers; those
cards and the card itself are set again on those days by `componentsat.py --free` (an exact
search by `cadical`, the rules `swapcount.py` reads: students, teachers and rooms once a cell,
the teachers' time off and max hours daily and in a row, breaks, preferred times; locked cards
stay; rooms chosen again), SECONDS a search. Every set of 1 and of 2 days by default ("--days"
names the sizes). The card's other cards left stay off.

Prints one line a card and day set (the cards freed, SATISFIABLE / UNSATISFIABLE / UNKNOWN), then
one line a card: how many day sets place it, and a summary:
  SUMMARY left=.. placeable=.. sat=.. unsat=.. unknown=..
The moved timetable of a satisfiable set is not kept (componentsat.py's OUT goes to a temporary
file): run componentsat.py with the printed arguments to get it."""
import collections
import contextlib
import io
import itertools
import os
import runpy
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

args = sys.argv[1:]
sizes, level = [1, 2], "class"
if "--days" in args:
    k = args.index("--days")
    sizes = [int(x) for x in args[k + 1].split(",")]
    del args[k:k + 2]
if "--level" in args:
    k = args.index("--level")
    level = args[k + 1]
    del args[k:k + 2]
if len(args) < 3:
    sys.exit(__doc__)
fet, dump, secs, only = args[0], args[1], args[2], set(args[3:])
here = os.path.dirname(os.path.abspath(__file__))
sys.argv = ["swapcount.py", fet, dump, "__none__"]
with contextlib.redirect_stdout(io.StringIO()):
    g = runpy.run_path(os.path.join(here, "swapcount.py"))
D, studs, teach, start, year_of, allowed = (g[k] for k in "D studs teach start year_of allowed".split())

# The FET groups: a group's subgroups (a group without any stands for itself).
group_subs = collections.defaultdict(set)
sl = ET.parse(fet).getroot().find("Students_List")
for y in sl.findall("Year"):
    for gr in y.findall("Group"):
        subs = {x.findtext("Name") for x in gr.findall("Subgroup")} or {gr.findtext("Name")}
        group_subs[gr.findtext("Name")] |= subs
    if not y.findall("Group"):
        group_subs[y.findtext("Name")].add(y.findtext("Name"))
sub_groups = collections.defaultdict(set)
for gn, subs in group_subs.items():
    for x in subs:
        sub_groups[x].add(gn)

left = []
for line in open(dump, encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if f[0] == "card" and f[3].startswith("fet:") and f[4] != "1":
        left.append(f[3][4:])
if only:
    left = [i for i in left if i in only]


def area(i):
    """The subgroups of the card's classes (or years)."""
    if level == "year":
        ys = {year_of.get(x) for x in studs[i]}
        return {x for x, y in year_of.items() if y in ys}
    return set().union(*[group_subs[gn] for x in studs[i] for gn in sub_groups.get(x, ())]) | set(studs[i])


total = collections.Counter()
for i in left:
    subs = area(i)
    near = [j for j in start if j not in allowed and (studs[j] & subs or teach[j] & teach[i])]
    placeable = 0
    for n in sizes:
        for ds in itertools.combinations(range(D), n):
            on = [j for j in near if start[j][0] in ds]
            with tempfile.TemporaryDirectory() as tmp:
                cmd = [sys.executable, os.path.join(here, "componentsat.py"), fet, dump, os.path.join(tmp, "out.txt"),
                       "near-" + i, secs, "--only", i, "--days", ",".join(map(str, ds)), "--free", ",".join(on) or "-"]
                p = subprocess.run(cmd, capture_output=True, text=True)
            line = (p.stdout.splitlines() or ["UNKNOWN (no answer: %s)" % p.stderr.strip()[-200:]])[0]
            state = "SATISFIABLE" if "UNSATISFIABLE" not in line and "SATISFIABLE" in line else (
                "UNSATISFIABLE" if "UNSATISFIABLE" in line else "UNKNOWN")
            total[state] += 1
            placeable += state == "SATISFIABLE"
            print("card %s days %s: %d cards freed; %s" % (i, ",".join(map(str, ds)), len(on), line))
            sys.stdout.flush()
    print("card %s (%d teachers, %d subgroups): placeable on %d day sets" % (i, len(teach[i]), len(studs[i]), placeable))
    total["placeable"] += placeable > 0
print("SUMMARY left=%d placeable=%d sat=%d unsat=%d unknown=%d" % (
    len(left), total["placeable"], total["SATISFIABLE"], total["UNSATISFIABLE"], total["UNKNOWN"]))
