#pragma once
// The plain coordinate pair at the kernel's interfaces: (x, y) in the plane or
// (longitude, latitude) in degrees on the ellipsoid. One type with the surface
// kit's, which it shares.

#include <SurfKit/QRNReal2D.h>
