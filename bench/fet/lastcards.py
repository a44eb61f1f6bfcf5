#!/usr/bin/env python3
"""lastcards.py SCHOOL.fet DUMP.txt: a plain count over puxdump's cards (each card carries its FET
activity id) for every card left unplaced: its teachers, students set and the teachers' periods
on each day, and for every period of the week the first of FET's hard rules (over the placed
cards) that placing it there would break: its students busy, a teacher off or busy, a teacher's
max hours daily, max gaps per day, max gaps per week (the teacher's other unplaced cards may
still fill as many gaps), min hours daily (the periods missing on the days taught, against the
teacher's other unplaced cards), or a gap in the students' day. Prints the periods left free."""
import sys, collections
import xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
days = [d.findtext("Name") for d in r.find("Days_List").findall("Day")]
H = len(r.find("Hours_List").findall("Hour")); D = len(days)
acts = {a.findtext("Id").strip(): a for a in r.iter("Activity") if (a.findtext("Active") or "true") == "true"}
mins, maxs, off = {}, {}, collections.defaultdict(set)
for c in r.find("Time_Constraints_List"):
    if (c.findtext("Active") or "true") != "true": continue
    if c.tag == "ConstraintTeacherMinHoursDaily": mins[c.findtext("Teacher_Name")] = int(c.findtext("Minimum_Hours_Daily"))
    if c.tag == "ConstraintTeacherMaxHoursDaily": maxs[c.findtext("Teacher_Name")] = int(c.findtext("Maximum_Hours_Daily"))
    if c.tag == "ConstraintTeacherNotAvailableTimes":
        for t in c.findall("Not_Available_Time"): off[c.findtext("Teacher")].add((days.index(t.findtext("Day")), [h.findtext("Name") for h in r.find("Hours_List").findall("Hour")].index(t.findtext("Hour"))))
pos = {}; unplaced = []
for line in open(sys.argv[2], encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if f[0] != "card" or not f[3].startswith("fet:"): continue
    if f[4] == "1": pos[f[3][4:]] = (int(f[6]), int(f[7]) - 1)
    else: unplaced.append(f[3][4:])
T = collections.defaultdict(set); S = collections.defaultdict(set); tun = collections.Counter()
for i, a in acts.items():
    ts = [t.text for t in a.findall("Teacher")]; ss = [s.text for s in a.findall("Students")]
    if i in pos:
        for t in ts: T[t].add(pos[i])
        for s in ss: S[s].add(pos[i])
    else:
        for t in ts: tun[t] += 1
def gaps(cells, d):
    hs = sorted(h for dd, h in cells if dd == d)
    return (hs[-1] - hs[0] + 1 - len(hs)) if hs else 0
def teacher_ok(t, cells, left):
    need = 0; g = 0
    for d in range(D):
        n = sum(1 for dd, h in cells if dd == d)
        if n > maxs.get(t, 99): return "max/day"
        if 0 < n < mins.get(t, 0): need += mins[t] - n
        gd = gaps(cells, d); g += gd
        if gd > 1: return "gaps/day"
    if g > 1 + left: return "gaps/week"   # slack: unplaced cards may fill gaps
    if need > left: return "min/day"
    return None
for i in unplaced:
    a = acts[i]; ts = [t.text for t in a.findall("Teacher")]; ss = [s.text for s in a.findall("Students")]
    print("activity", i, "teachers", ts, "students", ss, "teacher load", [len(T[t]) + tun[t] for t in ts], "per day", [[sum(1 for dd, h in T[t] if dd == d) for d in range(D)] for t in ts], "min", [mins.get(t) for t in ts])
    why = collections.Counter(); free = []
    for d in range(D):
        for h in range(H):
            c = (d, h)
            if any(c in S[s] for s in ss): why["students busy"] += 1; continue
            if any(c in off[t] for t in ts): why["teacher off"] += 1; continue
            if any(c in T[t] for t in ts): why["teacher busy"] += 1; continue
            bad = [teacher_ok(t, T[t] | {c}, tun[t] - 1) for t in ts]
            bad = [b for b in bad if b]
            if bad: why[bad[0]] += 1; continue
            cells = S[ss[0]] | {c}
            if gaps(cells, d) > 0: why["students gap"] += 1; continue
            free.append(c)
    print("   ", dict(why), "free under FET's rules:", free)
