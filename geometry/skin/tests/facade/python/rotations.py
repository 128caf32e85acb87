#!/usr/bin/env python3
"""Reads lines "a b c" (degrees). For each prints, on one line, the nine
entries row by row of Rotation.from_euler('ZYX', [-a, -b, c],
degrees=True).as_matrix(), then thetaZ phiZ thetaX phiX in degrees: the
polar angle (arccos of the z component) and azimuth (arctan2 of y and x) of
the matrix's third and first columns."""
import sys

import numpy as np
from scipy.spatial.transform import Rotation


def main():
    for line in sys.stdin:
        if not line.strip():
            continue
        a, b, c = (float(v) for v in line.split())
        m = Rotation.from_euler('ZYX', [-a, -b, c], degrees=True).as_matrix()
        angles = []
        for column in (2, 0):
            v = m[:, column]
            angles.append(np.degrees(np.arccos(np.clip(v[2], -1.0, 1.0))))
            angles.append(np.degrees(np.arctan2(v[1], v[0])))
        print(" ".join(repr(float(x)) for x in list(m.reshape(9)) + angles))


if __name__ == "__main__":
    main()
