#!/usr/bin/env python3
"""Decodes an edge-mesh ("1d") or patch-mesh ("2d") binary section with
struct alone and encodes it again into a second file.

Both start with the point-mesh stream (per vertex: int32 number, three
doubles, int32 count, that many int32 near numbers; 0 ends it). An edge
mesh then has per wire: int32 number, two int32 vertex numbers and an
attribute block; a patch mesh per element: int32 number, a byte double-face
flag, a byte side count, that many int32 vertex numbers, per side int32
neighbour numbers ended by 0, and an attribute block. An int32 0 ends the
section. An attribute block is an int32 count and per attribute a key and a
value, each an int32 length, the characters and a zero byte; version 20 has
no blocks.

Prints one line per record, then "end" and the bytes left.
Usage: mesh_section.py 1d|2d VERSION IN OUT"""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += struct.calcsize(fmt)
        return values

    def text(self):
        (n,) = self.take("<i")
        raw = self.data[self.at:self.at + n]
        if self.data[self.at + n] != 0:
            raise ValueError("text without its zero byte")
        self.at += n + 1
        return raw.decode("latin-1")


def text(value):
    raw = value.encode("latin-1")
    return struct.pack("<i", len(raw)) + raw + b"\0"


def main(kind, version, src, dst):
    r = Reader(open(src, "rb").read())
    out = bytearray()
    lines = []
    while True:
        (number,) = r.take("<i")
        out += struct.pack("<i", number)
        if number == 0:
            break
        x, y, z = r.take("<3d")
        (count,) = r.take("<i")
        near = r.take("<%di" % count)
        out += struct.pack("<3d", x, y, z) + struct.pack("<i", count) + struct.pack("<%di" % count, *near)
        lines.append("V%d %r %r %r %s" % (number, x, y, z, " ".join(str(n) for n in near)))
    while True:
        (number,) = r.take("<i")
        out += struct.pack("<i", number)
        if number == 0:
            break
        if kind == "1d":
            a, b = r.take("<2i")
            out += struct.pack("<2i", a, b)
            line = "S%d %d %d" % (number, a, b)
        else:
            double, sides = r.take("<2b")
            verts = r.take("<%di" % sides)
            out += struct.pack("<2b", double, sides) + struct.pack("<%di" % sides, *verts)
            neighbours = []
            for _ in range(sides):
                side = []
                while True:
                    (n,) = r.take("<i")
                    out += struct.pack("<i", n)
                    if n == 0:
                        break
                    side.append(str(n))
                neighbours.append(" ".join(side))
            line = "%s%d%s %s | %s" % ("T" if sides == 3 else "Q", number, " D" if double else "",
                                      " ".join(str(v) for v in verts), ",".join(neighbours))
        if version != 20:
            (count,) = r.take("<i")
            out += struct.pack("<i", count)
            pairs = []
            for _ in range(count):
                key, value = r.text(), r.text()
                out += text(key) + text(value)
                pairs.append("%s=%s" % (key, value))
            line += " {" + ";".join(pairs) + "}"
        lines.append(line)
    open(dst, "wb").write(bytes(out))
    print("\n".join(lines))
    print("end", len(r.data) - r.at)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4])
