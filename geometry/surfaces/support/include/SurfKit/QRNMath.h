#pragma once
// The geometric libraries' mathematics: a binomial table filled at load by one
// static instance, and stateless helpers in space and in the plane. No helper
// throws (apart from allocation failures); failures are answered with false,
// 0 or a documented fallback, and outputs are written only on success unless
// a helper says otherwise. Output pointers may be null.

#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <vector>

class QRNInt2D;

class QRNMath
{
public:
  QRNMath();
  virtual ~QRNMath();

  // Row r (1..19) holds C(r - 1, k) in columns 0..r-1; every other entry is 0.
  static QRNMatrix m_binomial;

  // Scalars and angles.
  // x to `digits` significant digits: mode 0 nearest (halves away from zero),
  // 1 towards +inf, -1 towards -inf, anything else towards zero. 0 and
  // non-finite values are returned as they are.
  static double roundToSignificant(double x, int digits, int mode);
  // asin in degrees: 90 from 1 up, -90 from -1 down (a cross-product length
  // may pass 1 by rounding).
  static long double asinHelper(double x);
  static long double radiansToDegrees(double x);
  // The angle turning `from` onto `to`, in (-pi, pi].
  static double signedAngle2D(const QRNReal2D& from, const QRNReal2D& to);
  // The angle at a polygon vertex between the reversed incoming and the outgoing
  // edge, about `axis`, in [0, 2pi].
  static double interiorAngle(const QRNReal3D& axis, const QRNReal3D& incoming, const QRNReal3D& outgoing);
  // Positive for a counter-clockwise loop; 0 for an empty one.
  static double signedArea2D(const std::vector<QRNReal2D>& loop);
  // Moves each point away from the centroid by distance x tan(angle); `result`
  // gets a new array (array delete). 0 and `result` untouched when the angle is
  // outside [0, pi/2).
  static int expandFromCentroid(int count, const QRNReal2D* points, double distance, double angle,
                                QRNReal2D*& result);
  // Overlapping or touching on every axis.
  static bool boxesOverlap3D(const double min1[3], const double max1[3], const double min2[3], const double max2[3]);
  static bool boxesOverlap2D(const double min1[2], const double max1[2], const double min2[2], const double max2[2]);
  // The first of the nearest elements; the zero point for an empty list.
  static QRNReal3D nearestPointOfList(const QRNReal3D& p, const std::vector<QRNReal3D>& points);
  // Orders indices by the values they point at.
  struct IndexLess
  {
    const std::vector<double>& values;
    explicit IndexLess(const std::vector<double>& v) : values(v) {}
    bool operator()(int i, int j) const { return values[i] < values[j]; }
  };

  // Lines, planes and triangles in space. A triangle is three vertices, a
  // segment two end points.
  // Where the line meets the plane; the line point when that is not finite.
  static QRNReal3D linePlaneIntersection(const QRNReal3D& linePoint, const QRNReal3D& direction,
                                         const QRNReal3D& planePoint, const QRNReal3D& normal);
  // (b da - a db) / (da - db).
  static QRNReal3D edgePlanePoint(const QRNReal3D& a, double da, const QRNReal3D& b, double db);
  // The two points where the triangle's edges meet the plane of the signed
  // distances; false when all three distances are 0.
  static bool trianglePlanePoints(const QRNReal3D triangle[3], const double distances[3], QRNReal3D out[2]);
  // An edge line of `a` has all of `b` on its outer side, up to tol inward.
  static bool coplanarTrianglesSeparated(const QRNReal3D& normal, const QRNReal3D a[3], const QRNReal3D b[3],
                                         double tol);
  // A segment in the triangle's plane meets the triangle.
  static bool coplanarSegmentIntersection(const QRNReal3D triangle[3], const QRNReal3D segment[2], double tol);
  // The segment pierces the triangle; `point` is written once the plane is hit.
  static bool segmentIntersection(const QRNReal3D triangle[3], const QRNReal3D segment[2], QRNReal3D& point,
                                  double tol);
  // The ray origin + s direction, s >= 0, hits the triangle.
  static bool rayIntersection(const QRNReal3D triangle[3], const QRNReal3D& origin, const QRNReal3D& direction,
                              QRNReal3D& point);
  // The infinite line meets the triangle.
  static bool lineIntersection(const QRNReal3D triangle[3], const QRNReal3D& linePoint, const QRNReal3D& direction,
                               QRNReal3D& point);
  static double pointTriangleDistance(const QRNReal3D& p, const QRNReal3D triangle[3], QRNReal3D* nearest);
  // On the triangle within tol and not one of its vertices.
  static bool pointOnTriangle(const QRNBox& box, const QRNReal3D& p, const QRNReal3D triangle[3], double tol);
  static double segmentSegmentDistance(const QRNReal3D& a0, const QRNReal3D& a1, const QRNReal3D& b0,
                                       const QRNReal3D& b1, QRNReal3D* nearestA, QRNReal3D* nearestB);
  // The segments pass closer than tol; `point` is the midpoint of their nearest points.
  static bool intersectsCylinder(const QRNReal3D a[2], const QRNReal3D b[2], QRNReal3D& point, double tol);
  // The segment in which the plane cuts the triangle.
  static bool planeTriangleIntersection(const QRNReal3D triangle[3], const QRNReal3D& planePoint,
                                        const QRNReal3D& planeNormal, QRNReal3D& first, QRNReal3D& second,
                                        double tol);
  // The segment two triangles share; false for parallel or coplanar triangles.
  static bool surfaceIntersection(const QRNReal3D a[3], const QRNReal3D b[3], QRNReal3D& first, QRNReal3D& second);

  // Planar segments and polygons.
  // 0 apart, 1 a proper intersection resolved, 2 a collinear overlap resolved
  // (end points moved in place).
  static int untangleSegments(QRNReal2D& a, QRNReal2D& b, QRNReal2D& c, QRNReal2D& d);
  // Two counter-clockwise convex polygons; `out` has room for n + m vertices.
  static int convexPolygonIntersection(const QRNReal2D* p, int n, const QRNReal2D* q, int m, QRNReal2D* out);
  static double pointSegmentDistance2D(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& b,
                                       QRNReal2D* nearest);
  static double segmentSegmentDistance2D(const QRNReal2D& a0, const QRNReal2D& a1, const QRNReal2D& b0,
                                         const QRNReal2D& b1, QRNReal2D* nearestA, QRNReal2D* nearestB);
  // Either orientation of the triangle.
  static bool isPointInTriangle(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c,
                                double tolerance);
  // 0 apart, 1 proper intersection, 2 collinear overlap.
  static int classifySegmentPair(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2);
  // 0 none, 1 one point, 2 overlap (a representative point); nothing written for 0.
  static int intersectSegments(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2,
                               QRNReal2D& point);
  // Area centroid for either orientation; the undivided sums for a degenerate polygon.
  static QRNReal2D centroid2D(const std::vector<QRNReal2D>& polygon);

  // The integer lattice (QRNInt2D.h), exact for coordinates in 0..0x100000.
  // Whether the line through the centres of the cells q and r passes through
  // the cell p: its interior or its lower-left corner, not another corner alone.
  static bool boxesOverlapInt(int px, int py, int qx, int qy, int rx, int ry);
  // Whether a-b and c-d cross properly (touching and collinear overlap do not
  // count); `result` (may be null) gets the crossing rounded to the lattice,
  // halves up, and is left alone otherwise.
  static bool segmentsIntersectInt(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy,
                                   QRNInt2D* result);
};

// 1 when the lattice point p lies left of the directed line q -> r, -1 right,
// 0 on it; exact in 64 bits.
int latticeOrientation(int px, int py, int qx, int qy, int rx, int ry);

// atan2(y, x) in [0, 2pi).
double polarAngle(double x, double y);
double polarAngle(const QRNReal2D& v);
// n! for 0 <= n <= 12; 1 for negative n; 0 above 12 (it would overflow).
int factorial(int n);
// 1, 0 or -1 (negative values and NaN).
int sign(double x);
// Real roots of a x² + b x + c: 0, 1 or 2; x1 and x2 untouched for 0.
// A zero a gives 2 with an infinite x2.
int solveQuadratic(const double& a, const double& b, const double& c, double& x1, double& x2);
// In [0, pi]; 0 for a zero vector.
double angleBetween(const QRNReal3D& u, const QRNReal3D& v);

// False for parallel normals (`direction` then keeps the short cross product);
// else a point on both planes and the unit direction of their line.
bool intersectPlanes(const QRNReal3D& pA, const QRNReal3D& nA, const QRNReal3D& pB, const QRNReal3D& nB,
                     QRNReal3D& point, QRNReal3D& direction);
// 1 when the lines pass within tol, with the parameters of their closest points.
int intersectLines(const QRNReal3D& p1, const QRNReal3D& d1, const QRNReal3D& p2, const QRNReal3D& d2, double& t1,
                   double& t2, double tol);
double pointSegmentDistance(const QRNReal3D& p, const QRNReal3D& a, const QRNReal3D& b, QRNReal3D* nearest);
