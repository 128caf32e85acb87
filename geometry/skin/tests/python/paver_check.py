#!/usr/bin/env python3
"""Checks a paved patch. XYZ and UV are STL files (read with meshio) of the
same triangles (quadrilaterals as two) in space and in the (u, v) plane
(z = 0); BOUNDARY holds the loaded front edges in (u, v), one "u0 v0 u1 v1"
line each. Prints "ok" when
- every interior side is used exactly twice, in opposite directions,
- every side used once is the reverse of a loaded front edge, and every
  front edge is such a side,
- V - E + F equals EULER,
- every triangle runs counter-clockwise in (u, v),
- the area in space equals AREA within 1e-9 relative (AREA <= 0: not checked),
else one line per fault.
Usage: paver_check.py XYZ UV BOUNDARY AREA EULER"""
import sys
from collections import Counter

import meshio
import numpy as np


def triangles(path):
    mesh = meshio.read(path)
    return mesh.points[mesh.cells_dict["triangle"]]


def key(p):
    return (round(float(p[0]), 9), round(float(p[1]), 9))


def main(argv):
    xyz, uv = triangles(argv[1]), triangles(argv[2])
    area, euler = float(argv[4]), int(argv[5])
    faults = []
    sides = Counter()
    for t in uv:
        k = [key(p) for p in t]
        for i in range(3):
            sides[(k[i], k[(i + 1) % 3])] += 1
    once = set()
    for (s, t), count in sides.items():
        back = sides.get((t, s), 0)
        if count > 1:
            faults.append("side %r-%r used %d times one way" % (s, t, count))
        elif back == 0:
            once.add((s, t))
    front = set()
    with open(argv[3]) as f:
        for line in f:
            u0, v0, u1, v1 = (float(x) for x in line.split())
            front.add((key((u1, v1)), key((u0, v0))))
    if once != front:
        faults.append("%d open sides not on the front, %d front edges not open"
                      % (len(once - front), len(front - once)))
    points = {p for s in sides for p in s}
    edges = {frozenset(s) for s in sides}
    if len(points) - len(edges) + len(uv) != euler:
        faults.append("V - E + F = %d" % (len(points) - len(edges) + len(uv)))
    a = uv[:, 1, :2] - uv[:, 0, :2]
    b = uv[:, 2, :2] - uv[:, 0, :2]
    signed = a[:, 0] * b[:, 1] - a[:, 1] * b[:, 0]
    if (signed <= 0).any():
        faults.append("%d triangles turned in (u, v)" % int((signed <= 0).sum()))
    total = 0.5 * np.linalg.norm(np.cross(xyz[:, 1] - xyz[:, 0], xyz[:, 2] - xyz[:, 0]), axis=1).sum()
    if area > 0 and abs(total - area) > 1e-9 * area:
        faults.append("area %r, expected %r" % (total, area))
    print("\n".join(faults) if faults else "ok")


if __name__ == "__main__":
    main(sys.argv)
