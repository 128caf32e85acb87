#pragma once
// The box of a round curve of the ellipsoid whose circle holds a pole: its
// points and extremes, all on one side of the pole, leave out the longitudes
// the curve turns through round it.

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Round a pole each meridian meets the curve once, so its longitude runs one
// way: from the start to the end the way the middle lies, every longitude for
// a whole turn. The latitudes stay those of box.
inline void widenRoundPole(BoxEllipsoidic2D& box, const PointEllipsoidic2D& start, const PointEllipsoidic2D& middle,
                           const PointEllipsoidic2D& end, bool wholeTurn)
{
  const auto eastOf = [](double from, double to) {
    const double d = std::fmod(to - from, 360.0);
    return d < 0.0 ? d + 360.0 : d;
  };
  double west = -180.0, width = 360.0;
  if (!wholeTurn) {
    const double s = start.longitude(), m = middle.longitude(), e = end.longitude();
    if (eastOf(s, m) <= eastOf(s, e)) {
      west = s;
      width = eastOf(s, e);
    } else {
      west = e;
      width = eastOf(e, s);
    }
  }
  const QRNReal2D sweeps = box.getSweeps();
  if (2.0 * sweeps.x >= width)
    return;
  box.setParameters(QRNReal2D(west + 0.5 * width, box.center().latitude()), QRNReal2D(0.5 * width, sweeps.y));
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
