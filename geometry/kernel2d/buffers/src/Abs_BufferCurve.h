#pragma once
// The one implementation of the buffer curve for both metrics: a base curve, a
// signed distance (right of the direction of travel positive) and the
// approximation polyline, filled once on first use. Everything is computed on the
// base curve through the generic handles; the metric classes are its friends and
// turn its answers into their own types.

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Forward.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/QRNReal2D.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class BufferCurveEuclidean2D;
class BufferCurveEllipsoidic2D;
class IShape2D;

class Abs_BufferCurve
{
  friend class BufferCurveEuclidean2D;
  friend class BufferCurveEllipsoidic2D;

public:
  using PointPair = std::pair<Point2D, Point2D>;

  Abs_BufferCurve() = default;
  Abs_BufferCurve(const Curve2D& curve, const double& buffer) : m_curve(curve), m_buffer(buffer) {}
  explicit Abs_BufferCurve(const BufferCurveEuclidean2D& c);
  explicit Abs_BufferCurve(const BufferCurveEllipsoidic2D& c);
  // A filled approximation is shared with the copy.
  Abs_BufferCurve(const Abs_BufferCurve& other);
  Abs_BufferCurve& operator=(const Abs_BufferCurve& other);
  ~Abs_BufferCurve() = default;

  const Curve2D& getCurve() const { return m_curve; }
  double getBuffer() const { return m_buffer; }
  // Filled under a once-flag, so that many readers may share the curve; a fill
  // that throws leaves it empty and the next call tries again.
  PolyLine2D getPolyLine() const;
  bool hasPolyLine() const { return m_has_polyline.load(std::memory_order_acquire); }
  bool isEuclidean() const { return m_curve.isEuclidean(); }
  bool isEllipsoidic() const { return m_curve.isEllipsoidic(); }

  int intersectRay(const Line2D& line) const;
  std::vector<Point2D> intersectLine(const Line2D& line) const;

#define SK_ABS_BUFFER_PAIR(K)                                                             \
  std::vector<Point2D> intersect##K(const K##2D& other, bool flag) const                  \
  {                                                                                       \
    return intersect(Curve2D(other), flag);                                               \
  }                                                                                       \
  Point2D nearestPoint##K(const K##2D&, Point2D&) const { return Point2D(); }             \
  PointPair project##K(const K##2D&, Point2D&, Point2D&) const { return PointPair(); }   \
  PointPair projectOn##K(const K##2D&, Point2D&, Point2D&) const { return PointPair(); }
  SK_ABS_BUFFER_PAIR(Arc)
  SK_ABS_BUFFER_PAIR(Segment)
  SK_ABS_BUFFER_PAIR(WindSpiral)
  SK_ABS_BUFFER_PAIR(SegLocus)
  SK_ABS_BUFFER_PAIR(ArcLocus)
  SK_ABS_BUFFER_PAIR(MovingSpiral)
  SK_ABS_BUFFER_PAIR(PolyLine)
  SK_ABS_BUFFER_PAIR(RhumbLine)
  SK_ABS_BUFFER_PAIR(BufferCurve)
#undef SK_ABS_BUFFER_PAIR

protected:
  void breakBufferCurve(double t0, double t1, double maxDist, std::vector<double>& out, bool euclidean,
                        int level) const;
  bool isUnderDist(double t0, double t1, double maxDist, bool euclidean) const;
  std::vector<double> breakInSegment(double maxDist) const;
  void computeApproximation() const;
  double computeError(const Point2D& p) const;
  bool refineCurveIntersectionPoint(const Curve2D& curve, Point2D& p) const;
  bool refineLineIntersectionPoint(const Line2D& line, Point2D& p) const;

private:
  Point2D startPoint() const { return evaluateAt(0.0); }
  Point2D midPoint() const { return evaluateAt(0.5); }
  Point2D endPoint() const { return evaluateAt(1.0); }
  Point2D evaluateAt(double t) const;
  double parameterAt(const Point2D& p) const;
  double curvatureAt(double t) const { return m_curve.curvatureAt(t); }
  template <class P>
  std::vector<Abs_BufferCurve> split(const std::vector<P>& points) const;
  Abs_BufferCurve inverse() const { return Abs_BufferCurve(m_curve.inverse(), -m_buffer); }
  bool contains(const Point2D& p) const;
  bool isLyingOn(const Line2D& line) const;
  Line2D tangent(const Point2D& p) const;
  Line2D tangent(double t) const;
  Point2D projectPoint(const Point2D& p, double& t) const;
  Point2D nearestPoint(const Point2D& p, double& t) const;
  // Not computed for this kind: the invalid point, out-points untouched.
  Point2D nearestPoint(const Curve2D&, Point2D&) const { return Point2D(); }
  PointPair projectCurve(const Curve2D&, Point2D&, Point2D&) const { return PointPair(); }
  PointPair projectOnCurve(const Curve2D&, Point2D&, Point2D&) const { return PointPair(); }
  PointPair projectShape(const IShape2D&, Point2D&, Point2D&) const { return PointPair(); }
  Point2D driftTo(const Point2D&, double) const { return Point2D(); }
  std::vector<Point2D> intersect(const Curve2D& curve, bool flag) const;
  std::vector<Point2D> intersect(const Line2D& line) const { return intersectLine(line); }
  Box2D getBoundingBox() const;
  double length() const;
  std::vector<QRNReal2D> approxBySegment(double maxDist) const;
  Abs_BufferCurve rotate(const Point2D& centre, double angle) const
  {
    return Abs_BufferCurve(m_curve.rotate(centre, angle), m_buffer);
  }
  Abs_BufferCurve translate(const Line2D& line, double distance) const
  {
    return Abs_BufferCurve(m_curve.translate(line, distance), m_buffer);
  }
  double getChordApproximationError(int) const { return 1.0; }

  // The offset point of the base point at t on the tangent's right-hand normal.
  Point2D offsetAlongNormal(const Line2D& baseTangent) const;

  mutable PolyLine2D m_polyline;
  mutable std::atomic<bool> m_has_polyline{false};
  mutable std::once_flag m_fill;
  Curve2D m_curve;
  double m_buffer = 0.0;
};

}  // namespace ShapeKernel
}  // namespace QRN
