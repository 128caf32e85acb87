#pragma once
// The render-ready float copy of a curve's B-spline data, handed to the host's
// painter: the knots after adjustNodes and `stride` floats per control point
// (3: x, y, z; 4: x·w, y·w, z·w, w). A painter derives the order as the knot
// count minus the point count.

#include <SurfKit/SurfKitExport.h>

#include <vector>

class SURFKIT_EXPORT QRNNURBSCurveRep
{
public:
  QRNNURBSCurveRep() = default;

  // Spreads excess copies of a repeated knot value into the neighbouring
  // interval (one hundredth of it per copy), so that no value runs more than
  // `order` times; all arithmetic in float. A vector that is one run has no
  // neighbouring interval and is left unchanged.
  static void adjustNodes(int order, std::vector<float>& knots);

  std::vector<float> knots;
  std::vector<float> controlPoints;
  int stride = 0;
};
