// The drawing record's own part: the canonical trim loop around the parameter
// square. Filling it from a B-spline surface is in nurbs/.
#include <SurfKit/QRNNURBSSurfRep.h>

bool QRNNURBSSurfRep::buildCanonicalBoundary()
{
  trimLoops.clear();
  QRNNURBSCurveRep square;
  square.knots = {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  square.controlPoints = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  square.stride = 2;
  trimLoops.emplace_back(1, square);
  return true;
}
