/*
 * Evaluates a curve through whichever concrete plane object its view holds, and falls back on the
 * curve's own handle when none is set.
 */
#include "PlanarCurves.h"

namespace QRN {
namespace ShapeKernel {
namespace details {

QRNReal2D planarPointAt(const Curve2D& curve, const PlanarCurve& view, double t)
{
  if (view.segment)
    return view.segment->evaluateAt(t).coord();
  if (view.polyline)
    return view.polyline->evaluateAt(t).coord();
  if (view.arc)
    return view.arc->evaluateAt(t).coord();
  return curve.evaluateAt(t).coord();
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
