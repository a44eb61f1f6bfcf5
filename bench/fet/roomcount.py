#!/usr/bin/env python3
"""A plain count of the rooms of a generated timetable, independent of pux's engine: reads
`puxdump FILE.pux` (each card's place and rooms, the card carrying its FET activity id) and the
school's FET file (the rooms' not-available times and the break times, the activities' allowed
rooms). Counts:

  placed       placed cards
  roomcards    placed cards whose activity asks for a room (a 100 % preferred-room or home-room
               constraint names it)
  inroom       of them, the cards standing in a room
  double       room double bookings: cards beyond the first in one room at one day and hour
  timeoff      cards standing in a room at one of its not-available times or a break
  notallowed   cards standing in a room their activity's constraints do not allow
  free         room cards without a room for which one of their allowed rooms was free (no card
               in it, not off) at all their hours: a room a finishing step could still have given

Prints: placed roomcards inroom double timeoff notallowed free

The allowed rooms follow the conversion: the preferred rooms (100 %, active) of the activity, its
subject, its activity tags and its subject with a tag, intersected; where none names the activity, the home rooms of its teacher (an
activity of that teacher alone) and of its students sets. pux period p is FET hour p - 1; a
school of more than ten FET days (folded days) is not handled.

  roomcount.py SCHOOL.fet DUMP.txt
"""
import sys
import xml.etree.ElementTree as ET


def unesc(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def active(c):
    return (c.findtext("Active") or "true").strip() == "true" and float(c.findtext("Weight_Percentage") or "100") >= 100


def main():
    fet, dump = sys.argv[1], sys.argv[2]
    root = ET.parse(fet).getroot()
    days = [d.findtext("Name") for d in root.find("Days_List").findall("Day")]
    hours = [h.findtext("Name") for h in root.find("Hours_List").findall("Hour")]
    if len(days) > 10:
        sys.exit("roomcount.py: more than ten FET days (folded days) are not handled")
    acts = {}
    for a in root.iter("Activity"):
        ident = (a.findtext("Id") or "").strip()
        acts[ident] = {
            "subject": a.findtext("Subject"),
            "teachers": [t.text for t in a.findall("Teacher")],
            "students": [s.text for s in a.findall("Students")],
            "tags": [t.text for t in a.findall("Activity_Tag")],
        }
    off = set()  # (room, day index, hour index)
    room_names = [r.findtext("Name") for r in root.iter("Room")]
    by_activity, by_subject, by_tag, by_subject_tag, home_teacher, home_students = {}, {}, {}, {}, {}, {}

    def rooms_of(c):
        one = c.findtext("Room")
        return {one} if one is not None else {r.text for r in c.findall("Preferred_Room")}

    for c in root.find("Time_Constraints_List") or []:
        if c.tag == "ConstraintBreakTimes" and active(c):
            for t in c.findall("Break_Time"):
                for room in room_names:
                    off.add((room, days.index(t.findtext("Day")), hours.index(t.findtext("Hour"))))
    for c in root.find("Space_Constraints_List") or []:
        if not active(c):
            continue
        if c.tag == "ConstraintRoomNotAvailableTimes":
            room = c.findtext("Room")
            for t in c.findall("Not_Available_Time"):
                off.add((room, days.index(t.findtext("Day")), hours.index(t.findtext("Hour"))))
        elif c.tag in ("ConstraintActivityPreferredRoom", "ConstraintActivityPreferredRooms"):
            by_activity.setdefault(c.findtext("Activity_Id").strip(), []).append(rooms_of(c))
        elif c.tag in ("ConstraintSubjectPreferredRoom", "ConstraintSubjectPreferredRooms"):
            by_subject.setdefault(c.findtext("Subject"), []).append(rooms_of(c))
        elif c.tag in ("ConstraintActivityTagPreferredRoom", "ConstraintActivityTagPreferredRooms"):
            by_tag.setdefault(c.findtext("Activity_Tag"), []).append(rooms_of(c))
        elif c.tag in ("ConstraintSubjectActivityTagPreferredRoom", "ConstraintSubjectActivityTagPreferredRooms"):
            by_subject_tag.setdefault((c.findtext("Subject"), c.findtext("Activity_Tag")), []).append(rooms_of(c))
        elif c.tag in ("ConstraintTeacherHomeRoom", "ConstraintTeacherHomeRooms"):
            home_teacher.setdefault(c.findtext("Teacher"), []).append(rooms_of(c))
        elif c.tag in ("ConstraintStudentsSetHomeRoom", "ConstraintStudentsSetHomeRooms"):
            home_students.setdefault(c.findtext("Students"), []).append(rooms_of(c))

    def allowed(ident):
        a = acts.get(ident)
        if a is None:
            return None
        sets = by_activity.get(ident, []) + by_subject.get(a["subject"], [])
        for t in a["tags"]:
            sets += by_tag.get(t, []) + by_subject_tag.get((a["subject"], t), [])
        if not sets:
            if len(a["teachers"]) == 1:
                sets += home_teacher.get(a["teachers"][0], [])
            for s in a["students"]:
                sets += home_students.get(s, [])
        if not sets:
            return None
        out = set(sets[0])
        for s in sets[1:]:
            out &= s
        return out

    placed = roomcards = inroom = timeoff = notallowed = 0
    use = {}
    waiting = []  # (allowed rooms, day, period, length) of the room cards without a room
    for line in open(dump, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if f[0] != "card" or f[4] != "1":
            continue
        placed += 1
        ident = f[3][4:] if f[3].startswith("fet:") else None
        day, period, length = int(f[6]), int(f[7]), max(int(f[8]), 1)
        rooms = [unesc(r) for r in f[9:] if r]
        ok = allowed(ident)
        if ok is not None:
            roomcards += 1
            inroom += 1 if rooms else 0
            if not rooms:
                waiting.append((ok, day, period, length))
            if any(r not in ok for r in rooms):
                notallowed += 1
        if any((r, day, p - 1) in off for r in rooms for p in range(period, period + length)):
            timeoff += 1
        for r in rooms:
            for p in range(period, period + length):
                use[(r, day, p)] = use.get((r, day, p), 0) + 1
    double = sum(n - 1 for n in use.values() if n > 1)
    free = sum(
        1
        for ok, day, period, length in waiting
        if any(all((r, day, p) not in use and (r, day, p - 1) not in off for p in range(period, period + length)) for r in ok)
    )
    print(placed, roomcards, inroom, double, timeoff, notallowed, free)


main()
