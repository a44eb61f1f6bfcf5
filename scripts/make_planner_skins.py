#!/usr/bin/env python3
"""Writes the substitution planner's own skins (data/skins/<folder>/popis.xml and their
bitmaps): plain gradients and bars drawn here, nothing taken from elsewhere."""
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "skins")


def bmp(path, width, height, pixel):
    """A 24-bit bottom-up Windows bitmap; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        data += row
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vertical(top, bottom, height):
    return lambda x, y: mix(top, bottom, y / max(1, height - 1))


def horizontal(left, right, width):
    return lambda x, y: mix(left, right, x / max(1, width - 1))


def hexc(c):
    return "#%02X%02X%02X" % c


def skin(folder, name, p):
    out = os.path.join(ROOT, folder)
    os.makedirs(out, exist_ok=True)
    bmp(os.path.join(out, "header.bmp"), 1, 23, vertical(p["header_top"], p["header_bottom"], 23))
    bmp(os.path.join(out, "row.bmp"), 1, 20, vertical(p["row_top"], p["row_bottom"], 20))
    bmp(os.path.join(out, "row_room.bmp"), 1, 20, vertical(p["room_top"], p["room_bottom"], 20))
    bmp(os.path.join(out, "row_other.bmp"), 1, 20, vertical(p["other_top"], p["other_bottom"], 20))
    bmp(os.path.join(out, "row_duty.bmp"), 1, 20, vertical(p["duty_top"], p["duty_bottom"], 20))
    bmp(os.path.join(out, "bar_v.bmp"), 6, 1, horizontal(p["bar_light"], p["bar_dark"], 6))
    bmp(os.path.join(out, "bar_h.bmp"), 1, 6, vertical(p["bar_light"], p["bar_dark"], 6))
    bmp(os.path.join(out, "title.bmp"), 1, 24, vertical(p["title_top"], p["title_bottom"], 24))
    bmp(os.path.join(out, "panel.bmp"), 1, 64, vertical(p["panel_top"], p["panel_bottom"], 64))
    bmp(os.path.join(out, "ok.bmp"), 8, 8, lambda x, y: (40, 160, 60))
    bmp(os.path.join(out, "no.bmp"), 8, 8, lambda x, y: (200, 40, 40))
    bmp(os.path.join(out, "add.bmp"), 8, 8, lambda x, y: (40, 90, 200))
    rows = "".join(
        '    <pozadie name="%s" img="%s" resizeable="only_width" fillcolor="%s"/>\n' % (n, f, hexc(c))
        for n, f, c in (("table_row", "row.bmp", p["row_bottom"]), ("table_row_1", "row_room.bmp", p["room_bottom"]),
                        ("table_row_2", "row_other.bmp", p["other_bottom"]), ("table_row_3", "row_duty.bmp", p["duty_bottom"])))
    xml = f"""<?xml version="1.0" encoding="utf-8"?>
<skin name="{name}">
  <color name="pozadie_zosit" rgb="{hexc(p['list'])}"/>
  <color name="panel" rgb="{hexc(p['panel_bottom'])}"/>
  <pozadie name="kto_suplovat_okolo" fillcolor="{hexc(p['frame'])}"/>
  <pozadie name="kto_suplovat" img="panel.bmp" resizeable="only_width" align="north" fillcolor="panel"/>
  <pozadie name="nazov_hodiny" img="title.bmp" resizeable="only_width" fillcolor="{hexc(p['title_bottom'])}"/>
  <pozadie name="kriteria" img="panel.bmp" resizeable="only_width" align="north" fillcolor="panel"/>
  <splitter name="vertical" width="6"><pozadie img="bar_v.bmp" resizeable="only_height"/></splitter>
  <splitter name="horizontal" width="6"><pozadie img="bar_h.bmp" resizeable="only_width"/></splitter>
  <table name="tabulka_zosit">
    <pozadie name="table_header" img="header.bmp" resizeable="only_width"/>
{rows}    <column name="stav_vyriesenia" value0="vyriesene" img0="ok.bmp" value1="kolizia" img1="no.bmp" value2="spojene" img2="add.bmp"/>
  </table>
</skin>
"""
    with open(os.path.join(out, "popis.xml"), "w", encoding="utf-8") as f:
        f.write(xml)


BLUE = dict(list=(244, 248, 253), frame=(120, 150, 195), header_top=(236, 242, 251), header_bottom=(190, 208, 235),
            row_top=(255, 255, 255), row_bottom=(235, 242, 252), room_top=(255, 255, 255), room_bottom=(231, 246, 236),
            other_top=(255, 255, 255), other_bottom=(248, 242, 228), duty_top=(255, 255, 255), duty_bottom=(240, 234, 250),
            bar_light=(170, 192, 225), bar_dark=(96, 126, 175), title_top=(214, 228, 248), title_bottom=(172, 198, 236),
            panel_top=(226, 236, 250), panel_bottom=(246, 249, 254))
SAND = dict(list=(252, 249, 242), frame=(176, 150, 110), header_top=(250, 243, 228), header_bottom=(222, 200, 160),
            row_top=(255, 254, 250), row_bottom=(246, 239, 224), room_top=(255, 254, 250), room_bottom=(232, 244, 228),
            other_top=(255, 254, 250), other_bottom=(250, 232, 214), duty_top=(255, 254, 250), duty_bottom=(238, 232, 246),
            bar_light=(214, 194, 160), bar_dark=(160, 130, 90), title_top=(246, 234, 206), title_bottom=(226, 204, 160),
            panel_top=(244, 236, 218), panel_bottom=(252, 249, 242))

if __name__ == "__main__":
    skin("planner_blue", "Blue Book", BLUE)
    skin("planner_sand", "Sand", SAND)
    sys.exit(0)
