#pragma once
// The ellipsoidal segment locus: every point of a nominal geodesic segment moved
// along the geodesic leaving it at right angles to the right of travel, by a
// distance (metres, signed, positive to the right) that changes linearly with the
// length travelled from the start distance to the end distance. Not a geodesic
// itself: the EllipsoidicEngine evaluates it from a GeoLocus record.
//
// Points are degrees (longitude wrapped into [-180, 180), latitude checked:
// OutofRange beyond +-90); azimuths are radians clockwise from north inside; the
// parameter t runs in proportion to the nominal length (0 at the start, 1 at the
// end, not clamped). Every constructor samples 50 points for the box and the
// length, so loci are costly to build and cheap to ask for either. Immutable.
// Distances compare with ellipsoid.tol, parameters with ellipsoid.tol2.
// Operations not computed here throw NotImplemented "SegLocusEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

namespace EllipsoidicEngine {
struct GeoLocus;
}
namespace details {
struct SegLocusRecord;
}

class SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D : public details::SegLocusDefaults<SegLocusEllipsoidic2D>
{
public:
  using Point = PointEllipsoidic2D;
  using PointPair = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;
  static const wchar_t* className() { return L"SegLocusEllipsoidic2D"; }

  // What the engine is told about the nominal's extent.
  enum Extent
  {
    BetweenEnds = 0,  // the nominal segment
    OpenAtEnd = 1,    // the ray from the nominal start
    OpenAtBothEnds = 2  // the whole geodesic
  };

  // Nominal (0, 0) eastward over 9260 m; locus start (0, -0.5), both distances its
  // distance from the nominal start.
  SegLocusEllipsoidic2D();
  // DegenerateGeometry when the nominal points are equal.
  SegLocusEllipsoidic2D(const PointEllipsoidic2D& start, double distStart, const PointEllipsoidic2D& end,
                        double distEnd);
  // Splay in degrees, tan(splay) = (end distance - start distance) / nominal length;
  // InvalidGeometry for |splay| >= 90, DegenerateGeometry for equal points.
  SegLocusEllipsoidic2D(const PointEllipsoidic2D& start, double distStart, double splay,
                        const PointEllipsoidic2D& end);
  // The nominal leaves start along the azimuth (degrees) over length metres.
  SegLocusEllipsoidic2D(const PointEllipsoidic2D& start, double length, double azimuth, double distStart,
                        double distEnd);
  // The locus from q1 to q2 beside the segment's geodesic: the nominal runs between
  // their feet, the sides taken against its own direction. DegenerateGeometry when
  // the feet coincide.
  SegLocusEllipsoidic2D(const SegmentEllipsoidic2D& nominal, const PointEllipsoidic2D& q1,
                        const PointEllipsoidic2D& q2);

  PointEllipsoidic2D nominalStartPoint() const { return m_nominalStart; }
  PointEllipsoidic2D nominalEndPoint() const { return m_nominalEnd; }
  PointEllipsoidic2D startPoint() const { return m_start; }
  PointEllipsoidic2D endPoint() const { return m_end; }
  PointEllipsoidic2D midPoint() const { return evaluateAt(0.5); }
  double distStartPoint() const { return m_distStart; }
  double distEndPoint() const { return m_distEnd; }
  double nominalLength() const { return m_nominalLength; }
  // Sum of 50 geodesic chords, metres.
  double length() const { return m_length; }
  BoxEllipsoidic2D getBoundingBox() const { return m_box; }
  // Degrees.
  double splay() const;
  SegmentEllipsoidic2D nominalSegment() const;

  // Not clamped.
  PointEllipsoidic2D evaluateAt(double t) const;
  PointEllipsoidic2D nominalEvaluateAt(double t) const;
  // The foot's position on the nominal geodesic over the nominal length, negative
  // behind its start; below ellipsoid.tol from the start 0. GreaterThanDistMax
  // without a foot.
  double parameterAt(const PointEllipsoidic2D& p) const;
  double nominalParameterAt(const PointEllipsoidic2D& p) const;
  std::vector<PointEllipsoidic2D> tangentTowardsPoint(const PointEllipsoidic2D&) const { return {}; }
  // The largest distance between the locus and n chords.
  double getChordApproximationError(int n) const;

  bool contains(const PointEllipsoidic2D& p) const;
  bool isLyingOn(const LineEllipsoidic2D& line) const;
  // The foot on the locus beyond both nominal ends.
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p, double& t) const;
  PointEllipsoidic2D nearestPoint(const PointEllipsoidic2D& p, double& t) const;
  LineEllipsoidic2D tangent(const PointEllipsoidic2D& p) const;
  LineEllipsoidic2D tangent(const double& t) const;
  // The point about d metres further along the locus; InvalidGeometry off it.
  PointEllipsoidic2D driftTo(const PointEllipsoidic2D& p, double d) const;
  std::vector<PointEllipsoidic2D> specialPointsOnCurve() const;
  std::vector<PointEllipsoidic2D> specialPoints() const;

  int intersectRay(const LineEllipsoidic2D& ray) const;
  std::vector<PointEllipsoidic2D> intersectLine(const LineEllipsoidic2D& line) const;
  std::vector<PointEllipsoidic2D> intersectSegment(const SegmentEllipsoidic2D& s, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArc(const ArcEllipsoidic2D& arc, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectSegLocus(const SegLocusEllipsoidic2D& o, bool flag) const;
  // The other curve's intersectSegLocus.
  std::vector<PointEllipsoidic2D> intersectWindSpiral(const WindSpiralEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArcLocus(const ArcLocusEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectRhumbLine(const RhumbLineEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& o, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectMovingSpiral(const MovingSpiralEllipsoidic2D& o, bool flag) const;

  // The last crossing, else the best of the extremal pair and a seed from the
  // locus chord, refined; q gets the point of the other curve.
  PointEllipsoidic2D nearestPointSegment(const SegmentEllipsoidic2D& o, PointEllipsoidic2D& q) const;
  PointEllipsoidic2D nearestPointArc(const ArcEllipsoidic2D& o, PointEllipsoidic2D& q) const;
  PointEllipsoidic2D nearestPointWindSpiral(const WindSpiralEllipsoidic2D& o, PointEllipsoidic2D& q) const;
  PointEllipsoidic2D nearestPointSegLocus(const SegLocusEllipsoidic2D& o, PointEllipsoidic2D& q) const;
  PointEllipsoidic2D nearestPointArcLocus(const ArcLocusEllipsoidic2D& o, PointEllipsoidic2D& q) const;
  PointEllipsoidic2D nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& o, PointEllipsoidic2D& q) const;
  PointEllipsoidic2D nearestPointPolyLine(const PolyLineEllipsoidic2D& o, PointEllipsoidic2D& q) const;
  PointEllipsoidic2D nearestPointRhumbLine(const RhumbLineEllipsoidic2D& o, PointEllipsoidic2D& q) const;
  PointEllipsoidic2D nearestPointBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& q) const;

  PointPair projectSegment(const SegmentEllipsoidic2D& s, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegment(const SegmentEllipsoidic2D& s, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnArc(const ArcEllipsoidic2D& arc, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;

  // The same points run the other way, with negated distances.
  SegLocusEllipsoidic2D inverse() const;
  // The locus ends carried, the nominal rebuilt by makeSegLocusWithoutNominal.
  SegLocusEllipsoidic2D rotate(const PointEllipsoidic2D& centre, double angle) const;
  SegLocusEllipsoidic2D translate(const LineEllipsoidic2D& line, double d) const;
  // InvalidGeometry for a point off the locus; pieces shorter than ellipsoid.tol
  // along the nominal are left out.
  std::vector<SegLocusEllipsoidic2D> split(const std::vector<PointEllipsoidic2D>& points) const;
  std::vector<QRNReal2D> approxBySegment(double maxDeviation) const;
  std::vector<SegmentEllipsoidic2D> segmentize(double maxDeviation) const;
  // A polyline d metres to the right of the locus.
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;

private:
  // The kernel's other users of the engine record (rhumb lines, fillets).
  friend struct details::SegLocusRecord;

  // The engine's record of this locus; InvalidGeometry for an extent outside 0 .. 2.
  void fillStructure(EllipsoidicEngine::GeoLocus* record, int extent) const;
  void setNominalFromEnds();
  void setLocusEnds();
  void sample();
  double footLength(const PointEllipsoidic2D& p) const;
  double parameterOf(const PointEllipsoidic2D& p, bool snapStart) const;
  std::vector<double> breakInSegment(double maxDeviation) const;
  void breakLocus(double a, double b, double maxDeviation, std::vector<double>& list, int level) const;
  bool isUnderDist(double a, double b, double maxDeviation) const;
  template <class Other>
  PointEllipsoidic2D nearestPointOf(const Other& other, PointEllipsoidic2D& q) const;

  PointEllipsoidic2D m_nominalStart;
  PointEllipsoidic2D m_nominalEnd;
  double m_startAzimuth = 0.0;
  double m_nominalLength = 0.0;
  double m_endBackAzimuth = 0.0;
  PointEllipsoidic2D m_start;
  PointEllipsoidic2D m_end;
  double m_distStart = 0.0;
  double m_distEnd = 0.0;
  BoxEllipsoidic2D m_box;
  double m_length = 0.0;
};

SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D makeSegLocus(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2,
                                                      double d1, double d2);
SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D makeSegLocusBySplay(const PointEllipsoidic2D& p1,
                                                             const PointEllipsoidic2D& p2, double d1, double splay);
SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D makeSegLocus(const SegmentEllipsoidic2D& s, double d1, double d2);
SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D makeSegLocus(const SegmentEllipsoidic2D& s, const PointEllipsoidic2D& q1,
                                                      const PointEllipsoidic2D& q2);
// The piece between q1 and q2 (on the nominal geodesic) of the locus p1, p2, d1,
// d2; InvalidGeometry when either is off it.
SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D makeSegLocus(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2,
                                                      double d1, double d2, const PointEllipsoidic2D& q1,
                                                      const PointEllipsoidic2D& q2);
// Nominal p1, p2 with the locus ends q1, q2, their sides taken from the nominal.
SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D makeSegLocus(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2,
                                                      const PointEllipsoidic2D& q1, const PointEllipsoidic2D& q2);
// From p along the line to where the distance d1 has splayed into d2.
SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D makeSegLocus(const LineEllipsoidic2D& line, double d1, double splay,
                                                      const PointEllipsoidic2D& p, double d2);
// The locus from q1 to q2 at the distances d1 and d2 from a nominal found by the
// circles' tangents; GeometricException "SegLocusEllipsoidic2D:
// makeSegLocusWithoutNominal failed" when they give no single nominal.
SHAPEKERNEL_EXPORT SegLocusEllipsoidic2D makeSegLocusWithoutNominal(const PointEllipsoidic2D& q1,
                                                                    const PointEllipsoidic2D& q2, const double& d1,
                                                                    const double& d2);

}  // namespace ShapeKernel
}  // namespace QRN
