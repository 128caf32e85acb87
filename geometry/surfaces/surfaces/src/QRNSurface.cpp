/*
 * Supplies what a surface can do from a few primitives: differential geometry, point tests,
 * mesh-vertex construction, transforms and sampled comparison. Much of it rests on evaluateAt,
 * parametersAt and the derivative calls, so a point typically travels from space to (u, v) and
 * back to space. Intersection requests end in genericIntersection, with the operands handed over
 * in a fixed order. The trimming loops in boundaryLoops each hold a pointer back to their surface,
 * which copying has to renew.
 */
#include <SurfKit/QRNSurface.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSurfaceDetails.h>

#include <cmath>
#include <cstdint>

// One hook serves all surfaces, since painter is a static member. While it tests false, draw and
// basicDraw do nothing.
PainterHook QRNSurface::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Surface};

QRNSurface::QRNSurface(QRNSkinParameters* parameters) : QRNGeometricalObject(parameters) {}

QRNSurface::QRNSurface(QRNSkinParameters* parameters, QRNGeometricalObject::Type type)
    : QRNGeometricalObject(parameters, type)
{
}

QRNSurface::QRNSurface(const QRNSurface& other)
    : QRNGeometricalObject(other), boundaryLoops(other.boundaryLoops), grid(other.grid), nurbsRep(other.nurbsRep),
      coOriented(other.coOriented)
{
  repointLoops();
}

QRNSurface& QRNSurface::operator=(const QRNSurface& other)
{
  if (this == &other)
    return *this;
  QRNGeometricalObject::operator=(other);
  boundaryLoops = other.boundaryLoops;
  repointLoops();
  grid = other.grid;
  nurbsRep = other.nurbsRep;
  coOriented = other.coOriented;
  return *this;
}

QRNSurface::~QRNSurface() = default;

// Copied loops arrive with the surface pointer of the object they came from. Without this pass a
// copy's loops would refer to the source and dangle once it is destroyed.
void QRNSurface::repointLoops()
{
  for (QRNBoundaryLoop& loop : boundaryLoops)
    loop.surface = this;
}

void QRNSurface::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNSurface::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

namespace
{
// A length of 1e-16 or less, or a NaN, fails the test and gives the default vector, so no caller
// divides by a vanishing length.
QRNReal3D unitOrZero(const QRNReal3D& n)
{
  const double length = n.norm();
  return length > 1e-16 ? n * (1.0 / length) : QRNReal3D();
}
}

// The order su x sv fixes the side; exchanging them would flip the normal. coOriented is not
// applied here, getNormal does that. Where the tangents are parallel or one vanishes, unitOrZero's
// fallback comes back instead of a unit vector.
QRNReal3D QRNSurface::normalAt(double u, double v)
{
  QRNReal3D p, su, sv;
  firstDerivativesAt(u, v, p, su, sv);
  return unitOrZero(su.cross(sv));
}

// Combines the first (E, F, G) and second (L, M, N) fundamental forms. Orthonormal tangents with L
// = N = 0.5 and M = 0, as on a sphere of radius 2, give mean 0.5 and gauss 0.25. Reversing the
// normal changes the sign of mean but not of gauss. On false both outputs keep their old values.
bool QRNSurface::curvaturesAt(double u, double v, double& mean, double& gauss)
{
  QRNReal3D p, su, sv, suu, svv, suv;
  derivativesAt(u, v, p, su, sv, suu, svv, suv);
  const QRNReal3D n = unitOrZero(su.cross(sv));
  const double E = su.dot(su), F = su.dot(sv), G = sv.dot(sv);
  const double L = n.dot(suu), M = n.dot(suv), N = n.dot(svv);
  // Equals the squared length of su x sv, so it vanishes where the tangents are parallel. The
  // negated comparison below also catches NaN.
  const double denominator = E * G - F * F;
  // A singular point has no curvature; report it rather than infinities.
  if (!(std::fabs(denominator) > 0.0) || !std::isfinite(denominator))
    return false;
  const double h = (L * G - 2.0 * M * F + N * E) / (2.0 * denominator);
  const double k = (L * N - M * M) / denominator;
  if (!std::isfinite(h) || !std::isfinite(k))
    return false;
  mean = h;
  gauss = k;
  return true;
}

// The results are the roots of k*k - 2*mean*k + gauss = 0, with k1 <= k2. A cylinder of radius 2
// with mean 0.25 and gauss 0 has r = 0.25, hence 0 and 0.5.
bool QRNSurface::principalCurvaturesAt(double u, double v, double& k1, double& k2)
{
  double mean = 0.0, gauss = 0.0;
  if (!curvaturesAt(u, v, mean, gauss))
    return false;
  double discriminant = mean * mean - gauss;
  // At an umbilic rounding can leave the discriminant a few ulps below zero.
  if (discriminant < 0.0)
  {
    // The allowance is relative, so it works alike for tiny and huge curvatures: with mean 10 the
    // scale is about 100, and a shortfall up to 1e-10 counts as rounding.
    const double scale = std::fmax(mean * mean, std::fabs(gauss));
    if (discriminant < -1e-12 * scale)
      return false;
    discriminant = 0.0;
  }
  const double r = std::sqrt(discriminant);
  k1 = mean - r;
  k2 = mean + r;
  return true;
}

// The vector is the normal stretched to 15 percent of the longest bounding box side: a 10 x 4 x 2
// box gives length 1.5. boundingBox is read as it stands, so it must be up to date before the
// call.
void QRNSurface::getNormal(QRNReal3D& point, QRNReal3D& vector)
{
  QRNReal2D uv(0.0, 0.0);
  getInternalPoint(uv, point);
  vector = normalAt(uv.x, uv.y);
  const double dx = std::fabs(boundingBox.max.x - boundingBox.min.x);
  const double dy = std::fabs(boundingBox.max.y - boundingBox.min.y);
  const double dz = std::fabs(boundingBox.max.z - boundingBox.min.z);
  double L = dx > dy ? dx : dy;
  if (!(L > dz))
    L = dz;
  vector.x = vector.x * L * 0.15;
  vector.y = vector.y * L * 0.15;
  vector.z = vector.z * L * 0.15;
  if (!coOriented)
    vector = -vector;
}

// Checks the gap to the surface before the trimming. The (u, v) test alone would accept a point
// hovering above the trimmed region, since its projection can fall inside.
int QRNSurface::contains(const QRNReal3D& point, double tol)
{
  double u = 0.0, v = 0.0;
  parametersAt(point, u, v);
  const QRNReal3D d = evaluateAt(u, v) - point;
  if (std::fabs(d.x) > tol || std::fabs(d.y) > tol || std::fabs(d.z) > tol || tol * tol < d.squaredNorm())
    return 0;
  return contains(u, v, tol);
}

int QRNSurface::contains(double x, double y, double z, double tol) { return contains(QRNReal3D(x, y, z), tol); }

int QRNSurface::computeReflectedRay(const QRNReal3D&, const QRNReal3D&, QRNReal3D&, QRNReal3D&, double) { return 0; }

// Steps from the edge's midpoint by h, square to the edge and within the tangent plane. With A =
// (0,0,0), B = (2,0,0) and normal (0,0,1), w is (0,-2,0), so h = 1 gives (1,-1,0). Swapping A and
// B puts the vertex on the other side. For a vanishing edge or normal the shift is skipped.
bool QRNSurface::thirdVertex(const QRNReal3D& A, const QRNReal2D&, const QRNReal3D& B, const QRNReal2D&, QRNReal3D& C,
                             QRNReal2D& c, double h)
{
  C = 0.5 * (A + B);
  c = QRNReal2D(0.0, 0.0);
  parametersAt(C, c.x, c.y);
  const QRNReal3D n = normalAt(c.x, c.y);
  const QRNReal3D w = (B - A).cross(n);
  const double length = w.norm();
  if (length > 1e-16)
    C = C + (h / length) * w;
  // The shifted point lies in the tangent plane, not on a curved surface, so it is projected back
  // and c is renewed to match C.
  c = QRNReal2D(0.0, 0.0);
  parametersAt(C, c.x, c.y);
  C = evaluateAt(c.x, c.y);
  return true;
}

// Builds the far side of a quad in (u, v) by turning the edge a to b a quarter turn
// counterclockwise. With a = (0,0), b = (0.2,0) and h = 0.1, k is 0.5, so c = (0.2,0.1) and d =
// (0,0.1). If cap is set and the edge is no longer than h, the offset keeps the edge's own length
// and the quad is a square.
bool QRNSurface::verticesForQuad(const QRNReal2D& a, const QRNReal2D& b, const QRNReal3D&, const QRNReal3D&, bool cap,
                                 double h, QRNReal3D& C, QRNReal3D& D, QRNReal2D& c, QRNReal2D& d)
{
  const double du = b.x - a.x, dv = b.y - a.y;
  const double e = std::sqrt(du * du + dv * dv);
  const bool capped = cap && !(e > h);
  // A zero-length edge has no direction to build on.
  if (!capped && !(e > 0.0))
    return false;
  const double k = capped ? 1.0 : h / e;
  const QRNReal2D o(-dv * k, du * k);
  c = b + o;
  C = evaluateAt(c.x, c.y);
  d = a + o;
  D = evaluateAt(d.x, d.y);
  return true;
}

int QRNSurface::belongs(const QRNReal2D& p, const QRNReal2D& apex, const QRNReal2D& first, const QRNReal2D& second)
{
  return QRNSurfaceDetails::pointBelongs(p - apex, first - apex, second - apex);
}

QRNSurface* QRNSurface::chop() { return nullptr; }

bool QRNSurface::computeGridFixed(int, int) { return false; }
bool QRNSurface::computeGridAdapt(int) { return false; }

// The operands change places: other runs the search and this surface becomes its argument.
int QRNSurface::intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                           QRNComputation& computation)
{
  if (!other)
    return 0;
  return other->genericIntersection(this, tol, curves, seeds, computation);
}

int QRNSurface::planeIntersection(const QRNReal3D&, const QRNReal3D&, QRNSurface* other, double tol,
                                  QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                                  QRNComputation& computation)
{
  return genericIntersection(other, tol, curves, seeds, computation);
}

// The quadrics derive from QRNSurface alone, so their QRNSurface part sits at
// their own address; their headers are in an area above this one.
int QRNSurface::intersectsCylinder(QRNCylinder* cylinder, double tol, QRNLine**& curves,
                                   const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  // The cast adjusts no address, so giving QRNCylinder another base ahead of QRNSurface would
  // yield a wrong pointer without a compile error. The same holds for the cone and the sphere.
  return genericIntersection(reinterpret_cast<QRNSurface*>(cylinder), tol, curves, seeds, computation);
}

int QRNSurface::intersectsCone(QRNCone* cone, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                               QRNComputation& computation)
{
  return genericIntersection(reinterpret_cast<QRNSurface*>(cone), tol, curves, seeds, computation);
}

int QRNSurface::intersectsSphere(QRNSphere* sphere, double tol, QRNLine**& curves,
                                 const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  return genericIntersection(reinterpret_cast<QRNSurface*>(sphere), tol, curves, seeds, computation);
}

std::vector<double> QRNSurface::rayBoundaryIntersections(const QRNReal3D&, const QRNReal3D&, double) { return {}; }

QRNReal2D QRNSurface::parametricPointAt(const QRNReal3D& point)
{
  QRNReal2D uv(0.0, 0.0);
  parametersAt(point, uv.x, uv.y);
  return uv;
}

// Finds the first point of a tract by adding up the sizes before it: with sizes 3, 2, 4, index 2
// starts at points[5]. An index past the last tract wraps round, so 4 means tract 1 there.
QRNReal3D QRNSurface::getBoundaryNode(QRNBoundaryLoop* loop, int index)
{
  const std::size_t n = loop ? loop->tractSizes.size() : 0;
  if (n == 0)
    return QRNReal3D();
  const std::size_t i = static_cast<std::uint32_t>(index) % n;
  std::size_t s = 0;
  for (std::size_t k = 0; k < i; ++k)
    s += static_cast<std::size_t>(loop->tractSizes[k]);
  if (s >= loop->points.size())
    return QRNReal3D();
  return evaluateAt(loop->points[s]);
}

bool QRNSurface::transform(const QRNReal3D& center, double factor, const QRNMatrix3D& rotation,
                           const QRNReal3D& offset, bool reinit)
{
  scale(factor);
  rotate(rotation);
  const double* r = rotation.m;
  const QRNReal3D rotated(r[0] * center.x + r[1] * center.y + r[2] * center.z,
                          r[3] * center.x + r[4] * center.y + r[5] * center.z,
                          r[6] * center.x + r[7] * center.y + r[8] * center.z);
  // Makes center the fixed point, given that scale and rotate act about the origin. With center
  // (1,0,0), factor 2 and no rotation, center has gone to (2,0,0) and this moves it back by
  // (-1,0,0), plus offset.
  move(center - factor * rotated + offset);
  return reinit ? init(true) : true;
}

QRNSurface* QRNSurface::copy_transform(const QRNReal3D& offset, const QRNMatrix3D& rotation, const QRNReal3D& center,
                                       double factor) const
{
  QRNSurface* s = copy();
  // Passing false for reinit leaves initialization to the single init(false) that follows.
  s->transform(center, factor, rotation, offset, false);
  s->init(false);
  return s;
}

void QRNSurface::saveBoundary(std::FILE* file) const
{
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    std::fprintf(file, "B:\t");
    std::fprintf(file, loop.external ? "ext\t%d" : "int\t%d", static_cast<int>(loop.tractSizes.size()));
    for (int size : loop.tractSizes)
      std::fprintf(file, "\t%d", size);
    std::fprintf(file, "\n");
    for (const QRNReal2D& p : loop.points)
      std::fprintf(file, "\t(%.30g,%.30g)\n", p.x, p.y);
  }
}

namespace
{
// Lays 11 x 11 points over the box of the external loop, edges included, and keeps those the
// trimming accepts. A u range from 2 to 4 is sampled at 2.0, 2.2 and so on to 4.0.
std::vector<QRNReal3D> latticeSamples(QRNSurface& surface, double tol)
{
  QRNReal2D min, max;
  surface.getExternalBoundaryBox(min, max);
  const double du = 0.1 * (max.x - min.x), dv = 0.1 * (max.y - min.y);
  std::vector<QRNReal3D> samples;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
    {
      const double u = min.x + i * du, v = min.y + j * dv;
      if (surface.contains(u, v, tol) != 0)
        samples.push_back(surface.evaluateAt(u, v));
    }
  return samples;
}
}

// Both directions are needed: a small patch cut from a larger surface passes the first loop but
// fails the second. The answer rests on the samples, so a difference between lattice points goes
// unnoticed.
bool QRNSurface::equalsEvaluate(QRNSurface& other, double tol)
{
  const std::vector<QRNReal3D> a = latticeSamples(*this, tol);
  const std::vector<QRNReal3D> b = latticeSamples(other, tol);
  for (const QRNReal3D& p : a)
    if (other.contains(p, tol) == 0)
      return false;
  for (const QRNReal3D& p : b)
    if (contains(p, tol) == 0)
      return false;
  return true;
}
