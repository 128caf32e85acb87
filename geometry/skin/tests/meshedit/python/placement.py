#!/usr/bin/env python3
"""First line: the nine entries of M (by rows), the centre c, the shift t and
the scale s. Then points "x y z", one a line. Prints each point mapped by
A p + b with A = s M and b = c - A c + t, as NumPy computes it."""
import sys

import numpy as np


def main():
    lines = [line for line in sys.stdin.read().split("\n") if line.strip()]
    head = [float(v) for v in lines[0].split()]
    m = np.array(head[0:9]).reshape(3, 3)
    c = np.array(head[9:12])
    t = np.array(head[12:15])
    a = head[15] * m
    b = c - a @ c + t
    for line in lines[1:]:
        p = a @ np.array([float(v) for v in line.split()]) + b
        print(repr(p[0]), repr(p[1]), repr(p[2]))


if __name__ == "__main__":
    main()
