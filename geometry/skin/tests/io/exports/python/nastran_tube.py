#!/usr/bin/env python3
"""Reads a Nastran bulk data file with meshio and prints its points
("P x y z", in the file's point order) and its line cells ("L i j", point
positions from 0)."""
import sys

import meshio

mesh = meshio.read(sys.argv[1], file_format="nastran")
for p in mesh.points:
    print("P %.9g %.9g %.9g" % tuple(p))
for block in mesh.cells:
    if block.type != "line":
        sys.exit("unexpected cells: %s" % block.type)
    for a, b in block.data:
        print("L %d %d" % (a, b))
