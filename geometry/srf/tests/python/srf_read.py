#!/usr/bin/env python3
"""Reads an SRF file twice, with a plain struct reader and with
scipy.io.FortranFile, and prints every record for the C++ test to compare
with what FacetFile's getters give:

    R <letter code> <group> <group 2> <value count>
    F <values as little-endian float32>
    I <values as little-endian int32>
    D <decoded fields>          ('E': lower, upper, y, height; 'F': upper, y)
    END <record count>

Exits 1 when the two readers disagree, a frame is damaged, the count byte is
not min(n, 255), or an 'N' record's count is not what its sizes need.
With --check and several files it only checks them."""

import struct
import sys
import warnings

import numpy as np
from scipy.io import FortranFile

# Frame lengths are signed 32-bit fields, as the format defines them.
warnings.filterwarnings("ignore", "Given a dtype which is not unsigned")


def struct_records(path):
    data = open(path, "rb").read()
    records, at = [], 0
    while at < len(data):
        (length,) = struct.unpack_from("<i", data, at)
        if length < 4 or at + 8 + length > len(data):
            sys.exit("damaged frame at %d" % at)
        body = data[at + 4:at + 4 + length]
        (trailer,) = struct.unpack_from("<i", data, at + 4 + length)
        if trailer != length:
            sys.exit("trailer %d != %d at %d" % (trailer, length, at))
        n = (length - 4) // 4
        if body[1] != min(n, 255):
            sys.exit("count byte %d for %d values" % (body[1], n))
        records.append(body)
        at += 8 + length
    return records


def fortran_records(path):
    records = []
    with FortranFile(path, "r", header_dtype="<i4") as f:
        while True:
            try:
                records.append(f.read_record("u1").tobytes())
            except Exception:  # end of file
                return records


def nurbs_count(values):
    f = values.view("<f4")
    nu, nv, cu, cv, nb = (int(x) for x in f[1:6])
    at = 7 + nu + nv + 4 * cu * cv
    dims = np.trunc(f[at:at + nb]).astype(np.int64)
    return 6 + nu + nv + 4 * cu * cv + nb + 2 * int(dims.sum())


def unit(v):
    n = np.linalg.norm(v)
    return v / n if n > 1e-16 else np.zeros(3)


def checked_records(path):
    plain, fortran = struct_records(path), fortran_records(path)
    if plain != fortran:
        sys.exit("%s: struct and FortranFile readers disagree" % path)
    for body in plain:
        if body[0] == ord("N"):
            values = np.frombuffer(body[4:], dtype=np.uint8)
            count = nurbs_count(values)
            if values.view("<f4")[0] != count or len(values) // 4 != count + 1:
                sys.exit("%s: 'N' record of %d values, its sizes need %d" % (path, len(values) // 4, count + 1))
    return plain


def main():
    if sys.argv[1] == "--check":
        for path in sys.argv[2:]:
            checked_records(path)
        return
    plain = checked_records(sys.argv[1])
    for body in plain:
        letter, group, group2 = body[0], struct.unpack("b", body[2:3])[0], struct.unpack("b", body[3:4])[0]
        values = np.frombuffer(body[4:], dtype=np.uint8)
        floats, ints = values.view("<f4"), values.view("<i4")
        print("R", letter, group, group2, len(ints))
        print("F", *(repr(float(x)) for x in floats))
        print("I", *(int(x) for x in ints))
        d = floats.astype(np.float64)
        if letter == ord("E") and len(d) == 15:
            c, z, x = d[0:3], d[3:6], d[6:9]
            print("D", *(repr(float(v)) for v in np.concatenate(
                [c - z * d[11], c + z * d[13], unit(np.cross(z, x)), [d[11] + d[13]]])))
        if letter == ord("F") and len(d) == 17:
            c, z, x = d[0:3], d[3:6], d[6:9]
            print("D", *(repr(float(v)) for v in np.concatenate([c + z * d[12], unit(np.cross(z, x))])))
    print("END", len(plain))


if __name__ == "__main__":
    main()
