// The moving spiral's tangency constructions on the ellipsoid: candidates from the
// cached polyline, then bounded searches on the true curve through the steps that
// every spiral kind shares.

#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/SpiralTangencySteps.h>

#include "FixedAngleSegment.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

namespace E = EllipsoidicEngine;

// Bounds the iterations for one candidate. A candidate that converges at step 99 is kept, while
// one that first converges at step 100 is dropped, because the loops below also test i <= 99.
constexpr int kMovingTangencySteps = 100;
constexpr double kMovingDegToRad = M_PI / 180.0;
// Two directions agree within this many degrees (pi / 8 taken as degrees).
constexpr double kMovingAzimuthAgreement = 0.39269908169872414;

// Azimuths 359.9 and 0.1 are 0.2 apart: the difference is wrapped first, so that
// tangents pointing north are not lost.
bool movingAzimuthsAgree(double a, double b)
{
  return std::fabs(E::wrapTo180(a - b)) < kMovingAzimuthAgreement;
}

// Rejects a step's point that is not ellipsoidic by throwing. It returns a reference, so callers
// use the result while the step that holds the point is still alive.
const PointEllipsoidic2D& movingEllipsoidic(const Point2D& p)
{
  if (!p.isEllipsoidic())
    throw QRN::EXCEPTION::IncompatibleGeometry();
  return p.toEllipsoidic();
}

// A parameter brought into [0, 1); whole turns are removed at once, since a
// near-zero secant denominator can throw it far.
double movingReduced(double t)
{
  // For example, 2.3 becomes 0.3 and -0.25 becomes 0.75, since floor rounds towards minus
  // infinity.
  return t - std::floor(t);
}

}  // namespace

// Finds rough tangency parameters by walking the vertices of the cached polyline. At each vertex
// it compares the direction from lineAt with the polyline's direction just before and just after;
// a change of sign between the two angles means that the smooth curve is tangent to that direction
// nearby. The angle table must have an entry for each segment's start, and m_theta0 must differ
// from m_theta1.
template <class LineAt>
std::vector<double> MovingSpiralEllipsoidic2D::signChangeCandidates(const LineAt& lineAt) const
{
  const std::vector<SegmentEllipsoidic2D> segments = m_polyline->getSegments();
  const std::vector<double>& angles = *m_polyline_angles;
  const bool closed = m_polyline->startPoint().equals(m_polyline->endPoint());
  const double tol3 = ellipsoid.tol3;
  std::vector<double> out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // The first vertex has an incoming segment only when the polyline is closed, in which case the
    // last segment plays that part. On an open polyline it is skipped.
    if (i == 0 && !closed)
      continue;
    const SegmentEllipsoidic2D& incoming = i == 0 ? segments.back() : segments[i - 1];
    const LineEllipsoidic2D l = lineAt(segments[i].startPoint());
    const double e1 = segments[i].tangent(0.0).angleBetween(l);
    const double e0 = incoming.tangent(1.0).angleBetween(l);
    // The product catches a sign change and an exact zero. The two tolerance tests add vertices
    // where the direction nearly agrees on one side without changing sign. The stored angle
    // becomes a fraction of the spiral: with theta0 = 1, theta1 = 3 and an angle of 2, the
    // candidate is 0.5.
    if (e0 * e1 <= 0.0 || std::fabs(e1) < tol3 || std::fabs(e0) < tol3)
      out.push_back((angles[i] - m_theta0) / (m_theta1 - m_theta0));
  }
  return out;
}

std::vector<double>
MovingSpiralEllipsoidic2D::approxTangentPointBetweenMovingSpiralAndPoint(const PointEllipsoidic2D& p) const
{
  return signChangeCandidates([&p](const PointEllipsoidic2D& v) { return v.lineTo(p); });
}

std::vector<double>
MovingSpiralEllipsoidic2D::approxTangentPointBetweenMovingSpiralAndLine(const LineEllipsoidic2D& line) const
{
  return signChangeCandidates([&line](const PointEllipsoidic2D& v) { return line.moveTo(v); });
}

// Refines each candidate with a secant search on the angular error, removes repeated points, then
// puts a point whose tangent heads towards p in front. The search runs on the extended spiral and
// no contains test follows, so a caller that needs points within this spiral's ends has to check
// them.
std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::tangentTowardsPoint(const PointEllipsoidic2D& p) const
{
  const MovingSpiralEllipsoidic2D extended = makeExtendedMovingSpiral(*this);
  const MovingSpiral2D e(extended);
  const Point2D q(p);
  const double tol = ellipsoid.tol;
  std::vector<PointEllipsoidic2D> taken;
  for (double t0 : extended.approxTangentPointBetweenMovingSpiralAndPoint(p)) {
    int counter = 0;
    const details::TangencyStep first = details::tangentTowardsPointStep(e, t0, q, counter);
    // The returned point is not used; the call is made for its exception when the first step
    // yields another geometry.
    movingEllipsoidic(first.point);
    double tp = t0;
    double ep = first.error * kMovingDegToRad;
    double tc = first.next;
    for (int i = 0; i < kMovingTangencySteps;) {
      counter = 0;
      const details::TangencyStep step = details::tangentTowardsPointStep(e, tc, q, counter);
      const PointEllipsoidic2D& at = movingEllipsoidic(step.point);
      const double err = step.error * kMovingDegToRad;
      // Equal errors would make the secant's denominator zero, so the candidate is abandoned
      // before the division.
      if (err == ep)
        break;
      // The secant through the last two trials. With tp = 0.2, ep = 0.1, tc = 0.3 and err = -0.1,
      // the next parameter is 0.2 + 0.01 / 0.2 = 0.25.
      const double tn = tp - ep * (tc - tp) / (err - ep);
      ++i;
      // An angle in radians times the radius is a length, so convergence is judged by the offset
      // on the ground, a tenth of tol, and not by the bare angle.
      if (std::fabs(err * m_radius) <= 0.1 * tol) {
        if (i <= 99)
          taken.push_back(at);
        break;
      }
      if (!std::isfinite(tn))
        break;
      tp = tc;
      ep = err;
      tc = movingReduced(tn);
    }
  }
  // The inner loop runs from the back, so an erase shifts no element that is still to be compared,
  // and the first of several equal points survives.
  for (std::size_t i = 0; i < taken.size(); ++i)
    for (std::size_t j = taken.size(); j-- > i + 1;)
      if (taken[j].equals(taken[i]))
        taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(j));
  // At a tangency the spiral may head towards p or away from it. The first point where it heads
  // towards p moves to the front and the others keep their order. A point equal to p is passed
  // over because it has no direction to p.
  for (std::size_t i = 0; i < taken.size(); ++i) {
    if (taken[i].equals(p))
      continue;
    if (movingAzimuthsAgree(taken[i].lineTo(p).azimuth(), tangent(taken[i]).azimuth())) {
      const PointEllipsoidic2D first = taken[i];
      taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
      taken.insert(taken.begin(), first);
      break;
    }
  }
  return taken;
}

// Looks for the points where the spiral runs parallel to the line. Unlike tangentTowardsPoint it
// takes its candidates from this spiral, not from an extended one, and lets the shared step supply
// the next parameter. A point with the same sense as the line is moved to the front, which
// tangencyLineOfParallel meets first.
std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::tangencyPointsOfParallel(const LineEllipsoidic2D& line) const
{
  const double tol = ellipsoid.tol;
  std::vector<PointEllipsoidic2D> taken;
  for (double t : approxTangentPointBetweenMovingSpiralAndLine(line)) {
    for (int i = 1; i <= kMovingTangencySteps; ++i) {
      const details::TangencyStep step = details::parallelTangencyStep(MovingSpiral2D(*this), Line2D(line), t);
      const PointEllipsoidic2D& at = movingEllipsoidic(step.point);
      if (std::fabs(m_radius * step.error * kMovingDegToRad) <= 0.1 * tol) {
        if (i <= 99) {
          bool seen = false;
          // Neighbouring vertices can lead to the same tangency, so a point is compared with those
          // already taken before it is added.
          for (const PointEllipsoidic2D& q : taken)
            seen = seen || q.equals(at);
          if (!seen)
            taken.push_back(at);
        }
        break;
      }
      if (!std::isfinite(step.next))
        break;
      t = step.next;
    }
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    if (movingAzimuthsAgree(tangent(taken[i]).azimuth(), line.azimuth())) {
      const PointEllipsoidic2D first = taken[i];
      taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
      taken.insert(taken.begin(), first);
      break;
    }
  }
  return taken;
}

LineEllipsoidic2D MovingSpiralEllipsoidic2D::tangencyLineOfParallel(const LineEllipsoidic2D& line) const
{
  for (const PointEllipsoidic2D& p : tangencyPointsOfParallel(line)) {
    const LineEllipsoidic2D t = tangent(p);
    // Azimuths 355 and 5 differ by 350, which folds to 10 and is accepted. A tangent running
    // against the line folds to about 180 and is refused; if no point passes, the method throws.
    const double x = E::wrapToRange(std::fabs(t.azimuth() - line.azimuth()), 0.0, 360.0);
    const double d = x > 180.0 ? 360.0 - x : x;
    if (d < 15.0)
      return t;
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

// Finds common tangent segments, at most one leaving this spiral for the other and one coming
// back. Both parameters are refined together on extended spirals, so that a tangency near an end
// is not lost during the search; the ends of the original spirals are applied afterwards by
// contains.
std::vector<SegmentEllipsoidic2D>
MovingSpiralEllipsoidic2D::tangencySegmentsTowardsMovingSpiral(const MovingSpiralEllipsoidic2D& other) const
{
  const MovingSpiralEllipsoidic2D a = makeExtendedMovingSpiral(*this);
  const MovingSpiralEllipsoidic2D b = makeExtendedMovingSpiral(other);
  const double tol3 = ellipsoid.tol3;
  struct Pair
  {
    PointEllipsoidic2D a;
    PointEllipsoidic2D b;
  };
  std::vector<Pair> kept;
  for (const details::BitangentCandidate& c : details::bitangentCandidates(MovingSpiral2D(a), MovingSpiral2D(b))) {
    double ta = c.parameterA;
    double tb = c.parameterB;
    for (int i = 1; i <= kMovingTangencySteps; ++i) {
      // Here b is passed first and a second, so the step's X results belong to b and its Y results
      // to a. The assignments below depend on this crossing, and changing the argument order alone
      // would exchange the two spirals' points.
      const details::BitangentStep step = details::bitangentStep(MovingSpiral2D(b), MovingSpiral2D(a), ta, tb);
      const PointEllipsoidic2D& pa = movingEllipsoidic(step.pointY);
      const PointEllipsoidic2D& pb = movingEllipsoidic(step.pointX);
      // Both ends must satisfy the limit in the same step, since moving one end alters the
      // tangency error at the other.
      if (std::fabs(step.errorY * kMovingDegToRad) <= tol3 && std::fabs(step.errorX * kMovingDegToRad) <= tol3) {
        if (i <= 99)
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
  // First pass: the segment must leave this spiral along its tangent and reach the other along
  // that one's tangent. A geodesic's azimuth changes on the way, so it is taken again at the far
  // end through moveTo. The segment is stored before the erase because k refers into the vector,
  // and the erase keeps the second pass from reusing the pair.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const Pair& k = kept[i];
    if (k.a.equals(k.b) || !contains(k.a) || !other.contains(k.b))
      continue;
    const LineEllipsoidic2D ab = k.a.lineTo(k.b);
    if (movingAzimuthsAgree(ab.azimuth(), tangent(k.a).azimuth()) &&
        movingAzimuthsAgree(ab.moveTo(k.b).azimuth(), other.tangent(k.b).azimuth())) {
      out.emplace_back(k.a, k.b);
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // Second pass, with the roles exchanged: the segment leaves the other spiral and arrives at this
  // one, so its start is k.b.
  for (const Pair& k : kept) {
    if (k.a.equals(k.b) || !other.contains(k.b) || !contains(k.a))
      continue;
    const LineEllipsoidic2D ba = k.b.lineTo(k.a);
    if (movingAzimuthsAgree(ba.azimuth(), other.tangent(k.b).azimuth()) &&
        movingAzimuthsAgree(ba.moveTo(k.a).azimuth(), tangent(k.a).azimuth())) {
      out.emplace_back(k.b, k.a);
      break;
    }
  }
  removeDuplicateSegments(out);
  return out;
}

SegmentEllipsoidic2D MovingSpiralEllipsoidic2D::tangencySegmentAtFixedAngle(const LineEllipsoidic2D& line, double angle) const
{
  return details::fixedAngleSegment(*this, line, angle);
}

// The methods with this prefix forward unchanged to those without it, so the order of the points,
// including the preferred one in front, is the same through both names.
std::vector<PointEllipsoidic2D>
MovingSpiralEllipsoidic2D::BoundaryEllipsoidic_tangencyPointsOfParallel(const LineEllipsoidic2D& line) const
{
  return tangencyPointsOfParallel(line);
}

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::BoundaryEllipsoidic_tangentTowardsPoint(const PointEllipsoidic2D& p) const
{
  return tangentTowardsPoint(p);
}

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::BoundaryEllipsoidic_intersectLine(const LineEllipsoidic2D& line) const
{
  return intersectLine(line);
}

LineEllipsoidic2D MovingSpiralEllipsoidic2D::BoundaryEllipsoidic_tangent(const PointEllipsoidic2D& p) const
{
  return tangent(p);
}

}  // namespace ShapeKernel
}  // namespace QRN
