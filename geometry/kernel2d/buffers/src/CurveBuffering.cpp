// The buffer outline of a chain of curves: the handle forms of the steps
// (BufferSteps.h), and the entries, which run them over planar curves where the
// chain's curves are planar segments, arcs and polylines.
#include <ShapeKernel/CurveBuffering.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/ShapeFactories.h>
#include <ShapeKernel/ShapeFunctions.h>
#include <ShapeKernel/Shape2D.h>

#include "BufferSteps.h"
#include "PlanarCurves.h"

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

using steps::finite;

bool finiteCurve(const Curve2D& c)
{
  // A planar polyline's vertices and a planar segment's ends are read in place,
  // without a handle a point.
  const PlanarCurve view = planarCurveOf(c);
  if (const PolyLineEuclidean2D* planar = view.polyline) {
    const std::vector<PointEuclidean2D>& vertices = planar->vertices();
    return std::all_of(vertices.begin(), vertices.end(), [](const PointEuclidean2D& p) { return finite(p.coord()); });
  }
  if (const SegmentEuclidean2D* segment = view.segment) {
    // The segment's box is its ends'; its middle point, as the handle makes it,
    // overflows where the ends' sum does.
    const QRNReal2D a = segment->startPoint().coord();
    const QRNReal2D b = segment->endPoint().coord();
    return finite(a) && finite(b) && finite(QRNReal2D{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5});
  }
  if (c.isPolyLine()) {
    for (const Point2D& p : c.toPolyLine().getPoints())
      if (!finite(p.coord()))
        return false;
    return true;
  }
  if (!finite(c.startPoint().coord()) || !finite(c.midPoint().coord()) || !finite(c.endPoint().coord()))
    return false;
  const Box2D box = c.getBoundingBox();
  return finite(box.minCoord().coord()) && finite(box.maxCoord().coord());
}

}  // namespace

void refuseNonFinite(const std::vector<Curve2D>& chain, double distance)
{
  if (!std::isfinite(distance) || !std::all_of(chain.begin(), chain.end(), finiteCurve))
    throw QRN::EXCEPTION::InvalidGeometry();
}

std::vector<Curve2D> closedOutline(const std::vector<Curve2D>& chain, const std::vector<Curve2D>& outline,
                                   unsigned index, double t, double distance)
{
  return steps::closedOutline(chain, outline, index, t, distance);
}

std::vector<Curve2D> explodePolyLines(const std::vector<Curve2D>& chain)
{
  return steps::explodePolyLines(chain);
}

Curve2D safeParallel(const Curve2D& curve, double distance)
{
  return steps::safeParallel(curve, distance);
}

std::vector<Curve2D> buildOffsetOutline(const std::vector<Curve2D>& chain, bool withCaps, double distance)
{
  return steps::buildOffsetOutline(chain, withCaps, distance);
}

void joinOffsetPieces(std::vector<Curve2D>& pieces, bool clockwise, unsigned skipLast, double radius)
{
  steps::joinOffsetPieces(pieces, clockwise, skipLast, radius);
}

void removeZeroLengthSegments(std::vector<Curve2D>& pieces)
{
  steps::removeZeroLengthSegments(pieces);
}

void simplifyCurvesForBuffer(std::vector<Curve2D>& pieces, double distance)
{
  pieces = steps::overPlanarCurves(pieces, [&](const auto& curves) {
    auto cleaned = curves;
    steps::simplifyCurvesForBuffer(cleaned, distance);
    return cleaned;
  });
}

PolyLine2D simplifyPointRun(const std::vector<Point2D>& points, double tol)
{
  return makePolyLine(steps::pointRun<Curve2D>(points, tol));
}

unsigned findExtremePoint(const std::vector<Curve2D>& pieces, double& parameter)
{
  return steps::findExtremePoint(pieces, parameter);
}

std::vector<Curve2D> chainOutlineOverHandles(const std::vector<Curve2D>& chain, double distance)
{
  refuseNonFinite(chain, distance);
  if (chain.empty())
    return {};
  return steps::chainOutline(chain, distance);
}

std::vector<std::vector<Curve2D>> bufferLoops(const std::vector<Curve2D>& chain, double distance,
                                              const std::function<bool(const Point2D&)>& holeAt)
{
  refuseNonFinite(chain, distance);
  if (chain.empty())
    return {};
  // The loops one after the other, and the number of curves of each.
  std::vector<std::size_t> sizes;
  const std::vector<Curve2D> all = steps::overPlanarCurves(chain, [&](const auto& c) {
    using C = std::decay_t<decltype(c.front())>;
    steps::OtherLoops<C> others;
    if (holeAt)
      others.holeAt = [&](const PointOf<C>& p) { return holeAt(Point2D(p)); };
    auto curves = steps::chainOutline(c, distance, &others);
    sizes.assign(1, curves.size());
    for (auto& other : others.loops) {
      sizes.push_back(other.size());
      curves.insert(curves.end(), other.begin(), other.end());
    }
    return curves;
  });
  std::vector<std::vector<Curve2D>> loops;
  std::size_t at = 0;
  for (const std::size_t n : sizes) {
    if (n > 0)
      loops.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  return loops;
}

}  // namespace details

std::vector<Curve2D> bufferizeCurveChain(const std::vector<Curve2D>& chain, double distance)
{
  details::refuseNonFinite(chain, distance);
  if (chain.empty())
    return {};
  return details::steps::overPlanarCurves(chain, [&](const auto& c) { return details::steps::chainOutline(c, distance); });
}

Shape2D bufferizeToShape(const std::vector<Curve2D>& chain, double distance)
{
  const std::vector<Curve2D> outline = bufferizeCurveChain(chain, distance);
  // A region shrunk away is the empty set.
  if (outline.empty() && !chain.empty())
    return Shape2D();
  return makeEasilySatisfiedShape(outline);
}

Shape2D bufferizeLoopToShape(const std::vector<Curve2D>& loop, double r)
{
  details::refuseNonFinite(loop, r);
  const double w = std::fabs(r);
  // Offset to the right of a counter-clockwise loop, its outside; a clockwise
  // loop is taken the other way round, so that the outline runs as the traced
  // outer boundary expects.
  if (counterClockWiseOrientation(loop))
    return bufferizeToShape(loop, w);
  std::vector<Curve2D> back;
  back.reserve(loop.size());
  for (auto c = loop.rbegin(); c != loop.rend(); ++c)
    back.push_back(c->inverse());
  return bufferizeToShape(back, w);
}

bool isSimpleLoop(const std::vector<Curve2D>& chain)
{
  if (chain.empty() || !chain.front().startPoint().equals(chain.back().endPoint()))
    return false;
  // The boundary check tests curves against each other, not a polyline against
  // itself: its sides are curves of their own here.
  std::vector<Curve2D> loop = details::explodePolyLines(chain);
  return Shape2D::checkBoundary(loop, true);
}

Shape2D bufferizeCurveToShape(const Curve2D& curve, const Curve2D& reversed, double r)
{
  if (r != 0.0 && curve.startPoint().equals(curve.endPoint())) {
    details::refuseNonFinite({curve}, r);
    if (isSimpleLoop({curve}))
      return bufferizeLoopToShape({curve}, r);
  }
  return bufferizeToShape({curve, reversed}, r);
}

}  // namespace ShapeKernel
}  // namespace QRN
