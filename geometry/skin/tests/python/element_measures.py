#!/usr/bin/env python3
"""Recomputes element measures with NumPy from the vertex arrays alone.

Each input line: n, then 3n vertex coordinates, then the library's area,
normal (3), n sorted angles (degrees), triangle quality (0 for a
quadrilateral) and quality parameter. Prints the largest absolute
difference of each measure: area normal angle triquality quality."""
import sys

import numpy as np


def main(path):
    worst = dict(area=0.0, normal=0.0, angle=0.0, triquality=0.0, quality=0.0)
    for line in open(path):
        f = [float(x) for x in line.split()]
        n = int(f[0])
        v = np.array(f[1:1 + 3 * n]).reshape(n, 3)
        rest = f[1 + 3 * n:]
        area, normal, angles = rest[0], np.array(rest[1:4]), np.array(rest[4:4 + n])
        triquality, quality = rest[4 + n], rest[5 + n]
        cross = np.cross(v[2] - v[0], v[n - 1] - v[1])
        length = np.linalg.norm(cross)
        worst["area"] = max(worst["area"], abs(area - 0.5 * length))
        worst["normal"] = max(worst["normal"], np.abs(normal - cross / length).max())
        mine = []
        for i in range(n):
            u, w = v[i - 1] - v[i], v[(i + 1) % n] - v[i]
            c = np.dot(u, w) / (np.linalg.norm(u) * np.linalg.norm(w))
            mine.append(np.degrees(np.arccos(np.clip(c, -1.0, 1.0))))
        worst["angle"] = max(worst["angle"], np.abs(np.sort(mine) - angles).max())
        sides = np.linalg.norm(v - np.roll(v, -1, axis=0), axis=1)
        perimeter = sides.sum()
        if n == 3:
            a = 0.5 * length
            q = 16 * a * a / (perimeter * sides.prod())
            worst["triquality"] = max(worst["triquality"], abs(min(max(q, 0.0), 1.0) - triquality))
            worst["quality"] = max(worst["quality"], abs(q - quality))
        else:
            vector_area = 0.5 * np.linalg.norm(np.cross(v, np.roll(v, -1, axis=0)).sum(axis=0))
            worst["quality"] = max(worst["quality"], abs(16 * vector_area / perimeter ** 2 - quality))
    print(" ".join("%.3g" % worst[k] for k in ("area", "normal", "angle", "triquality", "quality")))


if __name__ == "__main__":
    main(sys.argv[1])
