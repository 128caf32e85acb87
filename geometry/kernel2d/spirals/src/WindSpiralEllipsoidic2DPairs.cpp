// The wind spiral's tangencies and intersections on the ellipsoid: the engine
// meets the whole other curve and only points on both bounded curves are kept;
// tangencies are bounded searches through the steps every spiral kind shares.

#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/SpiralTangencySteps.h>
#include <ShapeKernel/WindSpiral2D.h>

#include "EllipsoidicSpiralUnits.h"
#include "SegLocusRecord.h"

#include "FixedAngleSegment.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {

using details::spiralUnits::kDeg;
using details::spiralUnits::toDegrees;
using details::spiralUnits::toRadians;

namespace {

namespace E = EllipsoidicEngine;

// The tangency searches below compare k with a literal 100 as well, so a search that first
// converges on its hundredth step ends without keeping its point. Changing this number alone
// shifts that relation.
constexpr int kWindTangencySteps = 100;
// Two directions agree within this many degrees (pi / 8 taken as degrees).
constexpr double kWindAzimuthAgreement = 0.39269908169872414;

// Azimuths 359.9 and 0.1 are 0.2 apart: the difference is wrapped first, so that
// tangents pointing north are not lost.
bool windAzimuthsAgree(double a, double b)
{
  // The sense of travel counts: azimuths 90 and 270 lie on one line but differ by 180, so they do
  // not agree.
  return std::fabs(E::wrapTo180(a - b)) < kWindAzimuthAgreement;
}

// Throws IncompatibleGeometry for a point of another geometry. The result is a reference, so p has
// to outlive it; the searches below pass members of a step held for the whole iteration and copy
// the point when they keep it.
const PointEllipsoidic2D& windEllipsoidic(const Point2D& p)
{
  if (!p.isEllipsoidic())
    throw QRN::EXCEPTION::IncompatibleGeometry();
  return p.toEllipsoidic();
}

// Shared frame of the direct intersections. The caller's function gets the filled engine record
// and returns candidates in radians; they are turned into degrees before both curves are asked
// whether they contain them. An exception thrown by that function passes straight through, so no
// partial list is returned.
template <class Other, class Call>
std::vector<PointEllipsoidic2D> windKeptOnBoth(const WindSpiralEllipsoidic2D& spiral, const Other& other,
                                               bool boxTest, const Call& call)
{
  std::vector<PointEllipsoidic2D> out;
  // Disjoint boxes end the work before the engine is called, which also means that a check made
  // inside call, such as the one for superposed spirals, does not run for them.
  if (boxTest && !spiral.getBoundingBox().overlaps(other.getBoundingBox(), -1.0))
    return out;
  E::WindSpiral record;
  spiral.fm_fillStructure(&record, 0, true);
  for (const E::LLPoint& x : call(record)) {
    const PointEllipsoidic2D p = toDegrees(x);
    if (other.contains(p) && spiral.contains(p))
      out.push_back(p);
  }
  return out;
}

}  // namespace

// The inverse solution gives the azimuth at the start point, and start and azimuth define a
// geodesic that runs on past the segment. Hits beyond the end point are dropped by the segment's
// contains test. The distance and the second azimuth are computed but not needed.
std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectSegment(const SegmentEllipsoidic2D& other,
                                                                         bool) const
{
  return windKeptOnBoth(*this, other, true, [&](const E::WindSpiral& W) {
    double d = 0.0;
    double az = 0.0;
    double az2 = 0.0;
    const E::LLPoint start = toRadians(other.startPoint());
    E::Inverse(start, toRadians(other.endPoint()), d, az, az2);
    return E::windSpiralIntersectGeodesic(start, az, W);
  });
}

// Only centre and radius reach the engine, so hits may lie anywhere on the circle; the arc's own
// extent enters through its contains test.
std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectArc(const ArcEllipsoidic2D& other, bool) const
{
  return windKeptOnBoth(*this, other, true, [&](const E::WindSpiral& W) {
    return E::windSpiralIntersectArc(W, toRadians(other.centerPoint()), other.radius());
  });
}

// Both records are filled with the same arguments, so the two spirals are compared on equal terms.
// The superposition test has to precede the intersection, because curves lying on each other have
// no finite list of common points.
std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectWindSpiral(const WindSpiralEllipsoidic2D& other,
                                                                            bool) const
{
  return windKeptOnBoth(*this, other, true, [&](const E::WindSpiral& W) {
    E::WindSpiral V;
    other.fm_fillStructure(&V, 0, true);
    if (E::windSpiralsSuperpose(W, V))
      throw QRN::EXCEPTION::Superposition();
    return E::windSpiralIntersectWindSpiral(W, V);
  });
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectSegLocus(const SegLocusEllipsoidic2D& other,
                                                                          bool) const
{
  return windKeptOnBoth(*this, other, true, [&](const E::WindSpiral& W) {
    return E::windSpiralIntersectSegLocus(W, details::SegLocusRecord::of(other, 0));
  });
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectArcLocus(const ArcLocusEllipsoidic2D& other,
                                                                          bool) const
{
  return windKeptOnBoth(*this, other, true, [&](const E::WindSpiral& W) {
    E::ArcLocus L;
    other.fillStructure(&L, 0);
    return E::windSpiralIntersectArcLocus(W, L);
  });
}

// A rhumb line keeps one azimuth along its whole length, so the tangent at parameter 0 is enough
// to describe it. This is the one caller that turns the box test off, leaving the selection to the
// two contains tests.
std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectRhumbLine(const RhumbLineEllipsoidic2D& other,
                                                                           bool) const
{
  return windKeptOnBoth(*this, other, false, [&](const E::WindSpiral& W) {
    return E::windSpiralIntersectRhumbLine(toRadians(other.startPoint()), other.tangent(0.0).azimuth() * kDeg, W);
  });
}

// The other curve does the work with the roles swapped, and resultAs brings its answer into this
// method's return type. The flag is handed on unchanged.
std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectPolyLine(const PolyLineEllipsoidic2D& other,
                                                                          bool flag) const
{
  return details::resultAs<std::vector<PointEllipsoidic2D>>(other.intersectWindSpiral(*this, flag));
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectBufferCurve(const BufferCurveEllipsoidic2D& other,
                                                                             bool flag) const
{
  return details::resultAs<std::vector<PointEllipsoidic2D>>(other.intersectWindSpiral(*this, flag));
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other,
                                                                              bool flag) const
{
  return other.intersectWindSpiral(*this, flag);
}

// A line has no ends to test against, so only the spiral's own extent filters the hits; this is
// why windKeptOnBoth is not used.
std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::intersectLine(const LineEllipsoidic2D& line) const
{
  E::WindSpiral record;
  fm_fillStructure(&record, 0, true);
  std::vector<PointEllipsoidic2D> out;
  for (const E::LLPoint& x : E::windSpiralIntersectGeodesic(toRadians(line.origin()), line.azimuth() * kDeg, record)) {
    const PointEllipsoidic2D p = toDegrees(x);
    if (contains(p))
      out.push_back(p);
  }
  return out;
}

int WindSpiralEllipsoidic2D::intersectRay(const LineEllipsoidic2D& ray) const
{
  E::WindSpiral record;
  fm_fillStructure(&record, 0, true);
  int count = 0;
  for (const E::LLPoint& x : E::windSpiralIntersectGeodesic(toRadians(ray.origin()), ray.azimuth() * kDeg, record)) {
    const PointEllipsoidic2D p = toDegrees(x);
    // The small negative allowance keeps a hit at the ray's origin that rounding has placed just
    // behind it. Hits further back belong to the line but not to the ray.
    if (ray.parameterAt(p) > -ellipsoid.tol && contains(p))
      ++count;
  }
  return count;
}

// Runs one secant search per candidate on the spiral extended to a whole turn, then removes
// duplicates and moves the tangency that leads towards p to the front. The points are not tested
// against this spiral's own extent, so a caller that needs that must test them.
std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::tangentTowardsPoint(const PointEllipsoidic2D& p) const
{
  const WindSpiral2D h(makeExtendedWindSpiral(*this));
  const Point2D q(p);
  const double tol = ellipsoid.tol;
  std::vector<PointEllipsoidic2D> taken;
  for (const details::TangencyCandidate& c : details::tangentTowardsPointCandidates(h, q)) {
    int counter = 0;
    const details::TangencyStep first = details::tangentTowardsPointStep(h, c.parameter, q, counter);
    // Called for its check alone: a first point that is not ellipsoidic throws before the search
    // begins.
    windEllipsoidic(first.point);
    // A secant needs two positions: the candidate with its error, and the next position proposed
    // by that first step.
    double tp = c.parameter;
    double gp = first.error * kDeg;
    double tc = first.next;
    for (int k = 1; k <= kWindTangencySteps; ++k) {
      counter = 0;
      const details::TangencyStep step = details::tangentTowardsPointStep(h, tc, q, counter);
      const PointEllipsoidic2D& at = windEllipsoidic(step.point);
      const double g = step.error * kDeg;
      // The angular error in radians times the radius is a length, which is what the tolerance can
      // be compared with.
      if (std::fabs(g * m_radius) <= 0.1 * tol) {
        if (k < 100)
          taken.push_back(at);
        break;
      }
      // Equal errors would make the secant's denominator zero, so the candidate is given up.
      if (g == gp)
        break;
      // With tp 0.2, gp 0.4, tc 0.3 and g 0.1 the new position is 0.2 + 0.1 * 0.4 / 0.3, about
      // 0.333.
      const double tn = tp - (tc - tp) * gp / (g - gp);
      // Whole turns are removed at once: a near-zero denominator throws the
      // secant far, and a non-finite one ends the candidate.
      if (!std::isfinite(tn))
        break;
      tp = tc;
      gp = g;
      // The floor brings any finite value back into one turn: 1.25 becomes 0.25 and -0.25 becomes
      // 0.75.
      tc = tn - std::floor(tn);
    }
  }
  // The inner loop runs from the back, so an erase shifts only entries already compared, and the
  // earliest of equal points survives.
  for (std::size_t i = 0; i < taken.size(); ++i)
    for (std::size_t j = taken.size(); j-- > i + 1;)
      if (taken[j].equals(taken[i]))
        taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(j));
  for (std::size_t i = 0; i < taken.size(); ++i) {
    // From p to itself there is no direction to compare, so such a point keeps its place.
    if (taken[i].equals(p))
      continue;
    if (windAzimuthsAgree(tangent(taken[i]).azimuth(), taken[i].lineTo(p).azimuth())) {
      const PointEllipsoidic2D front = taken[i];
      taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
      taken.insert(taken.begin(), front);
      break;
    }
  }
  return taken;
}

// Both starting parameters are improved by repeating the step's own proposal, with no secant.
// Unlike the search towards a point, this one works on the spiral as it is, not on its whole-turn
// extension.
std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::tangencyPointsOfParallel(const LineEllipsoidic2D& line) const
{
  const WindSpiral2D h(*this);
  const Line2D l(line);
  const double tol = ellipsoid.tol;
  std::vector<PointEllipsoidic2D> taken;
  const std::pair<double, double> starts = details::parallelTangencyParameters(h, l);
  for (double t : {starts.first, starts.second}) {
    for (int k = 1; k <= kWindTangencySteps; ++k) {
      const details::TangencyStep step = details::parallelTangencyStep(h, l, t);
      const PointEllipsoidic2D& at = windEllipsoidic(step.point);
      if (std::fabs(m_radius * step.error * kDeg) <= 0.1 * tol) {
        bool seen = false;
        for (const PointEllipsoidic2D& q : taken)
          seen = seen || q.equals(at);
        // Both starts can settle on the same tangency, so a point equal to one already taken is
        // not added again.
        if (k < 100 && !seen)
          taken.push_back(at);
        break;
      }
      if (!std::isfinite(step.next))
        break;
      t = step.next;
    }
  }
  // A tangency running the same way as the line goes first; the order of the others is unchanged.
  // The point is copied before the erase, since the erase overwrites its slot.
  for (std::size_t i = 0; i < taken.size(); ++i) {
    if (windAzimuthsAgree(tangent(taken[i]).azimuth(), line.azimuth())) {
      const PointEllipsoidic2D front = taken[i];
      taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
      taken.insert(taken.begin(), front);
      break;
    }
  }
  return taken;
}

// Returns the first tangent within 15 degrees of the line's direction and throws InvalidGeometry
// when there is none. The difference is folded at 180: azimuths 352 and 5 differ by 347, which
// becomes 13 and is accepted, while an opposite tangent is not.
LineEllipsoidic2D WindSpiralEllipsoidic2D::tangencyLineOfParallel(const LineEllipsoidic2D& line) const
{
  for (const PointEllipsoidic2D& p : tangencyPointsOfParallel(line)) {
    const LineEllipsoidic2D t = tangent(p);
    double x = E::wrapToRange(std::fabs(t.azimuth() - line.azimuth()), 0.0, 360.0);
    if (x > 180.0)
      x = 360.0 - x;
    if (x < 15.0)
      return t;
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

// Each candidate pair of parameters is iterated until the errors at both ends are small. The pairs
// found are then searched once for a segment leaving this spiral and once for one leaving the
// other, so at most two segments result.
std::vector<SegmentEllipsoidic2D>
WindSpiralEllipsoidic2D::tangencySegmentsTowardsWindSpiral(const WindSpiralEllipsoidic2D& other) const
{
  const WindSpiral2D h1(makeExtendedWindSpiral(*this));
  const WindSpiral2D h2(makeExtendedWindSpiral(other));
  const double tol3 = ellipsoid.tol3;
  struct Pair
  {
    PointEllipsoidic2D a;
    PointEllipsoidic2D b;
  };
  std::vector<Pair> kept;
  for (const details::BitangentCandidate& c : details::bitangentCandidates(h1, h2)) {
    double ta = c.parameterA;
    double tb = c.parameterB;
    for (int k = 1; k <= kWindTangencySteps; ++k) {
      // The other spiral is passed first, so the Y results belong to this spiral and the X results
      // to the other. Swapping either the arguments or the assignments below would mix up the two
      // ends.
      const details::BitangentStep step = details::bitangentStep(h2, h1, ta, tb);
      const PointEllipsoidic2D& pa = windEllipsoidic(step.pointY);
      const PointEllipsoidic2D& pb = windEllipsoidic(step.pointX);
      // These errors are compared as plain angles in radians against tol3; no radius enters,
      // unlike in the point searches.
      if (std::fabs(step.errorY * kDeg) <= tol3 && std::fabs(step.errorX * kDeg) <= tol3) {
        if (k < 100)
          kept.push_back(Pair{pa, pb});
        break;
      }
      if (!std::isfinite(step.nextY) || !std::isfinite(step.nextX))
        break;
      ta = step.nextY;
      tb = step.nextX;
    }
  }
  std::vector<SegmentEllipsoidic2D> out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Pair& k = kept[i];
    if (k.a.equals(k.b) || !contains(k.a) || !other.contains(k.b))
      continue;
    const LineEllipsoidic2D ab = k.a.lineTo(k.b);
    // The azimuth of a geodesic changes along its length, so the direction at the far end is read
    // after moving the line to that point rather than taken from its start.
    if (windAzimuthsAgree(tangent(k.a).azimuth(), ab.azimuth()) &&
        windAzimuthsAgree(other.tangent(k.b).azimuth(), ab.moveTo(k.b).azimuth())) {
      out.emplace_back(k.a, k.b);
      // The pair is removed so that the reverse pass cannot use it again. The reference k is
      // invalid after the erase, which is why the loop ends here.
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  for (const Pair& k : kept) {
    if (k.a.equals(k.b) || !other.contains(k.b) || !contains(k.a))
      continue;
    const LineEllipsoidic2D ba = k.b.lineTo(k.a);
    if (windAzimuthsAgree(other.tangent(k.b).azimuth(), ba.azimuth()) &&
        windAzimuthsAgree(tangent(k.a).azimuth(), ba.moveTo(k.a).azimuth())) {
      out.emplace_back(k.b, k.a);
      break;
    }
  }
  removeDuplicateSegments(out);
  return out;
}

SegmentEllipsoidic2D WindSpiralEllipsoidic2D::tangencySegmentAtFixedAngle(const LineEllipsoidic2D& line, double angle) const
{
  return details::fixedAngleSegment(*this, line, angle);
}

// This and the next three methods forward to the public ones, so order of results, filtering and
// exceptions are the same by either route.
std::vector<PointEllipsoidic2D>
WindSpiralEllipsoidic2D::BoundaryEllipsoidic_tangencyPointsOfParallel(const LineEllipsoidic2D& line) const
{
  return tangencyPointsOfParallel(line);
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::BoundaryEllipsoidic_tangentTowardsPoint(const PointEllipsoidic2D& p) const
{
  return tangentTowardsPoint(p);
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::BoundaryEllipsoidic_intersectLine(const LineEllipsoidic2D& line) const
{
  return intersectLine(line);
}

LineEllipsoidic2D WindSpiralEllipsoidic2D::BoundaryEllipsoidic_tangent(const PointEllipsoidic2D& p) const
{
  return tangent(p);
}

}  // namespace ShapeKernel
}  // namespace QRN
