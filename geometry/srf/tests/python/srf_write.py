#!/usr/bin/env python3
"""Writes an SRF file with scipy.io.FortranFile.write_record, one record per
frame (header bytes and values), for the C++ test to read with FacetFile:

    'P' triangle, group -3:        vertices 1..9
    'p' quadrilateral:             vertices 0..11, volumes 7 and -8
    'N' surface:                   nu = nv = 2, cu = 1, cv = 2, nb = 1 with dimension 2,
                                   hole origin 1; value 0 computed with NumPy
    'M' material, group 4:         "FR4" padded to "FR4 "
    'H' hinge:                     name "axis", type "rev", one point 0..9, groups 1 and 2
    'x', group2 -1:                three values carried unchanged"""

import sys
import warnings

import numpy as np
from scipy.io import FortranFile

# Frame lengths are signed 32-bit fields, as the format defines them.
warnings.filterwarnings("ignore", "Given a dtype which is not unsigned")


def header(letter, n, group=0, group2=0):
    return np.array([ord(letter), min(n, 255), group & 0xFF, group2 & 0xFF], dtype=np.uint8).tobytes()


def record(f, letter, values, group=0, group2=0):
    body = np.asarray(values).astype("<u4", copy=False).tobytes() if len(values) else b""
    f.write_record(np.frombuffer(header(letter, len(body) // 4, group, group2) + body, dtype=np.uint8))


def f32(*values):
    return np.array(values, dtype="<f4").view("<u4")


def i32(*values):
    return np.array(values, dtype="<i4").view("<u4")


def text(s):
    raw = s.encode()
    raw += b" " * (-len(raw) % 4)
    return np.frombuffer(raw, dtype="<u4")


def main():
    with FortranFile(sys.argv[1], "w", header_dtype="<i4") as f:
        record(f, "P", f32(*range(1, 10)), group=-3)
        record(f, "p", np.concatenate([f32(*range(12)), i32(7, -8)]))
        nu, nv, cu, cv, nb, dims = 2, 2, 1, 2, 1, [2]
        body = [nu, nv, cu, cv, nb, 1] + [0, 1] + [0, 1] + [0, 0, 0, 1, 1, 0, 0, 0.5] + dims + [0, 0, 1, 1]
        count = 6 + nu + nv + 4 * cu * cv + nb + 2 * int(np.sum(dims))
        record(f, "N", f32(count, *body))
        record(f, "M", text("FR4"), group=4)
        hinge = np.concatenate([i32(4), text("axis"), i32(4), text("rev"), i32(1), f32(*range(10)), i32(2, 1, 2)])
        record(f, "H", hinge, group2=1)
        record(f, "x", i32(1, 2, 3), group2=-1)


if __name__ == "__main__":
    main()
