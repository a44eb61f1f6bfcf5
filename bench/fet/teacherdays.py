#!/usr/bin/env python3
"""teacherdays.py SCHOOL.fet DUMP.txt: a plain count over puxdump's cards (each card carries
its FET activity id) for every teacher with a 100 % min hours daily: the days taught, the fewest
periods on a day taught, the max days allowed, and the days the teacher can fill at the minimum
(periods // min, days with at least min available hours). Prints the teachers and a total of
days taught below the minimum a day and of teachers below that reachable-days count."""
import sys, collections
import xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
days = [d.findtext("Name") for d in r.find("Days_List").findall("Day")]
hours = [h.findtext("Name") for h in r.find("Hours_List").findall("Hour")]
acts = {a.findtext("Id").strip(): a for a in r.iter("Activity")}
def on(c): return (c.findtext("Active") or "true").strip() != "false" and c.findtext("Weight_Percentage").startswith("100")
allmax = None; maxdays = {}; mins = {}; off = collections.defaultdict(set)
for c in r.find("Time_Constraints_List"):
    if not on(c): continue
    if c.tag == "ConstraintTeachersMaxDaysPerWeek": allmax = int(c.findtext("Max_Days_Per_Week"))
    if c.tag == "ConstraintTeacherMaxDaysPerWeek": maxdays[c.findtext("Teacher_Name")] = int(c.findtext("Max_Days_Per_Week"))
    if c.tag == "ConstraintTeacherMinHoursDaily": mins[c.findtext("Teacher_Name")] = int(c.findtext("Minimum_Hours_Daily"))
    if c.tag == "ConstraintTeacherNotAvailableTimes":
        for t in c.findall("Not_Available_Time"): off[c.findtext("Teacher")].add((t.findtext("Day"), t.findtext("Hour")))
occ = collections.defaultdict(lambda: collections.Counter()); load = collections.Counter(); unplaced = 0
for line in open(sys.argv[2], encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if f[0] != "card" or not f[3].startswith("fet:"): continue
    a = acts[f[3][4:]]
    for t in a.findall("Teacher"):
        load[t.text] += max(int(f[8]), 1)
        if f[4] == "1": occ[t.text][int(f[6])] += max(int(f[8]), 1)
    unplaced += f[4] != "1"
short = below = over = 0
print("teacher periods min maxdays reachable days_taught fewest_on_a_day")
for t, m in sorted(mins.items()):
    md = min(x for x in (maxdays.get(t), allmax, len(days)) if x is not None)
    open_days = sum(1 for d in days if sum((d, h) not in off[t] for h in hours) >= m)
    reach = min(md, open_days, load[t] // m)
    taught = len(occ[t]); fewest = min(occ[t].values()) if occ[t] else 0
    short += sum(1 for v in occ[t].values() if v < m); below += taught < reach; over += md > reach
    print(t, load[t], m, md, reach, taught, fewest, "<-" if taught < reach or fewest < m or md > reach else "")
print("unplaced cards", unplaced, "; days taught below the minimum", short, "; teachers below their reachable days", below,
      "; teachers whose allowed days exceed what they can fill", over)
