#!/usr/bin/env python3
"""Where the terminal's cells are in a window picture of a PTT-family screen.

usage: browse_grid.py PICTURE.ppm  ->  "LEFT TOP CELL_WIDTH CELL_HEIGHT"
The screen's title row is drawn on one background (cyan on PTT's menus and lists) from
column 0 to column 78: its box gives the grid's corner and the cell's size.
"""
import sys

CYAN = (0, 130, 132)  # the palette's cyan background


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    xs, ys = [], []
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(0, width):
            if tuple(row[x * 3:x * 3 + 3]) == CYAN:
                xs.append(x)
                ys.append(y)
    if not xs:
        raise SystemExit("no title row in the picture")
    left, top = min(xs), min(ys)
    # The first run of title rows only (the screen may show cyan further down).
    rows = set(ys)
    bottom = top
    while bottom + 1 in rows:
        bottom += 1
    cell_height = bottom - top + 1
    cell_width = (max(x for x, y in zip(xs, ys) if y == top) - left + 1) / 79
    print(left, top, round(cell_width, 3), cell_height)


if __name__ == "__main__":
    main()
