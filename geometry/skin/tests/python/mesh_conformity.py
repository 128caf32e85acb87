"""Independent checks of a triangle mesh written as ASCII STL.

conformity FILE...: every side is used at most twice and a side used twice
runs opposite ways in its two triangles. Prints, one line per file, "ok"
or the first fault (prefixed by the file name when several are given).
count FILE: the triangle count, read in the (x, y) plane, against
scipy.spatial.Delaunay of the vertices (every triangulation of the same
points with the same hull has that count).
"""
import sys
from collections import Counter

import meshio
import numpy as np


def triangles(path):
    mesh = meshio.read(path, file_format="stl")
    points = np.asarray(mesh.points, dtype=float)
    keys = np.round(points, 9)
    unique, inverse = np.unique(keys, axis=0, return_inverse=True)
    cells = np.concatenate([np.asarray(c.data) for c in mesh.cells if c.type == "triangle"])
    return unique, inverse.reshape(-1)[cells]


def conformity(path):
    _, tris = triangles(path)
    directed = Counter()
    for a, b, c in tris:
        if len({a, b, c}) < 3:
            return "degenerate triangle"
        for u, v in ((a, b), (b, c), (c, a)):
            directed[(u, v)] += 1
    for (u, v), n in directed.items():
        if n > 1:
            return "side %d-%d runs the same way %d times" % (u, v, n)
    undirected = Counter()
    for (u, v) in directed:
        undirected[(min(u, v), max(u, v))] += 1
    for side, n in undirected.items():
        if n > 2:
            return "side %s used %d times" % (side, n)
    return "ok"


def count(path):
    from scipy.spatial import Delaunay

    points, tris = triangles(path)
    n = len(Delaunay(points[:, :2]).simplices)
    return "ok" if n == len(tris) else "count %d, scipy %d" % (len(tris), n)


if __name__ == "__main__":
    mode, paths = sys.argv[1], sys.argv[2:]
    check = {"conformity": conformity, "count": count}[mode]
    for path in paths:
        print(check(path) if len(paths) == 1 else "%s: %s" % (path, check(path)))
