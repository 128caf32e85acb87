#!/usr/bin/env python3
"""Reads a mesh with meshio (Nastran cards or a gmsh file) and prints each
point as "P x y z" (repr) and each cell as "<type> i j k ..." (0-based point
indices), cells of one kind in file order."""
import sys

import meshio


def main(path, fmt):
    mesh = meshio.read(path, fmt)
    for p in mesh.points:
        print("P %r %r %r" % tuple(float(c) for c in p))
    for block in mesh.cells:
        if block.type == "vertex":
            continue
        for cell in block.data:
            print(block.type, " ".join(str(int(i)) for i in cell))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
