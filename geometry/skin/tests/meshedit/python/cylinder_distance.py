#!/usr/bin/env python3
"""Reads "radius" on the first line, then one element a line as its corners
(x y z repeated). Prints the largest distance of an element centroid from
the cylinder of that radius about the z axis, by numpy."""
import sys

import numpy as np


def main():
    lines = [line for line in sys.stdin.read().split("\n") if line.strip()]
    radius = float(lines[0])
    worst = 0.0
    for line in lines[1:]:
        corners = np.array([float(v) for v in line.split()]).reshape(-1, 3)
        centroid = corners.mean(axis=0)
        worst = max(worst, abs(float(np.hypot(centroid[0], centroid[1])) - radius))
    print(repr(worst))


if __name__ == "__main__":
    main()
