# Reads a planar straight-line graph and its triangulation from stdin:
#   P x y          a point
#   L i j k ...    a closed loop of point numbers (the first is the outer one)
#   T a b c        a triangle
# Prints "area A expected E" (the shoelace area of the outer loop minus the
# inner loops) and "inside N" (how many triangle centroids lie inside an
# inner loop, by the even-odd rule).
import sys

import numpy as np

points, loops, triangles = [], [], []
for line in sys.stdin:
    fields = line.split()
    if not fields:
        continue
    if fields[0] == "P":
        points.append((float(fields[1]), float(fields[2])))
    elif fields[0] == "L":
        loops.append([int(i) for i in fields[1:]])
    elif fields[0] == "T":
        triangles.append([int(i) for i in fields[1:4]])
points = np.array(points)


def shoelace(loop):
    xy = points[loop]
    x, y = xy[:, 0], xy[:, 1]
    return 0.5 * abs(np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1)))


def even_odd(p, loop):
    xy = points[loop]
    inside = False
    for k in range(len(xy)):
        a, b = xy[k], xy[(k + 1) % len(xy)]
        if (a[1] > p[1]) != (b[1] > p[1]):
            x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
            if p[0] < x:
                inside = not inside
    return inside


expected = shoelace(loops[0]) - sum(shoelace(l) for l in loops[1:])
area = 0.0
inside = 0
for t in triangles:
    a, b, c = points[t]
    area += 0.5 * abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]))
    g = (a + b + c) / 3.0
    if any(even_odd(g, l) for l in loops[1:]):
        inside += 1
print("area %.12g expected %.12g" % (area, expected))
print("inside %d" % inside)
