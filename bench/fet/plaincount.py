#!/usr/bin/env python3
"""A plain count over a generated timetable, independent of pux's engine: reads `puxdump FILE.pux`
(the cards' places, each card carrying its FET activity id) and the school's FET file (each
activity's teachers and students sets), and counts placed cards, teacher double bookings and
double bookings of one students set (the same year, group or subgroup name twice at one
period). Prints: placed total teacher_clashes students_clashes.

  plaincount.py SCHOOL.fet DUMP.txt
"""
import sys
import xml.etree.ElementTree as ET


def main():
    fet, dump = sys.argv[1], sys.argv[2]
    acts = {}
    for a in ET.parse(fet).getroot().iter("Activity"):
        ident = a.findtext("Id")
        if ident is None:
            continue
        acts[ident.strip()] = ([t.text for t in a.findall("Teacher")], [s.text for s in a.findall("Students")])
    placed = total = 0
    seen = {}
    for line in open(dump, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if f[0] != "card":
            continue
        total += 1
        if f[4] != "1":
            continue
        placed += 1
        ident = f[3][4:] if f[3].startswith("fet:") else None
        if ident not in acts:
            continue
        day, period, length = int(f[6]), int(f[7]), max(int(f[8]), 1)
        teachers, students = acts[ident]
        for p in range(period, period + length):
            for t in teachers:
                seen.setdefault(("t", t, day, p), []).append(ident)
            for s in students:
                seen.setdefault(("s", s, day, p), []).append(ident)
    tc = sum(len(v) - 1 for k, v in seen.items() if k[0] == "t" and len(v) > 1)
    sc = sum(len(v) - 1 for k, v in seen.items() if k[0] == "s" and len(v) > 1)
    print(placed, total, tc, sc)


main()
