#pragma once
// The drawing form of a surface: single-precision knots, control net (u index
// fastest, pointStride floats a point), net normals and the trim loops in the
// parameter square. A plain value: copies are member-wise.

#include <SurfKit/QRNNURBSCurveRep.h>
#include <SurfKit/SurfKitExport.h>

#include <vector>

class SURFKIT_EXPORT QRNNURBSSurfRep
{
public:
  std::vector<float> uKnots;
  std::vector<float> vKnots;
  std::vector<float> controlPoints;
  std::vector<float> controlNormals;
  int numUControlPoints = 0;
  int numVControlPoints = 0;
  int pointStride = 0;
  std::vector<std::vector<QRNNURBSCurveRep>> trimLoops;
};
