#!/usr/bin/env python3
"""Reads two point sets, "x y z x y z ..." one a line. Prints "same" when
NumPy finds them equal as sets (rows sorted lexicographically, equal within
1e-12), else "different"."""
import sys

import numpy as np


def rows(line):
    a = np.array([float(v) for v in line.split()]).reshape(-1, 3)
    return a[np.lexsort((a[:, 2], a[:, 1], a[:, 0]))]


def main():
    lines = [l for l in sys.stdin.read().split("\n") if l.strip()]
    a, b = rows(lines[0]), rows(lines[1])
    print("same" if a.shape == b.shape and np.allclose(a, b, rtol=0, atol=1e-12) else "different")


if __name__ == "__main__":
    main()
