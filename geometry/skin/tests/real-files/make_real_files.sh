#!/usr/bin/env bash
# The small real files of the exchange formats, written by the exporters
# Debian ships: numpy, meshio and ezdxf (make_real_files.py), gmsh (a CAD box
# and cylinder meshed coarsely, as ASCII STL and Nastran bulk data) and
# assimp (assimp_export.cpp). Run from this folder.
set -euo pipefail
/usr/bin/python3 make_real_files.py
cat > /tmp/real-files-box.geo <<'GEO'
SetFactory("OpenCASCADE");
Box(1) = {0, 0, 0, 2, 1, 0.5};
Cylinder(2) = {3, 0, 0, 0, 0, 1, 0.4};
GEO
gmsh -2 /tmp/real-files-box.geo -clmin 0.8 -clmax 2 -format stl -o gmsh-box-cylinder.stl > /dev/null
gmsh -2 /tmp/real-files-box.geo -clmin 0.8 -clmax 2 -format bdf -o gmsh-box-cylinder.bdf > /dev/null
rm -f /tmp/real-files-box.geo
g++ -std=c++17 -o /tmp/real-files-assimp assimp_export.cpp -lassimp
/tmp/real-files-assimp
rm -f /tmp/real-files-assimp
