#pragma once
// A planar segment, arc or polyline held by value, with the members of Curve2D
// the buffer steps and the piece graph use, each answering what the handle
// answers (the same concrete member, the same double dispatch of crossings): the
// steps run over these without a handle, an adapter and a shared point per call.
// A step whose answer is of another kind (a parallel that is not a segment or an
// arc) throws NotPlanar, and the caller starts again over handles.

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <memory>
#include <variant>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Not a geometric failure: the typed steps cannot go on. No step catches it.
struct NotPlanar
{
};

class PlanarCurveValue
{
public:
  using Point = PointEuclidean2D;

  PlanarCurveValue(const SegmentEuclidean2D& segment) : m_curve(segment) {}
  PlanarCurveValue(const ArcEuclidean2D& arc) : m_curve(arc) {}
  PlanarCurveValue(const PolyLineEuclidean2D& polyline) : m_curve(std::make_shared<const PolyLineEuclidean2D>(polyline)) {}

  // The planar segment, arc or polyline of the handle; NotPlanar for any other.
  static PlanarCurveValue of(const Curve2D& curve);
  // True when of() takes the curve.
  static bool takes(const Curve2D& curve);
  Curve2D toCurve() const;

  bool isEuclidean() const { return true; }
  bool isSegment() const { return m_curve.index() == 0; }
  bool isArc() const { return m_curve.index() == 1; }
  bool isPolyLine() const { return m_curve.index() == 2; }
  const SegmentEuclidean2D& toSegment() const { return std::get<0>(m_curve); }
  const ArcEuclidean2D& toArc() const { return std::get<1>(m_curve); }
  const PolyLineEuclidean2D& toPolyLine() const { return *std::get<2>(m_curve); }

  Point startPoint() const;
  Point midPoint() const;
  Point endPoint() const;
  Point evaluateAt(double t) const;
  double parameterAt(const Point& p) const;
  bool contains(const Point& p) const;
  // contains(p), and where it holds parameterAt(p) in t.
  bool containsAt(const Point& p, double& t) const;
  LineEuclidean2D tangent(double t) const;
  LineEuclidean2D tangent(const Point& p) const;
  double length() const;
  BoxEuclidean2D getBoundingBox() const;
  double getChordApproximationError(int chords) const;
  std::vector<QRNReal2D> approxBySegment(double chordError) const;
  std::vector<Point> approxByPoints(double chordError) const;
  std::vector<SegmentEuclidean2D> segmentize(double chordError) const;
  // Curve2D::distance: to the nearest point, or to the nearer end of a curve of
  // no length.
  double distance(const Point& p) const;

  PlanarCurveValue inverse() const;
  PlanarCurveValue parallel(double d) const;
  std::vector<PlanarCurveValue> split(const std::vector<Point>& points) const;
  // Curve2D::intersect: the other curve's crossing with this curve's kind.
  std::vector<Point> intersect(const PlanarCurveValue& other, bool flag) const;

private:
  std::variant<SegmentEuclidean2D, ArcEuclidean2D, std::shared_ptr<const PolyLineEuclidean2D>> m_curve;
};

// The point helpers the steps call for either curve type.
inline bool isPlanarPoint(const PointEuclidean2D&)
{
  return true;
}
inline bool isPlanarPoint(const Point2D& p)
{
  return p.isEuclidean();
}
inline bool isSpherePoint(const PointEuclidean2D&)
{
  return false;
}
inline bool isSpherePoint(const Point2D& p)
{
  return p.isEllipsoidic();
}
Curve2D degenerateCurve(const Point2D& p);
PlanarCurveValue degenerateCurve(const PointEuclidean2D& p);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
