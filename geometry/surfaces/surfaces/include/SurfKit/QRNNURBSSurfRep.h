#pragma once
// The drawing form of a surface: single-precision knots, control net (u index
// fastest, pointStride floats a point), net normals and the trim loops in the
// parameter square. A plain value: copies are member-wise.

#include <SurfKit/QRNNURBSCurveRep.h>
#include <SurfKit/SurfKitExport.h>

#include <vector>

class QRNNUBSSurface;

class SURFKIT_EXPORT QRNNURBSSurfRep
{
public:
  // Knots (each rounded to float, then adjustNodes with the direction's
  // order), counts, stride (3 plain, 4 rational) and the net, u index
  // fastest; a rational point is (x w, y w, z w, w), each coordinate and the
  // weight rounded to float first, the product in double. Always true.
  bool buildFromNURBS(QRNNUBSSurface* surface);
  // trimLoops becomes the one loop around the whole parameter square: one
  // linear curve, counter-clockwise from (0, 0). Always true.
  bool buildCanonicalBoundary();

  std::vector<float> uKnots;
  std::vector<float> vKnots;
  std::vector<float> controlPoints;
  std::vector<float> controlNormals;
  int numUControlPoints = 0;
  int numVControlPoints = 0;
  int pointStride = 0;
  std::vector<std::vector<QRNNURBSCurveRep>> trimLoops;
};
