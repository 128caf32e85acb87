#pragma once
// Which curve the sampler walks: a 3D line of the kit, or a 2D kernel curve
// read as local x and y at one local height.

#include <ShapeKernel/Curve2D.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal3D.h>

#include <vector>

class QRNLine;

namespace QRN {
namespace ShapeBridge {

struct CurveSource
{
  QRNLine* sourceLine = nullptr;
  ShapeKernel::Curve2D sourceCurve;
  double sourceHeight = 0.0;

  QRNReal3D evaluateSource(double t) const;
  QRNBox sourceBox() const;
  // Appends the polyline's vertices as fractions of its length (the last
  // exactly 1); else 0, 1.
  void appendBreakpoints(std::vector<double>& out) const;
};

}  // namespace ShapeBridge
}  // namespace QRN
