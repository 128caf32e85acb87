/*
 * Stands behind a point handle that has no geometry, so that the handle can forward each call
 * without first testing for a missing implementation. Asking for the metric is harmless and gives
 * null, while using the point as geometry ends in an exception. The single instance is meant to be
 * held through details::sharedNullObject, whose deleter leaves it alone.
 */
#pragma once
// The null object of Point2D: one process-wide instance; every point operation and
// every factory throws InvalidGeometry, the metric queries give null.

#include <ShapeKernel/Interface_Point2D.h>

namespace QRN {
namespace ShapeKernel {

// The class declares no data of its own, so one object can serve all empty handles at once. It has
// to override each pure virtual of Interface_Point2D: one left out would make it abstract, and the
// instance could no longer be created.
class Invalid_Point2D final : public Interface_Point2D
{
public:
  // Gives a reference to an object the caller does not own; a shared pointer made on it needs a
  // deleter that does nothing.
  static Invalid_Point2D& instance();

  // Comparison throws as well instead of answering false, so validity has to be tested before two
  // points are compared.
  bool equals(const Point2D&) const override;
  double speedDistance(const Point2D&) const override;
  double approximatedDistance(const Point2D&) const override;
  // The non-const Point2D& is there to receive a second result; since the call throws, neither it
  // nor the returned distance may be relied on.
  double distance(const IShape2D&, Point2D&) const override;
  double distance(const Curve2D&, Point2D&) const override;
  double distance(const Point2D&) const override;
  Line2D lineTo(const Point2D&) const override;
  double coord(int) const override;
  QRNReal2D coord() const override;
  double operator()(int) const override;
  double operator[](int) const override;
  Point2D rotate(const Point2D&, double) const override;
  Point2D translate(const Line2D&, double) const override;
  Point2D incidentPointAtFixedAngle(const Line2D&, double) const override;
  Shape2D bufferize(double) const override;

  Segment2D makeSegment(const Point2D&) const override;
  // The length is a const double& here and a plain double in the next overload. Such differences
  // must match the interface exactly, or override stops the build.
  Segment2D makeSegmentByLength(const Line2D&, const double&) const override;
  Segment2D makeSegmentByLength(double, const Point2D&) const override;
  Arc2D makeArc(const Line2D&, double, double) const override;
  Arc2D makeArc(const Point2D&, const Point2D&) const override;
  // The makeArc overloads are told apart by argument types alone, so the handle type, the double
  // and the bool all matter when one is added or changed.
  Arc2D makeArc(const Point2D&, double, bool) const override;
  Arc2D makeArc(const Point2D&, const Point2D&, bool) const override;
  Arc2D makeArc(const Point2D&, double) const override;
  Arc2D makeArc(const Line2D&) const override;
  Arc2D makeCircle(const Line2D&, double, bool) const override;
  Arc2D makeCircle(double, bool) const override;
  Arc2D makeArc(const Line2D&, const Line2D&, double, bool) const override;
  Arc2D makeArc(const SegLocus2D&, const SegLocus2D&, double, bool) const override;
  Arc2D makeArc(const Line2D&, const Line2D&) const override;
  Arc2D makeArcFromFirstOrigin(const Line2D&, const Line2D&) const override;
  Arc2D makeArcToSecondOrigin(const Line2D&, const Line2D&) const override;
  Arc2D makeArcAtTangent(const Line2D&, double, double) const override;
  Arc2D makeArc(const Point2D&, bool, const Line2D&) const override;
  Arc2D makeArc(const Line2D&, double, double, bool) const override;
  Arc2D makeArcByLength(const Point2D&, const double&) const override;
  WindSpiral2D makeWindSpiral(const Point2D&, const Line2D&, double, bool) const override;
  WindSpiral2D makeWindSpiral(const Line2D&, double, double, double, double) const override;
  WindSpiral2D makeWindSpiral(const Point2D&, double, double, double) const override;
  SegLocus2D makeSegLocus(const Point2D&, double, double) const override;
  SegLocus2D makeSegLocusBySplay(const Point2D&, double, double) const override;
  SegLocus2D makeSegLocus(const Point2D&, double, double, const Point2D&, const Point2D&) const override;
  SegLocus2D makeSegLocus(const Point2D&, const Point2D&, const Point2D&) const override;
  SegLocus2D makeSegLocus(const Line2D&, double, double, double) const override;
  SegLocus2D makeSegLocusWithoutNominal(const Point2D&, const double&, const double&) const override;
  SegLocus2D makeSegLocus(const Segment2D&, const Point2D&) const override;
  ArcLocus2D makeArcLocus(const Line2D&, double, double, double, double) const override;
  ArcLocus2D makeArcLocusBySplay(const Line2D&, double, double, double, double) const override;
  ArcLocus2D makeArcLocus(const Line2D&, double, double, double, double, const Point2D&,
                          const Point2D&) const override;
  ArcLocus2D makeArcLocus(const Line2D&, double, double, const Point2D&, const Point2D&) const override;
  ArcLocus2D makeSpiral(const Line2D&, double, double, double, double) const override;
  ArcLocus2D makeArcLocus(const Arc2D&, const Point2D&) const override;
  MovingSpiral2D makeMovingSpiral(const Line2D&, double, double, double, double) const override;
  MovingSpiral2D makeMovingSpiral(const Point2D&, double, double, double) const override;
  // Differs from the first makeMovingSpiral only in its last argument, bool instead of double. An
  // integer literal there converts equally well to both and makes the call ambiguous, so pass true
  // or 1.0, not 1.
  MovingSpiral2D makeMovingSpiral(const Line2D&, double, double, double, bool) const override;
  MovingSpiral2D makeMovingSpiral(const Point2D&, double, double, bool) const override;
  Line2D makeLine(double) const override;
  Line2D makeLine(const Arc2D&, const Line2D&) const override;
  PolyLine2D makePolyLine(const std::vector<Point2D>&) const override;
  PolyLine2D makePolyLine(const std::vector<Segment2D>&, bool) const override;
  Box2D makeBoundingBox() const override;
  Box2D makeBoundingBox(const Point2D&) const override;
  BufferCurve2D makeBufferCurve(const Curve2D&, const double&) const override;
  RhumbLine2D makeRhumbLine(const Point2D&) const override;
  RhumbLine2D makeRhumbLine(double, double) const override;
  Curve2D makeDegenerateCurve() const override;

  // Null from both metric queries is what marks the point as invalid. details::checkedConversion
  // turns that null into IncompatibleGeometry, so a failed conversion raises a different exception
  // from a failed operation, which raises InvalidGeometry.
  const PointEuclidean2D* isEuclidean() const override { return nullptr; }
  const PointEllipsoidic2D* isEllipsoidic() const override { return nullptr; }

private:
  // Private, so that instance() stays the only way to reach an object of this class.
  Invalid_Point2D() = default;
};

}  // namespace ShapeKernel
}  // namespace QRN
