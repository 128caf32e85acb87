#pragma once
// The geodesy engine of ShapeKernel: every computation of the ellipsoidal metric.
// Inside the engine longitudes, latitudes and azimuths are radians (azimuths
// clockwise from north, pi/2 pointing east) and distances metres; degrees appear
// only at the calls into GeographicLib and in the kernel's points and boxes.
//
// The engine keeps its own ellipsoid record (engineEllipsoid) and one GeographicLib
// Geodesic solver, both built at library load from WGS84. Only
// SetEllipsoidParameters rebuilds the solver; the kernel's settings functions
// change the record only. Nothing here locks: do not change the ellipsoid while
// other threads compute. Only ShapeKernel itself calls these functions.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/QRNReal2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class PointEllipsoidic2D;

namespace EllipsoidicEngine {

struct EllipsoidParameters
{
  double a;     // semi-major axis, metres
  double b;     // semi-minor axis, metres
  double f;     // flattening (not its inverse)
  double r;     // sphere radius of the spherical formulas, metres
  double tol;   // distance tolerance, metres
  double tol2;  // finer tolerance
  double tol3;  // angle tolerance, radians
};

// The engine's record, WGS84 at load; every engine function reads it directly.
SHAPEKERNEL_EXPORT extern EllipsoidParameters engineEllipsoid;

// A point on the ellipsoid, radians.
struct SHAPEKERNEL_EXPORT LLPoint
{
  double lon;
  double lat;

  // Leaves both fields unset.
  LLPoint() {}
  LLPoint(double longitude, double latitude) : lon(longitude), lat(latitude) {}
  // From (longitude, latitude) in degrees.
  explicit LLPoint(const QRNReal2D& degrees);

  // True when the geodesic distance is strictly below engineEllipsoid.tol.
  bool operator==(const LLPoint& other) const;
  // Degrees; throws OutofRange "Latitude is out of range" beyond +-90.
  PointEllipsoidic2D toPointEllipsoidic2D() const;
};

// Copies p into engineEllipsoid and replaces the solver by one built from p.a and
// p.f (a flattening above 1 is read as its inverse). An ellipsoid the solver
// rejects throws InvalidGeometry and changes nothing.
SHAPEKERNEL_EXPORT void SetEllipsoidParameters(const EllipsoidParameters& p);

// The longest geodesic the engine accepts: 3.1 x r metres.
SHAPEKERNEL_EXPORT double DIST_MAX();

// Geodesic direct problem: from `start` along `azimuth` (rad) over `distance` (m,
// negative goes backwards). `end` gets the end point (longitude wrapped into
// [-pi, pi], latitude unchecked), `azimuthAtEnd` the forward azimuth there in
// [0, 2pi]. Never throws; returns 0.
SHAPEKERNEL_EXPORT int Direct(const LLPoint& start, const double& distance, const double& azimuth, LLPoint& end,
                              double& azimuthAtEnd);

// Geodesic inverse problem: distance (m) and the azimuths at p1 and at p2 (the
// forward azimuth there), both in [0, 2pi]. A result that is not a number (a point
// that is not a number) gives NaN in all three, so that no tolerance test passes.
// Never throws; returns 0.
SHAPEKERNEL_EXPORT int Inverse(const LLPoint& p1, const LLPoint& p2, double& distance, double& azimuth1,
                               double& azimuth2);

// The solver's spherical arc length between the points times r (m).
SHAPEKERNEL_EXPORT double Spherical_Distance(const LLPoint& p1, const LLPoint& p2);

// Distance (m) by one pass of Vincenty's inverse formula, without the solver; 0
// when both coordinate arcs times r are below tol. Throws GeometricException
// (empty message) when the result is not finite.
SHAPEKERNEL_EXPORT double getDistanceOnSphereWithoutGeoLib(const LLPoint& p1, const LLPoint& p2);

// Point-on-geodesic tests. mode <= 0: the segment of `length` from start; mode 1
// (any positive mode but 2): the half line; mode 2: the whole geodesic.
SHAPEKERNEL_EXPORT bool PtIsOnGeodesic(const LLPoint& start, const double& length, const double& azimuth,
                                       const LLPoint& point, int mode, double tolerance);
SHAPEKERNEL_EXPORT bool PtIsOnGeodesic(const LLPoint& start, const LLPoint& end, const LLPoint& point, int mode,
                                       double tolerance);
// Without a length: the half line (mode != 2) or the whole geodesic (mode 2).
SHAPEKERNEL_EXPORT bool PtIsOnGeodesic(const LLPoint& start, double azimuth, const LLPoint& point, int mode,
                                       double tolerance);

// Angle helpers. wrapToRange brings x into the closed [lo, hi] by whole periods
// (hi itself stays hi).
SHAPEKERNEL_EXPORT double wrapToRange(double x, double lo, double hi);
SHAPEKERNEL_EXPORT double wrapTo180(double degrees);
SHAPEKERNEL_EXPORT double wrapTo360(double degrees);
SHAPEKERNEL_EXPORT double wrapToPi(double radians);
SHAPEKERNEL_EXPORT double wrapTo2Pi(double radians);
// |a - b| as an angle between two directions, in [0, pi] (radians).
SHAPEKERNEL_EXPORT double angleDifference(double a, double b);
// The latitude unchanged; OutofRange "Latitude is out of range" outside [-90, 90]
// degrees (a NaN passes).
SHAPEKERNEL_EXPORT double checkLatitude(double latitude);
SHAPEKERNEL_EXPORT double checkLatitudeRad(double latitude);
SHAPEKERNEL_EXPORT double safeAsin(double x);
SHAPEKERNEL_EXPORT double safeAcos(double x);

// Geodesic lines (start and azimuth, extending both ways; distances signed).

// Great-circle intersection on the sphere of radius r placed from A; a first guess.
SHAPEKERNEL_EXPORT int Spherical_Direction_Intersection(const LLPoint& a, const LLPoint& b, const double& azimuthA,
                                                        const double& azimuthB, LLPoint& x);

// The two points at the given distances from A and from B, on the sphere of
// radius r placed from A; a first guess.
SHAPEKERNEL_EXPORT int Spherical_Distance_Intersection(const LLPoint& a, const LLPoint& b,
                                                       const double& distanceFromA, const double& distanceFromB,
                                                       LLPoint& x1, LLPoint& x2);

// The foot of B on the great circle through A with `azimuthA` (or towards a2).
SHAPEKERNEL_EXPORT int Spherical_Closest_Point(const LLPoint& a, const LLPoint& b, const double& azimuthA,
                                               LLPoint& x);
SHAPEKERNEL_EXPORT int Spherical_Closest_Point(const LLPoint& a, const LLPoint& a2, const LLPoint& b, LLPoint& x);

// Intersection X of the geodesics from A (azimuthA) and from B (azimuthB), with,
// at X, the azimuths pointing back towards A and towards B and the signed
// distances from A and from B. False when the lines coincide or the intersection
// lies beyond DIST_MAX; throws ConvergenceError when the search does not settle.
SHAPEKERNEL_EXPORT bool GeodesicIntersectionPoint(LLPoint a, double azimuthA, LLPoint b, double azimuthB,
                                                  LLPoint& x, double& azimuthToA, double& distanceFromA,
                                                  double& azimuthToB, double& distanceFromB);

// Foot of q on the geodesic through p0 with `azimuth`; `azimuthAtQ` points from q
// towards the foot, `distance` is from q to the foot. False when no foot is found
// (the outputs are then unspecified).
SHAPEKERNEL_EXPORT bool ProjPointOnGeodesic(const LLPoint& p0, double azimuth, const LLPoint& q, LLPoint& foot,
                                            double& azimuthAtQ, double& distance);

// The centre, on the geodesic through p1 with azimuth1, of the circle through p1
// that touches the geodesic through p2 with azimuth2; its radius and the tangent
// point. False for p1 on line 2, parallel lines or a failed step; throws
// ConvergenceError when the search does not settle. The form with a guide
// azimuth starts from the geodesic leaving the tangents' meeting point with it.
SHAPEKERNEL_EXPORT bool FindCenterOnGeodesic(const LLPoint& p1, double azimuth1, const LLPoint& p2,
                                             double azimuth2, LLPoint& centre, double& radius, LLPoint& tangent);
SHAPEKERNEL_EXPORT bool FindCenterOnGeodesic(double guideAzimuth, const LLPoint& p1, double azimuth1,
                                             const LLPoint& p2, double azimuth2, LLPoint& centre, double& radius,
                                             LLPoint& tangent);

// The points of the geodesic through `lineStart` with `lineAzimuth` from which the
// geodesic towards `point` leaves under `angle` (rad); possibly empty.
SHAPEKERNEL_EXPORT std::vector<LLPoint> PointsToGeodesicAtFixedAngle(const LLPoint& lineStart, double lineAzimuth,
                                                                     const LLPoint& point, double angle);

// Rhumb lines (constant azimuth; start and azimuth, extending both ways).

// Rhumb direct problem. Returns 1 (end = start) when |distance| < tol, else 0. The
// end longitude is not wrapped. OutofRange when the line would pass a pole.
SHAPEKERNEL_EXPORT int DirectRhumbLine(const LLPoint& start, const double& distance, const double& azimuth,
                                       LLPoint& end);

// Rhumb inverse problem, the short way round: distance (m) and azimuth in
// (-pi, pi]. Returns -1 for coincident points; a point within tol of a pole gives
// the geodesic answer.
SHAPEKERNEL_EXPORT int InverseRhumbLine(const LLPoint& p1, const LLPoint& p2, double& distance, double& azimuth);

// Point-on-rhumb-line tests, modes as for PtIsOnGeodesic.
SHAPEKERNEL_EXPORT bool PtIsOnRhumbLine(const LLPoint& start, const double& length, const double& azimuth,
                                        const LLPoint& point, int mode, double tolerance);
SHAPEKERNEL_EXPORT bool PtIsOnRhumbLine(const LLPoint& start, const LLPoint& end, const LLPoint& point, int mode,
                                        double tolerance);
SHAPEKERNEL_EXPORT bool PtIsOnRhumbLine(const LLPoint& start, double azimuth, const LLPoint& point, int mode,
                                        double tolerance);

// Intersection of two rhumb lines; outputs as for GeodesicIntersectionPoint.
SHAPEKERNEL_EXPORT bool RhumbLineIntersectionPoint(LLPoint a, double azimuthA, LLPoint b, double azimuthB,
                                                   LLPoint& x, double& azimuthToA, double& distanceFromA,
                                                   double& azimuthToB, double& distanceFromB);

// Intersection of a rhumb line with a geodesic, searched along the rhumb line:
// X, then azimuth at X towards the rhumb line's start and the distance along it,
// then the same for the geodesic. For the kernel's rhumb-line class.
SHAPEKERNEL_EXPORT bool RhumbLineGeodesicIntersectionPoint(LLPoint rhumbStart, double rhumbAzimuth,
                                                           LLPoint geodesicStart, double geodesicAzimuth, LLPoint& x,
                                                           double& azimuthToRhumbStart, double& distanceAlongRhumb,
                                                           double& azimuthToGeodesicStart,
                                                           double& distanceAlongGeodesic);

// Foot of q on the rhumb line; outputs as for ProjPointOnGeodesic.
SHAPEKERNEL_EXPORT bool ProjPointOnRhumbLine(const LLPoint& p0, double azimuth, const LLPoint& q, LLPoint& foot,
                                             double& azimuthAtQ, double& distance);

// The points of the rhumb line from which the rhumb line towards `point` leaves
// under `angle` (rad); possibly empty.
SHAPEKERNEL_EXPORT std::vector<LLPoint> PointsToRhumbLineAtFixedAngle(const LLPoint& lineStart, double lineAzimuth,
                                                                      const LLPoint& point, double angle);

// Geodesic circles: the points at geodesic distance R from a centre C. An arc is
// C, R, a start and an end azimuth at C (rad, [0, 2pi]) and a direction flag: +1
// when the azimuth decreases from start to end, -1 when it increases; any other
// flag is an invalid arc (InvalidGeometry).

// Sweep of the arc (rad, (0, 2pi]); start and end within tol3 make a full circle.
SHAPEKERNEL_EXPORT double arcSweep(int flag, double start, double end);

// True when P lies within `tolerance` of the arc (also just before its start).
SHAPEKERNEL_EXPORT bool PtIsOnArc(const LLPoint& C, double R, double start, double end, int flag, const LLPoint& P,
                                  double tolerance);

// Foot of P on the whole circle; `azimuth` at P points towards the circle,
// `distance` is |dist(C, P) - R|.
SHAPEKERNEL_EXPORT void ProjPointOnArc(const LLPoint& C, double R, const LLPoint& P, LLPoint& foot, double& azimuth,
                                       double& distance);

// The arc's points of extreme latitude (north, south) and longitude (east, west)
// that lie on it, in that order; for bounding boxes.
SHAPEKERNEL_EXPORT std::vector<LLPoint> ArcExtremalPoint(LLPoint C, double R, double start, double end, int flag);

// Length of the arc (m): the Gaussian-radius sphere below 129640 m, integration by
// circular pieces through points of the arc above (ConvergenceError when 20
// doublings of the pieces do not settle).
SHAPEKERNEL_EXPORT double ArcLength(LLPoint C, double R, double start, double end, int flag);

// The signed sweep (rad, positive with increasing azimuth) of the arc from `start`
// that runs in the flag's direction (backwards for a negative length) and has the
// given length; 0 below tol.
SHAPEKERNEL_EXPORT double computeAngleFromDistance(LLPoint C, double R, double start, int flag, double length);

// Intersections of two circles (none for concentric equal ones); of a circle with
// the whole geodesic, or the whole rhumb line, through P0 at `azimuth`. A tangent
// gives one point; no point gives an empty vector.
SHAPEKERNEL_EXPORT std::vector<LLPoint> ArcsIntersectionPoint(const LLPoint& C1, double R1, const LLPoint& C2,
                                                              double R2);
SHAPEKERNEL_EXPORT std::vector<LLPoint> GeodesicArcIntersectionPoint(const LLPoint& P0, double azimuth,
                                                                     const LLPoint& C, double R);
SHAPEKERNEL_EXPORT std::vector<LLPoint> RhumbLineArcIntersectionPoint(const LLPoint& P0, double azimuth,
                                                                      const LLPoint& C, double R);

// Tangent constructions on geodesic circles.

// A tangent segment meeting a geodesic at a fixed angle.
struct TgSegAtFixAng
{
  LLPoint linePoint;  // on the geodesic
  LLPoint arcPoint;   // tangent point on the circle
};

// A geodesic touching two circles.
struct TgBetArcs
{
  LLPoint firstPoint;   // tangent point on the first circle
  LLPoint secondPoint;  // tangent point on the second circle
};

// A circle touching two circles: its tangent points lie at each radius along the
// azimuths from their centres.
struct ArcTgArcs
{
  double firstAzimuth;   // at the first centre towards the new centre
  double secondAzimuth;  // at the second centre towards the new centre
  LLPoint center;
};

// A circle touching a circle and passing through a point.
struct ArcTowPt
{
  double azimuth;  // at the circle's centre towards the new centre
  LLPoint center;
};

// The circle of radius R touching line 1 (P1, az1) and line 2 (P2, az2), its
// centre left of line 1 for side +1, right for -1; T1 and T2 the tangent points.
// False for lines that do not meet, parallel lines, a half angle too small for
// R, or a failed projection.
SHAPEKERNEL_EXPORT bool TangentArcToTwoGeodesics(const LLPoint& P1, double az1, const LLPoint& P2, double az2,
                                                 double R, int side, LLPoint& centre, LLPoint& T1, LLPoint& T2);

// The two points of circle (C, R) whose tangent runs along `azimuth`.
SHAPEKERNEL_EXPORT std::vector<LLPoint> PointToArcTangentsParallel(const double& azimuth, const LLPoint& C,
                                                                   const double& R);

// Tangent points on circle (C, R) of the tangents from P: [P] for P on the
// circle, nothing for P inside.
SHAPEKERNEL_EXPORT std::vector<LLPoint> PointToArcTangents(const LLPoint& P, const LLPoint& C, const double& R);

// The stretch of the geodesic (P0, azimuth) under the perpendicular shadow of
// circle (C, R): two line points and the two circle points they come from.
SHAPEKERNEL_EXPORT void ProjArcOnGeodesic(const LLPoint& P0, double azimuth, const LLPoint& C, double R,
                                          std::vector<LLPoint>& linePoints, std::vector<LLPoint>& circlePoints);

// Tangents of circle (C, R) meeting the geodesic (P0, azimuth) at +angle or
// -angle: four records.
SHAPEKERNEL_EXPORT std::vector<TgSegAtFixAng> PointsToArcTangentsAtFixedAngle(const LLPoint& P0, double azimuth,
                                                                            const LLPoint& C, double R,
                                                                            double angle);

// The point at a signed distance along the perpendicular bisector of AB.
SHAPEKERNEL_EXPORT LLPoint FindPointOnSegmentAxis(const LLPoint& A, const LLPoint& B, double distance);

// The centre of the circle through three points.
SHAPEKERNEL_EXPORT LLPoint FindArcCentreFromThreePoints(const LLPoint& P1, const LLPoint& P2, const LLPoint& P3);

// The centre on the geodesic (P0, azimuth) equidistant from P0 and Q;
// InvalidIntersection when the bisector of P0 and Q does not meet the line.
SHAPEKERNEL_EXPORT LLPoint FindArcCenterOnLineFromPoint(const LLPoint& P0, const double& azimuth, const LLPoint& Q);

// A fillet: the circle of radius R touching the line (L0, azimuth) on the side
// `lineSide` (true: left) and touching, at its far end, the geodesic segment of
// `length` from Q (the centre left of it when `segmentSide`).
SHAPEKERNEL_EXPORT void FindArcFromLinePointDistanceRadius(const LLPoint& L0, double azimuth, bool lineSide,
                                                           const LLPoint& Q, double length, double R,
                                                           bool segmentSide, LLPoint& centre, LLPoint& segmentEnd,
                                                           LLPoint& linePoint);

// The geodesics touching both circles: outer tangents, then inner ones.
SHAPEKERNEL_EXPORT std::vector<TgBetArcs> TangentsBetweenArcs(const LLPoint& C1, const double& R1, const LLPoint& C2,
                                                              const double& R2);

// Circles of radius r touching both circles from outside.
SHAPEKERNEL_EXPORT std::vector<ArcTgArcs> TangentArcBetweenTwoArcs(const LLPoint& C1, const double& R1,
                                                                   const LLPoint& C2, const double& R2,
                                                                   const double& r);

// Circles of radius r touching circle (C, R) from outside and passing through Q:
// they exist exactly when R <= dist(C, Q) <= R + 2r (one at either bound).
SHAPEKERNEL_EXPORT std::vector<ArcTowPt> ArcTangentTowardsPoint(const LLPoint& C, const double& R, const LLPoint& Q,
                                                                const double& r);

// Loci: curves beside an arc or a geodesic segment at an offset that changes
// linearly along it, positive to the right of travel. The kernel's locus classes
// fill these records before every call.

// Beside the arc of radius `radius` round `center` from `startAngle` over the signed
// `sweepAngle` (positive: clockwise). The turned angle a runs from 0 to
// sweepAngle; the offset is distStart + a / sweepAngle x (distEnd - distStart).
struct ArcLocus
{
  LLPoint center;
  double radius;
  double startAngle;
  double sweepAngle;
  LLPoint startPoint;  // the locus at a = 0
  LLPoint endPoint;    // the locus at a = sweepAngle
  double distStart;
  double distEnd;
  int extent;  // 0, 1 or 2; not read here
};

// Beside the geodesic of `length` from `start` in `azimuth`; the offset at the
// signed length s is distStart + s / length x (distEnd - distStart).
struct GeoLocus
{
  LLPoint start;
  LLPoint end;
  double azimuth;
  double length;
  double backAzimuth;
  LLPoint startPoint;  // the locus at s = 0
  LLPoint endPoint;    // the locus at s = length
  double distStart;
  double distEnd;
  int extent;  // the PtIsOnGeodesic mode the foot is tested in
};

// Arc loci. evaluateAtAngle and distToLocusAtAngle take the turned angle,
// LocusAzimuthAtAngle the azimuth from the centre. The LocusAzimuthAt* functions
// leave `point` untouched; normalAzimuth points towards the nominal arc.
SHAPEKERNEL_EXPORT double distToLocusAtAngle(const ArcLocus& L, const double& a);
SHAPEKERNEL_EXPORT double distToLocusAtPoint(const ArcLocus& L, const LLPoint& P);
SHAPEKERNEL_EXPORT LLPoint evaluateAtAngle(const ArcLocus& L, const double& a);
SHAPEKERNEL_EXPORT LLPoint evaluateAtPoint(const ArcLocus& L, const LLPoint& P);
SHAPEKERNEL_EXPORT void LocusAzimuthAtPoint(const ArcLocus& L, const LLPoint& P, LLPoint& point,
                                            double& tangentAzimuth, double& normalAzimuth);
SHAPEKERNEL_EXPORT void LocusAzimuthAtStart(const ArcLocus& L, LLPoint& point, double& tangentAzimuth,
                                            double& normalAzimuth);
SHAPEKERNEL_EXPORT void LocusAzimuthAtEnd(const ArcLocus& L, LLPoint& point, double& tangentAzimuth,
                                          double& normalAzimuth);
SHAPEKERNEL_EXPORT void LocusAzimuthAtAngle(const ArcLocus& L, const double& beta, LLPoint& point,
                                            double& tangentAzimuth, double& normalAzimuth);
// `foot` gets an end point or the foot on the nominal circle.
SHAPEKERNEL_EXPORT bool PtIsOnLocus(const ArcLocus& L, const LLPoint& P, double tolerance, LLPoint& foot);
// Foot on the locus, azimuth at P towards it, distance; ConvergenceError when
// the search does not settle.
SHAPEKERNEL_EXPORT void ProjPointOnLocus(const ArcLocus& L, const LLPoint& P, LLPoint& foot, double& azimuth,
                                         double& distance);

// Geodesic loci. Projections on the nominal geodesic that fail throw
// GreaterThanDistMax.
SHAPEKERNEL_EXPORT double distToLocusAtLength(const GeoLocus& G, const double& s);
SHAPEKERNEL_EXPORT double distToLocusAtPoint(const GeoLocus& G, const LLPoint& P);
SHAPEKERNEL_EXPORT LLPoint evaluateAtLength(const GeoLocus& G, const double& s);
SHAPEKERNEL_EXPORT LLPoint evaluateAtPoint(const GeoLocus& G, const LLPoint& P);
// The azimuth at P (on the nominal geodesic) towards the side of offset d.
double offsetSideAzimuth(const GeoLocus& G, const double& d, const LLPoint& P);
SHAPEKERNEL_EXPORT void LocusAzimuthAtPoint(const GeoLocus& G, const LLPoint& P, LLPoint& foot,
                                            double& tangentAzimuth, double& normalAzimuth);
SHAPEKERNEL_EXPORT bool PtIsOnLocus(const GeoLocus& G, const LLPoint& P, double tolerance, LLPoint& foot);
SHAPEKERNEL_EXPORT void ProjPointOnLocus(const GeoLocus& G, const LLPoint& P, LLPoint& foot, double& azimuth,
                                         double& distance);

// Intersections of loci. The vector forms drop seeds that do not settle; the
// bool forms return false (no seed, beyond DIST_MAX, parallel loci) or throw
// ConvergenceError.
SHAPEKERNEL_EXPORT std::vector<LLPoint> GeoLocusIntersectionPoint(const LLPoint& P, double az, const ArcLocus& L);
SHAPEKERNEL_EXPORT std::vector<LLPoint> GeoLocusIntersectionPoint(const LLPoint& P1, const LLPoint& P2,
                                                                  const ArcLocus& L);
SHAPEKERNEL_EXPORT std::vector<LLPoint> ArcLocusIntersectionPoint(const ArcLocus& L, const LLPoint& C, double rc);
SHAPEKERNEL_EXPORT std::vector<LLPoint> LociIntersectionPoint(const ArcLocus& L1, const ArcLocus& L2);
SHAPEKERNEL_EXPORT std::vector<LLPoint> LociIntersectionPoint(const GeoLocus& G, const ArcLocus& L);
SHAPEKERNEL_EXPORT bool GeoLocusIntersectionPoint(const LLPoint& P, double az, const GeoLocus& G, LLPoint& X);
SHAPEKERNEL_EXPORT bool GeoLocusIntersectionPoint(const LLPoint& P1, const LLPoint& P2, const GeoLocus& G,
                                                  LLPoint& X);
SHAPEKERNEL_EXPORT bool LociIntersectionPoint(const GeoLocus& G1, const GeoLocus& G2, LLPoint& X);
// A geodesic locus and a circle: one point where they touch, none when apart;
// ConvergenceError when a seed does not settle.
SHAPEKERNEL_EXPORT std::vector<LLPoint> ArcLocusIntersectionPoint(const GeoLocus& G, const LLPoint& C, double rc);
// The arc of `radius` touching both loci, left of both directions of travel for
// side +1, right for -1. False when no first guess exists; ConvergenceError when
// the search does not settle. The arc-locus form throws NotImplemented.
SHAPEKERNEL_EXPORT bool TangentArcToTwoLoci(const GeoLocus& G1, const GeoLocus& G2, double radius, int side,
                                            LLPoint& centre, LLPoint& T1, LLPoint& T2);
SHAPEKERNEL_EXPORT bool TangentArcToTwoLoci(const GeoLocus& G, const ArcLocus& L, double radius, int side,
                                            LLPoint& centre, LLPoint& T1, LLPoint& T2);
// Samples the chord of G for the passage of the geodesic (P, az); X is the
// middle of the bracket and s its signed distance from P.
bool scanGeodesicForBracket(const LLPoint& P, LLPoint& X, double az, const GeoLocus& G, double q, double& s);

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
