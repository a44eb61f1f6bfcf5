#!/usr/bin/env python3
"""A plain count over a timetable's cards, independent of pux: reads `puxdump FILE.pux` and
prints the cards placed, the cards in all, and the placed cards that reach outside the year's
days and periods (a day at or past the day count, a period before the first period, a last
period at or past the period count), as a school cut to fewer days or periods must have none.

  cutcount.py DUMP.txt
"""
import sys


def main():
    days = periods = first = None
    placed = total = outside = 0
    for line in open(sys.argv[1], encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if f[0] == "year":
            days, periods, first = int(f[1]), int(f[2]), int(f[3])
        if f[0] != "card":
            continue
        total += 1
        if f[4] != "1":
            continue
        placed += 1
        day, period, length = int(f[6]), int(f[7]), max(int(f[8]), 1)
        if not (0 <= day < days) or period < first or period + length > periods:
            outside += 1
    print(placed, total, outside)


main()
