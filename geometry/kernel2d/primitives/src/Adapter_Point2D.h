/*
 * Serves Point2D handles and is the starting point for building the other shapes: the make
 * functions are members of a point, so the metric of that point decides the metric of what is
 * built. Short queries are forwarded inline to the held point. The factories are only declared
 * here, and the template is instantiated explicitly for the two metrics, so code including this
 * header links against those instances.
 */
#pragma once
// The two point implementations: Adapter_Point2D<Euclidean> and
// Adapter_Point2D<Ellipsoidic>, each holding one point of its metric by value.
// Every argument handle is converted to the adapter's metric first (the other
// metric, or an invalid handle, throws IncompatibleGeometry); results are new
// handles of the same metric. Factories of curve kinds that are not built yet
// throw NotImplemented "<point class>::<factory>" once the arguments are checked.

#include <ShapeKernel/Interface_Point2D.h>

#include "MetricTraits.h"

namespace QRN {
namespace ShapeKernel {

template <class Metric>
class Adapter_Point2D final : public Interface_Point2D
{
public:
  using Traits = details::MetricTraits<Metric>;
  using Point = typename Traits::Point;
  using Line = typename Traits::Line;
  using Box = typename Traits::Box;

  explicit Adapter_Point2D(const Point& point) : m_point(point) {}

  // Direct access to the concrete point without a metric check; the reference is valid as long as
  // the adapter.
  const Point& point() const { return m_point; }

  bool equals(const Point2D& other) const override { return m_point.equals(Traits::point(other)); }
  double speedDistance(const Point2D& other) const override { return m_point.speedDistance(Traits::point(other)); }
  double approximatedDistance(const Point2D& other) const override
  {
    return m_point.approximatedDistance(Traits::point(other));
  }
  double distance(const IShape2D& shape, Point2D& nearest) const override
  {
    // The concrete search fills a point of its own metric, which cannot be the caller's handle, so
    // it goes through this local. The handle is assigned after the search has returned; if the
    // search throws, nearest keeps its former value.
    Point found;
    const double d = m_point.distance(shape, found);
    nearest = Point2D(found);
    return d;
  }
  double distance(const Curve2D& curve, Point2D& nearest) const override
  {
    // Same order as for a shape: search, then assign nearest, then return the distance, so a
    // throwing search leaves the caller's handle alone.
    Point found;
    const double d = m_point.distance(curve, found);
    nearest = Point2D(found);
    return d;
  }
  double distance(const Point2D& other) const override { return m_point.distance(Traits::point(other)); }
  Line2D lineTo(const Point2D& other) const override { return Line2D(m_point.lineTo(Traits::point(other))); }
  // The index is passed on without a check here; operator() and operator[] take the same route, so
  // the three accept the same indices and behave alike.
  double coord(int i) const override { return m_point.coord(i); }
  QRNReal2D coord() const override { return m_point.coord(); }
  double operator()(int i) const override { return m_point.coord(i); }
  double operator[](int i) const override { return m_point.coord(i); }
  Point2D rotate(const Point2D& centre, double angle) const override
  {
    return Point2D(m_point.rotate(Traits::point(centre), angle));
  }
  Point2D translate(const Line2D& line, double d) const override
  {
    return Point2D(m_point.translate(Traits::line(line), d));
  }
  Point2D incidentPointAtFixedAngle(const Line2D& line, double angle) const override
  {
    return Point2D(m_point.incidentPointAtFixedAngle(Traits::line(line), angle));
  }
  // The disc: the circle of radius d around the point as the one boundary curve.
  Shape2D bufferize(double d) const override;

  Segment2D makeSegment(const Point2D& b) const override;
  Segment2D makeSegmentByLength(const Line2D& line, const double& length) const override;
  // The argument order alone separates this from the overload above: a line comes before the
  // length, a point after it.
  Segment2D makeSegmentByLength(double length, const Point2D& b) const override;
  Arc2D makeArc(const Line2D& line, double radius, double sweep) const override;
  Arc2D makeArc(const Point2D& b, const Point2D& c) const override;
  Arc2D makeArc(const Point2D& b, double value, bool flag) const override;
  Arc2D makeArc(const Point2D& b, const Point2D& c, bool flag) const override;
  // Takes the same two arguments as makeArcByLength, so what the number means is told by the
  // function name alone; swapping the names still compiles.
  Arc2D makeArc(const Point2D& b, double value) const override;
  Arc2D makeArc(const Line2D& line) const override;
  Arc2D makeCircle(const Line2D& line, double radius, bool flag) const override;
  Arc2D makeCircle(double radius, bool flag) const override;
  Arc2D makeArc(const Line2D& l1, const Line2D& l2, double radius, bool flag) const override;
  Arc2D makeArc(const SegLocus2D& s1, const SegLocus2D& s2, double radius, bool flag) const override;
  Arc2D makeArc(const Line2D& l1, const Line2D& l2) const override;
  Arc2D makeArcFromFirstOrigin(const Line2D& l1, const Line2D& l2) const override;
  Arc2D makeArcToSecondOrigin(const Line2D& l1, const Line2D& l2) const override;
  Arc2D makeArcAtTangent(const Line2D& line, double d1, double d2) const override;
  Arc2D makeArc(const Point2D& b, bool flag, const Line2D& line) const override;
  Arc2D makeArc(const Line2D& line, double d1, double d2, bool flag) const override;
  Arc2D makeArcByLength(const Point2D& b, const double& length) const override;
  WindSpiral2D makeWindSpiral(const Point2D& b, const Line2D& line, double d, bool flag) const override;
  WindSpiral2D makeWindSpiral(const Line2D& line, double d1, double d2, double d3, double d4) const override;
  WindSpiral2D makeWindSpiral(const Point2D& b, double d1, double d2, double d3) const override;
  SegLocus2D makeSegLocus(const Point2D& b, double d0, double d1) const override;
  // Has the parameter list of the three-argument makeSegLocus with a point and two numbers, so
  // only the name tells the compiler, and the reader, how the numbers are to be taken.
  SegLocus2D makeSegLocusBySplay(const Point2D& b, double d0, double d1) const override;
  SegLocus2D makeSegLocus(const Point2D& b, double d0, double d1, const Point2D& c,
                          const Point2D& e) const override;
  SegLocus2D makeSegLocus(const Point2D& b, const Point2D& c, const Point2D& e) const override;
  SegLocus2D makeSegLocus(const Line2D& line, double d0, double d1, double d2) const override;
  SegLocus2D makeSegLocusWithoutNominal(const Point2D& b, const double& d0, const double& d1) const override;
  SegLocus2D makeSegLocus(const Segment2D& s, const Point2D& b) const override;
  ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, double d3, double d4) const override;
  // Same parameter list as the first makeArcLocus and as makeSpiral. A call to the wrong one of
  // the three compiles without a warning.
  ArcLocus2D makeArcLocusBySplay(const Line2D& line, double d1, double d2, double d3, double d4) const override;
  ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, double d3, double d4, const Point2D& a,
                          const Point2D& b) const override;
  ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, const Point2D& a,
                          const Point2D& b) const override;
  ArcLocus2D makeSpiral(const Line2D& line, double d1, double d2, double d3, double d4) const override;
  ArcLocus2D makeArcLocus(const Arc2D& arc, const Point2D& b) const override;
  MovingSpiral2D makeMovingSpiral(const Line2D& line, double d1, double d2, double d3, double d4) const override;
  MovingSpiral2D makeMovingSpiral(const Point2D& b, double d1, double d2, double d3) const override;
  // Differs from the first makeMovingSpiral only in the type of the last argument. Pass a real
  // bool or a real double: an int such as 0 or 1 converts equally well to both and makes the call
  // ambiguous. The two overloads taking a point have the same trap.
  MovingSpiral2D makeMovingSpiral(const Line2D& line, double d1, double d2, double d3, bool flag) const override;
  MovingSpiral2D makeMovingSpiral(const Point2D& b, double d1, double d2, bool flag) const override;
  Line2D makeLine(double azimuth) const override;
  Line2D makeLine(const Arc2D& arc, const Line2D& line) const override;
  PolyLine2D makePolyLine(const std::vector<Point2D>& points) const override;
  PolyLine2D makePolyLine(const std::vector<Segment2D>& segments, bool flag) const override;
  // Reached from the free makeBoundingBox functions, which go through the point's implementation
  // so that the box gets the metric of the point.
  Box2D makeBoundingBox() const override;
  Box2D makeBoundingBox(const Point2D& b) const override;
  BufferCurve2D makeBufferCurve(const Curve2D& curve, const double& d) const override;
  RhumbLine2D makeRhumbLine(const Point2D& b) const override;
  RhumbLine2D makeRhumbLine(double d1, double d2) const override;
  Curve2D makeDegenerateCurve() const override;

  // Defined out of class, unlike the same queries of the box and line adapters, so the body comes
  // from the explicit instantiation.
  const PointEuclidean2D* isEuclidean() const override;
  const PointEllipsoidic2D* isEllipsoidic() const override;

private:
  // The failure of a factory whose curve kind is not built yet.
  QRN::EXCEPTION::NotImplemented notBuilt(const wchar_t* factory) const
  {
    // Returns the exception instead of throwing it, so the caller writes the throw itself and the
    // compiler sees that the factory ends there. The text joins class and factory, as in a point
    // class name followed by "::makeRhumbLine".
    return QRN::EXCEPTION::NotImplemented(std::wstring(Traits::pointClass()) + L"::" + factory);
  }

  Point m_point;
};

// Stops each including unit from instantiating the members again. A new metric needs its own line
// here and a matching explicit instantiation, or its factories stay undefined at link time.
extern template class Adapter_Point2D<Euclidean>;
extern template class Adapter_Point2D<Ellipsoidic>;

}  // namespace ShapeKernel
}  // namespace QRN
