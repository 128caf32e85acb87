"""The independent reader's counts of a real file: for Nastran bulk data
(meshio) the elements; for DXF (ezdxf, inserts expanded) the faces (3D faces
and polyface faces), the closed polylines and the curves. Prints
  FACES n
  CURVES n
  BOX xmin ymin zmin xmax ymax zmax   (of every face corner)
Usage: real_file_counts.py PATH"""
import sys

import numpy as np


def dxf(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    faces, curves, corners = 0, 0, []

    def visit(e):
        nonlocal faces, curves
        kind = e.dxftype()
        if kind == "INSERT":
            for v in e.virtual_entities():
                visit(v)
        elif kind == "3DFACE":
            faces += 1
            corners.extend(tuple(p) for p in e.wcs_vertices())
        elif kind == "POLYLINE" and e.is_poly_face_mesh:
            for face in e.faces():
                faces += 1
                corners.extend(tuple(v.dxf.location) for v in face[:-1] if True)
        elif kind == "LWPOLYLINE" and e.closed:
            faces += 1
            corners.extend(tuple(p) for p in e.vertices_in_wcs())
        elif kind in ("SPLINE", "LINE", "ARC"):
            curves += 1
    for e in doc.modelspace():
        visit(e)
    return faces, curves, np.array(corners)


def nastran(path):
    import meshio
    mesh = meshio.read(path, file_format="nastran")
    used = np.unique(np.concatenate([c.data.ravel() for c in mesh.cells]))
    return sum(len(c.data) for c in mesh.cells), 0, mesh.points[used]


def main(path):
    faces, curves, corners = dxf(path) if path.lower().endswith(".dxf") else nastran(path)
    print("FACES", faces)
    print("CURVES", curves)
    print("BOX", " ".join("%.17g" % v for v in list(corners.min(axis=0)) + list(corners.max(axis=0))))


if __name__ == "__main__":
    main(sys.argv[1])
