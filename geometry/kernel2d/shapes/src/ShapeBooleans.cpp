// The region operations of simple shapes and the loop reconstruction they end in.
#include <ShapeKernel/ShapeFunctions.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WholeTurns.h>

#include "ArrangementPieces.h"
#include "CurveChains.h"
#include "SideTests.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace QRN {
namespace ShapeKernel {

namespace {

std::vector<Curve2D> keptPieces(const Shape2D& a, const Shape2D& b, const std::function<bool(int, int)>& keep)
{
  std::vector<Curve2D> pieces;
  details::PieceLabels labels;
  details::classifyBoundaryPieces(a, b, pieces, labels);
  std::vector<Curve2D> kept;
  kept.reserve(pieces.size());
  // The labels walked beside the pieces, both in index order.
  auto it = labels.begin();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    while (it != labels.end() && it->first < static_cast<int>(i))
      ++it;
    if (it != labels.end() && it->first == static_cast<int>(i) && keep(it->second.first, it->second.second))
      kept.push_back(pieces[i]);
  }
  return kept;
}

bool sameObject(const Curve2D& a, const Curve2D& b)
{
  return a.implementation() && a.implementation() == b.implementation();
}

// A point of the candidate just past the junction, to tell its side of travel.
Point2D candidateSamplePoint(const Curve2D& c, const Line2D& T, const Line2D& Tc, double tol)
{
  try {
    std::vector<std::pair<double, Point2D>> ahead;
    for (const Point2D& p : c.intersect(T)) {
      const double s = T.parameterAt(p);
      if (s >= -tol)
        ahead.emplace_back(s, p);
    }
    if (ahead.size() >= 2) {
      std::stable_sort(ahead.begin(), ahead.end(),
                       [](const auto& x, const auto& y) { return x.first < y.first; });
      const std::vector<Curve2D> pieces = c.split({ahead[0].second, ahead[1].second});
      return pieces.front().midPoint();
    }
    return c.midPoint();
  } catch (...) {
    return c.projectPoint(Tc.move(15.0 * tol).origin());
  }
}

struct Candidate
{
  Curve2D curve;
  bool forward;
};

Candidate chooseNextCurve(const std::vector<Candidate>& candidates, const std::vector<Curve2D>& chain, double tol,
                          bool leftmost)
{
  if (candidates.size() == 1)
    return candidates.front();
  const Curve2D& L = chain.back();
  const Point2D E = L.endPoint();
  const Line2D T = L.tangent(E);
  const double a0 = T.rotate(180.0).azimuth();
  struct Record
  {
    double angle;
    std::size_t k;
    int side;
    double dist;
  };
  std::vector<Record> records;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const Curve2D& candidate = candidates[k].curve;
    if (sameObject(L, candidate) || L.equals(candidate))
      continue;
    const Curve2D c = candidates[k].forward ? candidate : candidate.inverse();
    const Line2D Tc = c.tangent(E);
    const Point2D s = candidateSamplePoint(c, T, Tc, tol);
    double angle = Tc.azimuth() - a0;
    angle = dropWholeTurns(angle, 360.0);
    while (angle < 0.0)
      angle += 360.0;
    while (angle >= 360.0)
      angle -= 360.0;
    records.push_back({angle, k, T.getPointSide(s), s.distance(T.projectPoint(s))});
  }
  if (records.empty())
    throw QRN::EXCEPTION::InvalidIntersection();
  std::stable_sort(records.begin(), records.end(), [leftmost](const Record& x, const Record& y) {
    if (x.side != y.side)
      return leftmost ? x.side > y.side : x.side < y.side;
    if (x.angle != y.angle)
      return leftmost ? x.angle < y.angle : x.angle > y.angle;
    return leftmost ? x.dist < y.dist : x.dist > y.dist;
  });
  return candidates[records.front().k];
}

// A loop or a chain that would not become a shape.
struct LoopFailure
{
};

Shape2D shapeOf(const std::vector<Curve2D>& curves, bool orient)
{
  try {
    return Shape2D(curves, orient, true);
  } catch (const QRN::EXCEPTION::Exception&) {
    throw LoopFailure();
  }
}

// The shape of a loop checkBoundary has just passed: its check is not run twice.
Shape2D shapeOfChecked(const std::vector<Curve2D>& loop)
{
  try {
    return details::shapeOfCheckedLoop(loop);
  } catch (const QRN::EXCEPTION::Exception&) {
    throw LoopFailure();
  }
}

std::vector<Shape2D> reconstruct(const std::vector<Curve2D>& input, bool leftmost, bool strict)
{
  std::vector<Shape2D> result;
  details::OpenCurves list;
  list.reserve(input.size());
  for (const Curve2D& c : input) {
    const Point2D s = c.startPoint(), e = c.endPoint();
    if (s.equals(e))
      result.push_back(Shape2D(std::vector<Curve2D>{c}, false, true));
    else
      list.add(c, s, e);
  }
  if (list.empty())
    return result;
  details::CurveChain chain;
  chain.reserve(input.size());
  const auto takeFromList = [&](std::size_t i, bool forward) {
    if (forward) {
      chain.push(list.curve(i), list.start(i));
    } else {
      const Curve2D turned = list.curve(i).inverse();
      chain.push(turned, turned.startPoint());
    }
    list.take(i);
  };
  takeFromList(list.first(), true);
  const double tol = details::metricTolerance(chain.front());
  std::vector<std::size_t> closing;
  std::vector<std::pair<std::size_t, bool>> meeting;
  while (!list.empty()) {
    Point2D E = chain.back().endPoint();
    bool restarted = false;
    // Every loop that closes at E, the one started last first.
    chain.startingAt(E, closing);
    for (const std::size_t h : closing) {
      if (h >= chain.size())
        continue;
      std::vector<Curve2D> loop = chain.from(h);
      if (!Shape2D::checkBoundary(loop, true))
        throw QRN::EXCEPTION::InvalidGeometry();
      try {
        result.push_back(shapeOfChecked(loop));
      } catch (const LoopFailure&) {
        if (!leftmost || strict)
          throw;
      }
      chain.cut(h);
      if (chain.empty()) {
        if (list.empty())
          return result;
        takeFromList(list.first(), true);
        E = chain.back().endPoint();
        restarted = true;
        break;
      }
    }
    if (restarted)
      continue;
    list.meeting(E, false, meeting);
    if (!meeting.empty()) {
      std::vector<Candidate> candidates;
      for (const auto& m : meeting)
        candidates.push_back({list.curve(m.first), m.second});
      const Candidate chosen = chooseNextCurve(candidates, chain.curves(), tol, leftmost);
      bool taken = false;
      for (std::size_t k = 0; k < candidates.size(); ++k)
        if (sameObject(candidates[k].curve, chosen.curve) && candidates[k].forward == chosen.forward) {
          takeFromList(meeting[k].first, chosen.forward);
          taken = true;
          break;
        }
      if (!taken) {
        const Curve2D next = chosen.forward ? chosen.curve : chosen.curve.inverse();
        chain.push(next, next.startPoint());
      }
      continue;
    }
    if (strict)
      throw QRN::EXCEPTION::InvalidIntersection();
    chain.cut(0);
    if (list.empty())
      return result;
    takeFromList(list.first(), true);
  }
  try {
    result.push_back(shapeOf(chain.curves(), true));
  } catch (const LoopFailure&) {
    if (!leftmost || strict)
      throw;
  }
  return result;
}

}  // namespace

std::vector<Shape2D> reconstructBoundaries2(const std::vector<Curve2D>& curves, bool leftmost, bool strict)
{
  if (curves.empty())
    return {};
  try {
    return reconstruct(curves, leftmost, strict);
  } catch (const LoopFailure&) {
    if (!leftmost)
      return reconstructBoundaries2(curves, true, strict);
    throw QRN::EXCEPTION::InvalidGeometry();
  }
}

std::vector<Shape2D> reconstructBoundaries(const std::vector<Curve2D>& curves, bool leftmost)
{
  return reconstructBoundaries2(curves, leftmost, true);
}

std::vector<Shape2D> unionShapeNoEx(const Shape2D& a, const Shape2D& b)
{
  const std::vector<Curve2D> kept = keptPieces(a, b, [](int, int right) { return right == 0; });
  return kept.empty() ? std::vector<Shape2D>() : reconstructBoundaries(kept, false);
}

std::vector<Shape2D> intersectNoEx(const Shape2D& a, const Shape2D& b)
{
  const std::vector<Curve2D> kept =
    keptPieces(a, b, [](int left, int right) { return left == 3 || right == 3; });
  return kept.empty() ? std::vector<Shape2D>() : reconstructBoundaries(kept, true);
}

std::vector<Shape2D> differenceNoEx(const Shape2D& a, const Shape2D& b)
{
  const std::vector<Curve2D> kept =
    keptPieces(a, b, [](int left, int right) { return left == 1 || right == 1; });
  if (kept.empty())
    return {};
  const std::vector<Shape2D> loops = reconstructBoundaries(kept, true);
  if (loops.size() < 2)
    return loops;
  // A simple shape has no hole: a loop lying inside another result is left
  // out, so a minus a shape strictly inside it is a alone (complex shapes
  // keep holes). The others keep their order. A loop is inside another when
  // every vertex is, its polylines' vertices too: the loops come out of the
  // straight-run repair as one polyline, whose start point alone may lie on a
  // loop it only touches.
  std::vector<Shape2D> kept2;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    bool nested = false;
    for (std::size_t j = 0; j < loops.size() && !nested; ++j) {
      if (i == j)
        continue;
      bool inside = true;
      for (const Curve2D& c : loops[i].getBoundary()) {
        inside = inside && loops[j].contains(c.startPoint());
        if (inside && c.isPolyLine())
          for (const Point2D& v : c.toPolyLine().getPoints())
            inside = inside && loops[j].contains(v);
      }
      nested = inside;
    }
    if (!nested)
      kept2.push_back(loops[i]);
  }
  return kept2;
}

Shape2D unionShape(const Shape2D& a, const Shape2D& b)
{
  const std::vector<Shape2D> r = unionShapeNoEx(a, b);
  if (r.size() != 1)
    throw QRN::EXCEPTION::InvalidGeometry();
  return r.front();
}

std::vector<Shape2D> intersect(const Shape2D& a, const Shape2D& b)
{
  std::vector<Shape2D> r = intersectNoEx(a, b);
  if (r.empty())
    throw QRN::EXCEPTION::EmptyIntersection();
  return r;
}

std::vector<Shape2D> difference(const Shape2D& a, const Shape2D& b)
{
  std::vector<Shape2D> r = differenceNoEx(a, b);
  if (r.empty())
    throw QRN::EXCEPTION::InvalidGeometry();
  return r;
}

std::vector<Shape2D> unionShape(const std::vector<Shape2D>& shapes)
{
  std::vector<Shape2D> v = shapes;
  if (v.size() <= 1)
    return v;
  for (std::size_t i = 0; i < v.size(); ++i) {
    for (std::size_t j = i + 1; j < v.size();) {
      const std::vector<Shape2D> r = unionShapeNoEx(v[i], v[j]);
      if (r.size() == 1) {
        v[i] = r.front();
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(j));
        j = i + 1;
      } else {
        ++j;
      }
    }
  }
  return v;
}

Shape2D unionInSingleShape(const std::vector<Shape2D>& shapes)
{
  if (shapes.empty())
    return Shape2D();
  if (shapes.size() == 1)
    return shapes.front();
  std::vector<Curve2D> pieces;
  details::PieceLabels labels;
  details::unionPieces(shapes, pieces, labels);
  std::vector<Curve2D> kept;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto it = labels.find(static_cast<int>(i));
    if (it != labels.end() && it->second.second == 0)
      kept.push_back(pieces[i]);
  }
  if (kept.empty())
    return Shape2D();
  const std::vector<Shape2D> r = reconstructBoundaries(kept, false);
  if (r.size() != 1)
    throw QRN::EXCEPTION::InvalidGeometry();
  return r.front();
}

}  // namespace ShapeKernel
}  // namespace QRN
