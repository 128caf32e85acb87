#pragma once
// The constrained Delaunay triangulation of a planar straight-line graph that
// the adaptive mesher asks for: the input points only (no Steiner points, no
// refinement), every segment an edge, the triangles outside the outer
// segments and inside the holes removed by flood fill across edges that are
// not segments. Triangles are numbered by the input points from 0 and run
// counter-clockwise.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal2D.h>

#include <array>
#include <cstdint>
#include <vector>

namespace SkinForge {

struct PslgTriangulation
{
  // False for a failed triangulation; then `triangles` is empty.
  bool ok = false;
  std::vector<std::array<std::int32_t, 3>> triangles;
};

// `segments` holds consecutive index pairs into `points`; a pair with equal
// ends is ignored. Fails (never throws) for fewer than three points, a point
// that is not finite, an index out of range, a repeated point, points that
// are all collinear, segments that cross where a new point would be needed,
// or any error of the triangulation.
SKINFORGE_EXPORT PslgTriangulation triangulatePslg(const std::vector<QRNReal2D>& points,
                                                   const std::vector<std::int32_t>& segments,
                                                   const std::vector<QRNReal2D>& holes);

}  // namespace SkinForge
