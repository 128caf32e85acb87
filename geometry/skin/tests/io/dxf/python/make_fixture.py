"""Writes one DXF fixture with ezdxf and prints what ezdxf itself makes of
it in world coordinates, one line per item:
  SEG x y z x y z     a straight edge (LINE ends, also inside inserts)
  PT x y z            a point the import must reproduce (a vertex, a centre)
  END x y z x y z     the start and end of a curve
Usage: make_fixture.py SCENARIO PATH"""
import sys

import ezdxf


def vec(v):
    return " ".join("%.17g" % c for c in (v[0], v[1], v[2]))


def main(scenario, path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    out = []
    if scenario == "thick_line":
        msp.add_line((0, 0, 0), (1, 0, 0), dxfattribs={"thickness": 2})
        for p in ((0, 0, 0), (1, 0, 0), (1, 0, 2), (0, 0, 2)):
            out.append("PT " + vec(p))
    elif scenario == "circle_ocs":
        c = msp.add_circle((1, 2, 3), 1.5, dxfattribs={"extrusion": (0, 0, -1)})
        out.append("PT " + vec(c.ocs().to_wcs(c.dxf.center)))
    elif scenario == "arc_wrap":
        a = msp.add_arc((1, 1, 0), 2, 350, 10)
        out.append("END " + vec(a.start_point) + " " + vec(a.end_point))
    elif scenario == "arc_ocs":
        a = msp.add_arc((1, 2, 3), 2, 30, 100, dxfattribs={"extrusion": (0.1, 0.1, 0.99)})
        out.append("END " + vec(a.start_point) + " " + vec(a.end_point))
    elif scenario == "ellipse_arc":
        e = msp.add_ellipse((1, 2, 0), major_axis=(4, 0, 0), ratio=0.5, start_param=0.7, end_param=2.5)
        out.append("END " + vec(e.start_point) + " " + vec(e.end_point))
    elif scenario in ("lwpoly_repeat", "lwpoly_plain", "lwpoly_ocs"):
        pts = [(0, 0), (2, 0), (2, 1), (0, 1)]
        if scenario == "lwpoly_repeat":
            pts = pts + [pts[0]]
        attribs = {"elevation": 1.5, "extrusion": (0, 0, -1)} if scenario == "lwpoly_ocs" else {}
        p = msp.add_lwpolyline(pts, close=True, dxfattribs=attribs)
        seen = []
        for v in p.vertices_in_wcs():
            if all(abs(v[0] - s[0]) + abs(v[1] - s[1]) + abs(v[2] - s[2]) > 1e-12 for s in seen):
                seen.append(v)
        for v in seen:
            out.append("PT " + vec(v))
    elif scenario == "insert_array":
        blk = doc.blocks.new(name="BAR", base_point=(0.5, 0, 0))
        blk.add_line((0.5, 0, 0), (1.5, 0, 0))
        ins = msp.add_blockref("BAR", (10, 20, 0), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2, "rotation": 90})
        ins.grid(size=(3, 2), spacing=(5, 10))
        for v in ins.multi_insert():
            for e in v.virtual_entities():
                out.append("SEG " + vec(e.dxf.start) + " " + vec(e.dxf.end))
    elif scenario in ("open_spline", "clamped_spline", "rational_spline"):
        # SciPy's B-spline over the same control points and knots, on the
        # curve's domain [t_p, t_(m-p)], is the curve the import must make.
        import numpy as np
        from scipy.interpolate import BSpline
        pts = [(0, 0, 0), (1, 2, 0.5), (3, -1, 0), (4, 1.5, 1), (6, 0, 0), (7, 2, 0)]
        if scenario == "open_spline":
            s = msp.add_open_spline(pts, degree=3)
        elif scenario == "clamped_spline":
            s = msp.add_spline(dxfattribs={"degree": 3})
            s.control_points = pts
            s.knots = [0, 0, 0, 0, 1, 2, 3, 3, 3, 3]
        else:
            s = msp.add_rational_spline(pts, weights=[1, 2, 1, 0.5, 1, 1], degree=2)
        k = np.array(list(s.knots), dtype=float)
        p = s.dxf.degree
        w = np.array(list(s.weights) or [1.0] * len(pts))
        c = np.array(pts, dtype=float) * w[:, None]
        num = BSpline(k, c, p)
        den = BSpline(k, w, p)
        for t in np.linspace(k[p], k[len(k) - p - 1], 41):
            out.append("ON " + vec(num(t) / den(t)))
    elif scenario == "text_line":
        msp.add_text("LINE")
        hatch = msp.add_hatch()
        hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])
    else:
        sys.exit("unknown scenario " + scenario)
    doc.saveas(path)
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
