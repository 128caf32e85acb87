#pragma once
// A path of curves of any kinds joined end to start, handled as one curve with
// one arc-length parametrisation (0 at the first member's start, 1 at the last
// member's end). A path never changes after construction except by assignment;
// every operation returns new paths. The member handles are shared on copy.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Tree2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

// A point located on a path: its distance to the point searched for (0 for
// points found by parameter), its arc length from the path's start and the index
// of the member that holds it.
struct SHAPEKERNEL_EXPORT MultiCurveNearestPoint
{
  MultiCurveNearestPoint() = default;
  MultiCurveNearestPoint(const Point2D& p, double d, double s, int index)
    : point(p), distance(d), arcLength(s), curveIndex(index)
  {
  }

  Point2D point;
  double distance = 0.0;
  double arcLength = 0.0;
  int curveIndex = 0;
};

// A point of a curve projected onto a path: step is -1 for an end of a member's
// projection, else the sampling step (arc length along the projected curve).
struct SHAPEKERNEL_EXPORT MultiCurveProjectionPoint
{
  MultiCurveProjectionPoint() = default;
  MultiCurveProjectionPoint(const Point2D& p, double s) : point(p), step(s) {}

  Point2D point;
  double step = -1.0;
};

class SHAPEKERNEL_EXPORT MultiCurve2D
{
public:
  MultiCurve2D();
  // InvalidGeometry when the end of a member is not the start of the next.
  explicit MultiCurve2D(const std::vector<Curve2D>& curves);
  MultiCurve2D(const MultiCurve2D& other);
  MultiCurve2D& operator=(const MultiCurve2D& other);
  ~MultiCurve2D();

  std::vector<Curve2D> getCurves() const { return m_curves; }
  bool isEmpty() const { return m_curves.empty(); }
  double length() const;
  Box2D getBoundingBox();
  Point2D startPoint() const;
  Point2D endPoint() const;
  // t in [0, 1]; an overshoot of at most 1e-5 (in length units) drifts past the ends.
  Point2D evaluateAt(double t) const;
  double parameterAt(const Point2D& p) const;
  MultiCurve2D inverse() const;

  // Cut at points on the path, at parameters, or at located points.
  std::vector<MultiCurve2D> split(const std::vector<Point2D>& points) const;
  std::vector<MultiCurve2D> split(const std::vector<double>& parameters) const;
  std::vector<MultiCurve2D> split(const std::vector<MultiCurveNearestPoint>& cuts) const;
  // The piece between two points, parameters or located points; empty when the
  // second comes on an earlier member than the first.
  MultiCurve2D subCurve(const Point2D& P, const Point2D& Q) const;
  MultiCurve2D subCurve(double t0, double t1) const;
  MultiCurve2D subCurve(const MultiCurveNearestPoint& a, const MultiCurveNearestPoint& b) const;

  Shape2D bufferize(double r) const;

  // The part of the path covered by the projection, as its first and last
  // located points; p and q get the points of the projected curve (or boundary)
  // whose projections these are.
  std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> projectPoint(const Point2D& P) const;
  std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> projectCurve(const Curve2D& C, Point2D& p,
                                                                         Point2D& q) const;
  std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> projectCurve(const std::vector<Curve2D>& curves,
                                                                         Point2D& p, Point2D& q) const;
  std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> projectShape(const IShape2D& S, Point2D& p,
                                                                         Point2D& q) const;

private:
  bool init(const std::vector<Curve2D>& curves);
  int getCurveIndex(double s) const;
  MultiCurveNearestPoint findNearest(const Point2D& p) const;
  MultiCurveNearestPoint evaluateAtParameter(double t) const;
  std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> projectCurve(const Curve2D& C,
                                                                         MultiCurveProjectionPoint& first,
                                                                         MultiCurveProjectionPoint& last) const;
  bool isCurveToSampleEvaluatingProjectionOnArc(const Curve2D& C, const Arc2D& arc) const;
  void sampleCurveForProjection(const Curve2D& C, const Arc2D& arc,
                                std::vector<MultiCurveProjectionPoint>& list) const;
  MultiCurveNearestPoint findMostPenalizingPoint(MultiCurveProjectionPoint& m, const Curve2D& C,
                                                 bool towardsEnd) const;

  std::vector<Curve2D> m_curves;
  std::vector<double> m_cumulative_lengths;
  // Queries build the tree lazily under its own lock, hence mutable.
  mutable Tree2D<Box2D, Point2D> m_box_index;
};

// Exchanges the members, cumulative lengths and box indexes by copies.
SHAPEKERNEL_EXPORT void swap(MultiCurve2D& a, MultiCurve2D& b);

}  // namespace ShapeKernel
}  // namespace QRN
