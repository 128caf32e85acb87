#!/usr/bin/env python3
"""Decodes canonical-object records without the library.

text PATH: the skin-file records, each led by a line "\tCAN_<kind>". Every
other token (split at tabs, blanks, commas and parentheses) is read with
float(). Prints per record: the keyword, its line count, whether every line
starts with a tab, then the values as float.hex().

bin PATH: binary records with struct, little-endian: per record the int32
type code, then its fields; the sphere carries an int32 scatterer flag and
its EM radius last. Prints the same value lines and finally "end" and the
bytes left over."""
import re
import struct
import sys

KINDS = {300000009: "CAN_CONE", 300000010: "CAN_SPHERE", 300000011: "CAN_ELLIPSE", 300000012: "CAN_NURBS"}


def show(value):
    return str(value) if isinstance(value, int) else float.hex(value)


def text(path):
    records = []
    for line in open(path, "r", newline="").read().split("\n"):
        if line == "":
            continue
        tokens = [t for t in re.split(r"[\t ,()]+", line) if t]
        if tokens and tokens[0].startswith("CAN_"):
            records.append([tokens[0], [], []])
            tokens = tokens[1:]
        records[-1][1].append(line)
        for t in tokens:
            records[-1][2].append(float(t))
    for keyword, lines, values in records:
        tabbed = all(l.startswith("\t") for l in lines)
        print(" ".join([keyword, str(len(lines)), str(int(tabbed))] + [show(v) for v in values]))


def binary(path):
    data = open(path, "rb").read()
    at = 0

    def take(fmt):
        nonlocal at
        values = struct.unpack_from("<" + fmt, data, at)
        at += struct.calcsize("<" + fmt)
        return list(values)

    while at < len(data):
        (code,) = take("i")
        values = []
        if code == 300000010:
            values = take("i") + take("d") + take("3d") + take("i") + take("d")
        elif code == 300000011:
            values = take("i") + take("2d") + take("3d") + take("9d")
        elif code == 300000009:
            values = take("i") + take("7d") + take("3d") + take("9d")
        elif code == 300000012:
            group, nu, nv, ku, kv = take("5i")
            values = [group, nu, nv, ku, kv]
            values += take("%dd" % (3 * nu * nv)) + take("%dd" % (nu * nv)) + take("%dd" % (ku + kv))
            count, flag = take("2i")
            sizes = take("%di" % count)
            values += [count, flag] + sizes + take("%dd" % (2 * sum(sizes)))
        else:
            print("unknown", code)
            break
        print(" ".join([KINDS[code]] + [show(v) for v in values]))
    print("end", len(data) - at)


if __name__ == "__main__":
    {"text": text, "bin": binary}[sys.argv[1]](sys.argv[2])
