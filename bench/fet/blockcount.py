#!/usr/bin/env python3
"""blockcount.py SCHOOL.fet SOLUTION.fet: per FET year (a pux class) and day, over the solution's
starting times: year-days where some period before the year's last period of the day is taught
to only some of the subgroups taught that day (a gap of the others' students under pux's class
block), subgroup-days that start after the first hour, and per year the days where an hour between the
end of the year's first taught hour and the start of its last is not taught to every subgroup of
the year (not counting the year's not-available hours and breaks): what the loosest class block
(block mode 1 without a minimum block: only the stretch between the day's first and last card)
counts as gaps of the students; beside each year, the free hours inside its subgroups' days (the
same hours left out), what FET's "max gaps 0" forbids where the year has it."""
import sys, collections
import xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
days = [d.findtext("Name") for d in r.find("Days_List").findall("Day")]
hours = [h.findtext("Name") for h in r.find("Hours_List").findall("Hour")]
atoms = {}; year_atoms = {}
for y in r.find("Students_List").findall("Year"):
    ya = set()
    for g in y.findall("Group"):
        subs = {s.findtext("Name") for s in g.findall("Subgroup")} or {g.findtext("Name")}
        for s in g.findall("Subgroup"): atoms[s.findtext("Name")] = {s.findtext("Name")}
        atoms[g.findtext("Name")] = atoms.get(g.findtext("Name"), set()) | subs
        ya |= subs
    atoms[y.findtext("Name")] = ya or {y.findtext("Name")}
    year_atoms[y.findtext("Name")] = atoms[y.findtext("Name")]
pos = {}
for c in ET.parse(sys.argv[2]).getroot().iter("ConstraintActivityPreferredStartingTime"):
    pos[c.findtext("Activity_Id").strip()] = (days.index(c.findtext("Preferred_Day")), hours.index(c.findtext("Preferred_Hour")))
occ = collections.defaultdict(set)  # (atom, day) -> hours
for a in r.iter("Activity"):
    if (a.findtext("Active") or "true") == "false": continue
    i = a.findtext("Id").strip()
    if i not in pos: continue
    d, h = pos[i]
    st = set()
    for s in a.findall("Students"): st |= atoms.get(s.text, set())
    for at in st:
        for k in range(int(a.findtext("Duration"))): occ[(at, d)].add(h + k)
yd_bad = yd = late = sd = 0
for y, ya in year_atoms.items():
    if len(ya) < 2: continue
    for d in range(len(days)):
        taught = [at for at in ya if occ[(at, d)]]
        if not taught: continue
        yd += 1
        last = max(max(occ[(at, d)]) for at in taught)
        if any(0 < sum(h in occ[(at, d)] for at in taught) < len(taught) for h in range(0, last)): yd_bad += 1
        for at in taught:
            sd += 1; late += min(occ[(at, d)]) > 0
# Hours off for a year: its own not-available times and the breaks (FET counts neither as a gap).
off = collections.defaultdict(set)  # year or None (every year) -> (day, hour)
for c in r.iter("ConstraintStudentsSetNotAvailableTimes"):
    if (c.findtext("Active") or "true").strip() == "false": continue
    for n in c.findall("Not_Available_Time"):
        off[c.findtext("Students")].add((days.index(n.findtext("Day")), hours.index(n.findtext("Hour"))))
for c in r.iter("ConstraintBreakTimes"):
    if (c.findtext("Active") or "true").strip() == "false": continue
    for n in c.findall("Break_Time"):
        off[None].add((days.index(n.findtext("Day")), hours.index(n.findtext("Hour"))))
span_lines = []
for y, ya in year_atoms.items():
    ydays = bad = sub_gaps = 0
    for d in range(len(days)):
        busy = [h for at in ya for h in occ[(at, d)]]
        if not busy: continue
        ydays += 1
        free = lambda h: (d, h) not in off[y] and (d, h) not in off[None]
        if any(free(h) and not all(h in occ[(at, d)] for at in ya) for h in range(min(busy) + 1, max(busy))): bad += 1
        for at in ya:
            o = occ[(at, d)]
            if o: sub_gaps += sum(1 for h in range(min(o), max(o)) if h not in o and free(h))
    span_lines.append("%s %d of %d (free hours %d)" % (y, bad, ydays, sub_gaps))
print("year-days with several subgroups:", yd, "; with a period before the day's last taught to only some subgroups:", yd_bad,
      "; subgroup-days:", sd, "; starting after the first hour:", late)
print("days with an hour inside the year's span not taught to every subgroup:", "; ".join(span_lines))
