#!/usr/bin/env python3
"""Reads "bins lo hi" on the first line, then one value a line. Prints the
bin limits numpy.linspace(lo, hi, bins + 1) as float32 on one line and the
counts of numpy.histogram(values, bins, range=(lo, hi)) on the next."""
import sys

import numpy as np


def main():
    lines = sys.stdin.read().split()
    bins, lo, hi = int(lines[0]), float(lines[1]), float(lines[2])
    values = np.array([float(v) for v in lines[3:]])
    edges = np.linspace(lo, hi, bins + 1).astype(np.float32)
    counts, _ = np.histogram(values, bins=bins, range=(lo, hi))
    print(" ".join(repr(float(e)) for e in edges))
    print(" ".join(str(int(c)) for c in counts))


if __name__ == "__main__":
    main()
