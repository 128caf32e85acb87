"""Prints ezdxf's OCS x and y axes of each extrusion given as nx,ny,nz."""
import sys

from ezdxf.math import OCS

for arg in sys.argv[1:]:
    n = [float(v) for v in arg.split(",")]
    ocs = OCS(n)
    print(" ".join("%.12g" % v for v in (*ocs.ux, *ocs.uy)))
