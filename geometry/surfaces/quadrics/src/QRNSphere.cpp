/*
 * Represents one half of a sphere, cut at the plane z = center.z, by stereographic projection from
 * the opposite pole. Here u and v are lengths: (0, 0) is the tip of the half and the circle of the
 * sphere's own radius is the equator, so the domain is a disc even without boundary loops.
 * evaluateAt and parametersAt undo each other, and inversion, containment and grid code build on
 * them; side() supplies the sign that tells the halves apart. The bounding box is stored and needs
 * init or computeBoundingBox after a change.
 */
#include <SurfKit/QRNSphere.h>

#include <SurfKit/SurfKitRuntime.h>
#include "QuadricHelpers.h"

#include <SurfKit/Fitting.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNURBSCurveRep.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

PainterHook QRNSphere::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Sphere};

using QuadricHelpers::halfTurn;
using QuadricHelpers::fullTurn;

QRNSphere::QRNSphere(QRNSkinParameters* parameters) : QRNSurface(parameters, SPHERE_SURFACE) {}

QRNSphere::QRNSphere(QRNSkinParameters* parameters, const QRNReal3D& c, double r, bool upper)
    : QRNSurface(parameters, SPHERE_SURFACE), center(c), radius(r), upperHalf(upper)
{
}

QRNSphere::QRNSphere(const QRNSphere& other) = default;

QRNSphere& QRNSphere::operator=(const QRNSphere& other)
{
  if (this == &other)
    return *this;
  QRNSurface::operator=(other);
  center = other.center;
  radius = other.radius;
  upperHalf = other.upperHalf;
  return *this;
}

QRNSphere::~QRNSphere() = default;

double QRNSphere::tolerance() const { return parameters ? parameters->tolerance : 0.0; }

std::ostream& QRNSphere::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>SPHERE</h3>";
  out << "<b>Radius: </b>" << radius << "<br />";
  out << "<b>Center: </b>" << center << "<br />";
  out << "<b>" << (upperHalf ? "Upper" : "Lower") << "</b> half-sphere<br />";
  return out;
}

void QRNSphere::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNSphere::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNSphere* QRNSphere::copy() const { return new QRNSphere(*this); }

void QRNSphere::computeBoundingBox()
{
  const double R = radius;
  // The box covers the chosen half alone, so in z it ends at the equator plane.
  boundingBox.min = QRNReal3D(center.x - R, center.y - R, upperHalf ? center.z : center.z - R);
  boundingBox.max = QRNReal3D(center.x + R, center.y + R, upperHalf ? center.z + R : center.z);
}

bool QRNSphere::init(bool check)
{
  computeBoundingBox();
  if (!check)
    return true;
  return !QuadricHelpers::isDegenerateBox(boundingBox, tolerance());
}

bool QRNSphere::equals(QRNSurface& other, double tol, bool geometryOnly)
{
  if (other.getType() != SPHERE_SURFACE)
    return false;
  return equals(static_cast<QRNSphere&>(other), tol, geometryOnly);
}

bool QRNSphere::equals(QRNSphere& other, double tol, bool geometryOnly)
{
  // With geometryOnly the halves may differ: the upper and lower half of one ball then count as
  // equal.
  if (!geometryOnly && upperHalf != other.upperHalf)
    return false;
  if (std::fabs(radius - other.radius) > tol)
    return false;
  if (!center.isEqual(other.center, tol))
    return false;
  if (geometryOnly)
    return true;
  return equalsEvaluate(other, tol);
}

QRNReal3D QRNSphere::evaluateAt(double u, double v)
{
  // With R = 2, (0, 0) gives the tip, (2, 0) gives the offset (2, 0, 0) on the equator, and q > R2
  // runs on into the other half.
  const double R = radius, R2 = R * R, q = u * u + v * v, w = q + R2;
  return center + QRNReal3D(2.0 * R2 * u / w, 2.0 * R2 * v / w, side() * R * (R2 - q) / w);
}

QRNReal3D QRNSphere::uDerivativeAt(double u, double v)
{
  const double R = radius, R2 = R * R, w = u * u + v * v + R2, k = 2.0 * R2 / (w * w);
  return k * QRNReal3D(R2 - u * u + v * v, -2.0 * u * v, -2.0 * side() * u * R);
}

QRNReal3D QRNSphere::vDerivativeAt(double u, double v)
{
  const double R = radius, R2 = R * R, w = u * u + v * v + R2, k = 2.0 * R2 / (w * w);
  return k * QRNReal3D(-2.0 * u * v, R2 + u * u - v * v, -2.0 * side() * v * R);
}

bool QRNSphere::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  point = evaluateAt(u, v);
  su = uDerivativeAt(u, v);
  sv = vDerivativeAt(u, v);
  return true;
}

bool QRNSphere::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                              QRNReal3D& svv, QRNReal3D& suv)
{
  firstDerivativesAt(u, v, point, su, sv);
  const double R = radius, R2 = R * R, u2 = u * u, v2 = v * v, w = u2 + v2 + R2, s = side();
  // Common factor of the second derivatives. The x and y parts do not depend on side(), so the
  // halves differ just in the sign of z.
  const double m = -4.0 * R2 / (w * w * w);
  suu = m * QRNReal3D(u * (3 * v2 + 3 * R2 - u2), v * (v2 + R2 - 3 * u2), s * R * (v2 + R2 - 3 * u2));
  svv = m * QRNReal3D(u * (u2 + R2 - 3 * v2), v * (3 * u2 + 3 * R2 - v2), s * R * (u2 + R2 - 3 * v2));
  suv = m * QRNReal3D(v * (v2 + R2 - 3 * u2), u * (u2 + R2 - 3 * v2), -4.0 * s * u * v * R);
  return true;
}

// Points outwards on the upper half and inwards on the lower one, which is the direction of su x
// sv in both cases. A vanishing radius gives a zero vector.
QRNReal3D QRNSphere::normalAt(double u, double v)
{
  const QRNReal3D n = evaluateAt(u, v) - center;
  const double length = n.norm();
  if (!(length > 1e-16))
    return QRNReal3D();
  return (side() / length) * n;
}

// Projects the point along its ray from the center, so u and v are set even for a point off the
// sphere. The return value judges the distance to the full sphere and does not say that the point
// is on this half. At the opposite pole the divisor is 0 and u, v are not finite.
bool QRNSphere::parametersAt(const QRNReal3D& point, double& u, double& v)
{
  const QRNReal3D w = point - center;
  const double length = w.norm();
  const QRNReal3D n = length > 1e-16 ? (1.0 / length) * w : QRNReal3D();
  const double divisor = 1.0 + side() * n.z;
  u = radius * n.x / divisor;
  v = radius * n.y / divisor;
  return std::fabs(length - radius) <= tolerance();
}

int QRNSphere::pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& out, double tol)
{
  out.clear();
  double u = 0.0, v = 0.0;
  parametersAt(point, u, v);
  // A comparison with NaN is false, so the opposite pole yields no solution.
  if ((evaluateAt(u, v) - point).squaredNorm() < tol * tol)
  {
    out.emplace_back(u, v);
    return 1;
  }
  return 0;
}

// The line at height v meets the domain circle at plus and minus sqrt(R^2 - v^2): radius 5 and v =
// 3 give 4 and -4. At |v| = radius, zero is added twice.
void QRNSphere::addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us)
{
  if (std::fabs(v) > radius)
    return;
  const double w = std::sqrt(radius * radius - v * v);
  us.push_back(w);
  us.push_back(-w);
}

void QRNSphere::getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max)
{
  if (getExternalBoundaryLoop())
  {
    QRNSurface::getExternalBoundaryBox(min, max);
    return;
  }
  min = QRNReal2D(-radius, -radius);
  max = QRNReal2D(radius, radius);
}

bool QRNSphere::contains(double u, double v)
{
  if (u * u + v * v > radius * radius)
    return false;
  return QRNSurface::contains(u, v);
}

int QRNSphere::contains(double u, double v, double tol)
{
  // A strip of width tol on either side of the equator is, squared and to first order, R^2 plus or
  // minus 2 R tol: radius 10 and tol 0.01 give q from 99.8 to 100.2. Such points return 2 before a
  // loop is asked.
  const double q = u * u + v * v, R2 = radius * radius, band = 2.0 * radius * tol;
  if (q > R2 + band)
    return 0;
  if (q > R2 - band)
    return 2;
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    const int c = loop.contains(u, v, tol);
    if (c == 2)
      return 2;
    if ((loop.external && c == 0) || (!loop.external && c == 1))
      return 0;
  }
  return 1;
}

int QRNSphere::contains(const QRNReal3D& point, double tol)
{
  double u = 0.0, v = 0.0;
  parametersAt(point, u, v);
  // Evaluating the parameters again measures how far the point is from the sphere; half and loops
  // are tested afterwards in the plane. The negated last condition also refuses NaN.
  const QRNReal3D e = evaluateAt(u, v) - point;
  if (std::fabs(e.x) > tol || std::fabs(e.y) > tol || std::fabs(e.z) > tol || !(e.squaredNorm() < tol * tol))
    return 0;
  return contains(u, v, tol);
}

int QRNSphere::belongs(QRNReal2D& uv1, QRNReal2D& uv2, QRNReal2D& uv3, QRNReal2D& uv4)
{
  const QRNReal3D p1 = evaluateAt(uv1.x, uv1.y), p2 = evaluateAt(uv2.x, uv2.y);
  const QRNReal3D p3 = evaluateAt(uv3.x, uv3.y), p4 = evaluateAt(uv4.x, uv4.y);
  // The triple products show on which side of the plane through p1, p2 and the world origin p3 and
  // p4 lie; both are positive when the two are on opposite sides in the expected order. A negative
  // value wins over a zero, so 2 means touching with neither on the wrong side.
  const double w = p1.dot(p2.cross(p3)), m = p1.dot(p4.cross(p2));
  if (w < 0.0 || m < 0.0)
    return 0;
  if (w == 0.0 || m == 0.0)
    return 2;
  return 1;
}

// Gives a regular octagon with its corners on the equator, in steps of 45 degrees. The caller must
// delete[] the 16 doubles.
int QRNSphere::computeXYShadow(double*& coordinates, bool)
{
  coordinates = new double[16];
  for (int k = 0; k < 8; ++k)
  {
    const double a = k * halfTurn / 4;
    coordinates[2 * k] = center.x + radius * std::cos(a);
    coordinates[2 * k + 1] = center.y + radius * std::sin(a);
  }
  return 8;
}

void QRNSphere::move(const QRNReal3D& offset) { center += offset; }

// Example: a half turn about x, diag(1, -1, -1), has the z column (0, 0, -1), so the half flips;
// its upper-left block has determinant -1, so the loops are mirrored with (u, v) becoming (u, -v).
// If the z axis is tilted, the center is all that changes.
void QRNSphere::rotate(const QRNMatrix3D& rotation)
{
  center = rotation * center;
  const QRNReal3D a = rotation.column(2);
  const double tol = tolerance();
  if (!(std::fabs(a.x) < tol && std::fabs(a.y) < tol))
    return;  // tilts the z axis: a half-sphere cannot follow
  if (a.z < 0.0)
    upperHalf = !upperHalf;
  // The projection is taken along z on either half, so the loops turn with
  // the upper-left block; a reflecting block reverses their sense.
  const double m00 = rotation(0, 0), m01 = rotation(0, 1), m10 = rotation(1, 0), m11 = rotation(1, 1);
  const auto map = [=](const QRNReal2D& p) { return QRNReal2D(m00 * p.x + m01 * p.y, m10 * p.x + m11 * p.y); };
  if (m00 * m11 - m01 * m10 < 0.0)
  {
    QuadricHelpers::mirrorLoops(boundaryLoops, map);
    return;
  }
  for (QRNBoundaryLoop& loop : boundaryLoops)
    for (QRNReal2D& p : loop.points)
      p = map(p);
}

void QRNSphere::scale(double factor)
{
  center *= factor;
  radius *= factor;
}

bool QRNSphere::thirdVertex(const QRNReal3D& p1, const QRNReal2D&, const QRNReal3D& p2, const QRNReal2D&,
                            QRNReal3D& p3, QRNReal2D& uv3, double distance)
{
  const QRNReal3D M = 0.5 * (p1 + p2) - center;
  const QRNReal3D E = p1 - p2;
  QRNReal3D N = M.cross(E);
  const double length = N.norm();
  N = length > 1e-16 ? (1.0 / length) * N : QRNReal3D();
  const double A = M.norm();
  // A midpoint at the center, as for two opposite points, leaves no direction to start from.
  if (A == 0.0)
    return false;
  const double R = radius;
  // The clamp keeps the square root below real when the distance cannot be reached, and holds the
  // new point within 90 degrees of the midpoint direction.
  const double C = std::clamp((R * R + A * A - distance * distance) / (2.0 * A * R), 0.0, 1.0);
  const double S = side() * std::sqrt(1.0 - C * C);
  p3 = center + R * ((C / A) * M + S * N);
  uv3 = parametricPointAt(p3);
  return true;
}

namespace
{

// The geodesic half-sphere of the adaptive grid: the equator, the upper
// icosahedron vertices, the midpoints of their edges and the pole.
struct UnitHalfSphere
{
  // halfSphereTriangles refers to these points by index: 0 to 9 on the equator, then three rings
  // of five, and 25 for the pole. Reordering them breaks that table.
  QRNReal3D points[26];

  UnitHalfSphere()
  {
    const double degree = QuadricHelpers::halfTurn / 180.0;
    // Fills count points from index first on, step degrees apart. rho^2 + z^2 must be 1 to stay on
    // the sphere, as in 0.8 + 0.2 for the second ring.
    const auto ring = [&](int first, int count, double start, double step, double rho, double z)
    {
      for (int k = 0; k < count; ++k)
      {
        const double phi = (start + step * k) * degree;
        points[first + k] = QRNReal3D(rho * std::cos(phi), rho * std::sin(phi), z);
      }
    };
    ring(0, 10, -90.0, 36.0, 1.0, 0.0);
    ring(10, 5, -72.0, 72.0, 2.0 / std::sqrt(5.0), 1.0 / std::sqrt(5.0));
    ring(15, 5, -36.0, 72.0, 0.8506508083520399, 0.5257311121191336);
    ring(20, 5, -72.0, 72.0, 0.5257311121191336, 0.8506508083520399);
    points[25] = QRNReal3D(0.0, 0.0, 1.0);
  }
};

// Splitting the 20 faces of an icosahedron in four gives 80 triangles, and these are the upper 40.
// Their corners run counter-clockwise seen from outside.
constexpr int halfSphereTriangles[40][3] = {
    {0, 1, 10},   {2, 3, 11},   {4, 5, 12},   {6, 7, 13},   {8, 9, 14},   {1, 2, 15},   {3, 4, 16},
    {5, 6, 17},   {7, 8, 18},   {9, 0, 19},   {0, 10, 19},  {2, 11, 15},  {4, 12, 16},  {6, 13, 17},
    {8, 14, 18},  {1, 15, 10},  {3, 16, 11},  {5, 17, 12},  {7, 18, 13},  {9, 19, 14},  {10, 15, 20},
    {11, 16, 21}, {12, 17, 22}, {13, 18, 23}, {14, 19, 24}, {10, 20, 19}, {11, 21, 15}, {12, 22, 16},
    {13, 23, 17}, {14, 24, 18}, {20, 15, 21}, {21, 16, 22}, {22, 17, 23}, {23, 18, 24}, {24, 19, 20},
    {20, 21, 25}, {21, 22, 25}, {22, 23, 25}, {23, 24, 25}, {24, 20, 25}};

}  // namespace

bool QRNSphere::computeGridAdapt(int)
{
  static const UnitHalfSphere unit;
  // Flat triangles cut inside the sphere between their corners; pushing the corners out by 5
  // percent reduces that gap.
  const double r = 1.05 * radius, s = side();
  grid.triangles.reserve(grid.triangles.size() + 40);
  for (const auto& indices : halfSphereTriangles)
  {
    QRNSurfaceGrid::Triangle t;
    for (int k = 0; k < 3; ++k)
    {
      const QRNReal3D& p = unit.points[indices[k]];
      // On the lower half z changes sign without a swap of corners, so the winding there agrees
      // with normalAt, which points inwards.
      t.points[k] = center + QRNReal3D(r * p.x, r * p.y, r * s * p.z);
      t.params[k] = parametricPointAt(t.points[k]);
    }
    t.containment = 0;
    grid.triangles.push_back(t);
  }
  return true;
}

bool QRNSphere::buildNURBSRep()
{
  std::unique_ptr<QRNNURBSSurface> nurbs(
      QRNNURBSSurface::createHalfSphere(center, radius, upperHalf, parameters, halfTurn * 0.2));
  if (!nurbs)
    return false;
  if (!nurbsRep.buildFromNURBS(nurbs.get()))
    return false;
  gridNormals(nurbsRep.numUControlPoints, nurbsRep.numVControlPoints, nurbsRep.controlPoints,
              nurbsRep.controlNormals);
  nurbsRep.trimLoops.clear();
  const bool external = std::any_of(boundaryLoops.begin(), boundaryLoops.end(),
                                    [](const QRNBoundaryLoop& loop) { return loop.external; });
  if (!external)
  {
    // The equator trims the whole NURBS sphere to the wanted half.
    QRNNURBSCurveRep equator;
    // The loop is a polyline of 41 points, the last repeating the first. Doubling the knot at
    // either end makes 43 knots, points plus two, as a curve of degree 1 needs. The minus before
    // the sine runs it clockwise seen from +z.
    equator.stride = 2;
    equator.knots.push_back(0.0f);
    for (int k = 0; k <= 40; ++k)
    {
      const double a = fullTurn * k / 40;
      double u = 0.0, v = 0.0;
      nurbs->parametersAt(center + radius * QRNReal3D(std::cos(a), -std::sin(a), 0.0), u, v);
      equator.controlPoints.push_back(static_cast<float>(u));
      equator.controlPoints.push_back(static_cast<float>(v));
      equator.knots.push_back(static_cast<float>(k / 40.0));
    }
    equator.knots.push_back(1.0f);
    nurbsRep.trimLoops.push_back({equator});
  }
  return buildTrimNURBSRep(nurbs.get());
}

bool QRNSphere::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "SPHERE");
  // Thirty digits exceed the 17 that a double needs to be read back unchanged. The sign character
  // stores the half.
  RecordGrammar::printC(file, "\t%.30g\t%s\n", radius, upperHalf ? "+" : "-");
  RecordGrammar::writePoint(file, center);
  return true;
}

// Expects the keyword to be consumed already. A record without both values, or with a sign other
// than + or -, gives null and frees the object. The caller has to run init for the bounding box.
QRNSphere* QRNSphere::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNSphere> sphere(new QRNSphere(parameters));
  char sign = 0;
  if (RecordGrammar::scanC(file, "\t%lf\t%c\n", &sphere->radius, &sign) != 2 || (sign != '+' && sign != '-'))
    return nullptr;
  sphere->upperHalf = sign == '+';
  if (!RecordGrammar::readPoint(file, sphere->center))
    return nullptr;
  return sphere.release();
}
