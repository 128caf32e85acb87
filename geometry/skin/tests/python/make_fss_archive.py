#!/usr/bin/env python3
"""Writes an FSS material archive with zipfile: info.txt holding the
information text and pattern.png holding a small real PNG, both stored or
deflated. Usage: make_fss_archive.py archive.zip "width height"
stored|deflated png-copy-path"""
import struct
import sys
import zipfile
import zlib


def png(width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\x00" + bytes((x * 40 + y * 7) % 256 for x in range(width * 3)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main(archive, info, method, copy):
    picture = png(5, 3)
    mode = zipfile.ZIP_DEFLATED if method == "deflated" else zipfile.ZIP_STORED
    with zipfile.ZipFile(archive, "w", mode) as z:
        z.writestr("info.txt", info)
        z.writestr("pattern.png", picture)
    with open(copy, "wb") as out:
        out.write(picture)


if __name__ == "__main__":
    main(*sys.argv[1:5])
