#!/usr/bin/env python3
"""Reads two polygons, one a line as "x y x y ...". Prints the areas of
their intersection, difference (first less second) and union as shapely
gives them, one a line."""
import sys

from shapely.geometry import Polygon


def polygon(line):
    v = [float(t) for t in line.split()]
    return Polygon(list(zip(v[0::2], v[1::2])))


def main():
    lines = [l for l in sys.stdin.read().split("\n") if l.strip()]
    a, b = polygon(lines[0]), polygon(lines[1])
    print(repr(a.intersection(b).area))
    print(repr(a.difference(b).area))
    print(repr(a.union(b).area))


if __name__ == "__main__":
    main()
