#include "BoundaryRepairs.h"

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/PolyLine2D.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

void classifyTurn(double a, const Point2D& at, TolerantPointSet& concave, TolerantPointSet& convex)
{
  if (a < -0.1)
    convex.insert(at);
  else if (a > 0.1)
    concave.insert(at);
}

// The turn at polyline vertex k, incoming from vertex `before`.
double vertexTurn(const std::vector<Point2D>& v, std::size_t before, std::size_t k)
{
  const Line2D incoming = v[k].lineTo(v[before]).rotate(180.0);
  const Line2D outgoing = v[k].lineTo(v[k + 1]);
  return incoming.angleBetween(outgoing);
}

}  // namespace

void classifyBoundaryVertices(const std::vector<Curve2D>& curves, TolerantPointSet& concave, TolerantPointSet& convex)
{
  concave.clear();
  convex.clear();
  const std::size_t n = curves.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Curve2D& e = curves[i];
    const Curve2D& p = curves[(i + 1) % n];
    double te = 1.0, tp = 0.0;
    double a = e.tangent(te).angleBetween(p.tangent(tp));
    double step = 1e-8;
    while (std::fabs(a - 180.0) < 1e-8 || std::fabs(a + 180.0) < 1e-8) {
      te -= step;
      tp += step;
      if (te < 0.0 || tp > 1.0)
        throw QRN::EXCEPTION::InvalidGeometry(L"Error computing convex vertices for Shape2D");
      a = e.tangent(te).angleBetween(p.tangent(tp));
      step *= 2.0;
    }
    classifyTurn(a, e.endPoint(), concave, convex);
    if (!e.isPolyLine())
      continue;
    const std::vector<Point2D> v = e.toPolyLine().getPoints();
    const std::size_t m = v.size();
    for (std::size_t k = 1; k + 1 < m; ++k)
      classifyTurn(vertexTurn(v, k - 1, k), v[k], concave, convex);
    if (m >= 3 && v.front().equals(v.back())) {
      const Line2D incoming = v[0].lineTo(v[m - 2]).rotate(180.0);
      const Line2D outgoing = v[0].lineTo(v[1]);
      classifyTurn(incoming.angleBetween(outgoing), v[0], concave, convex);
    }
  }
}

namespace details {

int straightSegmentCount(const Curve2D& curve)
{
  if (curve.isSegment())
    return 1;
  if (curve.isPolyLine())
    return curve.toPolyLine().getPointCount() - 1;
  return 0;
}

namespace {

std::vector<Curve2D> selfSplitPieces(const PolyLine2D& polyline)
{
  std::vector<Curve2D> pieces;
  for (const PolyLine2D& piece : polyline.selfSplit())
    pieces.emplace_back(piece);
  return pieces;
}

}  // namespace

void repairStraightRuns(std::vector<Curve2D>& curves, int limit)
{
  std::size_t s = 0;
  while (s < curves.size()) {
    if (straightSegmentCount(curves[s]) <= 0) {
      ++s;
      continue;
    }
    std::size_t end = s + 1;
    int total = straightSegmentCount(curves[s]);
    while (end < curves.size() && straightSegmentCount(curves[end]) > 0 &&
           curves[end].startPoint().equals(curves[end - 1].endPoint())) {
      total += straightSegmentCount(curves[end]);
      ++end;
    }
    if (total < limit || end - s == 1) {
      for (std::size_t i = s; i < end;) {
        if (curves[i].isPolyLine()) {
          const std::vector<Curve2D> pieces = selfSplitPieces(curves[i].toPolyLine());
          if (pieces.size() >= 2) {
            curves.erase(curves.begin() + static_cast<std::ptrdiff_t>(i));
            curves.insert(curves.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
            i += pieces.size();
            end += pieces.size() - 1;
            continue;
          }
        }
        ++i;
      }
      s = end;
      continue;
    }
    std::vector<Segment2D> segments;
    for (std::size_t i = s; i < end; ++i) {
      if (curves[i].isSegment()) {
        segments.push_back(curves[i].toSegment());
      } else {
        const std::vector<Segment2D> own = curves[i].toPolyLine().getSegments();
        segments.insert(segments.end(), own.begin(), own.end());
      }
    }
    const std::vector<Curve2D> pieces = selfSplitPieces(makePolyLine(segments, true));
    curves.erase(curves.begin() + static_cast<std::ptrdiff_t>(s), curves.begin() + static_cast<std::ptrdiff_t>(end));
    curves.insert(curves.begin() + static_cast<std::ptrdiff_t>(s), pieces.begin(), pieces.end());
    s += pieces.size();
  }
}

namespace {

struct Normal
{
  double x = 0.0, y = 0.0;
};

Normal unitNormal(const Segment2D& s)
{
  const Line2D n = Curve2D(s).tangent(0.5).rotate(90.0);
  const QRNReal2D a = n.origin().coord(), b = n.pointFromOrigin(1.0).coord();
  Normal d{b.x - a.x, b.y - a.y};
  const double len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len > 1e-16)
    return {d.x / len, d.y / len};
  return {};
}

double jointCost(const std::vector<Segment2D>& s, const std::vector<Normal>& d, std::size_t i)
{
  const std::size_t b = (i + 1) % s.size();
  const Curve2D si(s[i]), sb(s[b]);
  return (1.0 - (d[i].x * d[b].x + d[i].y * d[b].y)) *
         (si.startPoint().distance(si.endPoint()) + si.endPoint().distance(sb.endPoint()));
}

}  // namespace

void reducePolygonVertices(std::vector<Segment2D>& segments, int m)
{
  if (m <= 2 || segments.size() < static_cast<std::size_t>(m))
    return;
  std::vector<Normal> d;
  for (const Segment2D& s : segments)
    d.push_back(unitNormal(s));
  std::vector<double> cost;
  for (std::size_t i = 0; i < segments.size(); ++i)
    cost.push_back(jointCost(segments, d, i));
  while (segments.size() > static_cast<std::size_t>(m)) {
    std::size_t i = 0;
    for (std::size_t k = 1; k < cost.size(); ++k)
      if (cost[k] < cost[i])
        i = k;
    const std::size_t b = (i + 1) % segments.size();
    const Curve2D si(segments[i]), sb(segments[b]);
    segments[i] = makeSegment(si.startPoint(), sb.endPoint());
    d[i] = unitNormal(segments[i]);
    segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(b));
    d.erase(d.begin() + static_cast<std::ptrdiff_t>(b));
    cost.erase(cost.begin() + static_cast<std::ptrdiff_t>(b));
    // When b was 0 the merged segment moved one place down.
    const std::size_t merged = b == 0 ? i - 1 : i;
    const std::size_t n = segments.size();
    cost[(merged + n - 1) % n] = jointCost(segments, d, (merged + n - 1) % n);
    cost[merged] = jointCost(segments, d, merged);
  }
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
