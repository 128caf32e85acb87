# Reads a PLY triangle mesh with meshio and prints "faces F vertices V
# boundary B shared S over O": the triangles, the points, the sides used by
# one triangle, by two, and by more than two (a non-conforming mesh).
import sys
from collections import Counter

import meshio

mesh = meshio.read(sys.argv[1])
triangles = [c.data for c in mesh.cells if c.type == "triangle"]
sides = Counter()
count = 0
for block in triangles:
    for a, b, c in block:
        count += 1
        for x, y in ((a, b), (b, c), (c, a)):
            sides[(min(x, y), max(x, y))] += 1
once = sum(1 for n in sides.values() if n == 1)
twice = sum(1 for n in sides.values() if n == 2)
more = sum(1 for n in sides.values() if n > 2)
print("faces %d vertices %d boundary %d shared %d over %d" % (count, len(mesh.points), once, twice, more))
