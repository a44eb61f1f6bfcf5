#!/usr/bin/env python3
"""lastcards.py SCHOOL.fet DUMP.txt: a plain count over puxdump's cards (each card carries its FET
activity id) for every card left unplaced: its teachers, students set and the teachers' periods
on each day, and for every period of the week the first of FET's hard rules (over the placed
cards) that placing it there would break: its students busy, a teacher off or busy, a teacher's
max hours daily, max gaps per day, max gaps per week (the teacher's other unplaced cards may
still fill as many gaps), max hours continuously, min hours daily (the periods missing on the days taught, against the
teacher's other unplaced cards), a gap in the students' day, a break, its preferred times, its min days
from a placed activity or no room for it (its preferred room or rooms, of the activity, its subject or
tags, while every room-bound card standing at those periods keeps one of its own: a search over the
rooms, so a room another card could leave counts as free); each as far as the file states it
(for one teacher or for all, at 100 %). Prints the periods left free."""
import sys, collections
import xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
days = [d.findtext("Name") for d in r.find("Days_List").findall("Day")]
H = len(r.find("Hours_List").findall("Hour")); D = len(days)
acts = {a.findtext("Id").strip(): a for a in r.iter("Activity") if (a.findtext("Active") or "true") == "true"}
mins, maxs, off = {}, {}, collections.defaultdict(set)
# The limits the file states (a rule for every teacher under the key None); a school without a
# rule of gaps or of hours in a row is not held to one.
gapday, gapweek, cont = {}, {}, {}
studentgaps = False
for c in r.find("Time_Constraints_List"):
    if (c.findtext("Active") or "true") != "true" or (c.findtext("Weight_Percentage") or "100") != "100": continue
    if c.tag == "ConstraintTeacherMinHoursDaily": mins[c.findtext("Teacher_Name")] = int(c.findtext("Minimum_Hours_Daily"))
    if c.tag == "ConstraintTeacherMaxHoursDaily": maxs[c.findtext("Teacher_Name")] = int(c.findtext("Maximum_Hours_Daily"))
    if c.tag == "ConstraintTeachersMinHoursDaily": mins[None] = int(c.findtext("Minimum_Hours_Daily"))
    if c.tag == "ConstraintTeachersMaxHoursDaily": maxs[None] = int(c.findtext("Maximum_Hours_Daily"))
    if c.tag in ("ConstraintTeachersMaxGapsPerDay", "ConstraintTeacherMaxGapsPerDay"): gapday[c.findtext("Teacher_Name")] = int(c.findtext("Max_Gaps"))
    if c.tag in ("ConstraintTeachersMaxGapsPerWeek", "ConstraintTeacherMaxGapsPerWeek"): gapweek[c.findtext("Teacher_Name")] = int(c.findtext("Max_Gaps"))
    if c.tag in ("ConstraintTeachersMaxHoursContinuously", "ConstraintTeacherMaxHoursContinuously"): cont[c.findtext("Teacher_Name")] = int(c.findtext("Maximum_Hours_Continuously"))
    if c.tag == "ConstraintStudentsMaxGapsPerWeek" and c.findtext("Max_Gaps") == "0": studentgaps = True
hours = [h.findtext("Name") for h in r.find("Hours_List").findall("Hour")]
breaks = set(); mindays = collections.defaultdict(list); allowed = {}
for c in r.find("Time_Constraints_List"):
    if (c.findtext("Active") or "true") != "true" or (c.findtext("Weight_Percentage") or "100") != "100": continue
    if c.tag == "ConstraintTeacherNotAvailableTimes":
        for t in c.findall("Not_Available_Time"): off[c.findtext("Teacher")].add((days.index(t.findtext("Day")), hours.index(t.findtext("Hour"))))
    if c.tag == "ConstraintBreakTimes":
        for b in c.findall("Break_Time"): breaks.add((days.index(b.findtext("Day")), hours.index(b.findtext("Hour"))))
    if c.tag == "ConstraintMinDaysBetweenActivities":
        ids = [x.text.strip() for x in c.findall("Activity_Id")]
        for i in ids: mindays[i].append((int(c.findtext("MinDays")), [j for j in ids if j != i]))
    if c.tag in ("ConstraintActivityPreferredTimeSlots", "ConstraintActivityPreferredStartingTimes"):
        slot = "Preferred_Time_Slot" if c.tag.endswith("TimeSlots") else "Preferred_Starting_Time"
        cells = {(days.index(x.findtext("Preferred_Day")), hours.index(x.findtext("Preferred_Hour"))) for x in c.findall(slot)}
        i = c.findtext("Activity_Id").strip()
        allowed[i] = (allowed[i] & cells) if i in allowed else cells
        allowed[i + "/slots"] = c.tag.endswith("TimeSlots")
# An activity's rooms: the preferred room(s) of the activity, its subject, its activity tags
# and subject with tag (100 %), intersected; an activity no such rule names needs no room (home
# rooms are not read). A card fits a period only if every room-bound card standing there can
# still be given one of its rooms (`rooms_fit`).
rooms = {}
sp = r.find("Space_Constraints_List")
for c in (sp if sp is not None else []):
    if (c.findtext("Active") or "true") != "true" or (c.findtext("Weight_Percentage") or "100") != "100": continue
    rs = {x.text for x in c.findall("Preferred_Room")} | ({c.findtext("Room")} if c.find("Room") is not None else set())
    if c.tag in ("ConstraintActivityPreferredRoom", "ConstraintActivityPreferredRooms"):
        ids = [c.findtext("Activity_Id").strip()]
    elif c.tag in ("ConstraintSubjectPreferredRoom", "ConstraintSubjectPreferredRooms"):
        ids = [i for i, a in acts.items() if a.findtext("Subject") == c.findtext("Subject")]
    elif c.tag in ("ConstraintActivityTagPreferredRoom", "ConstraintActivityTagPreferredRooms"):
        ids = [i for i, a in acts.items() if c.findtext("Activity_Tag") in [x.text for x in a.findall("Activity_Tag")]]
    elif c.tag in ("ConstraintSubjectActivityTagPreferredRoom", "ConstraintSubjectActivityTagPreferredRooms"):
        ids = [i for i, a in acts.items() if a.findtext("Subject") == c.findtext("Subject") and
               c.findtext("Activity_Tag") in [x.text for x in a.findall("Activity_Tag")]]
    else: continue
    for i in ids: rooms[i] = rooms[i] & rs if i in rooms else set(rs)
# A students set stands for its subgroups (a year or group without any, for itself): two sets
# meet where they share one.
atoms = collections.defaultdict(set)
sl = r.find("Students_List")
for y in (sl.findall("Year") if sl is not None else []):
    yn = y.findtext("Name")
    for g in y.findall("Group"):
        gn = g.findtext("Name")
        subs = [x.findtext("Name") for x in g.findall("Subgroup")] or [gn]
        for x in subs: atoms[x].add(x)
        atoms[gn] |= set(subs); atoms[yn] |= set(subs)
    if not y.findall("Group"): atoms[yn].add(yn)
def atoms_of(names):
    return set().union(*[atoms.get(n, {n}) for n in names]) if names else set()
def duration(a):
    return int(a.findtext("Duration") or 1)
def limit(table, t, default):
    return table.get(t, table.get(None, default))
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
        d, h = pos[i]
        for k in range(duration(a)):
            for t in ts: T[t].add((d, h + k))
            for s in atoms_of(ss): S[s].add((d, h + k))
    else:
        for t in ts: tun[t] += 1
def cells_of(j):
    d, h = pos[j]; return {(d, h + k) for k in range(duration(acts[j]))}
def rooms_fit(i, cs):
    """Whether card i at cells cs and the placed room-bound cards can all have rooms: an exact
    search over the cards that meet cs, directly or through cards sharing a cell and a room
    they may use (the others keep rooms outside those)."""
    if i not in rooms: return True
    cells, rs, group = set(cs), set(rooms[i]), {i: set(cs)}
    grew = True
    while grew:
        grew = False
        for j in pos:
            if j not in group and j in rooms and rooms[j] & rs and cells_of(j) & cells:
                group[j] = cells_of(j); cells |= group[j]; rs |= rooms[j]; grew = True
    order = sorted(group, key=lambda j: len(rooms[j])); taken = set()
    def solve(k):
        if k == len(order): return True
        j = order[k]
        for rm in rooms[j]:
            use = {(rm, c) for c in group[j]}
            if use & taken: continue
            taken.update(use)
            if solve(k + 1): return True
            taken.difference_update(use)
        return False
    return solve(0)
def gaps(cells, d):
    hs = sorted(h for dd, h in cells if dd == d)
    return (hs[-1] - hs[0] + 1 - len(hs)) if hs else 0
def run(cells, d):
    hs = sorted(h for dd, h in cells if dd == d); best = cur = 0; last = None
    for h in hs:
        cur = cur + 1 if last is not None and h == last + 1 else 1; best = max(best, cur); last = h
    return best
def teacher_ok(t, cells, left):
    need = 0; g = 0
    for d in range(D):
        n = sum(1 for dd, h in cells if dd == d)
        if n > limit(maxs, t, 99): return "max/day"
        if 0 < n < limit(mins, t, 0): need += limit(mins, t, 0) - n
        if run(cells, d) > limit(cont, t, 99): return "hours in a row"
        gd = gaps(cells, d); g += gd
        if gd > limit(gapday, t, 99): return "gaps/day"
    if g > limit(gapweek, t, 10 ** 6) + left: return "gaps/week"   # slack: unplaced cards may fill gaps
    if need > left: return "min/day"
    return None
for i in unplaced:
    a = acts[i]; ts = [t.text for t in a.findall("Teacher")]; ss = [s.text for s in a.findall("Students")]
    print("activity", i, "teachers", ts, "students", ss, "teacher load", [len(T[t]) + tun[t] for t in ts], "per day", [[sum(1 for dd, h in T[t] if dd == d) for d in range(D)] for t in ts], "min", [limit(mins, t, None) for t in ts])
    why = collections.Counter(); free = []; L = duration(a)
    for d in range(D):
        for h in range(H):
            cs = [(d, h + k) for k in range(L)]
            if h + L > H: why["past the day's end"] += 1; continue
            if i in allowed and not (all(c in allowed[i] for c in cs) if allowed[i + "/slots"] else (d, h) in allowed[i]):
                why["not its preferred times"] += 1; continue
            if any(c in breaks for c in cs): why["break"] += 1; continue
            if any(c in S[s] for c in cs for s in atoms_of(ss)): why["students busy"] += 1; continue
            if any(c in off[t] for c in cs for t in ts): why["teacher off"] += 1; continue
            if any(c in T[t] for c in cs for t in ts): why["teacher busy"] += 1; continue
            if not rooms_fit(i, cs): why["no room"] += 1; continue
            if any(j in pos and abs(pos[j][0] - d) < n for n, js in mindays.get(i, []) for j in js):
                why["min days between"] += 1; continue
            bad = [teacher_ok(t, T[t] | set(cs), tun[t] - 1) for t in ts]
            bad = [b for b in bad if b]
            if bad: why[bad[0]] += 1; continue
            if studentgaps and any(gaps(S[s] | set(cs), d) > 0 for s in atoms_of(ss)): why["students gap"] += 1; continue
            free.append((d, h))
    print("   ", dict(why), "free under FET's rules:", free)
