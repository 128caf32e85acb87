#pragma once
// The polyline of the ellipsoid: n >= 2 vertices (longitude, latitude in degrees)
// joined by geodesic segments, parameterised by geodesic length over [0, 1]. The
// same layout, box tree and result orders as the planar polyline; lengths and
// distances are metres, comparisons use ellipsoid.tol. Operations not computed
// here throw NotImplemented "PolyLineEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Tree2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

namespace details {
template <class Poly>
struct ChainAlgorithms;
}  // namespace details

// The result of the polyline's nearest-point search.
struct PolyLineEllNearestPoint
{
  double longitude = 0.0;
  double latitude = 0.0;
  double distance = 0.0;  // metres
  double position = 0.0;  // metres from the first vertex along the chain
  int segment = 0;
};

class SHAPEKERNEL_EXPORT PolyLineEllipsoidic2D : public details::PolyLineDefaults<PolyLineEllipsoidic2D>
{
public:
  using Point = PointEllipsoidic2D;
  using Segment = SegmentEllipsoidic2D;
  using PointPair = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;
  static const wchar_t* className() { return L"PolyLineEllipsoidic2D"; }

  // The default geodesic segment (0, 0) to (0, 0.0009).
  PolyLineEllipsoidic2D();
  // InvalidGeometry for fewer than two points; DegenerateGeometry for two equal
  // consecutive points.
  explicit PolyLineEllipsoidic2D(const std::vector<PointEllipsoidic2D>& points);
  // InvalidGeometry for an empty list, and (unless trusted) for a segment that does
  // not start where the previous one ended. Lengths come from the vertices.
  PolyLineEllipsoidic2D(const std::vector<SegmentEllipsoidic2D>& segments, bool trusted);
  PolyLineEllipsoidic2D(const PolyLineEllipsoidic2D& other);
  // Takes the vertices and the index over; the source may only be destroyed.
  PolyLineEllipsoidic2D(PolyLineEllipsoidic2D&& other) noexcept;
  PolyLineEllipsoidic2D& operator=(const PolyLineEllipsoidic2D& other);

  int getPointCount() const { return static_cast<int>(m_vertices.size()); }
  std::vector<PointEllipsoidic2D> getPoints() const { return m_vertices; }
  const std::vector<PointEllipsoidic2D>& vertices() const { return m_vertices; }
  double length() const { return m_lengths.back(); }
  PointEllipsoidic2D startPoint() const { return m_vertices.front(); }
  PointEllipsoidic2D endPoint() const { return m_vertices.back(); }
  PointEllipsoidic2D midPoint() const { return evaluateAt(0.5); }
  BoxEllipsoidic2D getBoundingBox() const;
  std::vector<SegmentEllipsoidic2D> getSegments() const;
  // std::out_of_range outside 0 .. n - 2.
  SegmentEllipsoidic2D getSegmentFromIndex(int i) const;
  // On an interior vertex, the segment starting there.
  SegmentEllipsoidic2D getSegmentFromParam(double t) const;
  std::vector<SegmentEllipsoidic2D> segmentize(double) const { return getSegments(); }
  std::vector<QRNReal2D> approxBySegment(double) const;
  double curvatureAt(double) const { return 0.0; }
  double getChordApproximationError(int) const { return 1.0; }
  std::vector<PointEllipsoidic2D> specialPoints() const { return specialPointsOnCurve(); }
  // The vertices, then the geodesic middle of every segment.
  std::vector<PointEllipsoidic2D> specialPointsOnCurve() const;
  std::vector<PointEllipsoidic2D> tangentTowardsPoint(const PointEllipsoidic2D&) const { return {}; }

  // InvalidGeometry more than ellipsoid.tol beyond either end; within it, extrapolates.
  PointEllipsoidic2D evaluateAt(double t) const;
  double parameterAt(const PointEllipsoidic2D& p) const;
  PointEllipsoidic2D nearestPoint(const PointEllipsoidic2D& p, double& t) const;
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p, double& t) const { return nearestPoint(p, t); }
  // distance gets the geodesic distance from p, segment the index of the segment.
  PointEllipsoidic2D nearestPointAndTract(const PointEllipsoidic2D& p, double& distance, int& segment) const;
  bool contains(const PointEllipsoidic2D& p) const;
  bool isVertexPoint(const PointEllipsoidic2D& p, int& index) const;
  bool isLyingOn(const LineEllipsoidic2D& line) const;
  PointEllipsoidic2D driftTo(const PointEllipsoidic2D& p, double distance) const;
  LineEllipsoidic2D tangent(const PointEllipsoidic2D& p) const;
  LineEllipsoidic2D tangent(const double& t) const;
  // std::out_of_range outside 0 .. n - 2.
  LineEllipsoidic2D tractTangent(const int& i) const;

  std::vector<SegmentEllipsoidic2D> getInterestingSegments(const BoxEllipsoidic2D& box) const;
  // OutofRange for a latitude beyond +-90.
  std::vector<SegmentEllipsoidic2D> getInterestingSegments(const PointEllipsoidic2D& p) const;
  // The segments near the line's stretch around the foot of the box centre.
  std::vector<SegmentEllipsoidic2D> getInterestingSegments(const LineEllipsoidic2D& line) const;
  std::vector<SegmentEllipsoidic2D> getNearestSegments(const BoxEllipsoidic2D& box) const;

  // Ordered along this polyline; a point on a shared vertex once, an overlap by its ends.
  std::vector<PointEllipsoidic2D> intersectSegment(const SegmentEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectLine(const LineEllipsoidic2D& line) const;
  int intersectRay(const LineEllipsoidic2D& ray) const;
  // The kinds below through each one's own crossing with the candidate segments.
  std::vector<PointEllipsoidic2D> intersectArc(const ArcEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectWindSpiral(const WindSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArcLocus(const ArcLocusEllipsoidic2D& other, bool flag) const;
  // Each candidate segment's crossing with the buffer curve.
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const;
  // The buffer curve's nearest point to a segment, which it does not compute:
  // IncompatibleGeometry, out untouched.
  PointEllipsoidic2D nearestPointBufferCurve(const BufferCurveEllipsoidic2D& other, PointEllipsoidic2D& out) const;

  PointEllipsoidic2D nearestPointSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointPolyLine(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointArcLocus(const ArcLocusEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointWindSpiral(const WindSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const;

  PolyLineEllipsoidic2D inverse() const;
  PolyLineEllipsoidic2D rotate(const PointEllipsoidic2D& centre, double angle) const;
  PolyLineEllipsoidic2D translate(const LineEllipsoidic2D& line, double distance) const;
  // InvalidGeometry for a point farther than ellipsoid.tol from the polyline.
  std::vector<PolyLineEllipsoidic2D> split(const std::vector<PointEllipsoidic2D>& points) const;
  std::vector<PolyLineEllipsoidic2D> selfSplit() const;
  PolyLineEllipsoidic2D polylineBetweenPoints(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b) const;
  bool IsSuperposeTo(const PolyLineEllipsoidic2D& other) const;
  double minimumDistance(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& p1, PointEllipsoidic2D& p2) const;
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;

  // The other curve projected onto this polyline, segment by segment: the pair of
  // points of this polyline whose partners on the other curve are nearest.
  PointPair projectArc(const ArcEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectSegment(const SegmentEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectWindSpiral(const WindSpiralEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectSegLocus(const SegLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectArcLocus(const ArcLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectPolyLine(const PolyLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectRhumbLine(const RhumbLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectMovingSpiral(const MovingSpiralEllipsoidic2D& o, PointEllipsoidic2D& a,
                                PointEllipsoidic2D& b) const;
  // This polyline projected onto the other curve: the extreme segment results.
  PointPair projectOnArc(const ArcEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegment(const SegmentEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnWindSpiral(const WindSpiralEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegLocus(const SegLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnArcLocus(const ArcLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnPolyLine(const PolyLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnRhumbLine(const RhumbLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& a,
                                 PointEllipsoidic2D& b) const;
  PointPair projectOnMovingSpiral(const MovingSpiralEllipsoidic2D& o, PointEllipsoidic2D& a,
                                  PointEllipsoidic2D& b) const;

private:
  friend struct details::ChainAlgorithms<PolyLineEllipsoidic2D>;
  static double tol() { return ellipsoid.tol; }
  static constexpr bool planarIndex = false;
  static PointEllipsoidic2D footOf(const PolyLineEllNearestPoint& r)
  {
    return PointEllipsoidic2D(r.longitude, r.latitude);
  }
  BoxEllipsoidic2D segmentBox(int i) const { return segmentAt(i).getBoundingBox(); }
  void build(const std::vector<BoxEllipsoidic2D>& boxes);
  PolyLineEllNearestPoint findNearest(const PointEllipsoidic2D& p) const;
  int getSegmentIndex(double s) const;
  SegmentEllipsoidic2D segmentAt(int i) const;
  LineEllipsoidic2D lineAt(std::size_t i) const;
  std::vector<int> lineCandidates(const LineEllipsoidic2D& line) const;
  template <class Call>
  PointPair projectOther(const Call& call, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  template <class Call, class Key>
  PointPair projectOnOther(const Call& call, const Key& otherKey, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;

  std::vector<PointEllipsoidic2D> m_vertices;
  std::vector<double> m_lengths;
  // Queries build the tree lazily under its own lock.
  mutable Tree2D<BoxEllipsoidic2D, PointEllipsoidic2D> m_index;
  Tree2D<BoxEllipsoidic2D, PointEllipsoidic2D>& index() const { return m_index; }
};

SHAPEKERNEL_EXPORT PolyLineEllipsoidic2D makePolyLine(const std::vector<PointEllipsoidic2D>& points);
SHAPEKERNEL_EXPORT PolyLineEllipsoidic2D makePolyLine(const std::vector<SegmentEllipsoidic2D>& segments, bool trusted);
// The rhumb line from a to b as geodesic pieces, each bulging at most `tolerance`
// metres from the rhumb line's middle point; DegenerateGeometry when a equals b.
SHAPEKERNEL_EXPORT PolyLineEllipsoidic2D makeRhumbLine_deprecated(const PointEllipsoidic2D& a,
                                                                  const PointEllipsoidic2D& b, double tolerance);
// The rhumb line leaving p at `azimuth` degrees over `distance` metres.
SHAPEKERNEL_EXPORT PolyLineEllipsoidic2D makeRhumbLine_deprecated(const PointEllipsoidic2D& p, double azimuth,
                                                                  double distance, double tolerance);

}  // namespace ShapeKernel
}  // namespace QRN
