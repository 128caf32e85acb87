#include "GeodesicLoops.h"

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/Interface_PolyLine2D.h>
#include <ShapeKernel/Interface_Segment2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// Latitude within ellipsoid.tol of a pole, in degrees of latitude.
bool atPole(double latitude)
{
  const double degrees = ellipsoid.tol / ellipsoid.r * 180.0 / M_PI;
  return std::fabs(latitude) >= 90.0 - degrees;
}

// Sums the longitude turned along the loop's points in order.
class LongitudeTurns
{
public:
  void add(const QRNReal2D& p)
  {
    if (atPole(p.y)) {
      // Longitudes at a pole say nothing: the turn round it is taken from the
      // meridians the loop arrives and leaves by.
      m_pole = p.y > 0.0 ? 1 : -1;
      return;
    }
    if (!m_started) {
      m_first = p;
      m_firstAfterPole = m_pole;
      m_started = true;
    } else {
      turn(m_last, p);
    }
    m_last = p;
    m_pole = 0;
  }

  // Closes the loop and returns the turns, in whole turns.
  int close()
  {
    if (!m_started)
      return 0;
    // A pole between the last point and the first, passed before either.
    if (m_pole == 0)
      m_pole = m_firstAfterPole;
    turn(m_last, m_first);
    return static_cast<int>(std::lround(m_total / 360.0));
  }

private:
  void turn(const QRNReal2D& from, const QRNReal2D& to)
  {
    double d = std::fmod(to.x - from.x, 360.0);
    if (d < 0.0)
      d += 360.0;  // eastward, in [0, 360)
    int pole = m_pole;
    // A geodesic step half a turn round goes over the pole nearer its ends.
    if (pole == 0 && std::fabs(d - 180.0) < 1e-9)
      pole = from.y + to.y > 0.0 ? 1 : (from.y + to.y < 0.0 ? -1 : 0);
    if (pole > 0)
      // Round the north pole with it on the right: westwards.
      m_total -= d == 0.0 ? 0.0 : 360.0 - d;
    else if (pole < 0)
      // Round the south pole with it on the right: eastwards.
      m_total += d;
    else
      m_total += d > 180.0 ? d - 360.0 : d;
    m_pole = 0;
  }

  bool m_started = false;
  QRNReal2D m_first{0.0, 0.0}, m_last{0.0, 0.0};
  int m_pole = 0, m_firstAfterPole = 0;
  double m_total = 0.0;
};

}  // namespace

int poleOnLeft(const std::vector<Curve2D>& loop)
{
  if (loop.empty() || !loop.front().isEllipsoidic())
    return 0;
  LongitudeTurns turns;
  for (const Curve2D& c : loop) {
    const Interface_Curve2D* impl = c.implementation().get();
    if (const Interface_Segment2D* s = impl ? impl->isSegment() : nullptr; s && s->isEllipsoidic()) {
      turns.add(s->isEllipsoidic()->startPoint().coord());
      continue;
    }
    if (const Interface_PolyLine2D* p = impl ? impl->isPolyLine() : nullptr; p && p->isEllipsoidic()) {
      const std::vector<PointEllipsoidic2D>& v = p->isEllipsoidic()->vertices();
      for (std::size_t k = 0; k + 1 < v.size(); ++k)
        turns.add(v[k].coord());
      continue;
    }
    // A round curve by points close enough that no step turns half a turn
    // except over a pole.
    const double step = std::max(1e-3 * c.length(), 100.0 * ellipsoid.tol);
    const std::vector<Point2D> points = c.approxByPoints(step);
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
      turns.add(points[k].coord());
  }
  const int w = turns.close();
  return w > 0 ? 1 : (w < 0 ? -1 : 0);
}

bool meetOnlyAtJoint(const Curve2D& first, const Curve2D& second)
{
  const auto segmentOf = [](const Curve2D& c) -> const SegmentEllipsoidic2D* {
    const Interface_Curve2D* impl = c.implementation().get();
    const Interface_Segment2D* s = impl ? impl->isSegment() : nullptr;
    return s ? s->isEllipsoidic() : nullptr;
  };
  const SegmentEllipsoidic2D* a = segmentOf(first);
  const SegmentEllipsoidic2D* b = segmentOf(second);
  // A quarter of the girth: far below where geodesics from a point meet again.
  constexpr double longest = 1.0e7;
  if (!a || !b || !(a->length() < longest) || !(b->length() < longest) || !a->endPoint().equals(b->startPoint()))
    return false;
  if (std::fabs(a->endPoint().latitude()) > 89.999)
    return false;
  // The second leaving back along the first: their crossing is a stretch.
  const double back = std::remainder(b->startAzimuth() - (a->endAzimuth() + M_PI), 2.0 * M_PI);
  return std::fabs(back) > 1e-3;
}

double boxDiagonal(const Box2D& box)
{
  const double corners = box.minCoord().distance(box.maxCoord());
  if (!box.isEllipsoidic())
    return corners;
  const BoxEllipsoidic2D& b = box.toEllipsoidic();
  if (b.getSweeps().x < 90.0)
    return corners;
  const double west = b.center().longitude() - 90.0, east = west + 180.0;
  double across = corners;
  for (const double latitude : {b.minCoord().latitude(), b.maxCoord().latitude()})
    across = std::max(across, PointEllipsoidic2D(west, latitude).distance(PointEllipsoidic2D(east, latitude)));
  return across;
}

Box2D boxReachingPole(const Box2D& box, int pole)
{
  if (pole == 0 || !box.isEllipsoidic())
    return box;
  const BoxEllipsoidic2D& b = box.toEllipsoidic();
  const double south = pole < 0 ? -90.0 : b.minCoord().latitude();
  const double north = pole > 0 ? 90.0 : b.maxCoord().latitude();
  BoxEllipsoidic2D reaching;
  reaching.setParameters(QRNReal2D(0.0, 0.5 * (south + north)), QRNReal2D(180.0, 0.5 * (north - south)));
  return Box2D(reaching);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
