// The members of Curve2D that combine several curve operations: approximate
// equality, pieces, the nearest intersection with a line, point approximations,
// distances and the nearest-point search between two curves.

#include <ShapeKernel/Curve2D.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Shape2D.h>

#include "NearestEnds.h"

#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

// Samples the special points of both curves, not their whole course. Both directions are needed: a
// short curve lying along a longer one passes the second loop, but the far end of the longer one
// fails the first.
bool Curve2D::quasiEquals(const Curve2D& other, double d) const
{
  for (const Point2D& p : other.specialPointsOnCurve())
    if (distance(p) > d)
      return false;
  for (const Point2D& p : specialPointsOnCurve())
    if (other.distance(p) > d)
      return false;
  return true;
}

Curve2D Curve2D::subCurve(double t0, double t1) const
{
  return subCurve(evaluateAt(t0), evaluateAt(t1));
}

// Splits at both points and takes the piece that starts at P and ends at Q, so the order of the
// arguments matters. When no piece matches, the result is the null curve, not an exception.
Curve2D Curve2D::subCurve(const Point2D& P, const Point2D& Q) const
{
  for (const Curve2D& piece : split(std::vector<Point2D>{P, Q}))
    if (piece.startPoint().equals(P) && piece.endPoint().equals(Q))
      return piece;
  return Curve2D();
}

std::pair<bool, Point2D> Curve2D::nearestIntersect(const Line2D& line) const
{
  const std::vector<Point2D> points = intersect(line);
  if (points.empty())
    return {false, Point2D()};
  const Point2D origin = line.origin();
  std::size_t best = 0;
  // The first point seeds the search and only a strictly smaller distance replaces it, so a tie
  // keeps the earlier intersection.
  double bestDistance = points[0].distance(origin);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double d = points[i].distance(origin);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return {true, points[best]};
}

std::vector<Point2D> Curve2D::approxByPoints(double chordError) const
{
  // The pairs are bare coordinates; the metric of the curve decides below which kind of point they
  // become.
  const std::vector<QRNReal2D> pairs = approxBySegment(chordError);
  std::vector<Point2D> points;
  points.reserve(pairs.size());
  if (isEuclidean()) {
    for (const QRNReal2D& c : pairs)
      points.emplace_back(PointEuclidean2D(c));
  } else if (isEllipsoidic()) {
    for (const QRNReal2D& c : pairs)
      points.emplace_back(PointEllipsoidic2D(c.x, c.y));
  } else {
    throw QRN::EXCEPTION::InvalidGeometry();
  }
  return points;
}

std::vector<Point2D> Curve2D::approxByPointsGivenStep(double step) const
{
  // A step of zero or less has no number of points.
  if (!(step > 0.0))
    throw QRN::EXCEPTION::InvalidGeometry();
  // Rounded up: a length of 1050 with a step of 100 gives n = 11, from which the allowed chord
  // error is derived.
  const int n = static_cast<int>(std::ceil(length() / step));
  const std::vector<Segment2D> pieces = segmentize(getChordApproximationError(n));
  std::vector<Point2D> points;
  if (pieces.empty())
    return points;
  points.push_back(pieces.front().startPoint());
  for (const Segment2D& piece : pieces) {
    // Each piece is divided evenly, with gaps no longer than the step: a length of 250 and a step
    // of 100 give m = 3, with points at 1/3, 2/3 and the end. The start is not added again, as the
    // previous piece ended there, and a zero-length piece adds nothing.
    const int m = static_cast<int>(std::ceil(piece.length() / step));
    for (int i = 1; i <= m; ++i)
      points.push_back(i == m ? piece.endPoint() : piece.evaluateAt(static_cast<double>(i) / m));
  }
  return points;
}

std::vector<Point2D> Curve2D::approxByPointsDumb(double step) const
{
  const double total = length();
  if (!(step > 0.0) || step > total)
    throw QRN::EXCEPTION::InvalidGeometry();
  // The check above makes n at least 1, so i / n is defined. A length of 1050 and a step of 100
  // give n = 10: parameters 0, 0.1 to 0.9, then the exact end point, 11 points in all. The spacing
  // is even in parameter, not necessarily in length.
  const int n = static_cast<int>(std::floor(total / step));
  std::vector<Point2D> points;
  points.reserve(n + 1);
  for (int i = 0; i < n; ++i)
    points.push_back(evaluateAt(static_cast<double>(i) / n));
  points.push_back(endPoint());
  return points;
}

// A DegenerateGeometry thrown by the projection reaches the caller here; only the overload without
// q falls back to the end points.
double Curve2D::distance(const Point2D& p, Point2D& q) const
{
  q = nearestPoint(p);
  return q.distance(p);
}

double Curve2D::distance(const Point2D& p) const
{
  try {
    Point2D q;
    return distance(p, q);
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    // A zero-length curve has no direction to project along.
    return std::min(p.distance(endPoint()), p.distance(startPoint()));
  }
}

double Curve2D::distance(const Curve2D& other, Point2D& p, Point2D& q) const
{
  p = nearestPoint(other, q);
  return q.distance(p);
}

double Curve2D::distance(const Shape2D& shape, Point2D& p, Point2D& q) const
{
  // The shape does the search with this curve as its argument, so the two out-points change
  // places.
  return shape.distance(*this, q, p);
}

Point2D Curve2D::nearestExtremalPoint(const Curve2D& other, Point2D& q) const
{
  // Curves that meet have distance zero, so the last crossing serves as the point on both.
  const std::vector<Point2D> crossings = intersect(other, false);
  if (!crossings.empty()) {
    q = crossings.back();
    return crossings.back();
  }
  // Without a crossing the ends compete, alternating between this curve and the other; the helper
  // gets a projection onto each curve.
  const Point2D candidates[4] = {startPoint(), other.startPoint(), endPoint(), other.endPoint()};
  return details::nearestOfFourEnds(
    candidates, [&](const Point2D& p) { return other.nearestPoint(p); },
    [&](const Point2D& p) { return nearestPoint(p); }, [](const Point2D& a, const Point2D& b) { return a.distance(b); },
    q);
}

namespace {

// |PQ| (pi/2 - sigma alpha pi/180): zero when PQ is perpendicular to the curve at P.
double perpendicularityOf(const Curve2D& curve, const Point2D& P, const Curve2D& other, double& sigma, bool fixSign)
{
  const Point2D Q = other.nearestPoint(P);
  const double alpha = P.lineTo(Q).angleBetween(curve.tangent(P));
  // The sign is fixed at the starting point and kept for later trials. With sigma = -1 an alpha of
  // -90 degrees gives zero; choosing the sign afresh each time would fold the function at alpha =
  // 0 and spoil the secant steps.
  if (fixSign)
    sigma = alpha < 0.0 ? -1.0 : 1.0;
  // For example, a distance of 100 and an alpha of 60 degrees give 100 * (1.5708 - 1.0472), about
  // 52.4.
  return P.distance(Q) * (M_PI / 2.0 - sigma * alpha * M_PI / 180.0);
}

}  // namespace

// Secant search for the parameter where the line to the other curve's nearest point is
// perpendicular to this one. P is overwritten by each trial, so after false it may hold a rejected
// point. An exception from the geometry also counts as failure.
bool Curve2D::refineNearestPoint(Point2D& P, const Curve2D& other) const
{
  try {
    double sigma = 1.0;
    double tPrev = parameterAt(P);
    double fPrev = perpendicularityOf(*this, P, other, sigma, true);
    // The secant needs two distinct samples: 0.5 is paired with 0.505, but a start at 0 would be
    // paired with itself, hence the added 0.001.
    double tCur = 1.01 * tPrev;
    if (std::fabs(tCur - tPrev) < 1e-7)
      tCur += 0.001;
    for (int i = 1;; ++i) {
      P = evaluateAt(tCur);
      const double fCur = perpendicularityOf(*this, P, other, sigma, false);
      double tNew = 0.0;
      if (fCur == fPrev) {
        // A flat secant has no step: stalled unless already at the zero.
        if (fPrev != 0.0)
          return false;
        // Both samples are zero, so P already solves it and this value only fills the next step.
        tNew = tPrev;
      } else {
        // With f = 10 at t = 0.5 and f = 8 at t = 0.505, the next t is 0.5 + 10 * 0.005 / 2 =
        // 0.525. Nothing keeps t within 0 to 1.
        tNew = tPrev - fPrev * (tCur - tPrev) / (fCur - fPrev);
      }
      tPrev = tCur;
      fPrev = fCur;
      tCur = tNew;
      // Tested before the tolerance, so success has to come within the first 99 trials.
      if (i >= 100)
        return false;
      if (std::fabs(fCur) <= 1e-7)
        return true;
    }
  } catch (...) {
    return false;
  }
}

Point2D Curve2D::nearestPoint(const Point2D& p0, const Point2D& q0, const std::vector<Point2D>& candidates,
                              const Curve2D& other, Point2D& q) const
{
  std::vector<Point2D> refined;
  for (const Point2D& c : candidates) {
    // Refinement changes its argument even when it fails, so it works on a copy.
    Point2D copy = c;
    if (refineNearestPoint(copy, other))
      refined.push_back(copy);
  }
  std::vector<Point2D> accepted;
  for (std::size_t i = 0; i < refined.size(); ++i) {
    // After an erase the next element has moved into position j, so j advances only when nothing
    // was removed.
    for (std::size_t j = i + 1; j < refined.size();) {
      if (refined[j].equals(refined[i]))
        refined.erase(refined.begin() + static_cast<std::ptrdiff_t>(j));
      else
        ++j;
    }
    // The search can run past the curve's ends, so a refined point counts only if it lies on the
    // curve.
    if (contains(refined[i]))
      accepted.push_back(refined[i]);
  }
  if (accepted.empty()) {
    q = q0;
    return p0;
  }
  Point2D p;
  Point2D onOther;
  for (const Point2D& a : accepted) {
    p = a;
    onOther = other.nearestPoint(a);
  }
  // The starting pair p0, q0 gives way only to a strictly shorter distance; on a tie it stays.
  if (onOther.distance(p) < q0.distance(p0)) {
    q = onOther;
    return p;
  }
  q = q0;
  return p0;
}

}  // namespace ShapeKernel
}  // namespace QRN
