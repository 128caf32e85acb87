// The planar curve of the typed buffer steps.
#include "PlanarCurve.h"

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Settings.h>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// f(concrete curve) for the curve held.
template <class F>
auto visitCurve(const std::variant<SegmentEuclidean2D, ArcEuclidean2D, std::shared_ptr<const PolyLineEuclidean2D>>& v,
                const F& f)
{
  // The index follows the alternative order of the variant: 0 segment, 1 arc, 2 shared polyline.
  // The return type is deduced from all three returns, so f must give the same type for each kind
  // or this does not compile. Reordering the variant means reordering the cases.
  switch (v.index()) {
  case 0:
    return f(std::get<0>(v));
  case 1:
    return f(std::get<1>(v));
  default:
    return f(*std::get<2>(v));
  }
}

template <class Concrete>
std::vector<PlanarCurve> asPlanar(const std::vector<Concrete>& pieces)
{
  // The range constructor converts each piece in turn, so order and count are kept and no pieces
  // give an empty vector.
  return std::vector<PlanarCurve>(pieces.begin(), pieces.end());
}

}  // namespace

// Inside the expression, c is the concrete curve, not the variant. The lambda's plain auto return
// drops references, so results come back as copies. A comma in the expression must sit inside
// parentheses, or the preprocessor splits the argument.
#define SK_VISIT(expression) visitCurve(m_curve, [&](const auto& c) { return expression; })

bool PlanarCurve::takes(const Curve2D& curve)
{
  // These tests mirror the branches of of(); a kind added to one has to be added to the other, or
  // takes() and of() disagree.
  return curve.isEuclidean() && (curve.isSegment() || curve.isArc() || curve.isPolyLine());
}

PlanarCurve PlanarCurve::of(const Curve2D& curve)
{
  // Tested before the kind, so a segment, arc or polyline that is not Euclidean is refused here
  // and never reaches toEuclidean().
  if (!curve.isEuclidean())
    throw NotPlanar();
  if (curve.isSegment())
    return PlanarCurve(curve.toSegment().toEuclidean());
  if (curve.isArc())
    return PlanarCurve(curve.toArc().toEuclidean());
  if (curve.isPolyLine())
    return PlanarCurve(curve.toPolyLine().toEuclidean());
  throw NotPlanar();
}

Curve2D PlanarCurve::toCurve() const
{
  return SK_VISIT(Curve2D(c));
}

PointEuclidean2D PlanarCurve::startPoint() const
{
  return SK_VISIT(c.startPoint());
}

PointEuclidean2D PlanarCurve::midPoint() const
{
  return SK_VISIT(c.midPoint());
}

PointEuclidean2D PlanarCurve::endPoint() const
{
  return SK_VISIT(c.endPoint());
}

PointEuclidean2D PlanarCurve::evaluateAt(double t) const
{
  return SK_VISIT(c.evaluateAt(t));
}

double PlanarCurve::parameterAt(const Point& p) const
{
  return SK_VISIT(c.parameterAt(p));
}

bool PlanarCurve::contains(const Point& p) const
{
  // A point within the tolerance of a polyline lies in one of its segments' boxes
  // widened by the tolerance: the box search answers most points far cheaper than
  // the nearest-point search.
  if (isPolyLine() &&
      toPolyLine().getInterestingSegments(BoxEuclidean2D(p.coord()).fatten(2.0 * tolerance)).empty())
    return false;
  // Segments and arcs come straight here. A polyline comes only when a box was hit, which makes
  // the point a candidate and not yet a match.
  return SK_VISIT(c.contains(p));
}

LineEuclidean2D PlanarCurve::tangent(double t) const
{
  return SK_VISIT(c.tangent(t));
}

LineEuclidean2D PlanarCurve::tangent(const Point& p) const
{
  return SK_VISIT(c.tangent(p));
}

double PlanarCurve::length() const
{
  return SK_VISIT(c.length());
}

BoxEuclidean2D PlanarCurve::getBoundingBox() const
{
  return SK_VISIT(c.getBoundingBox());
}

double PlanarCurve::getChordApproximationError(int chords) const
{
  return SK_VISIT(c.getChordApproximationError(chords));
}

std::vector<QRNReal2D> PlanarCurve::approxBySegment(double chordError) const
{
  return SK_VISIT(c.approxBySegment(chordError));
}

std::vector<PointEuclidean2D> PlanarCurve::approxByPoints(double chordError) const
{
  const std::vector<QRNReal2D> pairs = approxBySegment(chordError);
  return std::vector<PointEuclidean2D>(pairs.begin(), pairs.end());
}

std::vector<SegmentEuclidean2D> PlanarCurve::segmentize(double chordError) const
{
  return SK_VISIT(c.segmentize(chordError));
}

double PlanarCurve::distance(const Point& p) const
{
  try {
    double t = 0.0;
    // nearestPoint() needs somewhere to write its parameter; t is otherwise unused.
    return SK_VISIT(c.nearestPoint(p, t)).distance(p);
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    // With both ends at (0, 0) and p at (3, 4) this gives 5. Other exceptions still propagate.
    return std::min(p.distance(endPoint()), p.distance(startPoint()));
  }
}

PlanarCurve PlanarCurve::inverse() const
{
  return SK_VISIT(PlanarCurve(c.inverse()));
}

PlanarCurve PlanarCurve::parallel(double d) const
{
  // The offset may be of another kind than this curve, so of() sorts it afresh and throws
  // NotPlanar when it is none of the three.
  return of(SK_VISIT(c.parallel(d)));
}

std::vector<PlanarCurve> PlanarCurve::split(const std::vector<Point>& points) const
{
  return SK_VISIT(asPlanar(c.split(points)));
}

std::vector<PointEuclidean2D> PlanarCurve::intersect(const PlanarCurve& other, bool flag) const
{
  // As the handles dispatch: the other curve crosses this curve's kind.
  return visitCurve(m_curve, [&](const auto& self) {
    using Self = std::decay_t<decltype(self)>;
    // The roles swap in this inner visit: for a segment crossed with an arc, the arc's
    // intersectSegment() runs with the segment as argument. The if constexpr chain compiles only
    // the call that fits Self, across all nine pairings.
    return visitCurve(other.m_curve, [&](const auto& partner) {
      if constexpr (std::is_same<Self, SegmentEuclidean2D>::value)
        return partner.intersectSegment(self, flag);
      else if constexpr (std::is_same<Self, ArcEuclidean2D>::value)
        return partner.intersectArc(self, flag);
      else
        return partner.intersectPolyLine(self, flag);
    });
  });
}

#undef SK_VISIT

Curve2D degenerateCurve(const Point2D& p)
{
  return makeDegenerateCurve(p);
}

PlanarCurve degenerateCurve(const PointEuclidean2D& p)
{
  // Goes by way of a Curve2D handle, so of() decides which kind is held and its NotPlanar can come
  // out of here.
  return PlanarCurve::of(makeDegenerateCurve(Point2D(p)));
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
