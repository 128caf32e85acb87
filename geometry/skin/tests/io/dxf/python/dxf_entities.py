"""Prints the entities of a DXF file as ezdxf reads them, one line each,
in world coordinates: KIND then numbers (%.9g). Exit 2 when ezdxf's audit
finds an error it cannot fix."""
import sys

import ezdxf
from ezdxf import recover


def fmt(*values):
    return " ".join("%.17g" % v for v in values)


def vec(v):
    return fmt(v[0], v[1], v[2])


def main(path):
    doc, auditor = recover.readfile(path)
    if auditor.has_errors:
        sys.exit(2)
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            print(kind, vec(e.dxf.start), vec(e.dxf.end))
        elif kind == "ARC":
            print(kind, vec(e.ocs().to_wcs(e.dxf.center)), fmt(e.dxf.radius), vec(e.start_point), vec(e.end_point))
        elif kind == "CIRCLE":
            print(kind, vec(e.ocs().to_wcs(e.dxf.center)), fmt(e.dxf.radius), vec(e.dxf.extrusion))
        elif kind == "ELLIPSE":
            print(kind, vec(e.dxf.center), vec(e.dxf.major_axis), fmt(e.dxf.ratio), vec(e.start_point), vec(e.end_point))
        elif kind == "LWPOLYLINE":
            pts = list(e.vertices_in_wcs())
            print(kind, len(pts), int(e.closed), " ".join(vec(p) for p in pts))
        elif kind == "SPLINE":
            print(kind, e.dxf.degree, len(e.knots), len(e.control_points), len(e.weights))
        else:
            print(kind)


if __name__ == "__main__":
    main(sys.argv[1])
