/*
 * Routes work on points and the making of curves through one virtual table: a Point2D handle
 * exposes its implementation, and the implementation reached decides whether planar or ellipsoidal
 * objects result. Arguments and results travel as value handles, so callers meet the concrete
 * metric types just through the queries at the end. Factories are told apart by argument types and
 * count, and by name where those coincide, which makes the exact signatures part of the contract.
 */
#pragma once
// The implementation interface behind Point2D: the fifteen point operations, the
// fifty curve factories (the metric of the dispatching point chooses the planar or
// the ellipsoidal class), then the metric queries. Implementations are immutable:
// Adapter_Point2D<Euclidean>, Adapter_Point2D<Ellipsoidic> and the throwing null
// object Invalid_Point2D.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

// The operations are pure, so a new one leaves both adapters and Invalid_Point2D abstract until
// each defines it. They must be const as well, because the handle keeps a shared pointer to a
// const implementation.
class SHAPEKERNEL_EXPORT Interface_Point2D
{
public:
  // Point operations.
  virtual bool equals(const Point2D& other) const = 0;
  virtual double speedDistance(const Point2D& other) const = 0;
  // For planar points (0, 0) and (3, 4) this is 25 while distance is 5, so a limit meant for
  // distance has to be squared before it is compared with this value.
  virtual double approximatedDistance(const Point2D& other) const = 0;
  // The result comes back in two parts, the returned distance and the point written to nearest. As
  // a non-const reference, nearest needs a named Point2D and not a temporary.
  virtual double distance(const IShape2D& shape, Point2D& nearest) const = 0;
  virtual double distance(const Curve2D& curve, Point2D& nearest) const = 0;
  virtual double distance(const Point2D& other) const = 0;
  // The order matters: for planar points (0, 0) and (0, 5) the line from the first to the second
  // has azimuth 0, the reverse one 180.
  virtual Line2D lineTo(const Point2D& other) const = 0;
  virtual double coord(int i) const = 0;
  virtual QRNReal2D coord() const = 0;
  // coord(int), operator() and operator[] are separate pure virtuals with no shared default, so an
  // implementation has to keep three bodies in agreement.
  virtual double operator()(int i) const = 0;
  virtual double operator[](int i) const = 0;
  // On the plane, (1, 0) turned about (0, 0) by 90 goes to (0, -1).
  virtual Point2D rotate(const Point2D& centre, double angle) const = 0;
  virtual Point2D translate(const Line2D& line, double d) const = 0;
  virtual Point2D incidentPointAtFixedAngle(const Line2D& line, double angle) const = 0;
  virtual Shape2D bufferize(double d) const = 0;

  // Curve factories; this point is the dispatching one (or stands for it).
  virtual Segment2D makeSegment(const Point2D& b) const = 0;                                          // 1
  // An override must repeat const double& exactly; with a plain double it would be another
  // function and this one would stay pure.
  virtual Segment2D makeSegmentByLength(const Line2D& line, const double& length) const = 0;          // 2
  virtual Segment2D makeSegmentByLength(double length, const Point2D& b) const = 0;                   // 3
  virtual Arc2D makeArc(const Line2D& line, double radius, double sweep) const = 0;                   // 4
  virtual Arc2D makeArc(const Point2D& b, const Point2D& c) const = 0;                                // 5
  virtual Arc2D makeArc(const Point2D& b, double value, bool flag) const = 0;                         // 6
  virtual Arc2D makeArc(const Point2D& b, const Point2D& c, bool flag) const = 0;                     // 7
  virtual Arc2D makeArc(const Point2D& b, double value) const = 0;                                    // 8
  virtual Arc2D makeArc(const Line2D& line) const = 0;                                                // 9 (this is p)
  virtual Arc2D makeCircle(const Line2D& line, double radius, bool flag) const = 0;                   // 10
  virtual Arc2D makeCircle(double radius, bool flag) const = 0;                                       // 11
  virtual Arc2D makeArc(const Line2D& l1, const Line2D& l2, double radius, bool flag) const = 0;      // 12
  virtual Arc2D makeArc(const SegLocus2D& s1, const SegLocus2D& s2, double radius, bool flag) const = 0;  // 13
  virtual Arc2D makeArc(const Line2D& l1, const Line2D& l2) const = 0;                                // 14 (this is p)
  // Takes the same two lines as numbers 14 and 16, so the name alone selects the construction.
  virtual Arc2D makeArcFromFirstOrigin(const Line2D& l1, const Line2D& l2) const = 0;                 // 15
  virtual Arc2D makeArcToSecondOrigin(const Line2D& l1, const Line2D& l2) const = 0;                  // 16
  virtual Arc2D makeArcAtTangent(const Line2D& line, double d1, double d2) const = 0;                 // 17
  // A number passed as flag converts silently to bool, so 0.5 counts as true.
  virtual Arc2D makeArc(const Point2D& b, bool flag, const Line2D& line) const = 0;                   // 18
  // The trailing bool alone separates this from number 4: a call that drops it still compiles, but
  // its two numbers are then taken as radius and sweep.
  virtual Arc2D makeArc(const Line2D& line, double d1, double d2, bool flag) const = 0;               // 19 (this is p)
  // Could not be named makeArc: beside number 8, a call with a point and a double would fit double
  // and const double& equally well and be ambiguous.
  virtual Arc2D makeArcByLength(const Point2D& b, const double& length) const = 0;                    // 20
  virtual WindSpiral2D makeWindSpiral(const Point2D& b, const Line2D& line, double d, bool flag) const = 0;  // 21
  virtual WindSpiral2D makeWindSpiral(const Line2D& line, double d1, double d2, double d3, double d4) const = 0;  // 22
  virtual WindSpiral2D makeWindSpiral(const Point2D& b, double d1, double d2, double d3) const = 0;   // 23
  virtual SegLocus2D makeSegLocus(const Point2D& b, double d0, double d1) const = 0;                  // 24
  virtual SegLocus2D makeSegLocusBySplay(const Point2D& b, double d0, double d1) const = 0;           // 25
  virtual SegLocus2D makeSegLocus(const Point2D& b, double d0, double d1, const Point2D& c,
                                  const Point2D& e) const = 0;                                        // 26
  virtual SegLocus2D makeSegLocus(const Point2D& b, const Point2D& c, const Point2D& e) const = 0;     // 27
  virtual SegLocus2D makeSegLocus(const Line2D& line, double d0, double d1, double d2) const = 0;     // 28 (this is p)
  virtual SegLocus2D makeSegLocusWithoutNominal(const Point2D& b, const double& d0,
                                                const double& d1) const = 0;                          // 29
  virtual SegLocus2D makeSegLocus(const Segment2D& s, const Point2D& b) const = 0;                    // 30 (this is a)
  virtual ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, double d3, double d4) const = 0;  // 31
  virtual ArcLocus2D makeArcLocusBySplay(const Line2D& line, double d1, double d2, double d3,
                                         double d4) const = 0;                                        // 32
  virtual ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, double d3, double d4,
                                  const Point2D& a, const Point2D& b) const = 0;                      // 33
  virtual ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, const Point2D& a,
                                  const Point2D& b) const = 0;                                        // 34
  // Has the parameter list of numbers 31 and 32, and four adjacent doubles that the compiler
  // cannot check for order.
  virtual ArcLocus2D makeSpiral(const Line2D& line, double d1, double d2, double d3, double d4) const = 0;  // 35
  virtual ArcLocus2D makeArcLocus(const Arc2D& arc, const Point2D& b) const = 0;                      // 36 (this is a)
  virtual MovingSpiral2D makeMovingSpiral(const Line2D& line, double d1, double d2, double d3,
                                          double d4) const = 0;                                       // 37
  virtual MovingSpiral2D makeMovingSpiral(const Point2D& b, double d1, double d2, double d3) const = 0;  // 38
  // Differs from number 37 just in the last type. Pass a real bool or double there: an int
  // converts equally well to both, and the call is ambiguous.
  virtual MovingSpiral2D makeMovingSpiral(const Line2D& line, double d1, double d2, double d3,
                                          bool flag) const = 0;                                       // 39
  virtual MovingSpiral2D makeMovingSpiral(const Point2D& b, double d1, double d2, bool flag) const = 0;  // 40
  // This point is the one the line passes through; on the plane an azimuth of 90 gives the
  // direction (1, 0).
  virtual Line2D makeLine(double azimuth) const = 0;                                                  // 41
  // The free makeLine(arc, line) has no point argument, so here the receiver supplies the metric.
  virtual Line2D makeLine(const Arc2D& arc, const Line2D& line) const = 0;                            // 42
  virtual PolyLine2D makePolyLine(const std::vector<Point2D>& points) const = 0;                      // 43
  virtual PolyLine2D makePolyLine(const std::vector<Segment2D>& segments, bool flag) const = 0;       // 44
  virtual Box2D makeBoundingBox() const = 0;                                                          // 45
  // A planar box around (3, 1) and (1, 4) has minimum (1, 1) and maximum (3, 4), so neither input
  // need be its minimum or maximum corner.
  virtual Box2D makeBoundingBox(const Point2D& b) const = 0;                                          // 46
  virtual BufferCurve2D makeBufferCurve(const Curve2D& curve, const double& d) const = 0;             // 47
  virtual RhumbLine2D makeRhumbLine(const Point2D& b) const = 0;                                      // 48
  virtual RhumbLine2D makeRhumbLine(double d1, double d2) const = 0;                                  // 49
  // With no arguments, the receiver is the sole input; the result comes as the general Curve2D
  // handle.
  virtual Curve2D makeDegenerateCurve() const = 0;                                                    // 50

  // The contained point of that metric, or null.
  virtual const PointEuclidean2D* isEuclidean() const = 0;
  // The pointer refers into the implementation, so it must not outlive the last handle that shares
  // it.
  virtual const PointEllipsoidic2D* isEllipsoidic() const = 0;
  virtual ~Interface_Point2D();
};

}  // namespace ShapeKernel
}  // namespace QRN
