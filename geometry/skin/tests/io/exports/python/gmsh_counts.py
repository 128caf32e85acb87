#!/usr/bin/env python3
"""Has gmsh read a VRML scene and write it as a version 2.2 mesh, then
prints the mesh's triangle count, line count and node bounding box:
"triangles lines xmin ymin zmin xmax ymax zmax".

gmsh 4.8's VRML reader takes index lists only with a comma after every
number and a blank before the bracket of "coordIndex"; VRML reads commas
and blanks alike, so the scene is given to gmsh in that spelling."""
import subprocess
import sys

gmsh, scene, out = sys.argv[1:4]
spelled = []
in_index = False
for line in open(scene).read().split("\n"):
    if line == "coordIndex[":
        line = "  coordIndex ["
        in_index = True
    elif line == "]":
        in_index = False
    elif in_index:
        line = line.replace(" ", ",")
        if not line.endswith(","):
            line += ","
    spelled.append(line)
gmsh_scene = out + ".wrl"
open(gmsh_scene, "w").write("\n".join(spelled))
subprocess.run([gmsh, "-0", gmsh_scene, "-format", "msh22", "-o", out], check=True, stdout=subprocess.DEVNULL)
text = open(out).read().split("\n")
nodes = text.index("$Nodes")
count = int(text[nodes + 1])
points = [[float(v) for v in line.split()[1:4]] for line in text[nodes + 2:nodes + 2 + count]]
elements = text.index("$Elements")
kinds = [int(line.split()[1]) for line in text[elements + 2:elements + 2 + int(text[elements + 1])]]
lo = [min(p[a] for p in points) for a in range(3)]
hi = [max(p[a] for p in points) for a in range(3)]
print(kinds.count(2), kinds.count(1), *lo, *hi)
