/*
 * Models a circular cylinder whose parameters are lengths: u is the arc length around the axis and
 * v the height over the base. Points pass between space and the cylinder's frame through local and
 * place, and evaluation, inversion and containment build on these. Without an external boundary
 * loop the patch is the half from a quarter to three quarters of the circumference, and the box,
 * tracts, nodes and grid follow that rule. init must run before code that reads circumference,
 * since the radius and height constructor and readGeometry do not compute it. Moving, rotating and
 * scaling change the object in place, while copy and chop hand a new one to the caller.
 */
#include <SurfKit/QRNCylinder.h>

#include <SurfKit/SurfKitRuntime.h>
#include "RecordFrame.h"
#include "QuadricHelpers.h"

#include <SurfKit/Fitting.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>
#include <SurfKit/Rotations.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

PainterHook QRNCylinder::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Cylinder};

using QuadricHelpers::halfTurn;
using QuadricHelpers::fullTurn;
using QuadricHelpers::closedArc;
using QuadricHelpers::coaxial;

QRNCylinder::QRNCylinder(QRNSkinParameters* parameters) : QRNElementarySurface(parameters, CYLINDER_SURFACE) {}

QRNCylinder::QRNCylinder(QRNSkinParameters* parameters, double r, double h, const QRNReal3D& center,
                         const QRNMatrix3D& frame)
    : QRNElementarySurface(parameters, CYLINDER_SURFACE, frame), radius(r), height(h), baseCenter(center)
{
}

QRNCylinder::QRNCylinder(const QRNCylinder& other) = default;

QRNCylinder& QRNCylinder::operator=(const QRNCylinder& other)
{
  if (this == &other)
    return *this;
  QRNElementarySurface::operator=(other);
  radius = other.radius;
  circumference = other.circumference;
  height = other.height;
  baseCenter = other.baseCenter;
  return *this;
}

QRNCylinder::~QRNCylinder() = default;

// Inverse of place: gives the point's coordinates with the base centre as origin and the axis as
// z.
QRNReal3D QRNCylinder::local(const QRNReal3D& point) const
{
  return toFrame(point, baseCenter);
}

QRNReal3D QRNCylinder::place(double x, double y, double z) const
{
  return fromFrame(baseCenter, QRNReal3D(x, y, z));
}

std::ostream& QRNCylinder::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>CYLINDER</h3>";
  out << "<b>Radius: </b>" << radius << "<br />";
  out << "<b>Height: </b>" << height << "<br />";
  out << "<b>Lower base center: </b>" << baseCenter << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

void QRNCylinder::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNCylinder::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNCylinder* QRNCylinder::copy() const { return new QRNCylinder(*this); }

void QRNCylinder::computeBoundingBox()
{
  boundingBox = QuadricHelpers::axialBox(baseCenter, baseCenter + height * axis(), radius);
}

// The box is refreshed in either case. With check set, a degenerate box returns false before
// circumference is updated, so the object must not be used after a failure.
bool QRNCylinder::init(bool check)
{
  computeBoundingBox();
  if (check && QuadricHelpers::isDegenerateBox(boundingBox, tolerance()))
    return false;
  circumference = fullTurn * radius;
  return true;
}

bool QRNCylinder::equals(QRNSurface& other, double tol, bool geometryOnly)
{
  if (other.getType() != CYLINDER_SURFACE)
    return false;
  return equals(static_cast<QRNCylinder&>(other), tol, geometryOnly);
}

bool QRNCylinder::equals(QRNCylinder& other, double tol, bool geometryOnly)
{
  if (std::fabs(radius - other.radius) > tol || std::fabs(height - other.height) > tol)
    return false;
  if (!baseCenter.isEqual(other.baseCenter, tol))
    return false;
  // Opposite axes are rejected too. The limit on the cosine allows a tilt of about 0.00014
  // radians.
  if (1.0 - axis().dot(other.axis()) > 1e-8)
    return false;
  // The turn of the frame about the axis has not been compared, so two cylinders equal in this
  // sense may start u at different places.
  if (geometryOnly)
    return true;
  return boundaryLoops.size() == other.boundaryLoops.size() && equalsEvaluate(other, tol);
}

bool QRNCylinder::isPlanar(double tol) { return radius < tol || height < tol; }

// Dividing the arc length by the radius gives the angle, so radius must not be zero. With radius
// 2, u = pi means a quarter turn, the local point (0, 2, v).
QRNReal3D QRNCylinder::evaluateAt(double u, double v)
{
  const double theta = u / radius;
  return place(radius * std::cos(theta), radius * std::sin(theta), v);
}

// Since u is an arc length, the radius cancels and the derivative has unit length.
QRNReal3D QRNCylinder::uDerivativeAt(double u, double)
{
  const double theta = u / radius;
  return -std::sin(theta) * orientation.column(0) + std::cos(theta) * orientation.column(1);
}

QRNReal3D QRNCylinder::vDerivativeAt(double, double) { return axis(); }

bool QRNCylinder::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  point = evaluateAt(u, v);
  su = uDerivativeAt(u, v);
  sv = vDerivativeAt(u, v);
  return true;
}

bool QRNCylinder::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                                QRNReal3D& svv, QRNReal3D& suv)
{
  firstDerivativesAt(u, v, point, su, sv);
  const double theta = u / radius;
  // Points from the surface towards the axis with length 1 / radius. The other second derivatives
  // vanish because the surface is straight along v and su does not depend on v.
  suu = -(std::cos(theta) * orientation.column(0) + std::sin(theta) * orientation.column(1)) / radius;
  svv = QRNReal3D();
  suv = QRNReal3D();
  return true;
}

bool QRNCylinder::curvaturesAt(double, double, double& mean, double& gauss)
{
  // Average of the principal curvatures 0 and 1 / radius, so radius 2 gives 0.25. Curvature is
  // reported as positive although the normal points outwards.
  mean = 0.5 / radius;
  gauss = 0.0;
  return true;
}

bool QRNCylinder::principalCurvaturesAt(double, double, double& k1, double& k2)
{
  k1 = 0.0;
  k2 = 1.0 / radius;
  return true;
}

QRNReal3D QRNCylinder::normalAt(double u, double)
{
  const double theta = u / radius;
  return std::cos(theta) * orientation.column(0) + std::sin(theta) * orientation.column(1);
}

// Projects the point radially: u and v are set even when it lies off the surface, and only the
// return value tells whether it is within tolerance. The containment test for points relies on
// this.
bool QRNCylinder::parametersAt(const QRNReal3D& point, double& u, double& v)
{
  const QRNReal3D p = local(point);
  u = polarAngle(p.x, p.y) * radius;
  v = p.z;
  return std::fabs(std::sqrt(p.x * p.x + p.y * p.y) - radius) <= tolerance();
}

int QRNCylinder::pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& out, double tol)
{
  out.clear();
  const QRNReal3D p = local(point);
  // The half plane at angle 0 is the seam, where one point has two parameter pairs. With radius 1,
  // the local point (1, 0, 3) gives (0, 3) and (6.283, 3).
  if (std::fabs(p.y) < tol && p.x > 0.0)
  {
    out.emplace_back(0.0, p.z);
    out.emplace_back(circumference, p.z);
  }
  else
  {
    out.emplace_back(polarAngle(p.x, p.y) * radius, p.z);
  }
  return static_cast<int>(out.size());
}

// Adds the u values where a horizontal line crosses the two straight sides of the default half
// patch. Heights outside the cylinder add nothing.
void QRNCylinder::addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us)
{
  if (v >= 0.0 && v <= height)
  {
    us.push_back(circumference / 4);
    us.push_back(3 * circumference / 4);
  }
}

void QRNCylinder::getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max)
{
  if (getExternalBoundaryLoop())
  {
    QRNSurface::getExternalBoundaryBox(min, max);
    return;
  }
  min = QRNReal2D(circumference / 4, 0.0);
  max = QRNReal2D(3 * circumference / 4, height);
}

int QRNCylinder::getNumExternalBoundaryTracts()
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  return loop ? static_cast<int>(loop->tractSizes.size()) : 4;
}

// Without an external loop the border is four tracts run head to tail: the base arc from 90 to 270
// degrees, up a side, the top arc backwards, and down the other side. Tract i starts at node i of
// getExternalBoundaryNode, so both switches must change together. The caller owns a tract built
// here; null means its init failed.
QRNLine* QRNCylinder::getExternalBoundaryTract(int index)
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getExternalBoundaryTract(index);
  int i = index % 4;
  // The remainder of a negative index is negative in C++, so index -1 comes here and selects the
  // last tract.
  if (i < 0)
    i = 3;
  const double r = radius, h = height;
  std::unique_ptr<QRNLine> tract;
  switch (i)
  {
  case 0: tract.reset(new QRNArc(parameters, r, r, halfTurn / 2, halfTurn, baseCenter, orientation)); break;
  case 1: tract.reset(new QRNSegment(parameters, place(0.0, -r, 0.0), place(0.0, -r, h))); break;
  case 2: tract.reset(new QRNArc(parameters, r, r, 3 * halfTurn / 2, -halfTurn, place(0.0, 0.0, h), orientation)); break;
  default: tract.reset(new QRNSegment(parameters, place(0.0, r, h), place(0.0, r, 0.0))); break;
  }
  if (!tract->init(true))
    return nullptr;
  return tract.release();
}

QRNReal3D QRNCylinder::getExternalBoundaryNode(int index)
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getExternalBoundaryNode(index);
  int i = index % 4;
  if (i < 0)
    i = 3;
  const double r = radius, h = height;
  switch (i)
  {
  case 0: return place(0.0, r, 0.0);
  case 1: return place(0.0, -r, 0.0);
  case 2: return place(0.0, -r, h);
  default: return place(0.0, r, h);
  }
}

bool QRNCylinder::contains(double u, double v)
{
  if (u < circumference / 4 || u > 3 * circumference / 4 || v < 0.0 || v > height)
    return false;
  return QRNSurface::contains(u, v);
}

// Returns 0 for outside, 1 for inside and 2 for on the border. The height is tested first, then
// the loops: a point must be inside the external loop and outside the holes, and touching a loop's
// border ends the search with 2. Without loops the height alone decides.
int QRNCylinder::contains(double u, double v, double tol)
{
  const double z = (evaluateAt(u, v) - baseCenter).dot(axis());
  int result = 0;
  if (std::fabs(z) < tol || std::fabs(z - height) < tol)
    result = 2;
  if (0.0 < z && z < height)
    result = 1;
  if (result == 0)
    return 0;
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    const int c = loop.contains(u, v, tol);
    if (c == 2)
      return 2;
    if ((loop.external && c == 0) || (!loop.external && c == 1))
      return 0;
  }
  return result;
}

int QRNCylinder::contains(const QRNReal3D& point, double tol)
{
  double u = 0.0, v = 0.0;
  parametersAt(point, u, v);
  // The evaluated point is the radial projection, so this compares the distance from the surface
  // with tol.
  if (!evaluateAt(u, v).isEqual(point, tol))
    return 0;
  return contains(u, v, tol);
}

// Samples both end circles every 45 degrees and keeps x and y. The return value counts points, 16,
// while the array holds 32 numbers and must be freed by the caller with delete[].
int QRNCylinder::computeXYShadow(double*& coordinates, bool)
{
  coordinates = new double[32];
  int k = 0;
  for (double z : {0.0, height})
  {
    for (int j = 0; j < 8; ++j)
    {
      const double a = j * halfTurn / 4;
      const QRNReal3D p = place(radius * std::cos(a), radius * std::sin(a), z);
      coordinates[k++] = p.x;
      coordinates[k++] = p.y;
    }
  }
  return 16;
}

void QRNCylinder::move(const QRNReal3D& offset) { baseCenter += offset; }

void QRNCylinder::rotate(const QRNMatrix3D& rotation)
{
  baseCenter = rotation * baseCenter;
  orientation = rotation * orientation;
  if (rotation.determinant() < 0.0)
  {
    // A left-handed frame would turn the normal inwards; turning the angle
    // the other way mirrors the loops with it.
    orientation.setColumn(1, -orientation.column(1));
    // Negating column 1 turns an angle into its negative, so u becomes c - u: with c = 8, u = 2
    // moves to 6. The default patch, from c / 4 to 3c / 4, maps onto itself.
    const double c = circumference;
    QuadricHelpers::mirrorLoops(boundaryLoops, [c](const QRNReal2D& p) { return QRNReal2D(c - p.x, p.y); });
  }
}

void QRNCylinder::scale(double factor)
{
  baseCenter *= factor;
  radius *= factor;
  circumference *= factor;
  height *= factor;
  // Both parameters are lengths, so the loop points must grow with the radius and height or they
  // would mark another region.
  for (QRNBoundaryLoop& loop : boundaryLoops)
    for (QRNReal2D& p : loop.points)
      p = QRNReal2D(p.x * factor, p.y * factor);
}

// Returns a shorter copy cut to the boundary's height range plus a third of that range at each
// end, or null when nothing can be cut off. With height 10 and a loop from v = 4 to 7, the margin
// is 1 and the piece spans 3 to 8, with height 5.
QRNSurface* QRNCylinder::chop()
{
  if (height <= 0.0)
    return nullptr;
  QRNReal2D min, max;
  getExternalBoundaryBox(min, max);
  const double margin = (max.y - min.y) / 3;
  const double low = std::max(0.0, min.y - margin);
  const double high = std::min(height, max.y + margin);
  if (low <= 0.0 && high >= height)
    return nullptr;
  std::unique_ptr<QRNCylinder> piece(copy());
  piece->baseCenter += low * axis();
  piece->height = high - low;
  // The base has moved up by low, so v drops by the same amount to keep the loops in place in
  // space: 4 to 7 becomes 1 to 4.
  for (QRNBoundaryLoop& loop : piece->boundaryLoops)
    for (QRNReal2D& p : loop.points)
      p = QRNReal2D(p.x, p.y - low);
  if (!piece->init(true))
    return nullptr;
  return piece.release();
}

bool QRNCylinder::computeGridFixed(int nu, int nv)
{
  if (nu < 1 || nv < 1)
    return false;
  // Triangles are added to those already in the grid, two per cell. The cast comes first so that
  // the product is not computed in int.
  grid.triangles.reserve(grid.triangles.size() + 2 * static_cast<std::size_t>(nu) * nv);
  // Chords of the grid stay outside the surface.
  const double R = 2.0 * radius / (1.0 + std::cos(halfTurn / (3.0 * nu)));
  // Angles run from 90 to 270 degrees, the default half patch. Points are placed at R, slightly
  // more than the radius (about 1.017 for radius 1 and nu = 4), while uv uses the true radius.
  const auto corner = [&](int i, int j, QRNReal3D& point, QRNReal2D& uv)
  {
    const double theta = halfTurn * (0.5 + static_cast<double>(i) / nu);
    const double z = j * height / nv;
    uv = QRNReal2D(radius * theta, z);
    point = place(R * std::cos(theta), R * std::sin(theta), z);
  };
  const auto add = [&](int i0, int j0, int i1, int j1, int i2, int j2)
  {
    QRNSurfaceGrid::Triangle t;
    corner(i0, j0, t.points[0], t.params[0]);
    corner(i1, j1, t.points[1], t.params[1]);
    corner(i2, j2, t.points[2], t.params[2]);
    t.containment = 0;
    grid.triangles.push_back(t);
  };
  for (int i = 0; i < nu; ++i)
  {
    for (int j = 0; j < nv; ++j)
    {
      // Both triangles of a cell turn the same way in u and v, which keeps their facing
      // consistent.
      add(i, j, i + 1, j, i, j + 1);
      add(i + 1, j + 1, i, j + 1, i + 1, j);
    }
  }
  return true;
}

// One row is enough because the surface is straight along v. A count below 1 makes
// computeGridFixed return false.
bool QRNCylinder::computeGridAdapt(int n) { return computeGridFixed(std::min(n, 16), 1); }

bool QRNCylinder::buildNURBSRep()
{
  // A cylinder is built as a cone with equal radii at both ends.
  std::unique_ptr<QRNNURBSSurface> nurbs(
      QRNNURBSSurface::createCone(baseCenter, orientation, height, radius, radius, parameters));
  if (!nurbs)
    return false;
  if (!nurbsRep.buildFromNURBS(nurbs.get()))
    return false;
  gridNormals(nurbsRep.numUControlPoints, nurbsRep.numVControlPoints, nurbsRep.controlPoints,
              nurbsRep.controlNormals);
  nurbsRep.trimLoops.clear();
  // When the loops are only holes, they still need an outer border to be cut from, so the default
  // one is added before trimming.
  if (!boundaryLoops.empty() && !getExternalBoundaryLoop())
    nurbsRep.buildCanonicalBoundary();
  return buildTrimNURBSRep(nurbs.get());
}

bool QRNCylinder::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "CYLINDER");
  RecordGrammar::writePair(file, radius, height);
  RecordGrammar::writePoint(file, baseCenter);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

// Reads the values in the order saveGeometry writes them, but not the keyword, which must be
// consumed beforehand. A failed read returns null and frees the partly filled object. On success
// the caller owns the cylinder and must still call init.
QRNCylinder* QRNCylinder::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNCylinder> cylinder(new QRNCylinder(parameters));
  if (!RecordGrammar::readPair(file, cylinder->radius, cylinder->height) ||
      !RecordGrammar::readPoint(file, cylinder->baseCenter))
    return nullptr;
  if (!RecordGrammar::readFrame(file, cylinder->orientation))
    return nullptr;
  return cylinder.release();
}
