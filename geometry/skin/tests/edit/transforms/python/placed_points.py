#!/usr/bin/env python3
"""Reads the map on the first line, then the source points, a line "--",
then the points found, "x y z" one a line. The map is "place" t(3) M(9,
by rows) c(3) s for p -> s M (p - c) + c + t, or "mirror" q(3) n(3) for
p -> (I - 2 n n^T)(p - q) + q with n normalised. Prints the largest
nearest-neighbour distance (scipy cKDTree) from each mapped source point
to the points found and back, as one number."""
import sys

import numpy as np
from scipy.spatial import cKDTree


def points(lines):
    return np.array([[float(v) for v in line.split()] for line in lines if line.strip()]).reshape(-1, 3)


def main():
    lines = sys.stdin.read().split("\n")
    head = lines[0].split()
    cut = lines.index("--")
    source, found = points(lines[1:cut]), points(lines[cut + 1:])
    values = np.array([float(v) for v in head[1:]])
    if head[0] == "place":
        t, m, c, s = values[0:3], values[3:12].reshape(3, 3), values[12:15], values[15]
        mapped = s * (source - c) @ m.T + c + t
    else:
        q, n = values[0:3], values[3:6]
        n = n / np.linalg.norm(n)
        r = np.eye(3) - 2.0 * np.outer(n, n)
        mapped = (source - q) @ r.T + q
    if len(mapped) == 0 or len(found) == 0:
        print(0.0 if len(mapped) == len(found) else float("inf"))
        return
    there, _ = cKDTree(found).query(mapped)
    back, _ = cKDTree(mapped).query(found)
    print(repr(float(max(there.max(), back.max()))))


if __name__ == "__main__":
    main()
