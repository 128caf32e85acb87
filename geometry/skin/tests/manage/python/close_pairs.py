#!/usr/bin/env python3
"""Reads a distance on the first line, then points "x y z", one a line.
Prints the index pairs "i j" (i < j) closer than the distance as SciPy's
cKDTree.query_pairs finds them (strict: the radius is shrunk by 1e-12)."""
import sys

import numpy as np
from scipy.spatial import cKDTree


def main():
    lines = sys.stdin.read().split("\n")
    d = float(lines[0])
    points = np.array([[float(v) for v in line.split()] for line in lines[1:] if line.strip()])
    for i, j in sorted(cKDTree(points).query_pairs(d * (1 - 1e-12))):
        print(i, j)


if __name__ == "__main__":
    main()
