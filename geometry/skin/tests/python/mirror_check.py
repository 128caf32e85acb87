#!/usr/bin/env python3
"""Checks a mirrored patch mesh: KEPT and MIRRORED are STL files (read with
meshio) of the half kept by the mirror plane through P with unit normal N
(the half where N.(P - x) > 0) and of its image. Prints "ok" when
- every kept point lies on the kept side and every image point on the other,
- the image of every kept triangle is a mirrored triangle (within 1e-12)
  whose normal is the mirrored normal (the order runs the other way),
- the union's area is twice the kept area and the kept area is that of the
  square [0, S]^2 (z = 0) clipped by the plane, computed by shapely;
else one line per fault.
Usage: mirror_check.py KEPT MIRRORED S Px Py Pz Nx Ny Nz"""
import sys

import meshio
import numpy as np
from shapely.geometry import Polygon, box


def triangles(path):
    mesh = meshio.read(path)
    return mesh.points[mesh.cells_dict["triangle"]]


def area(t):
    return 0.5 * np.linalg.norm(np.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0]), axis=1).sum()


def main(argv):
    kept, mirrored = triangles(argv[1]), triangles(argv[2])
    size = float(argv[3])
    p = np.array([float(v) for v in argv[4:7]])
    n = np.array([float(v) for v in argv[7:10]])
    faults = []
    side = lambda pts: (p - pts) @ n
    if (side(kept.reshape(-1, 3)) < -1e-12).any():
        faults.append("a kept point on the dropped side")
    if (side(mirrored.reshape(-1, 3)) > 1e-12).any():
        faults.append("an image point on the kept side")
    images = kept + 2.0 * side(kept)[..., None] * n
    normal = lambda t: np.cross(t[1] - t[0], t[2] - t[0]) / np.linalg.norm(np.cross(t[1] - t[0], t[2] - t[0]))
    for k, t in enumerate(images):
        # The same three corners in any order.
        d = np.linalg.norm(t[None, :, None, :] - mirrored[:, None, :, :], axis=3)
        match = np.flatnonzero(d.min(axis=2).max(axis=1) < 1e-12)
        if not len(match):
            faults.append("no image of kept triangle %d" % k)
            continue
        # The image runs the other way round, so its normal is the mirrored normal.
        m = normal(kept[k])
        if np.linalg.norm(normal(mirrored[match[0]]) - (m - 2.0 * (m @ n) * n)) > 1e-9:
            faults.append("image of kept triangle %d turned over" % k)
    if len(kept) != len(mirrored):
        faults.append("%d kept triangles, %d images" % (len(kept), len(mirrored)))
    a_kept, a_union = area(kept), area(np.concatenate([kept, mirrored]))
    if abs(a_union - 2 * a_kept) > 1e-12 * a_union:
        faults.append("union area %r, kept %r" % (a_union, a_kept))
    # The kept half of the square: n.x < n.P in the plane z = 0.
    c = n @ p
    g = np.array([n[0], n[1]])
    q = c * g / (g @ g)
    d = np.array([-g[1], g[0]]) * 1000.0
    half = Polygon([q + d, q - d, q - d - 1000.0 * g, q + d - 1000.0 * g])
    expected = box(0, 0, size, size).intersection(half).area
    if abs(a_kept - expected) > 1e-12 * expected:
        faults.append("kept area %r, clipped square %r" % (a_kept, expected))
    print("\n".join(faults) if faults else "ok")


if __name__ == "__main__":
    main(sys.argv)
