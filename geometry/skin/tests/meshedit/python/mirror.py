#!/usr/bin/env python3
"""First line: the plane's point p and normal n. Then points "x y z", one a
line. Prints each point mirrored as (I - 2 m m^T)(v - p) + p with m the unit
normal, as NumPy computes it."""
import sys

import numpy as np


def main():
    lines = [line for line in sys.stdin.read().split("\n") if line.strip()]
    head = np.array([float(v) for v in lines[0].split()])
    p, n = head[0:3], head[3:6]
    m = n / np.linalg.norm(n)
    reflect = np.eye(3) - 2.0 * np.outer(m, m)
    for line in lines[1:]:
        v = np.array([float(x) for x in line.split()])
        w = reflect @ (v - p) + p
        print(repr(w[0]), repr(w[1]), repr(w[2]))


if __name__ == "__main__":
    main()
