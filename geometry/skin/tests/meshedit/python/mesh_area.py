#!/usr/bin/env python3
"""Reads triangles, nine numbers a line (three corners x y z), and prints
the sum of their areas as NumPy computes half the cross product's norm."""
import sys

import numpy as np


def main():
    rows = [[float(v) for v in line.split()] for line in sys.stdin if line.strip()]
    if not rows:
        print(0.0)
        return
    t = np.array(rows).reshape(-1, 3, 3)
    cross = np.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0])
    print(repr(float(0.5 * np.linalg.norm(cross, axis=1).sum())))


if __name__ == "__main__":
    main()
