#!/usr/bin/env python3
"""First line: a b c, the half-plane a x + b y <= c. Second line: a polygon
"x y x y ...". Prints the area of the part shapely clips to the half-plane,
then its corners "x y", one a line (the closing repeat left out)."""
import sys

from shapely.geometry import Polygon


def main():
    lines = [line for line in sys.stdin.read().split("\n") if line.strip()]
    a, b, c = (float(v) for v in lines[0].split())
    xy = [float(v) for v in lines[1].split()]
    polygon = Polygon(list(zip(xy[0::2], xy[1::2])))
    # The half-plane as a large polygon on the kept side of the line.
    big = 1e3
    if abs(b) > abs(a):
        line = [(-big, (c + a * big) / b), (big, (c - a * big) / b)]
    else:
        line = [((c + b * big) / a, -big), ((c - b * big) / a, big)]
    (x0, y0), (x1, y1) = line
    dx, dy = -a, -b
    norm = (a * a + b * b) ** 0.5
    dx, dy = dx / norm * 2 * big, dy / norm * 2 * big
    half = Polygon([(x0, y0), (x1, y1), (x1 + dx, y1 + dy), (x0 + dx, y0 + dy)])
    kept = polygon.intersection(half)
    print(repr(kept.area))
    if kept.is_empty:
        return
    for x, y in list(kept.exterior.coords)[:-1]:
        print(repr(x), repr(y))


if __name__ == "__main__":
    main()
