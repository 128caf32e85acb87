/*
 * Answers calls on a point that has no valid geometry: the queries and makers defined here all
 * hand over to details::throwInvalidGeometry() and produce no value. Control leaves each of them
 * before an argument is looked at, so the outcome does not depend on what the caller passes. The
 * object is reached through instance(); the other members use no state, so they may be called in
 * any order and leave nothing behind. The shape headers are included because a function defined to
 * return a class by value needs that class complete.
 */
#include "Invalid_Point2D.h"

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/RhumbLine2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiral2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

// Callers share one object and get it by reference, so they must neither delete it nor expect a
// fresh one per call.
Invalid_Point2D& Invalid_Point2D::instance()
{
  // A function-local static is built on the first call, and since C++11 that is done once even
  // when several threads arrive together. It also avoids depending on the initialisation order of
  // globals in other source files.
  static Invalid_Point2D invalidPoint;
  return invalidPoint;
}

// Equality has no false answer here: comparing throws even when the argument is this same object,
// so equals cannot serve as a test for validity.
bool Invalid_Point2D::equals(const Point2D&) const
{
  // The helper must not return. There is no return statement after it, and running off the end of
  // a non-void function is undefined behaviour; the same holds for the bodies below.
  details::throwInvalidGeometry();
}

double Invalid_Point2D::speedDistance(const Point2D&) const
{
  details::throwInvalidGeometry();
}

double Invalid_Point2D::approximatedDistance(const Point2D&) const
{
  details::throwInvalidGeometry();
}

// The second parameter is a non-const reference, but nothing is written to it: after the exception
// the caller's point still has its earlier value.
double Invalid_Point2D::distance(const IShape2D&, Point2D&) const
{
  details::throwInvalidGeometry();
}

double Invalid_Point2D::distance(const Curve2D&, Point2D&) const
{
  details::throwInvalidGeometry();
}

double Invalid_Point2D::distance(const Point2D&) const
{
  details::throwInvalidGeometry();
}

Line2D Invalid_Point2D::lineTo(const Point2D&) const
{
  details::throwInvalidGeometry();
}

// The index is not range-checked first, so coord(0) and coord(99) fail in the same way, with the
// invalid geometry reported rather than the bad index.
double Invalid_Point2D::coord(int) const
{
  details::throwInvalidGeometry();
}

QRNReal2D Invalid_Point2D::coord() const
{
  details::throwInvalidGeometry();
}

// Throws by itself instead of going through coord(int), as operator[] does too; a change to
// coord(int) does not reach either operator.
double Invalid_Point2D::operator()(int) const
{
  details::throwInvalidGeometry();
}

double Invalid_Point2D::operator[](int) const
{
  details::throwInvalidGeometry();
}

Point2D Invalid_Point2D::rotate(const Point2D&, double) const
{
  details::throwInvalidGeometry();
}

Point2D Invalid_Point2D::translate(const Line2D&, double) const
{
  details::throwInvalidGeometry();
}

Point2D Invalid_Point2D::incidentPointAtFixedAngle(const Line2D&, double) const
{
  details::throwInvalidGeometry();
}

// A width of 0 is no special case and does not give back an unchanged shape.
Shape2D Invalid_Point2D::bufferize(double) const
{
  details::throwInvalidGeometry();
}

Segment2D Invalid_Point2D::makeSegment(const Point2D&) const
{
  details::throwInvalidGeometry();
}

Segment2D Invalid_Point2D::makeSegmentByLength(const Line2D&, const double&) const
{
  details::throwInvalidGeometry();
}

// Differs from the overload above in argument order: here the length comes first and the other
// geometry is a point, not a line.
Segment2D Invalid_Point2D::makeSegmentByLength(double, const Point2D&) const
{
  details::throwInvalidGeometry();
}

// The makers from here on do not check radii, angles or lengths, so a call that also has a bad
// number still reports the invalid geometry.
Arc2D Invalid_Point2D::makeArc(const Line2D&, double, double) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Point2D&, const Point2D&) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Point2D&, double, bool) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Point2D&, const Point2D&, bool) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Point2D&, double) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Line2D&) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeCircle(const Line2D&, double, bool) const
{
  details::throwInvalidGeometry();
}

// Takes no other geometry, yet still throws: a plain radius such as 1000.0 is not enough to build
// a circle from this object.
Arc2D Invalid_Point2D::makeCircle(double, bool) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Line2D&, const Line2D&, double, bool) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const SegLocus2D&, const SegLocus2D&, double, bool) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Line2D&, const Line2D&) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArcFromFirstOrigin(const Line2D&, const Line2D&) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArcToSecondOrigin(const Line2D&, const Line2D&) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArcAtTangent(const Line2D&, double, double) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Point2D&, bool, const Line2D&) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArc(const Line2D&, double, double, bool) const
{
  details::throwInvalidGeometry();
}

Arc2D Invalid_Point2D::makeArcByLength(const Point2D&, const double&) const
{
  details::throwInvalidGeometry();
}

WindSpiral2D Invalid_Point2D::makeWindSpiral(const Point2D&, const Line2D&, double, bool) const
{
  details::throwInvalidGeometry();
}

WindSpiral2D Invalid_Point2D::makeWindSpiral(const Line2D&, double, double, double, double) const
{
  details::throwInvalidGeometry();
}

WindSpiral2D Invalid_Point2D::makeWindSpiral(const Point2D&, double, double, double) const
{
  details::throwInvalidGeometry();
}

SegLocus2D Invalid_Point2D::makeSegLocus(const Point2D&, double, double) const
{
  details::throwInvalidGeometry();
}

SegLocus2D Invalid_Point2D::makeSegLocusBySplay(const Point2D&, double, double) const
{
  details::throwInvalidGeometry();
}

SegLocus2D Invalid_Point2D::makeSegLocus(const Point2D&, double, double, const Point2D&, const Point2D&) const
{
  details::throwInvalidGeometry();
}

SegLocus2D Invalid_Point2D::makeSegLocus(const Point2D&, const Point2D&, const Point2D&) const
{
  details::throwInvalidGeometry();
}

SegLocus2D Invalid_Point2D::makeSegLocus(const Line2D&, double, double, double) const
{
  details::throwInvalidGeometry();
}

SegLocus2D Invalid_Point2D::makeSegLocusWithoutNominal(const Point2D&, const double&, const double&) const
{
  details::throwInvalidGeometry();
}

SegLocus2D Invalid_Point2D::makeSegLocus(const Segment2D&, const Point2D&) const
{
  details::throwInvalidGeometry();
}

ArcLocus2D Invalid_Point2D::makeArcLocus(const Line2D&, double, double, double, double) const
{
  details::throwInvalidGeometry();
}

ArcLocus2D Invalid_Point2D::makeArcLocusBySplay(const Line2D&, double, double, double, double) const
{
  details::throwInvalidGeometry();
}

ArcLocus2D Invalid_Point2D::makeArcLocus(const Line2D&, double, double, double, double, const Point2D&, const Point2D&) const
{
  details::throwInvalidGeometry();
}

ArcLocus2D Invalid_Point2D::makeArcLocus(const Line2D&, double, double, const Point2D&, const Point2D&) const
{
  details::throwInvalidGeometry();
}

ArcLocus2D Invalid_Point2D::makeSpiral(const Line2D&, double, double, double, double) const
{
  details::throwInvalidGeometry();
}

ArcLocus2D Invalid_Point2D::makeArcLocus(const Arc2D&, const Point2D&) const
{
  details::throwInvalidGeometry();
}

MovingSpiral2D Invalid_Point2D::makeMovingSpiral(const Line2D&, double, double, double, double) const
{
  details::throwInvalidGeometry();
}

MovingSpiral2D Invalid_Point2D::makeMovingSpiral(const Point2D&, double, double, double) const
{
  details::throwInvalidGeometry();
}

MovingSpiral2D Invalid_Point2D::makeMovingSpiral(const Line2D&, double, double, double, bool) const
{
  details::throwInvalidGeometry();
}

MovingSpiral2D Invalid_Point2D::makeMovingSpiral(const Point2D&, double, double, bool) const
{
  details::throwInvalidGeometry();
}

Line2D Invalid_Point2D::makeLine(double) const
{
  details::throwInvalidGeometry();
}

Line2D Invalid_Point2D::makeLine(const Arc2D&, const Line2D&) const
{
  details::throwInvalidGeometry();
}

// The vector is never examined, so an empty list throws just as a filled one does, and no empty
// polyline comes back.
PolyLine2D Invalid_Point2D::makePolyLine(const std::vector<Point2D>&) const
{
  details::throwInvalidGeometry();
}

PolyLine2D Invalid_Point2D::makePolyLine(const std::vector<Segment2D>&, bool) const
{
  details::throwInvalidGeometry();
}

// No empty or degenerate box is returned as a fallback; code that gathers bounding boxes has to
// handle the exception.
Box2D Invalid_Point2D::makeBoundingBox() const
{
  details::throwInvalidGeometry();
}

Box2D Invalid_Point2D::makeBoundingBox(const Point2D&) const
{
  details::throwInvalidGeometry();
}

BufferCurve2D Invalid_Point2D::makeBufferCurve(const Curve2D&, const double&) const
{
  details::throwInvalidGeometry();
}

RhumbLine2D Invalid_Point2D::makeRhumbLine(const Point2D&) const
{
  details::throwInvalidGeometry();
}

RhumbLine2D Invalid_Point2D::makeRhumbLine(double, double) const
{
  details::throwInvalidGeometry();
}

// Even the degenerate curve, which takes no arguments, is refused.
Curve2D Invalid_Point2D::makeDegenerateCurve() const
{
  details::throwInvalidGeometry();
}

}  // namespace ShapeKernel
}  // namespace QRN
