#!/usr/bin/env python3
"""Checks an element layout of FSS cells with shapely. Standard input:
line 1 the element's corners (x y pairs, z = 0), line 2 the centre c,
the axes a and b (x y each) and the cell sizes w h, then one accepted cell
centre (x y) a line. Every candidate c + i w b + j h a (|i|, |j| <= 8)
whose centre the element covers and, but for the centre cell, at least
three of whose corners it covers must be accepted, and nothing else.
Prints "ok", or the cells that differ."""
import sys

from shapely.geometry import Point, Polygon


def main():
    lines = [[float(x) for x in line.split()] for line in sys.stdin if line.strip()]
    corners = lines[0]
    element = Polygon(list(zip(corners[0::2], corners[1::2])))
    cx, cy, ax, ay, bx, by, w, h = lines[1]
    accepted = {(round(x, 9), round(y, 9)) for x, y in lines[2:]}
    expected = set()
    for i in range(-8, 9):
        for j in range(-8, 9):
            qx, qy = cx + i * w * bx + j * h * ax, cy + i * w * by + j * h * ay
            if not element.covers(Point(qx, qy)):
                continue
            inside = sum(element.covers(Point(qx + sb * w * bx + sa * h * ax, qy + sb * w * by + sa * h * ay))
                         for sb in (-0.5, 0.5) for sa in (-0.5, 0.5))
            if (i, j) == (0, 0) or inside >= 3:
                expected.add((round(qx, 9), round(qy, 9)))
    if accepted == expected and len(lines) - 2 == len(accepted):
        print("ok")
    else:
        print("missing", sorted(expected - accepted), "extra", sorted(accepted - expected))


if __name__ == "__main__":
    main()
