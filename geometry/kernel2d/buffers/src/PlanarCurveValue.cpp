// The planar curve of the typed buffer steps.
#include "PlanarCurveValue.h"

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Settings.h>

#include "PlanarCurves.h"
#include "SegmentCarrier.h"

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// f(concrete curve) for the curve held.
template <class F>
auto visitCurve(const std::variant<SegmentEuclidean2D, ArcEuclidean2D, std::shared_ptr<const PolyLineEuclidean2D>>& v,
                const F& f)
{
  // A variant left without a value has index npos, which also lands in default, where std::get
  // throws std::bad_variant_access. The polyline is dereferenced here so that f sees a plain
  // reference for all three kinds.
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
std::vector<PlanarCurveValue> asPlanar(const std::vector<Concrete>& pieces)
{
  // Uses the converting constructors of PlanarCurveValue; for polyline pieces each element
  // therefore gets a shared polyline of its own.
  return std::vector<PlanarCurveValue>(pieces.begin(), pieces.end());
}

}  // namespace

#define SK_VISIT(expression) visitCurve(m_curve, [&](const auto& c) { return expression; })

bool PlanarCurveValue::takes(const Curve2D& curve)
{
  const PlanarCurve view = planarCurveOf(curve);
  // The view has at most these three members to offer; a curve that sets none of them is one of()
  // would refuse.
  return view.segment || view.arc || view.polyline;
}

PlanarCurveValue PlanarCurveValue::of(const Curve2D& curve)
{
  const PlanarCurve view = planarCurveOf(curve);
  // The view's members are dereferenced and copied into the new value, so the result does not
  // refer back to the view or the handle. A polyline is copied into shared storage once here, and
  // later copies of the value share that one const object.
  if (view.segment)
    return PlanarCurveValue(*view.segment);
  if (view.arc)
    return PlanarCurveValue(*view.arc);
  if (view.polyline)
    return PlanarCurveValue(*view.polyline);
  throw NotPlanar();
}

Curve2D PlanarCurveValue::toCurve() const
{
  return SK_VISIT(Curve2D(c));
}

PointEuclidean2D PlanarCurveValue::startPoint() const
{
  return SK_VISIT(c.startPoint());
}

PointEuclidean2D PlanarCurveValue::midPoint() const
{
  return SK_VISIT(c.midPoint());
}

PointEuclidean2D PlanarCurveValue::endPoint() const
{
  return SK_VISIT(c.endPoint());
}

PointEuclidean2D PlanarCurveValue::evaluateAt(double t) const
{
  return SK_VISIT(c.evaluateAt(t));
}

double PlanarCurveValue::parameterAt(const Point& p) const
{
  return SK_VISIT(c.parameterAt(p));
}

bool PlanarCurveValue::contains(const Point& p) const
{
  // A polyline's box search answers most points far cheaper than its nearest-point
  // search.
  double t = 0.0;
  // Only the yes or no is wanted, so the parameter written to t is dropped.
  if (isPolyLine())
    return toPolyLine().containsAt(p, t);
  return SK_VISIT(c.contains(p));
}

bool PlanarCurveValue::containsAt(const Point& p, double& t) const
{
  if (isPolyLine())
    return toPolyLine().containsAt(p, t);
  // Many vertices a graph edge is asked about lie well off its line.
  if (isSegment())
    return !surelyOffCarrier(toSegment(), p.coord()) && toSegment().containsAt(p, t);
  // Only arcs get this far. The parameter is asked for after contains() has said yes, so a miss
  // returns with t unchanged.
  if (!SK_VISIT(c.contains(p)))
    return false;
  t = SK_VISIT(c.parameterAt(p));
  return true;
}

LineEuclidean2D PlanarCurveValue::tangent(double t) const
{
  return SK_VISIT(c.tangent(t));
}

LineEuclidean2D PlanarCurveValue::tangent(const Point& p) const
{
  return SK_VISIT(c.tangent(p));
}

double PlanarCurveValue::length() const
{
  return SK_VISIT(c.length());
}

BoxEuclidean2D PlanarCurveValue::getBoundingBox() const
{
  return SK_VISIT(c.getBoundingBox());
}

double PlanarCurveValue::getChordApproximationError(int chords) const
{
  return SK_VISIT(c.getChordApproximationError(chords));
}

std::vector<QRNReal2D> PlanarCurveValue::approxBySegment(double chordError) const
{
  return SK_VISIT(c.approxBySegment(chordError));
}

std::vector<PointEuclidean2D> PlanarCurveValue::approxByPoints(double chordError) const
{
  // Each coordinate pair becomes one point, in the same order, so the chord error is handled
  // wholly by approxBySegment().
  const std::vector<QRNReal2D> pairs = approxBySegment(chordError);
  return std::vector<PointEuclidean2D>(pairs.begin(), pairs.end());
}

std::vector<SegmentEuclidean2D> PlanarCurveValue::segmentize(double chordError) const
{
  return SK_VISIT(c.segmentize(chordError));
}

double PlanarCurveValue::distance(const Point& p) const
{
  try {
    double t = 0.0;
    return SK_VISIT(c.nearestPoint(p, t)).distance(p);
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    // A curve with no length has no nearest point to compute, so the smaller of the two end
    // distances stands in. With ends at (1, 0) and p at (1, 2) the answer is 2.
    return std::min(p.distance(endPoint()), p.distance(startPoint()));
  }
}

PlanarCurveValue PlanarCurveValue::inverse() const
{
  return SK_VISIT(PlanarCurveValue(c.inverse()));
}

PlanarCurveValue PlanarCurveValue::parallel(double d) const
{
  // A segment's parallel without the handle its parallel() wraps it in.
  if (const SegmentEuclidean2D* s = std::get_if<SegmentEuclidean2D>(&m_curve))
    return PlanarCurveValue(s->parallelSegment(d));
  // Arcs and polylines still pass through of(), because their offset can be of a different kind;
  // NotPlanar leaves this method when the result is not a planar segment, arc or polyline. The
  // segment branch above skips that sorting.
  return of(SK_VISIT(c.parallel(d)));
}

std::vector<PlanarCurveValue> PlanarCurveValue::split(const std::vector<Point>& points) const
{
  // Pieces come back as a vector of the concrete type, which differs between the three kinds;
  // asPlanar() brings them to one type, as visitCurve() requires.
  return SK_VISIT(asPlanar(c.split(points)));
}

std::vector<PointEuclidean2D> PlanarCurveValue::intersect(const PlanarCurveValue& other, bool flag) const
{
  // As the handles dispatch: the other curve crosses this curve's kind.
  return visitCurve(m_curve, [&](const auto& self) {
    using Self = std::decay_t<decltype(self)>;
    // The two nested visits settle both kinds. For an arc crossed with a polyline, Self is the arc
    // type and the polyline's intersectArc() is called with this arc; the flag is passed on
    // unchanged.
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

PlanarCurveValue degenerateCurve(const PointEuclidean2D& p)
{
  // The point is wrapped as a Point2D, made into a degenerate handle and unpacked again by of(),
  // so both overloads build their curve through the same factory.
  return PlanarCurveValue::of(makeDegenerateCurve(Point2D(p)));
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
