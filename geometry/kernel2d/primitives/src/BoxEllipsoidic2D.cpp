/*
 * Keeps a latitude/longitude box as a centre and half extents in degrees, so a box may run across
 * the 180th meridian without a special form. Corners are derived from these two values, with
 * longitudes wrapped and latitudes held at the poles. Growing a box first works on its corners and
 * then calls keepCovering, which repairs the longitudes if the corners lost part of the union.
 * Containment and overlap turn angular gaps into approximate lengths before comparing them with a
 * tolerance.
 */
#include <ShapeKernel/BoxEllipsoidic2D.h>

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace engine = EllipsoidicEngine;

namespace {

double boxEllWrap(double x)
{
  return engine::wrapToRange(x, -180.0, 180.0);
}

// Longitudes as eastward offsets in [0, 360).
double eastOf(double from, double to)
{
  // fmod keeps the sign of its first argument, hence the correction below: from 170 to -170 gives
  // -340, which becomes 20 degrees east.
  const double d = std::fmod(to - from, 360.0);
  return d < 0.0 ? d + 360.0 : d;
}

// The west edge and the eastward extent of a box's longitudes.
struct LongitudeSpan
{
  double west;
  double width;
};

LongitudeSpan spanOf(const QRNReal2D& center, const QRNReal2D& sweeps)
{
  // The west edge is not wrapped; eastOf reduces differences modulo 360, so a west of -185 works
  // as well as 175.
  return {center.x - sweeps.x, 2.0 * sweeps.x};
}

bool covers(const LongitudeSpan& outer, const LongitudeSpan& inner)
{
  // Far below any tolerance a box is compared with.
  constexpr double slack = 1e-9;
  if (outer.width >= 360.0 - slack)
    return true;
  // An inner span starting a hair west of the outer one gets an offset just under 360. Taking off
  // a turn makes it a tiny negative number, which the slack accepts.
  double from = eastOf(outer.west, inner.west);
  if (from > 360.0 - slack)
    from -= 360.0;
  return from >= -slack && from + inner.width <= outer.width + slack;
}

// The narrower of the two eastward runs covering both spans (the first's on a
// tie), every longitude when neither is below a whole turn.
LongitudeSpan coverOf(const LongitudeSpan& a, const LongitudeSpan& b)
{
  if (a.width >= 360.0 || b.width >= 360.0)
    return {-180.0, 360.0};
  // Run starting at a's west edge. With a at 170 and 20 wide, b at -175 and 30 wide, it is 15 + 30
  // = 45, against 345 + 20 = 365 from b, so the result is 170 and 45. The max matters when b lies
  // inside a.
  const double fromA = std::max(a.width, eastOf(a.west, b.west) + b.width);
  const double fromB = std::max(b.width, eastOf(b.west, a.west) + a.width);
  const LongitudeSpan c = fromA <= fromB ? LongitudeSpan{a.west, fromA} : LongitudeSpan{b.west, fromB};
  return c.width >= 360.0 ? LongitudeSpan{-180.0, 360.0} : c;
}


}  // namespace

// A default box is the single point (0, 0), not an empty set, so extending it keeps that point
// inside.
BoxEllipsoidic2D::BoxEllipsoidic2D() : m_center(0.0, 0.0), m_sweeps(0.0, 0.0) {}

BoxEllipsoidic2D::BoxEllipsoidic2D(const PointEllipsoidic2D& p) : m_center(p.coord()), m_sweeps(0.0, 0.0) {}

BoxEllipsoidic2D::BoxEllipsoidic2D(const QRNReal2D& p)
  : m_center(boxEllWrap(p.x), engine::checkLatitude(p.y)), m_sweeps(0.0, 0.0)
{
}

BoxEllipsoidic2D::BoxEllipsoidic2D(const PointEllipsoidic2D& p, const PointEllipsoidic2D& q)
{
  init(p.coord(), q.coord(), true, false);
}

BoxEllipsoidic2D::BoxEllipsoidic2D(const QRNReal2D& p, const QRNReal2D& q)
{
  init(p, q, true, false);
}

BoxEllipsoidic2D::BoxEllipsoidic2D(const QRNReal2D& p, const QRNReal2D& q, bool across)
{
  init(p, q, false, across);
}

void BoxEllipsoidic2D::init(const QRNReal2D& p, const QRNReal2D& q, bool decide, bool across)
{
  const BoxEuclidean2D e(p, q);
  // Two longitudes more than 180 apart are taken to be joined the short way over the 180th
  // meridian. A smallest longitude of exactly -180 is exempt, so that -180 to 180 stays the whole
  // turn.
  if (decide)
    across = e.m_min.x > -180.0 && e.m_max.x - e.m_min.x > 180.0;
  // For 170 and -170 the centre is (-170 + 170 - 360) / 2 = -180 and the half width |-180 + 170| =
  // 10, which is the narrow box over the meridian.
  const double c = across ? (e.m_min.x + e.m_max.x - 360.0) * 0.5 : (e.m_min.x + e.m_max.x) * 0.5;
  const double m = (e.m_min.y + e.m_max.y) * 0.5;
  const double halfLon = std::fabs(boxEllWrap(c - e.m_min.x));
  const double halfLat = std::fabs(engine::checkLatitude(m - e.m_min.y));
  m_center = QRNReal2D(boxEllWrap(c), engine::checkLatitude(m));
  m_sweeps = QRNReal2D(halfLon, halfLat);
}

void BoxEllipsoidic2D::setParameters(const QRNReal2D& center, const QRNReal2D& sweeps)
{
  // Only the centre is normalised; the sweeps are stored as given, so the caller must pass half
  // extents in degrees.
  m_center = QRNReal2D(boxEllWrap(center.x), engine::checkLatitude(center.y));
  m_sweeps = sweeps;
}

PointEllipsoidic2D BoxEllipsoidic2D::center() const
{
  // The stored centre, already wrapped and checked.
  return PointEllipsoidic2D(m_center.x, m_center.y);
}

PointEllipsoidic2D BoxEllipsoidic2D::corner(int i) const
{
  // Bit 0 of i selects east, bit 1 north: 0 is south-west, 1 south-east, 2 north-west, 3
  // north-east. Higher bits are ignored.
  const double s = (i & 1) ? 1.0 : -1.0;
  const double s2 = (i & 2) ? 1.0 : -1.0;
  const double lon = boxEllWrap(m_center.x + s * m_sweeps.x);
  // Clamped first, because fatten can push the edge beyond a pole and that is no valid latitude.
  const double lat = std::min(90.0, std::max(-90.0, m_center.y + s2 * m_sweeps.y));
  return PointEllipsoidic2D(lon, engine::checkLatitude(lat));
}

PointEllipsoidic2D BoxEllipsoidic2D::minCoord() const
{
  return PointEllipsoidic2D(boxEllWrap(m_center.x - m_sweeps.x), std::max(m_center.y - m_sweeps.y, -90.0));
}

PointEllipsoidic2D BoxEllipsoidic2D::maxCoord() const
{
  return PointEllipsoidic2D(boxEllWrap(m_center.x + m_sweeps.x), std::min(m_center.y + m_sweeps.y, 90.0));
}

QRNReal2D BoxEllipsoidic2D::size() const
{
  return QRNReal2D(2.0 * m_sweeps.x, 2.0 * m_sweeps.y);
}

bool BoxEllipsoidic2D::empty() const
{
  // Both extents must be tiny. A box along a meridian or a parallel has one zero extent and still
  // doesn't count as empty.
  return std::fabs(m_sweeps.x) < ellipsoid.tol && std::fabs(m_sweeps.y) < ellipsoid.tol;
}

bool BoxEllipsoidic2D::finite() const
{
  return std::isfinite(m_sweeps.x) && std::isfinite(m_sweeps.y);
}

bool BoxEllipsoidic2D::isInvert() const
{
  // After wrapping, a west edge east of the east edge means the box crosses the 180th meridian:
  // centre 175 with half width 10 gives 165 and -175.
  return minCoord().longitude() > maxCoord().longitude();
}

BoxEllipsoidic2D BoxEllipsoidic2D::extend(const QRNReal2D& p)
{
  const QRNReal2D q(boxEllWrap(p.x), engine::checkLatitude(p.y));
  // A point within the default tolerance leaves the box unchanged, so the box may end up that much
  // short of the point.
  if (contains(q, -1.0))
    return *this;
  const PointEllipsoidic2D minC = minCoord();
  const PointEllipsoidic2D maxC = maxCoord();
  bool across = isInvert();
  if (!across)
    across = std::fabs(m_center.x - p.x) > 180.0 || std::fabs(minC.longitude() - p.x) > 180.0
             || std::fabs(maxC.longitude() - p.x) > 180.0;
  const double L = m_center.x;
  const double D = m_sweeps.x;
  // Edges and point are measured from the centre, where they compare correctly even over the
  // meridian. Centre 175 and half width 10 give W = -10 and E = 10; a point at -170 gives V = 15,
  // so it lies to the east and replaces the east edge.
  const double W = boxEllWrap(boxEllWrap(L - D) - L);
  const double E = boxEllWrap(boxEllWrap(L + D) - L);
  const double V = boxEllWrap(p.x - L);
  BoxEuclidean2D planar(minC.coord(), maxC.coord());
  planar.extend(p);
  QRNReal2D lo = planar.m_min;
  QRNReal2D hi = planar.m_max;
  if (across) {
    if (V < W) {
      lo.x = p.x;
      hi.x = maxC.longitude();
    } else if (V > E) {
      lo.x = minC.longitude();
      hi.x = p.x;
    } else {
      lo.x = minC.longitude();
      hi.x = maxC.longitude();
    }
  }
  // Saved because the next statement overwrites the box, and keepCovering needs the old extent.
  const BoxEllipsoidic2D before = *this;
  *this = BoxEllipsoidic2D(lo, hi, across);
  keepCovering(before, BoxEllipsoidic2D(q));
  return *this;
}

BoxEllipsoidic2D BoxEllipsoidic2D::extend(const PointEllipsoidic2D& p)
{
  return extend(p.coord());
}

BoxEllipsoidic2D BoxEllipsoidic2D::extend(const BoxEllipsoidic2D& b)
{
  // The corners are added to a copy, so *this still holds the original box for keepCovering, and
  // passing the box itself as b does no harm.
  BoxEllipsoidic2D copy(*this);
  copy.extend(b.minCoord().coord());
  copy.extend(b.maxCoord().coord());
  copy.keepCovering(*this, b);
  *this = copy;
  return *this;
}

void BoxEllipsoidic2D::keepCovering(const BoxEllipsoidic2D& a, const BoxEllipsoidic2D& b)
{
  // The corners alone lose longitudes where the union runs most of the way
  // round or the parts span every longitude: the union is then the narrower
  // eastward run over both parts.
  const LongitudeSpan sa = spanOf(a.m_center, a.m_sweeps), sb = spanOf(b.m_center, b.m_sweeps);
  const LongitudeSpan mine = spanOf(m_center, m_sweeps);
  // Usual exit: the longitudes already reach over both parts. Otherwise only longitudes are
  // replaced; the latitudes found by the corners stay.
  if (covers(mine, sa) && covers(mine, sb))
    return;
  const LongitudeSpan c = coverOf(sa, sb);
  m_center.x = boxEllWrap(c.west + 0.5 * c.width);
  m_sweeps.x = 0.5 * c.width;
}

BoxEllipsoidic2D BoxEllipsoidic2D::fatten(double d)
{
  // Adds d degrees on every side without clamping; latitudes are cut at the poles when the corners
  // are read. A negative d shrinks the box.
  m_sweeps.x += d;
  m_sweeps.y += d;
  return *this;
}

bool BoxEllipsoidic2D::contains(const QRNReal2D& p, double t) const
{
  // A negative t asks for the ellipsoid's tolerance; the same convention holds in overlaps.
  if (t < 0.0)
    t = ellipsoid.tol;
  const double e = 2.0 * t;
  const double k = M_PI / 180.0;
  // The gap beyond the edge, in degrees, becomes a length through radians times radius. It is
  // negative inside the band, so that case passes.
  if ((std::fabs(p.y - m_center.y) - m_sweeps.y) * k * ellipsoid.r > e)
    return false;
  const double A = std::fabs(boxEllWrap(p.x - m_center.x));
  if (A <= m_sweeps.x)
    return true;
  // A degree of longitude shrinks with the cosine of the latitude, so near a pole a wide gap in
  // degrees can still be within tolerance.
  return std::cos(p.y * k) * (A - m_sweeps.x) * k * ellipsoid.r <= e;
}

bool BoxEllipsoidic2D::contains(const PointEllipsoidic2D& p, double t) const
{
  return contains(p.coord(), t);
}

bool BoxEllipsoidic2D::overlaps(const BoxEllipsoidic2D& b, double t) const
{
  if (t < 0.0)
    t = ellipsoid.tol;
  const double e = 2.0 * t;
  const double k = M_PI / 180.0;
  if ((std::fabs(m_center.y - b.m_center.y) - (m_sweeps.y + b.m_sweeps.y)) * k * ellipsoid.r > e)
    return false;
  const double A = std::fabs(boxEllWrap(m_center.x - b.m_center.x));
  if (A <= m_sweeps.x + b.m_sweeps.x)
    return true;
  // Takes the latitude of each box's poleward edge as a positive number for either hemisphere; the
  // smaller one sets the scale of the longitude gap.
  const double mine = m_center.y > 0.0 ? maxCoord().latitude() : -minCoord().latitude();
  const double theirs = b.m_center.y > 0.0 ? b.maxCoord().latitude() : -b.minCoord().latitude();
  const double M = theirs < mine ? theirs : mine;
  return std::cos(M * k) * (A - (m_sweeps.x + b.m_sweeps.x)) * k * ellipsoid.r <= e;
}

bool BoxEllipsoidic2D::equals(const BoxEllipsoidic2D& b, double t) const
{
  auto near = [t](const QRNReal2D& u, const QRNReal2D& v) {
    const double d1 = u.x - v.x;
    const double d2 = u.y - v.y;
    // Compares in degrees; t must be positive, as the last comparison is strict.
    return std::fabs(d1) <= t && std::fabs(d2) <= t && d1 * d1 + d2 * d2 < t * t;
  };
  return near(m_center, b.m_center) && near(m_sweeps, b.m_sweeps);
}

bool BoxEllipsoidic2D::intersect(const BoxEllipsoidic2D& other, BoxEllipsoidic2D& out, double t) const
{
  if (equals(other, t)) {
    out = *this;
    return true;
  }
  // A is the box with the more western centre, so shifting it by +360 is the one extra position to
  // try against B.
  const BoxEllipsoidic2D& A = m_center.x < other.m_center.x ? *this : other;
  const BoxEllipsoidic2D& B = m_center.x < other.m_center.x ? other : *this;
  auto planar = [](const BoxEllipsoidic2D& box, double shift) {
    return BoxEuclidean2D(QRNReal2D(box.m_center.x - box.m_sweeps.x + shift, box.m_center.y - box.m_sweeps.y),
                          QRNReal2D(box.m_center.x + box.m_sweeps.x + shift, box.m_center.y + box.m_sweeps.y));
  };
  const BoxEuclidean2D E1 = planar(A, 0.0);
  const BoxEuclidean2D E2 = planar(B, 0.0);
  // A of -185 to -165 misses B of 165 to 185, but shifted it runs from 175 to 195 and the common
  // part is 175 to 185.
  const BoxEuclidean2D E3 = planar(A, 360.0);
  const bool o1 = E1.overlaps(E2, -1.0);
  const bool o3 = E3.overlaps(E2, -1.0);
  auto piece = [&](const BoxEuclidean2D& Ei) {
    QRNReal2D lo, hi;
    lo.x = Ei.m_min.x - 2.0 * t >= E2.m_min.x ? Ei.m_min.x : E2.m_min.x;
    lo.y = Ei.m_min.y - 2.0 * t >= E2.m_min.y ? Ei.m_min.y : E2.m_min.y;
    hi.x = Ei.m_max.x + 2.0 * t >= E2.m_max.x ? E2.m_max.x : Ei.m_max.x;
    hi.y = Ei.m_max.y + 2.0 * t >= E2.m_max.y ? E2.m_max.y : Ei.m_max.y;
    return BoxEllipsoidic2D(lo, hi);
  };
  // Two wide boxes can meet on both sides of the globe. The result is then a single box around
  // both pieces and may hold longitudes that are not in both inputs.
  if (o1 && o3) {
    BoxEllipsoidic2D first = piece(E1);
    first.extend(piece(E3));
    out = first;
    return true;
  }
  if (o1) {
    out = piece(E1);
    return true;
  }
  if (o3) {
    out = piece(E3);
    return true;
  }
  // The output box is left as it was when there is no overlap.
  return false;
}

double BoxEllipsoidic2D::approximatedDistance(const QRNReal2D& p) const
{
  const double dLon = boxEllWrap(m_center.x - p.x);
  const double dLat = m_center.y - p.y;
  QRNReal2D q = p;
  double o = std::fabs(dLon) - m_sweeps.x;
  // Moves the point to the nearest edge, on each axis separately. Centre 0, half width 10 and a
  // point at 25 give an excess of 15 and an edge at 10. Within the extent nothing moves, so a
  // point inside the box has distance 0.
  if (o > 0.0)
    q.x = dLon > 0.0 ? q.x + o : q.x - o;
  q.x = boxEllWrap(q.x);
  o = std::fabs(dLat) - m_sweeps.y;
  if (o > 0.0)
    q.y = dLat > 0.0 ? q.y + o : q.y - o;
  return engine::Spherical_Distance(engine::LLPoint(p), engine::LLPoint(q));
}

double BoxEllipsoidic2D::approximatedDistance(const PointEllipsoidic2D& p) const
{
  return approximatedDistance(p.coord());
}

PointEllipsoidic2D BoxEllipsoidic2D::pointFromOrigin(double a, double b) const
{
  const LineEllipsoidic2D west = corner(0).lineTo(corner(2));
  const LineEllipsoidic2D south = corner(0).lineTo(corner(1));
  // Goes b along the west edge first, then a along a line parallel to the south edge through that
  // point.
  const PointEllipsoidic2D p = west.pointFromOrigin(b);
  return south.moveTo(p).move(a).origin();
}

BoxEllipsoidic2D makeBoundingBox(const PointEllipsoidic2D& p)
{
  return BoxEllipsoidic2D(p);
}

BoxEllipsoidic2D makeBoundingBox(const PointEllipsoidic2D& p, const PointEllipsoidic2D& q)
{
  return BoxEllipsoidic2D(p, q);
}

namespace EllipsoidicEngine {

void enlargeBoxEllipsoidic(BoxEllipsoidic2D& box, double distance)
{
  // A box that is still a single point is left alone, without a margin.
  if (box.m_sweeps.x < ellipsoid.tol && box.m_sweeps.y < ellipsoid.tol)
    return;
  // Turns the distance into degrees of latitude, with 1% added as a margin.
  const double dLat = distance / engineEllipsoid.b * 180.0 / M_PI * 1.01;
  const double south = std::max(box.minCoord().latitude() - dLat, -90.0);
  const double north = std::min(box.maxCoord().latitude() + dLat, 90.0);
  const double m = std::max(std::fabs(south), std::fabs(north));
  // Close to a pole the cosine below would blow up the longitude margin, so the box takes every
  // longitude. The negated test also sends NaN this way.
  if (!(m < 89.99999999)) {
    box = BoxEllipsoidic2D(QRNReal2D(-180.0, checkLatitude(south)), QRNReal2D(180.0, checkLatitude(north)));
    return;
  }
  // Widened about its own centre: rebuilt from its corners, a box near half the
  // longitudes round (a geodesic passing close by a pole) took the other side
  // of the meridians, and one reaching the 180th meridian stopped there.
  const double dLon = dLat / std::cos(m * M_PI / 180.0);
  // Half a turn on each side already covers every longitude, hence the cap at 180.
  box.setParameters(QRNReal2D(box.m_center.x, 0.5 * (checkLatitude(south) + checkLatitude(north))),
                    QRNReal2D(std::min(box.m_sweeps.x + dLon, 180.0), 0.5 * (north - south)));
}

}  // namespace EllipsoidicEngine

}  // namespace ShapeKernel
}  // namespace QRN
