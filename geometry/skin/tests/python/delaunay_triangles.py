# Reads "x y" lines from stdin and prints the Delaunay triangles of the points
# (Qhull through SciPy), each as three sorted point numbers on one line.
import sys

import numpy as np
from scipy.spatial import Delaunay

points = np.loadtxt(sys.stdin, ndmin=2)
for simplex in Delaunay(points).simplices:
    print(*sorted(int(i) for i in simplex))
