#!/usr/bin/env python3
"""rigidblocks.py SCHOOL.fet [DUMP.txt]: the blocks a school's full weeks force, found from the
FET file alone; with a `puxdump` of a timetable, how that timetable stands against them.

Where every subgroup of a set has as many hours of activities as free periods in its week
(breaks and its not-available times left out), every period of it is taught, so at each period
the activities running over that set cover its subgroups exactly once. The activities are taken
by their students (a "part": the activities of one set of subgroups); parts that share a
subgroup hang together in a component (a set of subgroups whose students attend nothing outside
it). For each component of full weeks the exact covers of its subgroups by its parts are listed
(each period of a timetable holds one); a part that lies only in covers that all hold the same
other parts can only run together with them: those parts form a rigid block, and each of them
takes the same periods, as many as each part's hours (the parts of a block must have equal
hours, else the school has no timetable). The block's cards go to those periods together.

Prints per component its subgroups, parts and exact covers, then each rigid block of more than
one part (its parts' sizes, hours and card lengths), and a summary line:
  SUMMARY components=.. full=.. blocks=.. block_parts=.. block_cards=.. cards=.. aligned=..
where "aligned" counts the blocks whose parts have the same card lengths (so the block splits into
units of one card per part, each unit's cards at one period).
With DUMP (puxdump of a timetable; each card carries its FET activity id) it also prints the
blocks whose placed cards do not share their periods (0 in a complete timetable that keeps the
school's rules) and each card left with the block it belongs to:
  TIMETABLE placed=.. left=.. left_in_blocks=.. blocks_split=.. holes=.. dead=..
where "holes" counts the periods of a component of full weeks at which the placed activities leave
some of its subgroups untaught, and "dead" those of them where no exact cover holds the parts placed
there and, besides, only parts with activities left (the activities left cannot complete them).
"""
import sys
import collections
import xml.etree.ElementTree as ET

COVER_LIMIT = 20000


def read_school(path):
    root = ET.parse(path).getroot()
    ndays = len(root.find("Days_List").findall("Day"))
    nhours = len(root.find("Hours_List").findall("Hour"))
    sets, subgroups = {}, set()
    for y in root.find("Students_List").findall("Year"):
        ys = set()
        for g in y.findall("Group"):
            gs = set()
            for s in g.findall("Subgroup"):
                name = s.findtext("Name")
                gs.add(name)
                sets[name] = {name}
            gname = g.findtext("Name")
            sets[gname] = sets.get(gname, set()) | (gs or {gname})
            ys |= sets[gname]
        yname = y.findtext("Name")
        sets[yname] = ys or {yname}
        subgroups |= sets[yname]
    acts = []
    for a in root.find("Activities_List").findall("Activity"):
        if (a.findtext("Active") or "true").strip() != "true":
            continue
        st = set()
        for s in a.findall("Students"):
            st |= sets[s.text]
        acts.append((a.findtext("Id").strip(), int(a.findtext("Duration")), frozenset(st)))
    blocked = collections.Counter()
    breaks = 0
    for c in root.find("Time_Constraints_List"):
        if (c.findtext("Active") or "true").strip() != "true" or c.findtext("Weight_Percentage", "100").strip() != "100":
            continue
        if c.tag == "ConstraintBreakTimes":
            breaks = len(c.findall("Break_Time"))
        elif c.tag == "ConstraintStudentsSetNotAvailableTimes":
            n = len(c.findall("Not_Available_Time"))
            for s in sets[c.findtext("Students")]:
                blocked[s] += n
    free = {s: ndays * nhours - breaks - blocked[s] for s in subgroups}
    return acts, free


def exact_covers(universe, parts, limit):
    """Exact covers of universe by parts (frozensets), as lists of indices; None past limit."""
    out = []
    order = sorted(universe)

    def rec(rem, chosen, cand):
        if len(out) > limit:
            return
        if not rem:
            out.append(list(chosen))
            return
        s = next(x for x in order if x in rem)
        for i in cand:
            p = parts[i]
            if s in p and p <= rem:
                chosen.append(i)
                rec(rem - p, chosen, [j for j in cand if not (parts[j] & p)])
                chosen.pop()

    rec(frozenset(universe), [], list(range(len(parts))))
    return None if len(out) > limit else out


def components(parts):
    owner = {}
    parent = list(range(len(parts)))

    def find(x):
        while parent[x] != x:
            parent[x] = parent[parent[x]]
            x = parent[x]
        return x

    for i, p in enumerate(parts):
        for s in p:
            if s in owner:
                parent[find(i)] = find(owner[s])
            else:
                owner[s] = i
    groups = collections.defaultdict(list)
    for i in range(len(parts)):
        groups[find(i)].append(parts[i])
    return list(groups.values())


def rigid_blocks(acts, free):
    """(blocks, report): blocks are lists of parts (frozensets of subgroups)."""
    load = collections.Counter()
    by_part = collections.defaultdict(list)
    for ident, dur, st in acts:
        by_part[st].append((ident, dur))
        for s in st:
            load[s] += dur
    blocks, report, covered = [], [], []
    for ps in components(list(by_part)):
        universe = frozenset().union(*ps)
        full = all(load[s] == free[s] for s in universe)
        covers = exact_covers(universe, ps, COVER_LIMIT) if full else None
        report.append((len(universe), len(ps), full, None if covers is None else len(covers)))
        if covers is None:
            continue
        covered.append((ps, covers))
        together = {}
        for c in covers:
            for i in c:
                together[i] = together[i] & set(c) if i in together else set(c)
        done = set()
        for i in range(len(ps)):
            if i in done or i not in together:
                continue
            mates = together[i]
            if len(mates) > 1 and all(together[j] == mates for j in mates):
                done |= mates
                blocks.append([ps[j] for j in sorted(mates)])
    return blocks, by_part, report, covered


def holes(covered, by_part, pos):
    """(holes, dead): the cells of the components of full weeks where the placed parts leave some
    subgroup untaught, and of them those where no exact cover holds the parts placed there and
    only parts with activities still unplaced besides (no placement of the activities left can
    complete the cell without taking a placed one off)."""
    n_holes = n_dead = 0
    for ps, covers in covered:
        universe = frozenset().union(*ps)
        cover_sets = [set(c) for c in covers]
        pending = set()
        at = collections.defaultdict(set)
        for i, p in enumerate(ps):
            for ident, _ in by_part[p]:
                cells = pos.get(ident)
                if not cells:
                    pending.add(i)
                    continue
                for cell in cells:
                    at[cell].add(i)
        for present in at.values():
            if frozenset().union(*(ps[i] for i in present)) == universe:
                continue
            n_holes += 1
            if not any(present <= c and c - present <= pending for c in cover_sets):
                n_dead += 1
    return n_holes, n_dead


def read_dump(path):
    pos = {}
    for line in open(path, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if f[0] != "card" or not f[3].startswith("fet:"):
            continue
        ident = f[3][4:]
        if f[4] == "1":
            day, period, length = int(f[6]), int(f[7]), max(int(f[8]), 1)
            pos[ident] = {(day, p) for p in range(period, period + length)}
        else:
            pos.setdefault(ident, None)
    return pos


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    acts, free = read_school(sys.argv[1])
    blocks, by_part, report, covered = rigid_blocks(acts, free)
    for size, nparts, full, ncovers in report:
        state = "not full" if not full else ("covers over %d" % COVER_LIMIT if ncovers is None else "%d covers" % ncovers)
        print("component subgroups=%d parts=%d %s" % (size, nparts, state))
    aligned = 0
    for b in blocks:
        lengths = [sorted(d for _, d in by_part[p]) for p in b]
        if all(x == lengths[0] for x in lengths):
            aligned += 1
        print("block parts=%d sizes=%s hours=%s lengths=%s" % (
            len(b), [len(p) for p in b], [sum(x) for x in lengths], lengths))
    block_cards = sum(len(by_part[p]) for b in blocks for p in b)
    print("SUMMARY components=%d full=%d blocks=%d block_parts=%d block_cards=%d cards=%d aligned=%d" % (
        len(report), sum(1 for r in report if r[2]), len(blocks), sum(len(b) for b in blocks), block_cards,
        len(acts), aligned))
    if len(sys.argv) < 3:
        return
    pos = read_dump(sys.argv[2])
    block_of = {}
    for k, b in enumerate(blocks):
        for p in b:
            for ident, _ in by_part[p]:
                block_of[ident] = k
    split = 0
    for k, b in enumerate(blocks):
        periods = []
        for p in b:
            cells = [pos.get(ident) for ident, _ in by_part[p]]
            if all(cells):
                periods.append(frozenset().union(*cells))
        if len(periods) > 1 and any(x != periods[0] for x in periods):
            split += 1
            print("split block %d: parts %s" % (k, [len(p) for p in b]))
    left = [ident for ident, _, _ in acts if not pos.get(ident)]
    for ident in left:
        k = block_of.get(ident)
        print("left activity %s: %s" % (ident, "block %d of %d parts" % (k, len(blocks[k])) if k is not None else "no block"))
    n_holes, n_dead = holes(covered, by_part, pos)
    print("TIMETABLE placed=%d left=%d left_in_blocks=%d blocks_split=%d holes=%d dead=%d" % (
        len(acts) - len(left), len(left), sum(1 for i in left if i in block_of), split, n_holes, n_dead))


if __name__ == "__main__":
    main()
