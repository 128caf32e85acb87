"""Checks the kernel's buffer outlines, printed by the probe, against shapely.

Zones: the symmetric difference with shapely's buffer stays below 1e-3 of the
area. Offset lines: the Hausdorff distance to shapely's parallel_offset stays
below 1e-3.
"""
import math
import subprocess
import sys

from shapely import affinity, wkt
from shapely.geometry import LineString, MultiLineString, Polygon

Q = 256
SQUARE = Polygon([(0, 0), (1, 0), (1, 1), (0, 1)])
ZIGZAG = Polygon([(0, 0), (6, 0), (6, 3), (5, 1), (4, 3), (3, 1), (2, 3), (1, 1), (0, 3)])
# Lobes running opposite ways; the uneven one mostly counter-clockwise.
FIGURE_EIGHT = Polygon([(0, 0), (2, 2), (2, 0), (0, 2)])
UNEVEN_EIGHT = Polygon([(-1, -1), (2, 2), (2, 0), (-1, 3)])
GAPS = Polygon([(0, 0), (2, 0), (2.002, 0), (2.002, 2), (0, 2), (0, 0)])


def flat(geometry, w):
    return geometry.buffer(w, resolution=Q, cap_style=2, join_style=1)


AREAS = {
    "segment_bufferize": (LineString([(0, 0), (4, 0)]).buffer(0.5, resolution=Q), 2 * 0.5 * 4 + math.pi * 0.25),
    "segment_chain": (flat(LineString([(0, 0), (4, 0)]), 0.5), 4.0),
    "square_out": (SQUARE.buffer(0.5, resolution=Q), 3 + math.pi / 4),
    "square_in": (SQUARE.buffer(-0.25, resolution=Q), 0.25),
    "zigzag": (ZIGZAG.buffer(0.3, resolution=Q), None),
    "gaps": (GAPS.buffer(0.25, resolution=Q), None),
    # Of the two equal lobes shapely keeps the clockwise one; its mirror image
    # across x = 1 is the counter-clockwise one, which grows to the right.
    "figure_eight": (affinity.scale(FIGURE_EIGHT.buffer(0.1, resolution=Q), -1, 1, origin=(1, 1)), None),
    "figure_eight_uneven_out": (UNEVEN_EIGHT.buffer(0.05, resolution=Q), None),
    "figure_eight_uneven_in": (UNEVEN_EIGHT.buffer(-0.05, resolution=Q), None),
    "hallway_segment": (flat(LineString([(0, 0), (4, 0)]), 0.5), 4.0),
    "hallway_corner": (flat(LineString([(0, 0), (4, 0), (4, 3)]), 0.5), None),
    "hallway_apart": (flat(MultiLineString([[(0, 0), (4, 0)], [(0, 3), (4, 3)]]), 0.5), 8.0),
    "hallway_polyline": (flat(LineString([(0, 0), (3, 0), (3, 3), (6, 4), (8, 2)]), 0.4), None),
}

LINES = {
    "offset_open_right": LineString([(0, 0), (4, 0), (4, -3), (7, -3)]).parallel_offset(0.5, "right", join_style=1, resolution=Q),
    "offset_open_left": LineString([(0, 0), (4, 0), (4, 3), (7, 3)]).parallel_offset(0.5, "right", join_style=1, resolution=Q),
    "offset_closed": LineString([(0, 0), (0, 2), (3, 2), (3, 0), (0, 0)]).parallel_offset(0.5, "right", join_style=1, resolution=Q),
}


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    seen = set()
    failures = []
    for line in out.splitlines():
        name, kind, rest = line.split(" ", 2)
        seen.add(name)
        if kind == "error":
            failures.append(f"{name}: kernel threw {rest}")
            continue
        got = wkt.loads(rest)
        if kind == "area":
            ref, exact = AREAS[name]
            got = got.buffer(0)
            diff = got.symmetric_difference(ref).area
            print(f"{name}: kernel {got.area:.6f} shapely {ref.area:.6f} exact {exact} symdiff {diff:.2e}")
            if diff >= 1e-3 * ref.area:
                failures.append(f"{name}: symmetric difference {diff} of area {ref.area}")
            if exact is not None and abs(got.area - exact) >= 1e-3 * exact:
                failures.append(f"{name}: area {got.area}, exact {exact}")
        else:
            ref = LINES[name]
            h = got.hausdorff_distance(ref)
            print(f"{name}: Hausdorff {h:.2e}")
            if h >= 1e-3:
                failures.append(f"{name}: Hausdorff distance {h}")
    for name in list(AREAS) + list(LINES):
        if name not in seen:
            failures.append(f"{name}: not printed")
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
