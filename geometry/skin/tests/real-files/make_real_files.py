"""Writes the small real files of the exchange formats with the exporters
Debian ships: numpy (a binary STL as Blender writes it, colour in each
record's attribute bytes), meshio (PLY and STL, ASCII and binary; Nastran
bulk data), ezdxf (a polyface mesh, 3D faces, a closed LWPOLYLINE, a SPLINE,
a block inserted twice). gmsh's and assimp's files come from
make_real_files.sh. Run from this folder: /usr/bin/python3 make_real_files.py"""
import struct

import ezdxf
import meshio
import numpy as np


def torus(nu=12, nv=6, r1=1.0, r2=0.3):
    points, cells = [], []
    for i in range(nu):
        for j in range(nv):
            u, v = 2 * np.pi * i / nu, 2 * np.pi * j / nv
            points.append(((r1 + r2 * np.cos(v)) * np.cos(u), (r1 + r2 * np.cos(v)) * np.sin(u), r2 * np.sin(v)))
    at = lambda i, j: (i % nu) * nv + (j % nv)
    for i in range(nu):
        for j in range(nv):
            cells.append((at(i, j), at(i + 1, j), at(i + 1, j + 1)))
            cells.append((at(i, j), at(i + 1, j + 1), at(i, j + 1)))
    return np.array(points), np.array(cells)


def main():
    points, cells = torus()
    mesh = meshio.Mesh(points, [("triangle", cells.astype(np.int32))])
    meshio.write("meshio-torus-binary.ply", mesh, binary=True)
    meshio.write("meshio-torus-ascii.ply", mesh, binary=False)
    meshio.write("meshio-torus-binary.stl", mesh, binary=True)
    meshio.write("meshio-torus-ascii.stl", mesh, binary=False)
    # Nastran fields hold 8 or 16 characters: coordinates to four places.
    meshio.write("meshio-torus.bdf", meshio.Mesh(np.round(points, 4), [("triangle", cells)]))
    # Blender's binary STL: its header text and a colour in every record.
    with open("numpy-blender-colours.stl", "wb") as f:
        f.write(b"Exported from Blender-2.79".ljust(80, b" "))
        f.write(struct.pack("<I", len(cells)))
        for k, c in enumerate(cells):
            a, b, d = points[c]
            n = np.cross(b - a, d - a)
            n = n / np.linalg.norm(n)
            f.write(struct.pack("<12f", *n, *a, *b, *d))
            f.write(struct.pack("<H", 0x8000 | (k * 97) % 0x7FFF))
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    cube = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]
    faces = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    pface = msp.add_polyface()
    pface.append_faces([[cube[i] for i in f] for f in faces])
    pface.optimize()
    msp.add_3dface([(3, 0, 0), (4, 0, 0), (4, 1, 0), (3, 1, 0)])
    msp.add_3dface([(4, 0, 0), (5, 0, 0), (4, 1, 0)])
    msp.add_lwpolyline([(6, 0), (8, 0), (8, 1), (6, 1)], close=True)
    msp.add_open_spline([(0, 3, 0), (1, 4, 0.5), (2, 2.5, 0), (3, 4, 1), (4, 3, 0)], degree=3)
    block = doc.blocks.new(name="PLATE")
    block.add_3dface([(0, 0, 0), (0.5, 0, 0), (0.5, 0.5, 0), (0, 0.5, 0)])
    msp.add_blockref("PLATE", (10, 0, 0))
    msp.add_blockref("PLATE", (10, 2, 0), dxfattribs={"rotation": 90})
    doc.saveas("ezdxf-drawing.dxf")


if __name__ == "__main__":
    main()
