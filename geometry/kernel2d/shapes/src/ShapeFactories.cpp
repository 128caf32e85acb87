/*
 * Builds shapes from curves or points that may not form a clean closed loop. The lenient factory
 * first tries the curves as given; if that throws, it drops short pieces, chains the rest into a
 * loop with bridging segments, simplifies it and constructs the shape. Another unites the shapes
 * obtained by starting the same curve list at different positions. The remaining two reduce a
 * boundary to a polygon and filter repeated points.
 */
#include <ShapeKernel/ShapeFactories.h>

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "BoundaryRepairs.h"

#include <algorithm>

namespace QRN {
namespace ShapeKernel {

namespace details {

std::vector<Curve2D> dropShortPieces(const std::vector<Curve2D>& curves, bool euclidean, double factor)
{
  // The comparisons below are strict, so with a factor of 10 a piece exactly ten tolerances long
  // is dropped.
  const double t = factor * (euclidean ? tolerance : ellipsoid.tol);
  std::vector<Curve2D> kept;
  for (const Curve2D& c : curves) {
    if (c.isPolyLine()) {
      // A polyline is judged segment by segment and comes back as separate segments, so one short
      // piece does not cost the whole polyline.
      for (const Segment2D& s : c.toPolyLine().getSegments())
        if (Curve2D(s).length() > t)
          kept.emplace_back(s);
    } else if (c.length() > t) {
      kept.push_back(c);
    }
  }
  return kept;
}

// Reverses a and b in place where needed, so that a, the returned segment and b run head to tail;
// callers must read both again afterwards.
Curve2D joiningSegment(Curve2D& a, Curve2D& b, bool mayReverseA)
{
  struct Ends
  {
    bool aStart;
    bool bEnd;
  };
  std::vector<Ends> candidates;
  // Starting from the start of a is only an option while nothing precedes it in the chain. On
  // equal distances the earlier candidate wins.
  if (mayReverseA)
    candidates = {{true, false}, {true, true}};
  candidates.push_back({false, false});
  candidates.push_back({false, true});
  const auto pointOfA = [&](const Ends& e) { return e.aStart ? a.startPoint() : a.endPoint(); };
  const auto pointOfB = [&](const Ends& e) { return e.bEnd ? b.endPoint() : b.startPoint(); };
  std::size_t best = 0;
  double bestDistance = 0.0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const double d = pointOfA(candidates[i]).distance(pointOfB(candidates[i]));
    if (i == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  // Both points are taken before any reversal, because the lambdas read a and b live and an
  // inverted curve would yield its other end.
  const Point2D from = pointOfA(candidates[best]);
  const Point2D to = pointOfB(candidates[best]);
  if (candidates[best].aStart)
    a = a.inverse();
  if (candidates[best].bEnd)
    b = b.inverse();
  return Curve2D(makeSegment(from, to));
}

std::vector<Curve2D> chainIntoLoop(const std::vector<Curve2D>& curves)
{
  if (curves.empty()) {
    Log::debug("Shape2D creation failed with the following boundary:", curves);
    throw QRN::EXCEPTION::DegenerateGeometry();
  }
  std::vector<Curve2D> loop;
  if (curves.size() >= 2) {
    const Curve2D& first = curves[0];
    const Curve2D& second = curves[1];
    const auto meetsSecond = [&](const Point2D& p) { return p.equals(second.startPoint()) || p.equals(second.endPoint()); };
    if (meetsSecond(first.endPoint())) {
      loop.push_back(first);
    } else if (meetsSecond(first.startPoint())) {
      loop.push_back(first.inverse());
    } else {
      Curve2D a = first, b = second;
      const Curve2D bridge = joiningSegment(a, b, true);
      loop.push_back(a);
      loop.push_back(bridge);
    }
    // Starts at 1 even after a bridge was added: b was only a scratch copy, and the second curve
    // is oriented here against the bridge's end.
    for (std::size_t i = 1; i < curves.size(); ++i) {
      const Curve2D& c = curves[i];
      const Point2D e = loop.back().endPoint();
      if (e.equals(c.endPoint())) {
        loop.push_back(c.inverse());
      } else if (!e.equals(c.startPoint())) {
        Curve2D last = loop.back(), copy = c;
        const Curve2D bridge = joiningSegment(last, copy, false);
        loop.push_back(bridge);
        loop.push_back(copy);
      } else {
        loop.push_back(c);
      }
    }
  } else {
    loop.push_back(curves.front());
  }
  // A single open curve also gets its closing segment here.
  if (!loop.back().endPoint().equals(loop.front().startPoint()))
    loop.emplace_back(makeSegment(loop.back().endPoint(), loop.front().startPoint()));
  return loop;
}

}  // namespace details

Shape2D makeEasilySatisfiedShape(const std::vector<Curve2D>& curves)
{
  if (curves.empty())
    throw QRN::EXCEPTION::GeometricException(std::wstring(L"Shape2D MakeEasilySatisfiedShape failed."));
  try {
    std::vector<Curve2D> copy = curves;
    Shape2D shape;
    shape.initialize(copy, true, 5, true);
    return shape;
  } catch (...) {
    // Repaired below.
  }
  // The first curve alone decides which tolerance applies to the whole list.
  std::vector<Curve2D> repaired = details::dropShortPieces(curves, curves.front().isEuclidean(), 10.0);
  repaired = details::chainIntoLoop(repaired);
  Shape2D::simplify(repaired);
  return Shape2D(repaired, true, true);
}

std::vector<Shape2D> makeSimplifiedShape(const std::vector<Curve2D>& curves)
{
  if (curves.empty())
    return {};
  if (curves.size() == 1)
    return {Shape2D(curves, true, true)};
  std::vector<Curve2D> copy = curves;
  Shape2D::simplify(copy);
  Shape2D first;
  first.initialize(copy, true, 5, true);
  std::vector<Shape2D> working{first};
  for (std::size_t b = 1; b < curves.size(); ++b) {
    std::vector<Curve2D> rotated = curves;
    // With curves A, B, C and b = 1 the order becomes B, C, A.
    std::rotate(rotated.begin(), rotated.begin() + static_cast<std::ptrdiff_t>(b), rotated.end());
    Shape2D s;
    try {
      Shape2D::simplify(rotated);
      s.initialize(rotated, true, 5, true);
    } catch (...) {
      // A start position that fails is skipped, whereas a failure of the unrotated list above
      // reaches the caller.
      continue;
    }
    std::vector<Shape2D> next;
    for (const Shape2D& c : working) {
      // An equal shape is kept once; otherwise c is replaced by its union with s, which may be
      // several shapes.
      if (c.equals(s)) {
        const bool known = std::any_of(next.begin(), next.end(), [&](const Shape2D& e) { return e.equals(c); });
        if (!known)
          next.push_back(c);
      } else {
        const std::vector<Shape2D> united = unionShapeNoEx(c, s);
        next.insert(next.end(), united.begin(), united.end());
      }
    }
    working = next;
  }
  return working;
}

Shape2D makePolygon(const Shape2D& shape, int n)
{
  std::vector<Segment2D> segments;
  for (const Curve2D& c : shape.getBoundary()) {
    const std::vector<Segment2D> s = c.segmentize(0.01);
    segments.insert(segments.end(), s.begin(), s.end());
  }
  details::reducePolygonVertices(segments, n);
  std::vector<Curve2D> curves(segments.begin(), segments.end());
  return Shape2D(curves, true, true);
}

Shape2D makeShapeRemovingDuplicate(const std::vector<Point2D>& points, bool orient)
{
  std::vector<Point2D> kept;
  // Compares with every kept point, not just the previous one: A, B, C, A becomes A, B, C.
  for (const Point2D& p : points)
    if (std::none_of(kept.begin(), kept.end(), [&](const Point2D& q) { return q.equals(p); }))
      kept.push_back(p);
  return Shape2D(kept, orient, true);
}

}  // namespace ShapeKernel
}  // namespace QRN
