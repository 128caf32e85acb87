#!/usr/bin/env python3
"""Polar angle and azimuth (degrees) of the model's z and x axes, the third
and first columns of a rotation given as nine numbers row by row, from
NumPy's spherical angles: theta = arccos(z / |v|), phi = arctan2(y, x)."""
import sys

import numpy as np

m = np.array([float(v) for v in sys.argv[1:10]]).reshape(3, 3)
out = []
for column in (2, 0):
    v = m[:, column]
    v = np.where(np.abs(v) < 1e-12, 0.0, v)
    out += [np.degrees(np.arccos(v[2] / np.linalg.norm(v))), np.degrees(np.arctan2(v[1], v[0]))]
print(" ".join("%.9f" % a for a in out))
