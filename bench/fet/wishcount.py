#!/usr/bin/env python3
"""A plain count of FET's hard teacher and students limits that a generated timetable breaks,
independent of pux's engine: reads the school's FET file (its active constraints of weight 100)
and `puxdump FILE.pux` (each card's FET activity, day, period and length; the days are FET's
days, a period less the dump's first period is FET's hour; schools whose FET days were folded
into longer pux days are not counted right). In the default batch these limits are wishes, so
the count is the number of wishes the timetable does not keep, judged the way FET judges them. Counted, one per teacher or
students set (and per day for the daily limits) that breaks its limit:

  teacher(s) max gaps per week / per day, max hours daily, max days per week, min hours daily;
  students (set) max and min hours daily, students (set) max gaps per week.

A gap is a free period between the first and the last busy period of a day; a period the teacher
(or set) is not available in, or a break, is not a gap (as FET counts them). A students set's
limits hold for each of its subgroups (a group without subgroups, a year without groups), over
every activity that subgroup takes part in, whichever set the activity names (as FET counts
them: a year's "max gaps 0" forbids gaps in each of its groups' days). Prints one line:
`broken N` and then the broken limits by kind.

  wishcount.py SCHOOL.fet DUMP.txt
"""
import sys
import xml.etree.ElementTree as ET
from collections import Counter, defaultdict


def text(node, tag, default=None):
    value = node.findtext(tag)
    return value.strip() if value is not None else default


def main():
    fet, dump = sys.argv[1], sys.argv[2]
    root = ET.parse(fet).getroot()
    days = [text(d, "Name") for d in root.find("Days_List").findall("Day")]
    hours = [text(h, "Name") for h in root.find("Hours_List").findall("Hour")]
    day_ix = {n: i for i, n in enumerate(days)}
    hour_ix = {n: i for i, n in enumerate(hours)}
    atoms = {}  # students set -> its subgroups
    for y in root.find("Students_List").findall("Year"):
        year_atoms = set()
        for g in y.findall("Group"):
            subs = {text(x, "Name") for x in g.findall("Subgroup")} or {text(g, "Name")}
            for x in subs:
                atoms[x] = {x}
            atoms[text(g, "Name")] = atoms.get(text(g, "Name"), set()) | subs
            year_atoms |= subs
        atoms[text(y, "Name")] = year_atoms or {text(y, "Name")}

    def atoms_of(students):
        return atoms.get(students, {students})

    acts = {}
    for a in root.iter("Activity"):
        ident = text(a, "Id")
        if ident is not None:
            acts[ident] = ([t.text for t in a.findall("Teacher")], [s.text for s in a.findall("Students")])

    busy = defaultdict(set)  # ("t"|"s", name) -> {(day, FET hour)}
    first_period = 0
    for line in open(dump, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if f[0] == "year":
            first_period = int(f[3])
        if f[0] != "card" or f[4] != "1":
            continue
        ident = f[3][4:] if f[3].startswith("fet:") else None
        if ident not in acts:
            continue
        day, period, length = int(f[6]), int(f[7]) - first_period, max(int(f[8]), 1)
        teachers, students = acts[ident]
        for p in range(period, period + length):
            for t in teachers:
                busy[("t", t)].add((day, p))
            for s in students:
                for atom in atoms_of(s):
                    busy[("s", atom)].add((day, p))

    off = defaultdict(set)  # not available slots and breaks (key None: everybody)
    hard = []
    for c in root.find("Time_Constraints_List"):
        if text(c, "Active", "true") == "false" or float(text(c, "Weight_Percentage", "100")) < 100:
            continue
        if c.tag == "ConstraintBreakTimes":
            for s in c.findall("Break_Time"):
                off[None].add((day_ix.get(text(s, "Day")), hour_ix.get(text(s, "Hour"))))
        elif c.tag == "ConstraintTeacherNotAvailableTimes":
            for s in c.findall("Not_Available_Time"):
                off[("t", text(c, "Teacher"))].add((day_ix.get(text(s, "Day")), hour_ix.get(text(s, "Hour"))))
        elif c.tag == "ConstraintStudentsSetNotAvailableTimes":
            for s in c.findall("Not_Available_Time"):
                for atom in atoms_of(text(c, "Students")):
                    off[("s", atom)].add((day_ix.get(text(s, "Day")), hour_ix.get(text(s, "Hour"))))
        else:
            hard.append(c)

    teachers = [text(t, "Name") for t in root.find("Teachers_List").findall("Teacher")]
    all_atoms = sorted(set().union(*atoms.values())) if atoms else []

    def students_of(c, tag_of_one_set):
        return sorted(atoms_of(text(c, "Students"))) if c.tag == tag_of_one_set else all_atoms

    def gaps(key, day):
        slots = sorted(p for d, p in busy[key] if d == day)
        if not slots:
            return 0
        return sum(1 for p in range(slots[0], slots[-1] + 1)
                   if (day, p) not in busy[key] and (day, p) not in off[None] and (day, p) not in off[key])

    def hours_on(key, day):
        return sum(1 for d, _ in busy[key] if d == day)

    broken = Counter()
    for c in hard:
        tag = c.tag
        if tag in ("ConstraintTeacherMaxGapsPerWeek", "ConstraintTeachersMaxGapsPerWeek"):
            who = [text(c, "Teacher_Name")] if tag.startswith("ConstraintTeacherMax") else teachers
            limit = int(text(c, "Max_Gaps"))
            broken[tag] += sum(1 for t in who if sum(gaps(("t", t), d) for d in range(len(days))) > limit)
        elif tag in ("ConstraintTeacherMaxGapsPerDay", "ConstraintTeachersMaxGapsPerDay"):
            who = [text(c, "Teacher_Name")] if tag.startswith("ConstraintTeacherMax") else teachers
            limit = int(text(c, "Max_Gaps"))
            broken[tag] += sum(1 for t in who for d in range(len(days)) if gaps(("t", t), d) > limit)
        elif tag in ("ConstraintTeacherMaxHoursDaily", "ConstraintTeachersMaxHoursDaily"):
            who = [text(c, "Teacher_Name")] if tag.startswith("ConstraintTeacherMax") else teachers
            limit = int(text(c, "Maximum_Hours_Daily"))
            broken[tag] += sum(1 for t in who for d in range(len(days)) if hours_on(("t", t), d) > limit)
        elif tag in ("ConstraintTeacherMinHoursDaily", "ConstraintTeachersMinHoursDaily"):
            who = [text(c, "Teacher_Name")] if tag.startswith("ConstraintTeacherMin") else teachers
            limit = int(text(c, "Minimum_Hours_Daily"))
            broken[tag] += sum(1 for t in who for d in range(len(days)) if 0 < hours_on(("t", t), d) < limit)
        elif tag == "ConstraintTeacherMaxDaysPerWeek" or tag == "ConstraintTeachersMaxDaysPerWeek":
            who = [text(c, "Teacher_Name")] if tag == "ConstraintTeacherMaxDaysPerWeek" else teachers
            limit = int(text(c, "Max_Days_Per_Week"))
            broken[tag] += sum(1 for t in who if len({d for d, _ in busy[("t", t)]}) > limit)
        elif tag in ("ConstraintStudentsSetMaxHoursDaily", "ConstraintStudentsMaxHoursDaily"):
            limit = int(text(c, "Maximum_Hours_Daily"))
            who = students_of(c, "ConstraintStudentsSetMaxHoursDaily")
            broken[tag] += sum(1 for s in who for d in range(len(days)) if hours_on(("s", s), d) > limit)
        elif tag in ("ConstraintStudentsSetMinHoursDaily", "ConstraintStudentsMinHoursDaily"):
            limit = int(text(c, "Minimum_Hours_Daily"))
            who = students_of(c, "ConstraintStudentsSetMinHoursDaily")
            empty_ok = text(c, "Allow_Empty_Days", "true") == "true"
            broken[tag] += sum(1 for s in who for d in range(len(days))
                               if hours_on(("s", s), d) < limit and (hours_on(("s", s), d) > 0 or not empty_ok))
        elif tag in ("ConstraintStudentsSetMaxGapsPerWeek", "ConstraintStudentsMaxGapsPerWeek"):
            limit = int(text(c, "Max_Gaps"))
            who = students_of(c, "ConstraintStudentsSetMaxGapsPerWeek")
            broken[tag] += sum(1 for s in who if sum(gaps(("s", s), d) for d in range(len(days))) > limit)
    print("broken", sum(broken.values()))
    for tag, n in sorted(broken.items()):
        if n:
            print(" ", tag, n)


if __name__ == "__main__":
    main()
