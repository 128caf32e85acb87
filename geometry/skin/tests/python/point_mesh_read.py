#!/usr/bin/env python3
"""Decodes a point-mesh stream with struct alone: per vertex a little-endian
int32 number, three doubles, an int32 count and that many int32 near
numbers; a number of 0 ends it. Prints one line per vertex:
number x y z count near... (reals with repr), then "end" and the bytes left."""
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    at = 0

    def take(fmt):
        nonlocal at
        values = struct.unpack_from(fmt, data, at)
        at += struct.calcsize(fmt)
        return values

    while True:
        (number,) = take("<i")
        if number == 0:
            break
        x, y, z = take("<3d")
        (count,) = take("<i")
        near = take("<%di" % count)
        print(" ".join([str(number), repr(x), repr(y), repr(z), str(count)] + [str(n) for n in near]))
    print("end", len(data) - at)


if __name__ == "__main__":
    main(sys.argv[1])
