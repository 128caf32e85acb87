#!/usr/bin/env python3
"""Reads a polyline "x y x y ..." on the first line and a segment
"x0 y0 x1 y1" on the second. Prints each point where they cross as
shapely's intersection gives it, "x y", one a line, sorted by x."""
import sys

from shapely.geometry import LineString


def main():
    lines = sys.stdin.read().split("\n")
    a = [float(v) for v in lines[0].split()]
    b = [float(v) for v in lines[1].split()]
    crossing = LineString(list(zip(a[0::2], a[1::2]))).intersection(LineString([(b[0], b[1]), (b[2], b[3])]))
    points = [crossing] if crossing.geom_type == "Point" else list(getattr(crossing, "geoms", []))
    for p in sorted(points, key=lambda q: q.x):
        print(repr(p.x), repr(p.y))


if __name__ == "__main__":
    main()
