#pragma once
// The planar segment locus: the nominal segment moved sideways along its
// right-hand normal by a distance changing linearly from the start distance to
// the end distance; itself the straight segment S'E'. Holds the nominal points,
// the splay (degrees, tan(splay) = (end distance - start distance) / nominal
// length) and the start distance; the end distance is derived. Immutable.
// Comparisons use `tolerance`. Operations not computed here throw NotImplemented
// "SegLocusEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT SegLocusEuclidean2D : public details::SegLocusDefaults<SegLocusEuclidean2D>
{
public:
  using Point = PointEuclidean2D;
  using PointPair = std::pair<PointEuclidean2D, PointEuclidean2D>;
  static const wchar_t* className() { return L"SegLocusEuclidean2D"; }

  // Nominal (0, 0) to (1, 0), splay 0, start distance 1: the locus (0, -1) to (1, -1).
  SegLocusEuclidean2D();
  // InvalidGeometry when the nominal points are closer than the tolerance.
  SegLocusEuclidean2D(const PointEuclidean2D& start, double distStart, const PointEuclidean2D& end, double distEnd);
  // Splay in degrees; InvalidGeometry when |splay| > 90 - tolerance, then as above.
  SegLocusEuclidean2D(const PointEuclidean2D& start, double distStart, double splay, const PointEuclidean2D& end);
  // The nominal is the feet of the locus points on the segment's line; distances
  // are signed against the direction from the first foot to the second.
  // InvalidGeometry when the feet are closer than the tolerance.
  SegLocusEuclidean2D(const SegmentEuclidean2D& nominal, const PointEuclidean2D& locusStart,
                      const PointEuclidean2D& locusEnd);

  PointEuclidean2D nominalStartPoint() const { return m_nominalStart; }
  PointEuclidean2D nominalEndPoint() const { return m_nominalEnd; }
  double distStartPoint() const { return m_distStart; }
  double distEndPoint() const;
  double splay() const { return m_splay; }
  double nominalLength() const;
  SegmentEuclidean2D nominalSegment() const;
  PointEuclidean2D startPoint() const;
  PointEuclidean2D endPoint() const;
  PointEuclidean2D midPoint() const;
  double length() const;
  BoxEuclidean2D getBoundingBox() const { return m_box; }
  double curvatureAt(double) const { return 0.0; }
  double getChordApproximationError(int) const;

  // No range check: outside [0, 1] it extrapolates.
  PointEuclidean2D evaluateAt(double t) const;
  // Snapped into [0, 1].
  double parameterAt(const PointEuclidean2D& p) const;
  // InvalidGeometry outside [-tolerance, 1 + tolerance].
  PointEuclidean2D nominalEvaluateAt(double t) const;
  double nominalParameterAt(const PointEuclidean2D& p) const;
  bool contains(const PointEuclidean2D& p) const;
  bool isLyingOn(const LineEuclidean2D& line) const;
  // The foot on the unbounded line S'E'.
  PointEuclidean2D projectPoint(const PointEuclidean2D& p, double& t) const;
  // The foot, or the nearer end.
  PointEuclidean2D nearestPoint(const PointEuclidean2D& p, double& t) const;
  LineEuclidean2D tangent(const PointEuclidean2D& p) const;
  LineEuclidean2D tangent(const double& t) const;
  std::vector<PointEuclidean2D> tangentTowardsPoint(const PointEuclidean2D&) const { return {}; }
  PointEuclidean2D driftTo(const PointEuclidean2D& p, double d) const;
  // S', the middle, E'.
  std::vector<PointEuclidean2D> specialPointsOnCurve() const;
  // Those, then the nominal segment's.
  std::vector<PointEuclidean2D> specialPoints() const;

  int intersectRay(const LineEuclidean2D& ray) const;
  std::vector<PointEuclidean2D> intersectLine(const LineEuclidean2D& line) const;
  // Superposition for a collinear overlap.
  std::vector<PointEuclidean2D> intersectSegment(const SegmentEuclidean2D& s, bool flag) const;
  std::vector<PointEuclidean2D> intersectSegLocus(const SegLocusEuclidean2D& o, bool flag) const;
  // The other curve's intersectSegLocus.
  std::vector<PointEuclidean2D> intersectArc(const ArcEuclidean2D& o, bool flag) const;
  std::vector<PointEuclidean2D> intersectWindSpiral(const WindSpiralEuclidean2D& o, bool flag) const;
  std::vector<PointEuclidean2D> intersectArcLocus(const ArcLocusEuclidean2D& o, bool flag) const;
  std::vector<PointEuclidean2D> intersectPolyLine(const PolyLineEuclidean2D& o, bool flag) const;
  std::vector<PointEuclidean2D> intersectRhumbLine(const RhumbLineEuclidean2D& o, bool flag) const;
  std::vector<PointEuclidean2D> intersectBufferCurve(const BufferCurveEuclidean2D& o, bool flag) const;
  std::vector<PointEuclidean2D> intersectMovingSpiral(const MovingSpiralEuclidean2D& o, bool flag) const;

  PointPair projectSegment(const SegmentEuclidean2D& s, PointEuclidean2D& a, PointEuclidean2D& b) const;
  PointPair projectOnSegment(const SegmentEuclidean2D& s, PointEuclidean2D& a, PointEuclidean2D& b) const;
  PointPair projectOnArc(const ArcEuclidean2D& arc, PointEuclidean2D& a, PointEuclidean2D& b) const;

  // The same points run the other way, with negated distances.
  SegLocusEuclidean2D inverse() const;
  SegLocusEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  SegLocusEuclidean2D translate(const LineEuclidean2D& line, double d) const;
  // InvalidGeometry for a point off the locus; pieces too short to build are left out.
  std::vector<SegLocusEuclidean2D> split(const std::vector<PointEuclidean2D>& points) const;
  std::vector<QRNReal2D> approxBySegment(double) const;
  std::vector<SegmentEuclidean2D> segmentize(double) const;
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;

private:
  QRNReal2D normal() const;
  void computeBox();

  PointEuclidean2D m_nominalStart;
  PointEuclidean2D m_nominalEnd;
  double m_splay = 0.0;
  double m_distStart = 0.0;
  BoxEuclidean2D m_box;
};

SHAPEKERNEL_EXPORT SegLocusEuclidean2D makeSegLocus(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double d1,
                                                    double d2);
SHAPEKERNEL_EXPORT SegLocusEuclidean2D makeSegLocusBySplay(const PointEuclidean2D& p1, const PointEuclidean2D& p2,
                                                           double d1, double splay);
SHAPEKERNEL_EXPORT SegLocusEuclidean2D makeSegLocus(const SegmentEuclidean2D& s, double d1, double d2);
SHAPEKERNEL_EXPORT SegLocusEuclidean2D makeSegLocus(const SegmentEuclidean2D& s, const PointEuclidean2D& q1,
                                                    const PointEuclidean2D& q2);
// The piece between q1 and q2 (on the nominal line) of the locus p1, p2, d1, d2.
SHAPEKERNEL_EXPORT SegLocusEuclidean2D makeSegLocus(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double d1,
                                                    double d2, const PointEuclidean2D& q1, const PointEuclidean2D& q2);
// Nominal p1, p2 with the locus ends q1, q2 on the right-hand perpendiculars.
SHAPEKERNEL_EXPORT SegLocusEuclidean2D makeSegLocus(const PointEuclidean2D& p1, const PointEuclidean2D& p2,
                                                    const PointEuclidean2D& q1, const PointEuclidean2D& q2);
// From p along the line to where the distance d1 has splayed into d2;
// InvalidGeometry for a splay without tangent change (0).
SHAPEKERNEL_EXPORT SegLocusEuclidean2D makeSegLocus(const LineEuclidean2D& line, double d1, double splay,
                                                    const PointEuclidean2D& p, double d2);
// The locus from q1 to q2 at the distances d1 and d2 from a nominal found by the
// tangents of the circles of those radii about q1 and q2; GeometricException
// "SegLocusEuclidean2D: makeSegLocusWithoutNominal failed" when they give none.
SHAPEKERNEL_EXPORT SegLocusEuclidean2D makeSegLocusWithoutNominal(const PointEuclidean2D& q1, const PointEuclidean2D& q2,
                                                                  const double& d1, const double& d2);

}  // namespace ShapeKernel
}  // namespace QRN
