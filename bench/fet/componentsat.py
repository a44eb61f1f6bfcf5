#!/usr/bin/env python3
"""componentsat.py SCHOOL.fet DUMP.txt OUT.txt COMPONENT|auto SECONDS [--days 0,3] [--only ID,..] [--pin] [--teachers]

A large move, searched exactly: the cards of one component of the students (the subgroups joined
by shared activities; "auto": the component with most cards left) that stand on the given days
(all days by default), together with the component's cards left (--only: just those of them),
are set again on those days by a SAT solver (`cadical`, Debian package "cadical"), every other
card kept at its time; the rooms of every room-bound card (the fixed ones too) are chosen again.
Rules, as `swapcount.py` reads them from the reduced FET file: one start per card (its preferred
times, breaks, its teachers' time off), a subgroup, teacher or room at most once a cell, the
teachers' max hours daily and in a row. Locked cards (a preferred starting time) stay.

Prints one line: the component, the days, the cards set again, the solver's answer
(SATISFIABLE, UNSATISFIABLE, or UNKNOWN at the time limit) and its time; when satisfiable the
solution is checked again by `swapcount.py`'s own check and written to OUT.txt as a dump (the
cards' rooms there are pux's old ones: judge it with times pinned and rooms free). --pin holds
the placed cards to their present starts (a check of the encoding: a timetable's own component
must then be satisfiable). --teachers also sets again, on those days, every card of the teachers of
the component's cards left, whatever its students."""
import sys
import os
import runpy
import io
import contextlib
import collections
import itertools
import subprocess
import time

args = sys.argv[1:]
opts = {}
for flag in ("--days", "--only", "--free"):
    if flag in args:
        k = args.index(flag)
        opts[flag] = args[k + 1]
        del args[k:k + 2]
pin = "--pin" in args
wide = "--teachers" in args
args = [a for a in args if a not in ("--pin", "--teachers")]
if len(args) != 5:
    sys.exit(__doc__)
fet, dump, out, which, secs = args[0], args[1], args[2], args[3], int(args[4])
here = os.path.dirname(os.path.abspath(__file__))
sys.argv = ["swapcount.py", fet, dump, "__none__"]
with contextlib.redirect_stdout(io.StringIO()):
    g = runpy.run_path(os.path.join(here, "swapcount.py"))
D, H, dur, studs, teach, start, cells, comp_of, allowed, rooms, maxday, cont, limit, breaks, legal_alone, tcards = (g[k] for k in
    "D H dur studs teach start cells comp_of allowed rooms maxday cont limit breaks legal_alone tcards".split())
lines = open(dump, encoding="utf-8").read().splitlines()
left = [f[3][4:] for f in (l.split("\t") for l in lines) if f[0] == "card" and f[3].startswith("fet:") and f[4] != "1"]
if "--only" in opts:
    left = [i for i in left if i in opts["--only"].split(",")]
if which == "auto" and "--free" not in opts:
    which = collections.Counter(comp_of[i] for i in left if i in comp_of).most_common(1)[0][0]
comp = which
days = {int(x) for x in opts["--days"].split(",")} if "--days" in opts else set(range(D))
free = [j for j in list(start) + left if comp_of.get(j) == comp and j not in allowed and (j in left or start[j][0] in days)]
if "--free" in opts:
    given = set(opts["--free"].split(","))
    free = left + [j for j in start if j in given and j not in allowed and start[j][0] in days]
if wide:
    # The cards of the left cards' teachers on those days, whatever their students, set again too.
    ts = {t for j in left if comp_of.get(j) == comp for t in teach[j]}
    free += [j for j in start if j not in free and j not in allowed and start[j][0] in days and teach[j] & ts]
fset = set(free)
fixed = [j for j in start if j not in fset]
tfix, sfix = set(), set()
for j in fixed:
    for c in cells(j, start[j]):
        tfix |= {(t, c) for t in teach[j]}
        sfix |= {(x, c) for x in studs[j]}

nv = [0]
clauses = []


def var():
    nv[0] += 1
    return nv[0]


def atmost(lits, k):
    """At most k of lits (pairs for a few, else a sequential counter)."""
    lits = list(lits)
    n = len(lits)
    if n <= k:
        return
    if k <= 0:
        clauses.extend([-a] for a in lits)
        return
    if k == 1 and n <= 6:
        clauses.extend([-a, -b] for a, b in itertools.combinations(lits, 2))
        return
    s = [[var() for _ in range(k)] for _ in range(n)]
    for i in range(n):
        clauses.append([-lits[i], s[i][0]])
        if i > 0:
            for m in range(k):
                clauses.append([-s[i - 1][m], s[i][m]])
            for m in range(1, k):
                clauses.append([-lits[i], -s[i - 1][m - 1], s[i][m]])
            clauses.append([-lits[i], -s[i - 1][k - 1]])


def answer(state, took=0.0):
    print("component %s days %s cards %d (left %d) %s %.1fs" % (
        comp, sorted(days), len(free), sum(1 for j in free if j in left), state, took))


X = {}
for j in free:
    dom = [(d, h) for d in sorted(days) for h in range(H - dur[j] + 1)
           if legal_alone(j, (d, h)) and not any((t, c) in tfix for c in cells(j, (d, h)) for t in teach[j])
           and not any((x, c) in sfix for c in cells(j, (d, h)) for x in studs[j])]
    if pin and j in start:
        dom = [s for s in dom if s == start[j]]
    if not dom:
        answer("UNSATISFIABLE (card %s has no start)" % j)
        sys.exit(0)
    for s in dom:
        X[j, s] = var()
    clauses.append([X[j, s] for s in dom])
    atmost([X[j, s] for s in dom], 1)
cover = collections.defaultdict(list)
for (j, s), v in X.items():
    for c in cells(j, s):
        cover[c].append((j, v))
seen = set()
tb = {}
for c, jv in cover.items():
    bysub, byt = collections.defaultdict(list), collections.defaultdict(list)
    for j, v in jv:
        for x in studs[j]:
            bysub[x].append(v)
        for t in teach[j]:
            byt[t].append(v)
    for vs in bysub.values():   # one constraint per distinct set of cards
        key = frozenset(vs)
        if len(key) > 1 and key not in seen:
            seen.add(key)
            atmost(sorted(key), 1)
    for t, vs in byt.items():
        atmost(vs, 1)
        tb[t, c] = var()
        clauses.extend([-v, tb[t, c]] for v in vs)
for t in {t for j in free for t in teach[j]}:
    for d in range(D):
        fixedh = {c[1] for k in tcards[t] if k not in fset for c in cells(k, start[k]) if c[0] == d}
        atmost([tb[t, (d, h)] for h in range(H) if (t, (d, h)) in tb], limit(maxday, t, 99) - len(fixedh))
        k = limit(cont, t, 99)
        for h in range(H - k):
            win = [(d, h + i) for i in range(k + 1)]
            if any(c in breaks for c in win):
                continue
            free_cells = [c for c in win if c[1] not in fixedh]
            if free_cells and all((t, c) in tb for c in free_cells):
                clauses.append([-tb[t, c] for c in free_cells])
Y = {}
occ = collections.defaultdict(list)
for j in free + [k for k in fixed if k in rooms]:
    if j not in rooms:
        continue
    rs = sorted(rooms[j])
    ys = [var() for _ in rs]
    clauses.append(ys)
    atmost(ys, 1)
    for r, y in zip(rs, ys):
        Y[j, r] = y
        if j not in fset:
            for c in cells(j, start[j]):
                occ[r, c].append(y)
for (j, s), v in X.items():
    for r in rooms.get(j, ()):
        for c in cells(j, s):
            z = var()
            clauses.append([-v, -Y[j, r], z])
            occ[r, c].append(z)
for zs in occ.values():
    atmost(zs, 1)

cnf = out + ".cnf"
with open(cnf, "w") as f:
    f.write("p cnf %d %d\n" % (nv[0], len(clauses)))
    for cl in clauses:
        f.write(" ".join(map(str, cl)) + " 0\n")
t0 = time.time()
p = subprocess.run(["cadical", "-q", "-t", str(secs), cnf], capture_output=True, text=True)
os.remove(cnf)
status = [l[2:] for l in p.stdout.splitlines() if l.startswith("s ")]
answer(status[0] if status else "UNKNOWN", time.time() - t0)
if status and status[0] == "SATISFIABLE":
    val = set()
    for l in p.stdout.splitlines():
        if l.startswith("v "):
            val |= {int(x) for x in l[2:].split() if int(x) > 0}
    new = {j: s for (j, s), v in X.items() if v in val}
    bad = g["check_partial"](dict(new), [])
    print("    checked again: %s; %d cards moved" % (bad or "keeps every rule", sum(1 for j in new if start.get(j) != new[j])))
    for n, l in enumerate(lines):
        f = l.split("\t")
        if f[0] == "card" and f[3][4:] in new:
            d, h = new[f[3][4:]]
            f[4], f[6], f[7] = "1", str(d), str(h + 1)
            lines[n] = "\t".join(f)
    open(out, "w", encoding="utf-8").write("\n".join(lines) + "\n")
