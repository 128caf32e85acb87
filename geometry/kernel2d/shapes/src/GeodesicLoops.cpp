#include "GeodesicLoops.h"

#include "AuxiliarySphere.h"

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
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

namespace {

using Vec = PreparedGeodesicLoop::Vector;

double dot3(const Vec& a, const Vec& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec cross3(const Vec& a, const Vec& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double arc3(const Vec& a, const Vec& b)
{
  const Vec c = cross3(a, b);
  return std::atan2(std::sqrt(dot3(c, c)), dot3(a, b));
}

// The arc from v to the great arc a-b (normal n), radians.
double arcToSide(const Vec& v, const Vec& a, const Vec& b,
                 const Vec& n)
{
  // The foot lies between the ends when v is ahead of a and behind b along the arc.
  if (dot3(cross3(n, a), v) >= 0.0 && dot3(cross3(b, n), v) >= 0.0)
    return std::fabs(std::asin(std::max(-1.0, std::min(1.0, dot3(v, n)))));
  return std::min(arc3(v, a), arc3(v, b));
}

}  // namespace

PreparedGeodesicLoop::Vector vectorOf(const PointEllipsoidic2D& p)
{
  const AuxiliaryVector v = auxiliaryOf(p);
  return {v.x, v.y, v.z};
}

std::unique_ptr<const PreparedGeodesicLoop> PreparedGeodesicLoop::prepare(const std::vector<Curve2D>& loop,
                                                                       const Box2D& box)
{
  if (loop.empty() || !box.isEllipsoidic())
    return nullptr;
  std::vector<PointEllipsoidic2D> vertices;
  for (const Curve2D& c : loop) {
    const Interface_Curve2D* impl = c.implementation().get();
    if (const Interface_Segment2D* s = impl ? impl->isSegment() : nullptr; s && s->isEllipsoidic()) {
      vertices.push_back(s->isEllipsoidic()->startPoint());
      continue;
    }
    if (const Interface_PolyLine2D* p = impl ? impl->isPolyLine() : nullptr; p && p->isEllipsoidic()) {
      const std::vector<PointEllipsoidic2D>& v = p->isEllipsoidic()->vertices();
      vertices.insert(vertices.end(), v.begin(), v.end() - 1);
      continue;
    }
    return nullptr;
  }
  std::unique_ptr<PreparedGeodesicLoop> prepared(new PreparedGeodesicLoop());
  // Three times the lag of the side across its chord's circle (its own, and the
  // turn of that circle by its end's lag), as the quick tests of
  // AuxiliarySphere.h.
  const double lagRate = 3.0 * 1.1 * std::min(std::fabs(EllipsoidicEngine::engineEllipsoid.f), 0.1);
  double turned = 0.0;
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    Side s;
    s.a = vectorOf(vertices[i]);
    s.b = vectorOf(vertices[(i + 1) % n]);
    const Vector c = cross3(s.a, s.b);
    const double length = std::sqrt(dot3(c, c));
    const double span = arc3(s.a, s.b);
    if (!(span < 2.0) || !(length > 0.0))
      return nullptr;
    s.normal = {c.x / length, c.y / length, c.z / length};
    s.length = length;
    s.ab = dot3(s.a, s.b);
    s.margin = lagRate * span + 1e-9;
    s.sinMargin = std::sin(std::min(s.margin, 1.0));
    prepared->m_sides.push_back(s);
  }
  // The area on the left, 2 pi less the loop's turns at its corners (Gauss and
  // Bonnet on the unit sphere): under 2 pi, the left is the smaller side.
  for (std::size_t i = 0; i < n; ++i) {
    const Side& in = prepared->m_sides[i];
    const Side& out = prepared->m_sides[(i + 1) % n];
    // The turn at out.a from the direction along `in` to the one along `out`.
    turned += std::atan2(dot3(out.a, cross3(in.normal, out.normal)), dot3(in.normal, out.normal));
  }
  // Well below half, past what the sides' lag from their arcs can change.
  const double leftArea = 2.0 * M_PI - turned;
  prepared->m_leftSmaller = leftArea < 2.0 * M_PI - 0.5;
  prepared->m_enclosed = prepared->m_leftSmaller ? Place::Left
                                                 : (leftArea > 2.0 * M_PI + 0.5 ? Place::Right : Place::Unknown);
  prepared->m_box = box;
  return prepared;
}

bool PreparedGeodesicLoop::turnRound(const Side& s, const Vector& v, double near, double& turn) const
{
  const double keepOff = s.margin + near;
  // Off the side's whole great circle (sin(m + n) <= sin m + n), v and its
  // antipode are off the side.
  const double across = dot3(v, s.normal);
  if (std::fabs(across) <= s.sinMargin + near) {
    const Vector w{-v.x, -v.y, -v.z};
    if (arcToSide(v, s.a, s.b, s.normal) < keepOff || arcToSide(w, s.a, s.b, s.normal) < keepOff)
      return false;
  }
  // The signed angle at v from the way to a to the way to b.
  turn = std::atan2(s.length * across, s.ab - dot3(v, s.a) * dot3(v, s.b));
  return true;
}

PreparedGeodesicLoop::Place PreparedGeodesicLoop::locate(const PointEllipsoidic2D& p, double near) const
{
  const Vector v = vectorOf(p);
  // Metres as an arc of the sphere of the smaller semi-axis, the larger arc.
  const double nearArc = near / EllipsoidicEngine::engineEllipsoid.b;
  double total = 0.0;
  for (const Side& s : m_sides) {
    double turn = 0.0;
    if (!turnRound(s, v, nearArc, turn))
      return Place::Unknown;
    total += turn;
  }
  const long whole = std::lround(total / (2.0 * M_PI));
  if (std::fabs(total - 2.0 * M_PI * static_cast<double>(whole)) > 1e-6)
    return Place::Unknown;
  // A whole turn left: v on the left and its antipode on the right; right: the
  // reverse. None: both on one side, which for a smaller left side lying in its
  // box is the right when the antipode lies outside the box.
  if (whole == 1)
    return Place::Left;
  if (whole == -1)
    return Place::Right;
  if (whole == 0 && m_leftSmaller) {
    const PointEllipsoidic2D antipode(p.longitude() + (p.longitude() > 0.0 ? -180.0 : 180.0), -p.latitude());
    if (!m_box.contains(Point2D(antipode), -1.0))
      return Place::Right;
  }
  return Place::Unknown;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
