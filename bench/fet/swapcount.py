#!/usr/bin/env python3
"""swapcount.py SCHOOL.fet DUMP.txt [CARD...]: for every card left unplaced in a timetable (a
`puxdump`, each card carrying its FET activity id), counts the compound moves of several placed
cards that would free a start for it, each move checked against FET's hard rules the reduced file
holds (students and teachers busy, the teachers' time off, breaks, preferred starting times,
teachers' max hours daily and in a row, min days between activities, and rooms: every room-bound
card standing at a cell keeps one of its rooms, an exact search as in `lastcards.py`). A school
with teachers' gaps or minimum hours, or students' gaps, is refused (not counted here). Moves, for
each start p of the card that its own rules allow:

  exchange   where its students are busy at p: the whole contents of p's window (the card's length)
             in its students' component (the subgroups joined by shared activities) go to a hole q
             (a window, outside the breaks, where all its students are free), q's contents come to
             p, every card shifted by the same distance; then the card at p. Both windows are
             widened alike until no card of the component sticks out of either.
  rotation   the same over three windows: p's contents to any window q, q's to the hole r, r's to p.
  swap       one card standing in the card's way at p (a students' or teacher's card there; where
             none, a card holding one of its rooms there, or one of its teachers' cards that day)
             exchanges its start with another placed card of the same class (year); then the card
             at p.
  relocate   that one card moved alone to any other start (a chain of two moves).
  eject      every card in the way at p (students or teachers, at most 8) taken off, the card set at
             p, and those cards set again anywhere without taking off others.

Prints per card left its starts, its holes and the number of usable moves of each kind, the first
rule that refused the others, a few moves found, and a summary line:
  SUMMARY left=.. with_hole=.. exchange_cards=.. exchange=.. rotation_cards=.. rotation=.. ...
Given CARD ids, only those cards are looked at. With "--chain N" (after DUMP.txt) it also looks for
the shortest ejection chain of at most N steps (`chain`): the card set at a start, the cards in
its way (students or teachers; at most 8 at the first step, 3 after) taken off and set again where
they may take off others in turn, every state checked against all the rules above; summary
"chain_cards"."""
import sys
import collections
import xml.etree.ElementTree as ET

CHAIN = 0
if len(sys.argv) > 4 and sys.argv[3] == "--chain":
    CHAIN = int(sys.argv[4])
    del sys.argv[3:5]
if len(sys.argv) < 3:
    sys.exit(__doc__)
r = ET.parse(sys.argv[1]).getroot()
days = [d.findtext("Name") for d in r.find("Days_List").findall("Day")]
hours = [h.findtext("Name") for h in r.find("Hours_List").findall("Hour")]
D, H = len(days), len(hours)
acts = {a.findtext("Id").strip(): a for a in r.iter("Activity") if (a.findtext("Active") or "true") == "true"}


def active(c):
    return (c.findtext("Active") or "true") == "true" and (c.findtext("Weight_Percentage") or "100").strip() == "100"


maxday, cont = {}, {}
off = collections.defaultdict(set)
breaks = set()
mindays = collections.defaultdict(list)
allowed = {}
for c in r.find("Time_Constraints_List"):
    if not active(c):
        continue
    if c.tag == "ConstraintTeacherMaxHoursDaily": maxday[c.findtext("Teacher_Name")] = int(c.findtext("Maximum_Hours_Daily"))
    if c.tag == "ConstraintTeachersMaxHoursDaily": maxday[None] = int(c.findtext("Maximum_Hours_Daily"))
    if c.tag in ("ConstraintTeachersMaxHoursContinuously", "ConstraintTeacherMaxHoursContinuously"):
        cont[c.findtext("Teacher_Name")] = int(c.findtext("Maximum_Hours_Continuously"))
    if c.tag in ("ConstraintTeachersMaxGapsPerDay", "ConstraintTeacherMaxGapsPerDay", "ConstraintTeachersMaxGapsPerWeek",
                 "ConstraintTeacherMaxGapsPerWeek", "ConstraintTeachersMinHoursDaily", "ConstraintTeacherMinHoursDaily",
                 "ConstraintStudentsMaxGapsPerWeek", "ConstraintStudentsSetMaxGapsPerWeek"):
        sys.exit("swapcount.py: %s is not counted; use a school without it" % c.tag)
    if c.tag == "ConstraintTeacherNotAvailableTimes":
        for t in c.findall("Not_Available_Time"):
            off[c.findtext("Teacher")].add((days.index(t.findtext("Day")), hours.index(t.findtext("Hour"))))
    if c.tag == "ConstraintBreakTimes":
        for b in c.findall("Break_Time"):
            breaks.add((days.index(b.findtext("Day")), hours.index(b.findtext("Hour"))))
    if c.tag == "ConstraintMinDaysBetweenActivities":
        ids = [x.text.strip() for x in c.findall("Activity_Id")]
        for i in ids:
            mindays[i].append((int(c.findtext("MinDays")), [j for j in ids if j != i]))
    if c.tag in ("ConstraintActivityPreferredTimeSlots", "ConstraintActivityPreferredStartingTimes",
                 "ConstraintActivityPreferredStartingTime"):
        i = c.findtext("Activity_Id").strip()
        if c.tag == "ConstraintActivityPreferredStartingTime":
            starts = {(days.index(c.findtext("Preferred_Day")), hours.index(c.findtext("Preferred_Hour")))}
            slots = False
        else:
            slots = c.tag.endswith("TimeSlots")
            tag = "Preferred_Time_Slot" if slots else "Preferred_Starting_Time"
            starts = {(days.index(x.findtext("Preferred_Day")), hours.index(x.findtext("Preferred_Hour"))) for x in c.findall(tag)}
        old = allowed.get(i)
        allowed[i] = (old[0] & starts if old else starts, slots)

rooms = {}
sp = r.find("Space_Constraints_List")
for c in (sp if sp is not None else []):
    if not active(c):
        continue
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
    else:
        continue
    for i in ids:
        rooms[i] = rooms[i] & rs if i in rooms else set(rs)

atoms = collections.defaultdict(set)
year_of = {}
for y in r.find("Students_List").findall("Year"):
    yn = y.findtext("Name")
    for g in y.findall("Group"):
        gn = g.findtext("Name")
        subs = [x.findtext("Name") for x in g.findall("Subgroup")] or [gn]
        for x in subs:
            atoms[x].add(x)
            year_of[x] = yn
        atoms[gn] |= set(subs)
        atoms[yn] |= set(subs)
    if not y.findall("Group"):
        atoms[yn].add(yn)
        year_of[yn] = yn

dur, teach, studs = {}, {}, {}
for i, a in acts.items():
    dur[i] = int(a.findtext("Duration") or 1)
    teach[i] = frozenset(t.text for t in a.findall("Teacher"))
    studs[i] = frozenset().union(*[atoms.get(s.text, {s.text}) for s in a.findall("Students")])

# Components: subgroups joined by shared activities.
parent = {}


def find(x):
    while parent.setdefault(x, x) != x:
        parent[x] = parent[parent[x]]
        x = parent[x]
    return x


for i in acts:
    s = sorted(studs[i])
    for x in s[1:]:
        parent[find(x)] = find(s[0])
comp_of = {i: find(min(studs[i])) for i in acts if studs[i]}

start = {}
unplaced = []
for line in open(sys.argv[2], encoding="utf-8"):
    f = line.rstrip("\n").split("\t")
    if f[0] != "card" or not f[3].startswith("fet:"):
        continue
    if f[4] == "1":
        start[f[3][4:]] = (int(f[6]), int(f[7]) - 1)
    else:
        unplaced.append(f[3][4:])
if len(sys.argv) > 3:
    unplaced = [i for i in unplaced if i in sys.argv[3:]]


def cells(i, s):
    return [(s[0], s[1] + k) for k in range(dur[i])]


tcell = collections.defaultdict(set)   # (teacher, cell) -> cards
scell = collections.defaultdict(set)   # (subgroup, cell) -> cards
at = collections.defaultdict(set)      # cell -> cards
tcards = collections.defaultdict(set)  # teacher -> placed cards


def lay(i, s):
    """Card i entered at start s in the grids of cells, teachers and subgroups."""
    for c in cells(i, s):
        at[c].add(i)
        for t in teach[i]:
            tcell[t, c].add(i)
        for x in studs[i]:
            scell[x, c].add(i)
    for t in teach[i]:
        tcards[t].add(i)


def lift(i, s):
    """Card i at start s taken out of the grids (the reverse of lay)."""
    for c in cells(i, s):
        at[c].discard(i)
        for t in teach[i]:
            tcell[t, c].discard(i)
        for x in studs[i]:
            scell[x, c].discard(i)
    for t in teach[i]:
        tcards[t].discard(i)


for i, s in start.items():
    lay(i, s)
by_comp = collections.defaultdict(list)
by_year = collections.defaultdict(list)
for i in start:
    if i in comp_of:
        by_comp[comp_of[i]].append(i)
    for y in {year_of.get(x) for x in studs[i]}:
        by_year[y].append(i)


def limit(table, t, default):
    return table.get(t, table.get(None, default))


def rooms_fit(new, where):
    """Whether every room-bound card standing (in the state `new` says) at the cells `where` can
    keep one of its rooms: an exact search over the cards joined to them by a shared cell and a
    room they may both use."""
    def pos(j):
        return new[j] if j in new else start.get(j)
    def standing(c):
        out = {j for j in at[c] if j not in new}
        out |= {j for j, s in new.items() if c in cells(j, s)}
        return out
    seeds = {j for c in where for j in standing(c) if j in rooms}
    if not seeds:
        return True
    group = {}
    todo = list(seeds)
    while todo:
        j = todo.pop()
        if j in group:
            continue
        group[j] = cells(j, pos(j))
        for c in group[j]:
            for k in standing(c):
                if k not in group and k in rooms and rooms[k] & rooms[j]:
                    todo.append(k)
    # Each cell on its own first (a matching of its cards to rooms): a cell with no matching
    # refuses at once, which is where the exact search below would take longest.
    for c in {c for cs in group.values() for c in cs}:
        owner = {}
        def augment(j, seen):
            for rm in rooms[j]:
                if rm in seen:
                    continue
                seen.add(rm)
                if rm not in owner or augment(owner[rm], seen):
                    owner[rm] = j
                    return True
            return False
        for j in group:
            if c in group[j] and not augment(j, set()):
                return False
    # Then the exact search, over each set of cards joined by a shared cell and room on its own
    # (the cells' matchings settle the rest), the card with the fewest rooms left first.
    part = {j: j for j in group}

    def top(j):
        while part[j] != j:
            part[j] = part[part[j]]
            j = part[j]
        return j
    by_cell = collections.defaultdict(list)
    for j, cs in group.items():
        for c in cs:
            by_cell[c].append(j)
    for js in by_cell.values():
        for n, j in enumerate(js):
            for k in js[n + 1:]:
                if rooms[j] & rooms[k]:
                    part[top(j)] = top(k)
    parts = collections.defaultdict(list)
    for j in group:
        parts[top(j)].append(j)
    taken = set()
    budget = [200000]

    def free_rooms(j):
        return [rm for rm in rooms[j] if not any((rm, c) in taken for c in group[j])]

    def solve(left):
        if not left:
            return True
        budget[0] -= 1
        if budget[0] < 0:
            return False
        j = min(left, key=lambda k: len(free_rooms(k)))
        rest = [k for k in left if k != j]
        for rm in free_rooms(j):
            use = {(rm, c) for c in group[j]}
            taken.update(use)
            if solve(rest):
                return True
            taken.difference_update(use)
        return False
    return all(len(js) == 1 or solve(js) for js in parts.values())


def check(new):
    """None if the placed cards with the starts in `new` (card -> start; cards not yet placed
    included) keep every rule, else the first rule broken."""
    newcells = {}
    new = dict(sorted(new.items()))
    for j, s in new.items():
        cs = cells(j, s)
        if s[1] + dur[j] > H:
            return "past the day's end"
        if any(c in breaks for c in cs):
            return "break"
        if j in allowed:
            st, slots = allowed[j]
            if not (all(c in st for c in cs) if slots else s in st):
                return "preferred times"
        if any(c in off[t] for c in cs for t in teach[j]):
            return "teacher off"
        newcells[j] = cs
    tuse, suse = set(), set()
    for j, cs in newcells.items():
        for c in cs:
            for t in teach[j]:
                if (t, c) in tuse or tcell[t, c] - new.keys():
                    return "teacher busy"
                tuse.add((t, c))
    for j, cs in newcells.items():
        for c in cs:
            for x in studs[j]:
                if (x, c) in suse or scell[x, c] - new.keys():
                    return "students busy"
                suse.add((x, c))
    for j, s in new.items():
        for n, js in mindays.get(j, []):
            for k in js:
                p = new.get(k, start.get(k))
                if p is not None and abs(p[0] - s[0]) < n:
                    return "min days"
    for t in {t for j in new for t in teach[j]}:
        mine = [k for k in tcards[t] if k not in new] + [k for k in new if t in teach[k]]
        bydays = collections.defaultdict(list)
        for k in mine:
            for c in cells(k, new.get(k, start.get(k))):
                bydays[c[0]].append(c[1])
        for d, hs in bydays.items():
            if len(hs) > limit(maxday, t, 99):
                return "teacher max/day"
            hs.sort()
            run = best = 0
            for a, b in zip([None] + hs, hs):
                run = run + 1 if a is not None and b == a + 1 else 1
                best = max(best, run)
            if best > limit(cont, t, 99):
                return "teacher in a row"
    if not rooms_fit(new, {c for cs in newcells.values() for c in cs}):
        return "no room"
    return None


def legal_alone(i, p):
    """The rules of the card itself at p (not the other cards')."""
    cs = cells(i, p)
    if p[1] + dur[i] > H or any(c in breaks for c in cs) or any(c in off[t] for c in cs for t in teach[i]):
        return False
    if i in allowed:
        st, slots = allowed[i]
        return all(c in st for c in cs) if slots else p in st
    return True


def widen(comp, windows, L):
    """The cards of the component at each window (day, first hour), the windows widened alike
    until no card of the component sticks out of one (a double beside a single takes it along):
    (lo, hi, card sets), or None where a widened window leaves its day or two of them meet."""
    lo, hi = 0, L
    while True:
        sets = [{j for k in range(lo, hi) for j in at[d, h + k] if comp_of.get(j) == comp and j in start}
                for d, h in windows]
        nlo, nhi = lo, hi
        for js, (d, h) in zip(sets, windows):
            for j in js:
                nlo = min(nlo, start[j][1] - h)
                nhi = max(nhi, start[j][1] + dur[j] - h)
        if (nlo, nhi) == (lo, hi):
            break
        lo, hi = nlo, nhi
    for n, (d, h) in enumerate(windows):
        if h + lo < 0 or h + hi > H:
            return None
        for d2, h2 in windows[n + 1:]:
            if d2 == d and abs(h2 - h) < hi - lo:
                return None
    return lo, hi, sets


def shifted(js, src, dst):
    return {j: (start[j][0] + dst[0] - src[0], start[j][1] + dst[1] - src[1]) for j in js}


def eject_all(i, p, block, budget):
    """A chain: the cards in the way at p taken off, the card set at p, each card taken off placed
    again at any start (a search over them together): a re-placement, or None."""
    order = sorted(block, key=lambda j: -dur[j])
    new = {i: p}
    for j in order:
        new[j] = None
    starts = [(d, h) for d in range(D) for h in range(H)]

    def rec(k):
        if k == len(order):
            return True
        j = order[k]
        for s in starts:
            budget[0] -= 1
            if budget[0] < 0:
                return False
            if s == start[j] or s[1] + dur[j] > H:
                continue
            new[j] = s
            trial = {x: y for x, y in new.items() if y is not None}
            trial.update({x: start[x] for x in order[k + 1:]})   # still standing, as far as the check goes
            # The cards not yet placed again must not be counted where they stood.
            for x in order[k + 1:]:
                del trial[x]
            if check_partial(trial, order[k + 1:]) is None and rec(k + 1):
                return True
        new[j] = None
        return False
    return dict(new) if rec(0) else None


def check_partial(new, off_cards):
    """check(new) with the cards off_cards taken off the timetable (standing nowhere)."""
    saved = {x: start.pop(x) for x in off_cards}
    for x, s in saved.items():
        lift(x, s)
    try:
        return check(new)
    finally:
        for x, s in saved.items():
            start[x] = s
            lay(x, s)


def chain(i, steps, budget, widest=3):
    """An ejection chain of at most `steps` steps: the card set at a start, the cards in its way
    (students or teachers, at most `widest`; 8 at the first step) taken off, each of them set
    again where it may take off others in turn while steps are left; every state on the way
    checked against all the rules (rooms and teachers' limits too). The starts and cards taken
    off of the first chain found, or None (also once `budget` checks are spent)."""
    st = {}

    def standing(c):
        out = {k for k in at[c] if k not in st}
        out |= {k for k, s in st.items() if s is not None and c in cells(k, s)}
        return out

    def rec(pending, left, first):
        if not pending:
            return True
        j, rest = pending[0], pending[1:]
        for d in range(D):
            for h in range(H - dur[j] + 1):
                s = (d, h)
                if s == start.get(j) or not legal_alone(j, s):
                    continue
                cs = cells(j, s)
                block = {k for c in cs for k in standing(c) if k != j and (teach[k] & teach[j] or studs[k] & studs[j])}
                if block and (left == 0 or len(block) > (8 if first else widest)):
                    continue
                if any(k in allowed for k in block):
                    continue
                budget[0] -= 1
                if budget[0] < 0:
                    return False
                saved = {k: st.get(k, "absent") for k in block | {j}}
                st[j] = s
                for k in block:
                    st[k] = None
                placed = {k: v for k, v in st.items() if v is not None}
                if check_partial(placed, [k for k, v in st.items() if v is None and k in start]) is None and \
                        rec(sorted(block, key=lambda k: -dur[k]) + rest, left - (1 if block else 0), False):
                    return True
                for k, v in saved.items():
                    if v == "absent":
                        del st[k]
                    else:
                        st[k] = v
                if budget[0] < 0:
                    return False
        return False
    return dict(st) if rec([i], steps, True) else None


KINDS = ("exchange", "rotation", "swap", "relocate", "eject")
summary = collections.Counter()
for i in unplaced:
    L = dur[i]
    count = collections.Counter()
    why = {k: collections.Counter() for k in KINDS}
    tried = 0
    found = []
    comp = comp_of.get(i)
    windows = [(d, h) for d in range(D) for h in range(H - L + 1)
               if not any(c in breaks for c in cells(i, (d, h)))]
    holes = [q for q in windows if not any(scell[x, c] for c in cells(i, q) for x in studs[i])]
    for p in windows:
        if not legal_alone(i, p):
            continue
        tried += 1
        wp = cells(i, p)
        sblock = {j for c in wp for x in studs[i] for j in scell[x, c]}
        tblock = {j for c in wp for t in teach[i] for j in tcell[t, c]}
        if sblock and comp is not None:
            # Two windows exchanged: p's contents to the hole q, q's to p.
            for q in holes:
                w = widen(comp, [p, q], L)
                if w is None:
                    why["exchange"]["widened past the day or onto itself"] += 1
                    continue
                new = shifted(w[2][0], p, q)
                new.update(shifted(w[2][1], q, p))
                new[i] = p
                bad = check(new)
                if bad:
                    why["exchange"][bad] += 1
                else:
                    count["exchange"] += 1
                    found.append(("exchange", p, q, w[1] - w[0]))
            # Three windows rotated: p's contents to q, q's to the hole r, r's to p.
            for r in holes:
                for q in windows:
                    if q in (p, r):
                        continue
                    w = widen(comp, [p, q, r], L)
                    if w is None:
                        why["rotation"]["widened past the day or onto itself"] += 1
                        continue
                    new = shifted(w[2][0], p, q)
                    new.update(shifted(w[2][1], q, r))
                    new.update(shifted(w[2][2], r, p))
                    new[i] = p
                    bad = check(new)
                    if bad:
                        why["rotation"][bad] += 1
                    else:
                        count["rotation"] += 1
                        found.append(("rotation", p, q, r, w[1] - w[0]))
        block = sblock | tblock
        if block:
            if len(block) <= 8:
                got = eject_all(i, p, block, [200000])
                if got:
                    count["eject"] += 1
                    found.append(("eject", p, got))
                else:
                    why["eject"]["no re-placement"] += 1
            else:
                why["eject"]["more than 8 cards in the way"] += 1
            cands = [block] if len(block) == 1 else []
            if len(block) > 1:
                why["swap"]["several cards block"] += 1
                why["relocate"]["several cards block"] += 1
        else:
            if check({i: p}) is None:
                found.append(("free", p))
                summary["free starts"] += 1
                continue
            rb = {j for c in wp for j in at[c] if j in rooms and i in rooms and rooms[j] & rooms[i]}
            tb = {k for t in teach[i] for k in tcards[t] if start[k][0] == p[0]}
            cands = [{j} for j in sorted(rb | tb)]
        for cset in cands:
            (x,) = cset
            if x in allowed:
                continue
            for y in {k for yy in {year_of.get(s) for s in studs[x]} for k in by_year[yy]}:
                if y == x or y in allowed or start[y] == start[x]:
                    continue
                bad = check({x: start[y], y: start[x], i: p})
                if bad:
                    why["swap"][bad] += 1
                else:
                    count["swap"] += 1
                    found.append(("swap", p, x, y))
            for d2 in range(D):
                for h2 in range(H - dur[x] + 1):
                    if (d2, h2) == start[x]:
                        continue
                    bad = check({x: (d2, h2), i: p})
                    if bad:
                        why["relocate"][bad] += 1
                    else:
                        count["relocate"] += 1
                        found.append(("relocate", p, x, (d2, h2)))
    a = acts[i]
    print("activity %s length %d teachers %s students %d subgroups: starts %d, hole windows %s; %s" % (
        i, L, sorted(teach[i]), len(studs[i]), tried, holes, ", ".join("%s %d" % (k, count[k]) for k in KINDS)))
    for kind in KINDS:
        print("    %s refused: %s" % (kind, dict(why[kind].most_common())))
    for f in found[:12]:
        print("    found", f)
    if CHAIN:
        # The shortest ejection chain up to CHAIN steps (each search complete within its widths
        # unless its budget of checks runs out).
        for k in range(1, CHAIN + 1):
            b = [100000]
            got = chain(i, k, b)
            if got or b[0] < 0:
                break
        state = "found, %d cards moved" % (len(got) - 1) if got else ("budget spent" if b[0] < 0 else "none")
        print("    chain of at most %d steps: %s" % (k, state), got or "")
        count["chain"] += bool(got)
    summary["left"] += 1
    summary["with_hole"] += bool(holes)
    for kind in KINDS:
        summary[kind + "_cards"] += count[kind] > 0
        summary[kind] += count[kind]
    summary["chain_cards"] += count["chain"]
print("SUMMARY " + " ".join("%s=%d" % (k, summary[k]) for k in ["left", "with_hole"] + [
    x for k in KINDS for x in (k + "_cards", k)] + ["free starts"] + (["chain_cards"] if CHAIN else [])))
