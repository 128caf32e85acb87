#pragma once
// The rhumb line (loxodrome) of the kernel ellipsoid between two points (degrees):
// one azimuth (radians, clockwise from north) all along, parameter t from 0 at the
// start to 1 at the end in proportion to rhumb distance (outside [0, 1] it
// extends the line). Geodesy by the EllipsoidicEngine's rhumb-line problems.
// Immutable; the box is sampled once at construction. Operations not computed
// here throw NotImplemented "RhumbLineEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT RhumbLineEllipsoidic2D : public details::RhumbLineDefaults<RhumbLineEllipsoidic2D>
{
public:
  using Point = PointEllipsoidic2D;
  using PointPair = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;
  static const wchar_t* className() { return L"RhumbLineEllipsoidic2D"; }

  // Due north from (0, 0) to (0, 0.0009).
  RhumbLineEllipsoidic2D();
  // DegenerateGeometry when the points are equal.
  RhumbLineEllipsoidic2D(const PointEllipsoidic2D& start, const PointEllipsoidic2D& end);
  // Azimuth in radians; DegenerateGeometry for a length below the engine's tol.
  RhumbLineEllipsoidic2D(const PointEllipsoidic2D& start, double azimuth, double length);

  PointEllipsoidic2D startPoint() const { return m_start; }
  PointEllipsoidic2D endPoint() const { return m_end; }
  PointEllipsoidic2D midPoint() const { return evaluateAt(0.5); }
  double length() const { return m_length; }
  // Radians.
  double azimuth() const { return m_azimuth; }
  BoxEllipsoidic2D getBoundingBox() const { return m_box; }
  double curvatureAt(double) const { return 0.0; }

  PointEllipsoidic2D evaluateAt(double t) const;
  // Negative behind the start; GreaterThanDistMax without a foot.
  double parameterAt(const PointEllipsoidic2D& p) const;
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p, double& t) const;
  PointEllipsoidic2D nearestPoint(const PointEllipsoidic2D& p, double& t) const;
  bool contains(const PointEllipsoidic2D& p) const;
  bool isLyingOn(const LineEllipsoidic2D& line) const;
  LineEllipsoidic2D tangent(const double& t) const;
  LineEllipsoidic2D tangent(const PointEllipsoidic2D& p) const;
  // Along the rhumb line; InvalidGeometry for a point off it.
  PointEllipsoidic2D driftTo(const PointEllipsoidic2D& p, double distance) const;
  std::vector<PointEllipsoidic2D> specialPoints() const;
  std::vector<PointEllipsoidic2D> specialPointsOnCurve() const { return specialPoints(); }

  std::vector<RhumbLineEllipsoidic2D> split(const std::vector<PointEllipsoidic2D>& points) const;
  RhumbLineEllipsoidic2D inverse() const;
  RhumbLineEllipsoidic2D rotate(const PointEllipsoidic2D& centre, double angle) const;
  RhumbLineEllipsoidic2D translate(const LineEllipsoidic2D& line, double distance) const;
  // Points of the line whose geodesic chords stay within `tolerance` of it.
  std::vector<QRNReal2D> approxBySegment(double tolerance) const;
  // The geodesic chords between the approxBySegment points.
  std::vector<SegmentEllipsoidic2D> segmentize(double tolerance) const;
  double getChordApproximationError(int n) const;
  // A copy below the tolerance; NotImplemented beyond it.
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;

  // Superposition on the line.
  std::vector<PointEllipsoidic2D> intersectLine(const LineEllipsoidic2D& line) const;
  int intersectRay(const LineEllipsoidic2D& ray) const;
  // Superposition for an equal segment.
  std::vector<PointEllipsoidic2D> intersectSegment(const SegmentEllipsoidic2D& segment, bool flag) const;
  // Superposition for an equal rhumb line.
  std::vector<PointEllipsoidic2D> intersectRhumbLine(const RhumbLineEllipsoidic2D& other, bool flag) const;
  // Shared and contained ends first, then the crossing.
  std::vector<PointEllipsoidic2D> getFullIntersection(const RhumbLineEllipsoidic2D& other, bool flag) const;
  // The circle's crossings of the whole rhumb line that lie on both curves.
  std::vector<PointEllipsoidic2D> intersectArc(const ArcEllipsoidic2D& arc, bool flag) const;
  // The locus crossing of the line's geodesic chord, carried onto the rhumb line.
  std::vector<PointEllipsoidic2D> intersectSegLocus(const SegLocusEllipsoidic2D& locus, bool flag) const;
  // The other curve's intersectRhumbLine (the arc locus computes the pair itself).
  std::vector<PointEllipsoidic2D> intersectWindSpiral(const WindSpiralEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArcLocus(const ArcLocusEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectMovingSpiral(const MovingSpiralEllipsoidic2D& o, bool flag) const;

  PointEllipsoidic2D nearestPointSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointRhumbLine(const RhumbLineEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  // The other curve's nearestPointRhumbLine, its points exchanged.
  PointEllipsoidic2D nearestPointPolyLine(const PolyLineEllipsoidic2D& o, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointSegLocus(const SegLocusEllipsoidic2D& o, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointWindSpiral(const WindSpiralEllipsoidic2D& o, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& o, PointEllipsoidic2D& out) const;
  PointPair projectSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectRhumbLine(const RhumbLineEllipsoidic2D& other, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  // The other curve's projectOnRhumbLine or projectRhumbLine, pairs exchanged; a
  // pair that neither kind computes ends in the other kind's NotImplemented.
  PointPair projectPolyLine(const PolyLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectWindSpiral(const WindSpiralEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectSegLocus(const SegLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectArcLocus(const ArcLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectMovingSpiral(const MovingSpiralEllipsoidic2D& o, PointEllipsoidic2D& a,
                                PointEllipsoidic2D& b) const;
  PointPair projectOnRhumbLine(const RhumbLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnPolyLine(const PolyLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& a,
                                 PointEllipsoidic2D& b) const;
  PointPair projectBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegment(const SegmentEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnArc(const ArcEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnWindSpiral(const WindSpiralEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegLocus(const SegLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnArcLocus(const ArcLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnMovingSpiral(const MovingSpiralEllipsoidic2D& o, PointEllipsoidic2D& a,
                                  PointEllipsoidic2D& b) const;
  // projectArc keeps the default NotImplemented "RhumbLineEllipsoidic2D::projectArc":
  // there is no computation of it, and a made-up pair would pass for one.

private:
  void computeBoundingBox();
  std::vector<double> breakInSegment(double tolerance) const;
  void breakRhumbLine(double t0, double t1, double tolerance, std::vector<double>& list, int depth) const;
  bool isUnderDist(double t0, double t1, double tolerance) const;
  template <class Other>
  PointEllipsoidic2D nearestEnds(const Other& other, PointEllipsoidic2D& out) const;

  PointEllipsoidic2D m_start;
  double m_azimuth = 0.0;
  double m_length = 0.0;
  PointEllipsoidic2D m_end;
  BoxEllipsoidic2D m_box;
  // Kept for the record layout; nothing reads it.
  PolyLineEllipsoidic2D m_polyline;
};

SHAPEKERNEL_EXPORT RhumbLineEllipsoidic2D makeRhumbLine(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b);
// Azimuth in radians; DegenerateGeometry for a length below ellipsoid.tol.
SHAPEKERNEL_EXPORT RhumbLineEllipsoidic2D makeRhumbLine(const PointEllipsoidic2D& start, double azimuth,
                                                        double length);

}  // namespace ShapeKernel
}  // namespace QRN
