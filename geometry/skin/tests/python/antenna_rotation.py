"""Rotation of a placed antenna from three angles (degrees), and the polar
and azimuth angles of its z and x axes, from SciPy and NumPy.

Reads "a b c" per line; writes the nine entries of R (row by row) and then
thetaZ phiZ thetaX phiX, all with 17 significant digits.
"""
import sys

import numpy as np
from scipy.spatial.transform import Rotation

for line in sys.stdin:
    if not line.strip():
        continue
    a, b, c = (float(x) for x in line.split())
    # About z by -a, then y by -b, then x by +c, composed in that order.
    r = Rotation.from_euler("ZYX", [-a, -b, c], degrees=True).as_matrix()
    pz = np.arctan2(r[1, 2], r[0, 2])
    tz = np.arctan2(r[0, 2] * np.cos(pz) + r[1, 2] * np.sin(pz), r[2, 2])
    px = np.arctan2(r[1, 0], r[0, 0])
    tx = np.arctan2(r[0, 0] * np.cos(px) + r[1, 0] * np.sin(px), r[2, 0])
    values = list(r.reshape(9)) + [np.degrees(v) for v in (tz, pz, tx, px)]
    print(" ".join("%.17g" % v for v in values))
