#!/usr/bin/env python3
"""Reads points "x y", one a line, and prints the triangles of
scipy.spatial.Delaunay over them as sorted index triples "i j k"."""
import sys

import numpy as np
from scipy.spatial import Delaunay


def main():
    points = np.array([[float(v) for v in line.split()] for line in sys.stdin if line.strip()])
    for simplex in Delaunay(points).simplices:
        print(*sorted(int(i) for i in simplex))


if __name__ == "__main__":
    main()
