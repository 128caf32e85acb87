#!/usr/bin/env python3
"""Compares a paved patch with gmsh's frontal mesher on the same outline.
MESH is an STL file of the paved triangles (read with meshio); REFERENCE is
gmsh's mesh of the outline (a .msh file, read with meshio). Prints "ok" when
the triangle counts lie within 30 % of each other, else the fault; then one
line "angles A B" with the smallest angle in degrees of MESH and of the
reference (the raw paver, before any flips or smoothing, closes its fronts
with a few slivers that the reference's smoothing does not leave).
Usage: frontal_reference.py MESH REFERENCE"""
import contextlib
import sys

import meshio
import numpy as np


def triangles(path):
    with contextlib.redirect_stdout(sys.stderr):
        mesh = meshio.read(path)
    return mesh.points[mesh.cells_dict["triangle"]]


def angles(t):
    angles = []
    for i in range(3):
        u = t[:, (i + 1) % 3] - t[:, i]
        w = t[:, (i + 2) % 3] - t[:, i]
        c = (u * w).sum(axis=1) / (np.linalg.norm(u, axis=1) * np.linalg.norm(w, axis=1))
        angles.append(np.degrees(np.arccos(np.clip(c, -1.0, 1.0))))
    return np.min(angles, axis=0)


def main(argv):
    ours, theirs = triangles(argv[1]), triangles(argv[2])
    faults = []
    if abs(len(ours) - len(theirs)) > 0.3 * len(theirs):
        faults.append("%d triangles, gmsh %d" % (len(ours), len(theirs)))
    print("\n".join(faults) if faults else "ok")
    print("angles %.2f %.2f" % (angles(ours).min(), angles(theirs).min()))


if __name__ == "__main__":
    main(sys.argv)
