"""Independent checks of a triangle mesh written as ASCII STL.

conformity FILE: every side is used at most twice and a side used twice
runs opposite ways in its two triangles. Prints "ok" or the first fault.
delaunay FILE: the triangles, read in the (x, y) plane, against
scipy.spatial.Delaunay of their vertices: prints "ok" when every triangle
has an empty circumcircle and the counts agree, else the first fault.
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


def delaunay(path):
    from scipy.spatial import Delaunay

    points, tris = triangles(path)
    xy = points[:, :2]
    reference = Delaunay(xy)
    if len(reference.simplices) != len(tris):
        return "count %d, scipy %d" % (len(tris), len(reference.simplices))
    scale = np.ptp(xy, axis=0).max()
    for t in tris:
        a, b, c = xy[t]
        m = np.array([[b[0] - a[0], b[1] - a[1]], [c[0] - a[0], c[1] - a[1]]])
        rhs = 0.5 * np.array([b.dot(b) - a.dot(a), c.dot(c) - a.dot(a)])
        centre = np.linalg.solve(m, rhs)
        r2 = ((a - centre) ** 2).sum()
        d2 = ((xy - centre) ** 2).sum(axis=1)
        inside = d2 < r2 - 1e-9 * scale * scale
        inside[t] = False
        if inside.any():
            return "triangle %s holds vertex %d in its circumcircle" % (list(t), int(np.argmax(inside)))
    return "ok"


if __name__ == "__main__":
    mode, path = sys.argv[1], sys.argv[2]
    print({"conformity": conformity, "delaunay": delaunay}[mode](path))
