#!/usr/bin/env python3
"""Checks how a patch's FSS cell centres were handed to the elements of its
mesh, with shapely. Standard input: "E x y x y ..." starts an element (its
corners, z = 0), each following "P x y" is a centre handed to it; "C x y"
lines list the patch's cell centres. Every centre that some element covers
must have been handed to exactly one element, one that covers it, and no
point may be handed out that is not a centre. Prints "ok" or the faults."""
import sys

from shapely.geometry import Point, Polygon


def key(x, y):
    return (round(x, 9), round(y, 9))


def main():
    elements, centres, faults = [], [], []
    for line in sys.stdin:
        f = line.split()
        if not f:
            continue
        values = [float(v) for v in f[1:]]
        if f[0] == "E":
            elements.append((Polygon(list(zip(values[0::2], values[1::2]))), []))
        elif f[0] == "P":
            elements[-1][1].append(tuple(values))
        elif f[0] == "C":
            centres.append(tuple(values))
    handed = {}
    for polygon, points in elements:
        for x, y in points:
            if not polygon.covers(Point(x, y)):
                faults.append("%g %g handed to an element that does not cover it" % (x, y))
            handed[key(x, y)] = handed.get(key(x, y), 0) + 1
    expected = {key(x, y) for x, y in centres if any(p.covers(Point(x, y)) for p, _ in elements)}
    for k in sorted(expected):
        if handed.get(k, 0) != 1:
            faults.append("%g %g handed %d times" % (k[0], k[1], handed.get(k, 0)))
    for k in sorted(set(handed) - expected):
        faults.append("%g %g is no cell centre" % k)
    print("ok" if not faults else "\n".join(faults))


main()
