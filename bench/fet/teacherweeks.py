#!/usr/bin/env python3
"""teacherweeks.py SCHOOL.fet: how many shapes each teacher's week can take under the school's
hard rules (weight 100 %), from the FET file alone: the periods to teach (the active activities'
durations), the available cells (the week less the teacher's not-available times), the most
periods a week the rules allow, and the number of day-count patterns (periods on Monday, on
Tuesday, ...) that hold exactly the teacher's periods. A day's count n is possible when some n
available cells of the day keep the rules of a day: at most so many periods in a row, at most so
many gaps, at least the minimum and at most the maximum a day (a day may stay empty); a pattern
is possible when the days' fewest gaps for their counts keep the gaps a week and its taught days
the days a week. Rules read, for every teacher or one: not available times, min and max hours
daily, max hours continuously, max gaps per day and per week, max days per week. Prints the
teachers, the tightest first (the fewest spare periods, then the fewest patterns).

  teacherweeks.py SCHOOL.fet
"""
import collections
import sys
import xml.etree.ElementTree as ET

BIG = 10**6


def hard(c):
    return (c.findtext("Active") or "true").strip() != "false" and (c.findtext("Weight_Percentage") or "100").startswith("100")


def main():
    root = ET.parse(sys.argv[1]).getroot()
    days = [d.findtext("Name") for d in root.find("Days_List").findall("Day")]
    hours = [h.findtext("Name") for h in root.find("Hours_List").findall("Hour")]
    load = collections.Counter()
    for a in root.iter("Activity"):
        if (a.findtext("Active") or "true").strip() == "false":
            continue
        for t in a.findall("Teacher"):
            load[t.text] += int(a.findtext("Duration") or 1)
    # Each rule: the value for every teacher (key None) and per teacher.
    rules = collections.defaultdict(dict)
    off = collections.defaultdict(set)
    tags = {
        "MinHoursDaily": ("min", "Minimum_Hours_Daily"),
        "MaxHoursDaily": ("max", "Maximum_Hours_Daily"),
        "MaxHoursContinuously": ("run", "Maximum_Hours_Continuously"),
        "MaxGapsPerDay": ("gapday", "Max_Gaps"),
        "MaxGapsPerWeek": ("gapweek", "Max_Gaps"),
        "MaxDaysPerWeek": ("days", "Max_Days_Per_Week"),
    }
    for c in root.find("Time_Constraints_List"):
        if not hard(c):
            continue
        if c.tag == "ConstraintTeacherNotAvailableTimes":
            for t in c.findall("Not_Available_Time"):
                off[c.findtext("Teacher")].add((days.index(t.findtext("Day")), hours.index(t.findtext("Hour"))))
            continue
        for suffix, (name, field) in tags.items():
            if c.tag == "ConstraintTeachers" + suffix:
                key = None
            elif c.tag == "ConstraintTeacher" + suffix:
                key = c.findtext("Teacher_Name") or c.findtext("Teacher")
            else:
                continue
            value = int(c.findtext(field))
            old = rules[name].get(key)
            # Two rules of a kind: the stricter holds (the larger minimum, the smaller of the others).
            rules[name][key] = value if old is None else (max(old, value) if name == "min" else min(old, value))

    def rule(name, teacher, default):
        values = [v for v in (rules[name].get(None), rules[name].get(teacher)) if v is not None]
        if not values:
            return default
        return max(values) if name == "min" else min(values)

    rows = []
    for teacher in sorted(load):
        lo, hi = rule("min", teacher, 0), rule("max", teacher, BIG)
        run, gapday = rule("run", teacher, BIG), rule("gapday", teacher, BIG)
        gapweek, maxdays = rule("gapweek", teacher, BIG), rule("days", teacher, len(days))
        # Per day: the fewest gaps of each possible count.
        per_day = []
        for d in range(len(days)):
            fewest = {0: 0}
            for mask in range(1, 1 << len(hours)):
                cells = [h for h in range(len(hours)) if mask >> h & 1]
                if any((d, h) in off[teacher] for h in cells):
                    continue
                n, gaps = len(cells), cells[-1] - cells[0] + 1 - len(cells)
                if n < lo or n > hi or gaps > gapday:
                    continue
                longest = cur = 1
                for a, b in zip(cells, cells[1:]):
                    cur = cur + 1 if b == a + 1 else 1
                    longest = max(longest, cur)
                if longest > run:
                    continue
                fewest[n] = min(fewest.get(n, BIG), gaps)
            per_day.append(fewest)
        # Patterns: (periods, gaps, days taught) -> number of day-count vectors reaching it.
        states = collections.Counter({(0, 0, 0): 1})
        for fewest in per_day:
            nxt = collections.Counter()
            for (n, g, k), ways in states.items():
                for count, gaps in fewest.items():
                    g2, k2 = min(g + gaps, BIG), k + (count > 0)
                    if g2 <= gapweek and k2 <= maxdays:
                        nxt[(n + count, g2, k2)] += ways
            states = nxt
        most = max(n for n, _, _ in states)
        patterns = sum(w for (n, _, _), w in states.items() if n == load[teacher])
        cells = len(days) * len(hours) - len(off[teacher])
        rows.append((most - load[teacher], patterns, teacher, load[teacher], cells, most, lo))
    print("teacher periods available_cells most_a_week spare day_patterns min_a_day")
    for spare, patterns, teacher, periods, cells, most, lo in sorted(rows):
        print(teacher, periods, cells, most, spare, patterns, lo or "-")


if __name__ == "__main__":
    main()
