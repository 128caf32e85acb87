#pragma once
// The metric-free factories of the kernel. Each picks its dispatching point (the
// point argument named first, else the origin of the first line, the start point
// of the first segment or locus, the centre of an arc, the start point of a
// curve) and calls that point's implementation, so the point's metric chooses the
// planar or the ellipsoidal class. An invalid dispatching point throws
// InvalidGeometry; another argument of the other metric, or invalid, throws
// IncompatibleGeometry. Curve kinds that are not built yet throw NotImplemented.
// Lines and boxes: Line2D.h and Box2D.h. Angles in degrees, lengths in plane units
// or metres.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/MetricType.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/RhumbLine2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiral2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

SHAPEKERNEL_EXPORT Segment2D makeSegment(const Point2D& a, const Point2D& b);
SHAPEKERNEL_EXPORT Segment2D makeSegmentByLength(const Line2D& line, const double& length);
SHAPEKERNEL_EXPORT Segment2D makeSegmentByLength(double length, const Point2D& a, const Point2D& b);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Line2D& line, double radius, double sweep);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Point2D& a, const Point2D& b, const Point2D& c);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Point2D& a, const Point2D& b, double value, bool flag);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Point2D& a, const Point2D& b, const Point2D& c, bool flag);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Point2D& a, const Point2D& b, double value);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Line2D& line, const Point2D& p);
SHAPEKERNEL_EXPORT Arc2D makeCircle(const Line2D& line, double radius, bool flag);
SHAPEKERNEL_EXPORT Arc2D makeCircle(const Point2D& centre, double radius, bool flag);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Line2D& l1, const Line2D& l2, double radius, bool flag);
SHAPEKERNEL_EXPORT Arc2D makeArc(const SegLocus2D& s1, const SegLocus2D& s2, double radius, bool flag);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Line2D& l1, const Line2D& l2, const Point2D& p);
SHAPEKERNEL_EXPORT Arc2D makeArcFromFirstOrigin(const Line2D& l1, const Line2D& l2);
SHAPEKERNEL_EXPORT Arc2D makeArcToSecondOrigin(const Line2D& l1, const Line2D& l2);
SHAPEKERNEL_EXPORT Arc2D makeArcAtTangent(const Line2D& line, double d1, double d2);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Point2D& a, const Point2D& b, bool flag, const Line2D& line);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Line2D& line, const Point2D& p, double d1, double d2, bool flag);
SHAPEKERNEL_EXPORT Arc2D makeArcByLength(const Point2D& a, const Point2D& b, const double& length);
SHAPEKERNEL_EXPORT WindSpiral2D makeWindSpiral(const Point2D& a, const Point2D& b, const Line2D& line, double d,
                                               bool flag);
SHAPEKERNEL_EXPORT WindSpiral2D makeWindSpiral(const Line2D& line, double d1, double d2, double d3, double d4);
SHAPEKERNEL_EXPORT WindSpiral2D makeWindSpiral(const Point2D& a, const Point2D& b, double d1, double d2, double d3);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocus(const Point2D& a, const Point2D& b, double d0, double d1);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocusBySplay(const Point2D& a, const Point2D& b, double d0, double d1);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocus(const Point2D& a, const Point2D& b, double d0, double d1,
                                           const Point2D& c, const Point2D& e);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocus(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& e);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocus(const Line2D& line, double d0, double d1, const Point2D& p, double d2);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocusWithoutNominal(const Point2D& a, const Point2D& b, const double& d0,
                                                         const double& d1);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocus(const Segment2D& s, const Point2D& a, const Point2D& b);
// The nominal of these three is the segment's start and end.
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocus(const Segment2D& s, double d0, double d1);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocusBySplay(const Segment2D& s, double d0, double splay);
SHAPEKERNEL_EXPORT SegLocus2D makeSegLocus(const Segment2D& s, double d0, double d1, const Point2D& a,
                                           const Point2D& b);
SHAPEKERNEL_EXPORT ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, double d3, double d4);
SHAPEKERNEL_EXPORT ArcLocus2D makeArcLocusBySplay(const Line2D& line, double d1, double d2, double d3, double d4);
SHAPEKERNEL_EXPORT ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, const Point2D& a,
                                           const Point2D& b);
SHAPEKERNEL_EXPORT ArcLocus2D makeSpiral(const Line2D& line, double d1, double d2, double d3, double d4);
SHAPEKERNEL_EXPORT ArcLocus2D makeArcLocus(const Arc2D& arc, const Point2D& a, const Point2D& b);
// The locus whose nominal arc is the arc (in the arc's metric).
SHAPEKERNEL_EXPORT ArcLocus2D makeArcLocus(const Arc2D& arc, double distStart, double distEnd);
SHAPEKERNEL_EXPORT ArcLocus2D makeArcLocusBySplay(const Arc2D& arc, double distStart, double splay);
SHAPEKERNEL_EXPORT ArcLocus2D makeExtendedArcLocus(const ArcLocus2D& locus);
// In the first point's metric; IncompatibleGeometry for the second of the other.
SHAPEKERNEL_EXPORT ArcLocus2D makeArcLocusWithoutNominal(const Point2D& start, const Point2D& end,
                                                         const double& distStart, const double& distEnd,
                                                         const double& radius, bool clockWise);
SHAPEKERNEL_EXPORT MovingSpiral2D makeMovingSpiral(const Line2D& line, double d1, double d2, double d3, double d4);
SHAPEKERNEL_EXPORT MovingSpiral2D makeMovingSpiral(const Point2D& a, const Point2D& b, double d1, double d2,
                                                   double d3);
SHAPEKERNEL_EXPORT MovingSpiral2D makeMovingSpiral(const Line2D& line, double d1, double d2, double d3, bool flag);
SHAPEKERNEL_EXPORT MovingSpiral2D makeMovingSpiral(const Point2D& a, const Point2D& b, double d1, double d2,
                                                   bool flag);
// InvalidGeometry for an empty list; the last point (or segment) dispatches.
SHAPEKERNEL_EXPORT PolyLine2D makePolyLine(const std::vector<Point2D>& points);
// makePolyLine from planar vertex values, without a point handle for each.
SHAPEKERNEL_EXPORT PolyLine2D makePlanarPolyLine(std::vector<PointEuclidean2D> vertices);
SHAPEKERNEL_EXPORT PolyLine2D makePolyLine(const std::vector<Segment2D>& segments, bool flag);
SHAPEKERNEL_EXPORT BufferCurve2D makeBufferCurve(const Curve2D& curve, const double& d);
SHAPEKERNEL_EXPORT RhumbLine2D makeRhumbLine(const Point2D& a, const Point2D& b);
SHAPEKERNEL_EXPORT RhumbLine2D makeRhumbLine(const Point2D& a, double d1, double d2);
SHAPEKERNEL_EXPORT Curve2D makeDegenerateCurve(const Point2D& p);

// Factories by metric type: coordinate pairs become points of metric m (0 planar,
// 1 ellipsoidal; 2, the metric of the line, only where a Line2D is given); any
// other value throws InvalidGeometry before a point is made.
SHAPEKERNEL_EXPORT Point2D makePoint(const QRNReal2D& p, MetricType m);
SHAPEKERNEL_EXPORT Segment2D makeSegment(const QRNReal2D& a, const QRNReal2D& b, MetricType m);
SHAPEKERNEL_EXPORT Line2D makeLine(const QRNReal2D& a, const QRNReal2D& b, MetricType m);
// The line through p with azimuth d2, then the arc of radius d1 and sweep d3 on it.
SHAPEKERNEL_EXPORT Arc2D makeArc(const QRNReal2D& p, double d1, double d2, double d3, MetricType m);
SHAPEKERNEL_EXPORT Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c, MetricType m);
SHAPEKERNEL_EXPORT Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c, bool flag,
                                 MetricType m);
SHAPEKERNEL_EXPORT Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, double value, MetricType m);
SHAPEKERNEL_EXPORT Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, double value, bool flag, MetricType m);
SHAPEKERNEL_EXPORT Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, bool flag, const Line2D& line,
                                 MetricType m);
SHAPEKERNEL_EXPORT Arc2D makeArc(const Line2D& line, const QRNReal2D& p, MetricType m);
SHAPEKERNEL_EXPORT Arc2D makeCircle(const QRNReal2D& centre, double radius, bool flag, MetricType m);
SHAPEKERNEL_EXPORT RhumbLine2D makeRhumbLine(const QRNReal2D& a, const QRNReal2D& b, MetricType m);
SHAPEKERNEL_EXPORT WindSpiral2D makeWindSpiral(const QRNReal2D& a, const QRNReal2D& b, double d1, double d2,
                                               double d3, MetricType m);
SHAPEKERNEL_EXPORT MovingSpiral2D makeMovingSpiral(const QRNReal2D& a, const QRNReal2D& b, double d1, double d2,
                                                   double d3, MetricType m);
SHAPEKERNEL_EXPORT MovingSpiral2D makeMovingSpiral(const QRNReal2D& a, const QRNReal2D& b, double d1, double d2,
                                                   bool flag, MetricType m);
// The polygon through the points (a last point equal to the first is dropped).
SHAPEKERNEL_EXPORT Shape2D makeShape(const std::vector<QRNReal2D>& points, MetricType m);

}  // namespace ShapeKernel
}  // namespace QRN
