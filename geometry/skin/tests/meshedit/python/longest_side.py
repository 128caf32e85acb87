#!/usr/bin/env python3
"""Reads one mesh side a line (x1 y1 z1 x2 y2 z2) and prints the length of
the longest, from numpy.linalg.norm."""
import sys

import numpy as np


def main():
    sides = np.loadtxt(sys.stdin, ndmin=2)
    print(repr(float(np.linalg.norm(sides[:, 3:6] - sides[:, 0:3], axis=1).max())))


if __name__ == "__main__":
    main()
