#pragma once
// The planar rhumb line: a line of constant direction is a straight segment, so
// this is one held SegmentEuclidean2D under the rhumb-line kind. Almost every
// operation is the segment's; what it adds is the construction from a start, an
// azimuth (degrees, clockwise from +y) and a length, and the conversions that keep
// results rhumb lines. The pairs the segment does not compute end in the
// segment's (or the partner's) NotImplemented.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT RhumbLineEuclidean2D : public details::RhumbLineDefaults<RhumbLineEuclidean2D>
{
public:
  using Point = PointEuclidean2D;
  using PointPair = std::pair<PointEuclidean2D, PointEuclidean2D>;
  static const wchar_t* className() { return L"RhumbLineEuclidean2D"; }

  // (0, 0) to (1, 0).
  RhumbLineEuclidean2D() = default;
  // DegenerateGeometry when a equals b.
  RhumbLineEuclidean2D(const PointEuclidean2D& a, const PointEuclidean2D& b);
  // Azimuth in degrees, clockwise from +y; a zero length throws DegenerateGeometry.
  RhumbLineEuclidean2D(const PointEuclidean2D& start, double azimuth, double length);
  explicit RhumbLineEuclidean2D(const SegmentEuclidean2D& segment);

  const SegmentEuclidean2D& segment() const { return m_segment; }
  operator SegmentEuclidean2D() const { return m_segment; }

  PointEuclidean2D startPoint() const { return m_segment.startPoint(); }
  PointEuclidean2D endPoint() const { return m_segment.endPoint(); }
  PointEuclidean2D midPoint() const { return m_segment.midPoint(); }
  double length() const { return m_segment.length(); }
  BoxEuclidean2D getBoundingBox() const { return m_segment.getBoundingBox(); }
  double curvatureAt(double t) const { return m_segment.curvatureAt(t); }
  double getChordApproximationError(int n) const { return m_segment.getChordApproximationError(n); }

  PointEuclidean2D evaluateAt(double t) const { return m_segment.evaluateAt(t); }
  double parameterAt(const PointEuclidean2D& p) const { return m_segment.parameterAt(p); }
  bool contains(const PointEuclidean2D& p) const { return m_segment.contains(p); }
  bool isLyingOn(const LineEuclidean2D& line) const { return m_segment.isLyingOn(line); }
  PointEuclidean2D projectPoint(const PointEuclidean2D& p, double& t) const { return m_segment.projectPoint(p, t); }
  PointEuclidean2D nearestPoint(const PointEuclidean2D& p, double& t) const { return m_segment.nearestPoint(p, t); }
  PointEuclidean2D driftTo(const PointEuclidean2D& p, double d) const { return m_segment.driftTo(p, d); }
  LineEuclidean2D tangent(const double& t) const { return m_segment.tangent(t); }
  // The line through the foot of p, in the direction of travel.
  LineEuclidean2D tangent(const PointEuclidean2D& p) const;
  // Start, middle, end.
  std::vector<PointEuclidean2D> specialPoints() const;
  std::vector<PointEuclidean2D> specialPointsOnCurve() const { return specialPoints(); }

  RhumbLineEuclidean2D inverse() const;
  std::vector<RhumbLineEuclidean2D> split(const std::vector<PointEuclidean2D>& points) const;
  RhumbLineEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  RhumbLineEuclidean2D translate(const LineEuclidean2D& line, double distance) const;
  std::vector<QRNReal2D> approxBySegment(double d) const { return m_segment.approxBySegment(d); }
  // GeometricException "Feature Not Request.", as the segment.
  std::vector<SegmentEuclidean2D> segmentize(double d) const { return m_segment.segmentize(d); }
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;

  int intersectRay(const LineEuclidean2D& ray) const { return m_segment.intersectRay(ray); }
  std::vector<PointEuclidean2D> intersectLine(const LineEuclidean2D& line) const
  {
    return m_segment.intersectLine(line);
  }
  std::vector<PointEuclidean2D> getFullIntersection(const RhumbLineEuclidean2D& other, bool flag) const
  {
    return m_segment.getFullIntersection(other.m_segment, flag);
  }

  // The other curve passed on unchanged to the segment's operation of the same name.
#define SK_RHUMB_FORWARD_PAIR(K)                                                \
  template <class Other>                                                        \
  auto intersect##K(const Other& other, bool flag) const                        \
  {                                                                             \
    return m_segment.intersect##K(other, flag);                                 \
  }                                                                             \
  template <class Other>                                                        \
  auto nearestPoint##K(const Other& other, PointEuclidean2D& out) const         \
  {                                                                             \
    return m_segment.nearestPoint##K(other, out);                               \
  }                                                                             \
  template <class Other>                                                        \
  auto project##K(const Other& other, PointEuclidean2D& a, PointEuclidean2D& b) const \
  {                                                                             \
    return m_segment.project##K(other, a, b);                                   \
  }                                                                             \
  template <class Other>                                                        \
  auto projectOn##K(const Other& other, PointEuclidean2D& a, PointEuclidean2D& b) const \
  {                                                                             \
    return m_segment.projectOn##K(other, a, b);                                 \
  }
  SK_RHUMB_FORWARD_PAIR(Segment)
  SK_RHUMB_FORWARD_PAIR(Arc)
  SK_RHUMB_FORWARD_PAIR(WindSpiral)
  SK_RHUMB_FORWARD_PAIR(SegLocus)
  SK_RHUMB_FORWARD_PAIR(ArcLocus)
  SK_RHUMB_FORWARD_PAIR(MovingSpiral)
  SK_RHUMB_FORWARD_PAIR(PolyLine)
  SK_RHUMB_FORWARD_PAIR(BufferCurve)
#undef SK_RHUMB_FORWARD_PAIR

  std::vector<PointEuclidean2D> intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const;
  PointEuclidean2D nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const;
  // The segment projection of the other line's segment.
  PointPair projectRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& a, PointEuclidean2D& b) const;
  // The segment's NotImplemented "SegmentEuclidean2D::projectOnSegment".
  PointPair projectOnRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& a, PointEuclidean2D& b) const;

private:
  SegmentEuclidean2D m_segment;
};

// DegenerateGeometry when a equals b.
SHAPEKERNEL_EXPORT RhumbLineEuclidean2D makeRhumbLine(const PointEuclidean2D& a, const PointEuclidean2D& b);
// Azimuth in degrees; DegenerateGeometry for a length below the tolerance.
SHAPEKERNEL_EXPORT RhumbLineEuclidean2D makeRhumbLine(const PointEuclidean2D& start, double azimuth, double length);

}  // namespace ShapeKernel
}  // namespace QRN
