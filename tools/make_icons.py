#!/usr/bin/env python3
"""Writes the module's menu icons 10001-10003 as plain-text PPM files.

Each icon is drawn on an 18 by 18 grid and written twice: at 18x18 ("<id>&96.ppm") and at 36x36
("<id>&192.ppm", every grid cell two pixels wide). Run from the repository root:
    python3 tools/make_icons.py
"""
import os

GRID = 18
BACKGROUND = (255, 255, 255)
FRAME = (40, 70, 120)
GRID_LINE = (150, 170, 200)
CHECK = (30, 140, 60)
ROW = (90, 90, 90)


def blank():
    return [[BACKGROUND] * GRID for _ in range(GRID)]


def frame(cells):
    for i in range(1, GRID - 1):
        cells[1][i] = cells[GRID - 2][i] = FRAME
        cells[i][1] = cells[i][GRID - 2] = FRAME


def grid_lines(cells):
    for i in range(2, GRID - 2):
        for line in (6, 11):
            cells[line][i] = GRID_LINE
            cells[i][line] = GRID_LINE


def check_mark(cells):
    points = [(4, 9), (5, 10), (6, 11), (7, 12), (8, 11), (9, 10), (10, 9), (11, 8), (12, 7), (13, 6)]
    for x, y in points:
        for dy in (0, 1):
            cells[y + dy][x] = CHECK


def list_rows(cells):
    for y in (5, 8, 11, 14):
        for x in range(4, 14):
            cells[y][x] = ROW
        cells[y][3] = CHECK


def icon_10001():
    cells = blank()
    frame(cells)
    grid_lines(cells)
    return cells


def icon_10002():
    cells = icon_10001()
    check_mark(cells)
    return cells


def icon_10003():
    cells = blank()
    frame(cells)
    list_rows(cells)
    return cells


def write_ppm(path, cells, scale):
    size = GRID * scale
    with open(path, "w", encoding="ascii") as out:
        out.write(f"P3\n{size} {size}\n255\n")
        for y in range(size):
            row = cells[y // scale]
            out.write(" ".join(f"{r} {g} {b}" for r, g, b in (row[x // scale] for x in range(size))))
            out.write("\n")


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "ICON")
    os.makedirs(folder, exist_ok=True)
    for icon_id, draw in ((10001, icon_10001), (10002, icon_10002), (10003, icon_10003)):
        cells = draw()
        write_ppm(os.path.join(folder, f"{icon_id}&96.ppm"), cells, 1)
        write_ppm(os.path.join(folder, f"{icon_id}&192.ppm"), cells, 2)


if __name__ == "__main__":
    main()
