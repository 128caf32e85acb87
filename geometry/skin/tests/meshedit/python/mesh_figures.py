#!/usr/bin/env python3
"""Independent figures of a mesh, from standard input.

"histogram BINS LO HI" then one value a line: prints the counts of
numpy.histogram(values, bins=BINS, range=(LO, HI)) on one line.

"elements": then one element a line: a flag (1 when it lies in a patch
mesh, so that its height above the plane z = 0 is its distance), the vertex
count and the coordinates. Prints, on one line: min, max and mean quality
(16 A^2 / (P a b c) for a triangle, 16 A / P^2 for a quadrilateral), min and
max inner angle (degrees), min, max and mean area, min and max side, the
perimeter sum over 3 triangles + 4 quadrilaterals, then the min, max and
root mean square distance of the patch elements."""
import sys

import numpy as np


def measures(points):
    n = len(points)
    sides = [np.linalg.norm(points[(i + 1) % n] - points[i]) for i in range(n)]
    perimeter = sum(sides)
    if n == 3:
        area = 0.5 * np.linalg.norm(np.cross(points[1] - points[0], points[2] - points[0]))
        quality = 16 * area * area / (perimeter * np.prod(sides))
    else:
        total = sum(np.cross(points[i], points[(i + 1) % n]) for i in range(n))
        area = 0.5 * np.linalg.norm(total)
        quality = 16 * area / perimeter ** 2
    angles = []
    for i in range(n):
        a = points[i - 1] - points[i]
        b = points[(i + 1) % n] - points[i]
        c = np.dot(a, b) / (np.linalg.norm(a) * np.linalg.norm(b))
        angles.append(np.degrees(np.arccos(np.clip(c, -1, 1))))
    return quality, area, min(angles), max(angles), min(sides), max(sides), perimeter


def elements(lines):
    rows, distances, corners = [], [], 0
    for line in lines:
        f = line.split()
        if not f:
            continue
        in_patch, n = int(f[0]), int(f[1])
        points = np.array([float(v) for v in f[2:2 + 3 * n]]).reshape(n, 3)
        rows.append(measures(points))
        corners += n
        if in_patch:
            distances.append(abs(points[:, 2].mean()))
    m = np.array(rows)
    d = np.array(distances) if distances else np.zeros(1)
    out = [m[:, 0].min(), m[:, 0].max(), m[:, 0].mean(), m[:, 2].min(), m[:, 3].max(), m[:, 1].min(),
           m[:, 1].max(), m[:, 1].mean(), m[:, 4].min(), m[:, 5].max(), m[:, 6].sum() / corners,
           d.min(), d.max(), np.sqrt((d * d).mean())]
    print(" ".join(repr(float(v)) for v in out))


def histogram(header, lines):
    bins, lo, hi = int(header[1]), float(header[2]), float(header[3])
    # The values are floats, written with the nine digits that give them back.
    values = np.array([v for v in lines if v], dtype=np.float32).astype(np.float64)
    counts, _ = np.histogram(values, bins=bins, range=(lo, hi))
    print(" ".join(str(int(c)) for c in counts))


def main():
    lines = sys.stdin.read().split("\n")
    header = lines[0].split()
    if header[0] == "histogram":
        histogram(header, lines[1:])
    else:
        elements(lines[1:])


if __name__ == "__main__":
    main()
