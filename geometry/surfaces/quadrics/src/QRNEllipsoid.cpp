/*
 * Models an ellipsoid as the image of a unit sphere: a pair (u, v) is lifted to the sphere by
 * stereographic projection and carried into space by one linear map plus the center. evaluateAt
 * and the derivatives go that way, parametersAt goes back, and the line and segment tests work in
 * unit-sphere space. Boundary loops live in the parameter plane and trim the surface; without
 * loops it is whole. The bounding box is stored, so init or computeBoundingBox must refresh it
 * after a change.
 */
#include <SurfKit/QRNEllipsoid.h>

#include <SurfKit/SurfKitRuntime.h>
#include "RecordFrame.h"
#include "QuadricHelpers.h"

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSphere.h>
#include <SurfKit/RecordGrammar.h>
#include <SurfKit/Rotations.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

// One hook is shared by all ellipsoids; draw and basicDraw do nothing while it tests false.
PainterHook QRNEllipsoid::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Ellipsoid};

namespace
{

QRNMatrix3D diagonal(const QRNReal3D& d) { return QRNMatrix3D(d.x, 0, 0, 0, d.y, 0, 0, 0, d.z); }

QRNReal3D unitOrZero(const QRNReal3D& v)
{
  // A near-zero vector gives the zero vector instead of a division by almost nothing; poleFrame
  // relies on that to recognise a missing direction.
  const double length = v.norm();
  return length > 1e-16 ? (1.0 / length) * v : QRNReal3D();
}

// The unit sphere point of (u, v), projected from the pole (0, 0, 1).
QRNReal3D unitPoint(double u, double v)
{
  // Examples: (0, 0) gives (0, 0, -1), (1, 0) gives (1, 0, 0) on the equator, and growing u or v
  // approaches the pole without reaching it.
  const double s = 1.0 + u * u + v * v;
  return QRNReal3D(2.0 * u / s, 2.0 * v / s, (u * u + v * v - 1.0) / s);
}

bool finite(const QRNReal2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

QRNEllipsoid::QRNEllipsoid(QRNSkinParameters* parameters) : QRNElementarySurface(parameters, ELLIPSOID) {}

QRNEllipsoid::QRNEllipsoid(QRNSkinParameters* parameters, const QRNReal3D& c, const QRNReal3D& a,
                           const QRNMatrix3D& o, const QRNMatrix3D& s)
    : QRNElementarySurface(parameters, ELLIPSOID, o), center(c), axes(a), projectionOrientation(s)
{
}

QRNEllipsoid::QRNEllipsoid(QRNSkinParameters* parameters, const QRNReal3D& c, const QRNReal3D& a,
                           const QRNMatrix3D& o, const QRNReal3D& pole)
    : QRNElementarySurface(parameters, ELLIPSOID, o), center(c), axes(a)
{
  // The pole need not lie on the surface, since just its direction from c counts. normalised()
  // reads orientation and axes, so this runs after both are set.
  projectionOrientation = poleFrame(normalised(pole - c));
}

QRNEllipsoid::QRNEllipsoid(QRNSkinParameters* parameters, const QRNReal3D& c, const QRNReal3D& a,
                           const QRNMatrix3D& o, bool poleDown)
    : QRNElementarySurface(parameters, ELLIPSOID, o), center(c), axes(a)
{
  // Passing the world z direction through normalised() lets transform() bring it back later, so
  // the pole ends up straight above or below the center however the axes are turned.
  projectionOrientation = poleFrame(normalised(QRNReal3D(0.0, 0.0, poleDown ? -1.0 : 1.0)));
}

QRNEllipsoid::QRNEllipsoid(const QRNEllipsoid& other) = default;

QRNEllipsoid& QRNEllipsoid::operator=(const QRNEllipsoid& other)
{
  if (this == &other)
    return *this;
  QRNElementarySurface::operator=(other);
  center = other.center;
  axes = other.axes;
  projectionOrientation = other.projectionOrientation;
  return *this;
}

QRNEllipsoid::~QRNEllipsoid() = default;

// Builds a frame whose third column, the projection pole, is w at unit length. For w = (0, 0, 1)
// the columns are (0, -1, 0), (-1, 0, 0) and (0, 0, 1). The frame is left-handed, because c0 x (c0
// x n) = -n; with a right-handed orientation, the u tangent crossed with the v tangent then points
// outwards.
QRNMatrix3D QRNEllipsoid::poleFrame(const QRNReal3D& w)
{
  const QRNReal3D n = unitOrZero(w);
  // n has length 1 or 0, so 0.5 separates the two cases whatever the rounding.
  if (n.squaredNorm() < 0.5)
    return QRNMatrix3D();
  const QRNReal3D candidates[3] = {QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0), QRNReal3D(0, 0, 1)};
  int best = 0;
  // The largest cross product belongs to the axis least parallel to n, which keeps c0 well away
  // from zero length.
  for (int k = 1; k < 3; ++k)
    if (candidates[k].cross(n).squaredNorm() > candidates[best].cross(n).squaredNorm())
      best = k;
  const QRNReal3D c0 = unitOrZero(candidates[best].cross(n));
  const QRNReal3D c1 = unitOrZero(c0.cross(n));
  return QRNMatrix3D(c0, c1, n);
}

// Read from right to left: turn the unit sphere so that its z axis meets the chosen pole, stretch
// it along the axes, then turn it into place.
QRNMatrix3D QRNEllipsoid::transform() const { return orientation * diagonal(axes) * projectionOrientation; }

// Undoes orientation and axis lengths, so an offset from the center to the surface comes out with
// length 1. It relies on orthonormal orientation columns and non-zero axes. Directions may be
// passed as well, since no center is subtracted here.
QRNReal3D QRNEllipsoid::normalised(const QRNReal3D& v) const
{
  return QRNReal3D(orientation.column(0).dot(v) / axes.x, orientation.column(1).dot(v) / axes.y,
                   orientation.column(2).dot(v) / axes.z);
}

std::ostream& QRNEllipsoid::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>ELLIPSOID</h3>";
  out << "<b>Center: </b>" << center << "<br />";
  out << "<b>Axes: </b>" << axes << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  out << "<b>Orientation of the stereographic projection:</b><br />" << projectionOrientation << "<br />";
  return out;
}

void QRNEllipsoid::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNEllipsoid::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNEllipsoid* QRNEllipsoid::copy() const { return new QRNEllipsoid(*this); }

// Encloses the eight corners of the oriented box around the ellipsoid. This contains the surface
// but is loose once the frame is turned: with unit axes and a turn of 45 degrees about z, the x
// limits are about 1.414 and not 1.
void QRNEllipsoid::computeBoundingBox()
{
  bool first = true;
  for (int i = -1; i <= 1; i += 2)
    for (int j = -1; j <= 1; j += 2)
      for (int k = -1; k <= 1; k += 2)
      {
        const QRNReal3D p = fromFrame(center, QRNReal3D(i * axes.x, j * axes.y, k * axes.z));
        if (first)
        {
          boundingBox.min = boundingBox.max = p;
          first = false;
        }
        boundingBox.min = QRNReal3D(std::min(boundingBox.min.x, p.x), std::min(boundingBox.min.y, p.y),
                                    std::min(boundingBox.min.z, p.z));
        boundingBox.max = QRNReal3D(std::max(boundingBox.max.x, p.x), std::max(boundingBox.max.y, p.y),
                                    std::max(boundingBox.max.z, p.z));
      }
}

bool QRNEllipsoid::init(bool check)
{
  computeBoundingBox();
  if (!check)
    return true;
  const double tol = tolerance();
  if (QuadricHelpers::isDegenerateBox(boundingBox, tol))
    return false;
  // An axis that is negative or shorter than the tolerance is refused even if the box looks thick
  // enough.
  return !(tol > axes.x || tol > axes.y || tol > axes.z);
}

bool QRNEllipsoid::equals(QRNSurface& other, double tol, bool geometryOnly)
{
  if (other.getType() == ELLIPSOID)
    return equals(static_cast<QRNEllipsoid&>(other), tol, geometryOnly);
  if (other.getType() == SPHERE_SURFACE)
    return equals(static_cast<QRNSphere&>(other), tol, geometryOnly);
  return false;
}

// Compares the six signed semi-axis vectors as sets, so numbering and sign of the axes do not
// matter: axes (1, 2, 3) in an unturned frame match axes (2, 1, 3) in a frame turned 90 degrees
// about z. Matching runs both ways, because with a wide tolerance several vectors of one may fit a
// single vector of the other.
bool QRNEllipsoid::equals(QRNEllipsoid& other, double tol, bool geometryOnly)
{
  if (!center.isEqual(other.center, tol))
    return false;
  const auto vectors = [](const QRNEllipsoid& e)
  {
    std::vector<QRNReal3D> out;
    for (int i = 0; i < 3; ++i)
      for (double sign : {1.0, -1.0})
        out.push_back((sign * e.axes[i]) * e.orientation.column(i));
    return out;
  };
  const std::vector<QRNReal3D> mine = vectors(*this), theirs = vectors(other);
  const auto matched = [tol](const std::vector<QRNReal3D>& a, const std::vector<QRNReal3D>& b)
  {
    return std::all_of(a.begin(), a.end(), [&](const QRNReal3D& p)
                       { return std::any_of(b.begin(), b.end(), [&](const QRNReal3D& q) { return p.isEqual(q, tol); }); });
  };
  if (!matched(mine, theirs) || !matched(theirs, mine))
    return false;
  if (geometryOnly)
    return true;
  return boundaryLoops.size() == other.boundaryLoops.size() && equalsEvaluate(other, tol);
}

bool QRNEllipsoid::equals(QRNSphere& sphere, double tol, bool geometryOnly)
{
  if (!center.isEqual(sphere.center, tol))
    return false;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(axes[i] - sphere.radius) > tol)
      return false;
  if (geometryOnly)
    return true;
  return boundaryLoops.size() == sphere.boundaryLoops.size() && equalsEvaluate(sphere, tol);
}

QRNReal3D QRNEllipsoid::evaluateAt(double u, double v) { return center + transform() * unitPoint(u, v); }

QRNReal3D QRNEllipsoid::uDerivativeAt(double u, double v)
{
  const double s = 1.0 + u * u + v * v;
  // The derivative of unitPoint goes through the linear map alone; the center is constant and
  // drops out.
  return transform() * ((2.0 / (s * s)) * QRNReal3D(1.0 + v * v - u * u, -2.0 * u * v, 2.0 * u));
}

QRNReal3D QRNEllipsoid::vDerivativeAt(double u, double v)
{
  const double s = 1.0 + u * u + v * v;
  return transform() * ((2.0 / (s * s)) * QRNReal3D(-2.0 * u * v, 1.0 + u * u - v * v, 2.0 * v));
}

bool QRNEllipsoid::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  point = evaluateAt(u, v);
  su = uDerivativeAt(u, v);
  sv = vDerivativeAt(u, v);
  return true;
}

bool QRNEllipsoid::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                                 QRNReal3D& svv, QRNReal3D& suv)
{
  firstDerivativesAt(u, v, point, su, sv);
  // The second derivatives of unitPoint share the factor 4 / s^3. At (0, 0), suu and svv are both
  // T times (0, 0, 4) and suv is zero.
  const double u2 = u * u, v2 = v * v, s = 1.0 + u2 + v2, g = 4.0 / (s * s * s);
  const QRNMatrix3D T = transform();
  suu = T * (g * QRNReal3D(u * (u2 - 3 * v2 - 3), v * (3 * u2 - v2 - 1), 1 + v2 - 3 * u2));
  svv = T * (g * QRNReal3D(u * (3 * v2 - u2 - 1), v * (v2 - 3 * u2 - 3), 1 + u2 - 3 * v2));
  suv = T * (g * QRNReal3D(v * (3 * u2 - v2 - 1), u * (3 * v2 - u2 - 1), -4 * u * v));
  return true;
}

// The offset is brought to unit length in sphere space before it is projected, so a point off the
// surface still gets the u, v of the surface point in its direction from the center. The return
// value tells whether the point itself is within tolerance().
bool QRNEllipsoid::parametersAt(const QRNReal3D& point, double& u, double& v)
{
  const QRNReal3D w = unitOrZero(normalised(point - center));
  const QRNReal3D r = projectionOrientation.transposed() * w;
  u = r.x / (1.0 - r.z);
  v = r.y / (1.0 - r.z);
  // The pole's direction gives 0/0, which no distance test would reject.
  if (!std::isfinite(u) || !std::isfinite(v))
    return false;
  return (point - evaluateAt(u, v)).norm() <= tolerance();
}

int QRNEllipsoid::pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& out, double tol)
{
  out.clear();
  double u = 0.0, v = 0.0;
  parametersAt(point, u, v);
  // The result of parametersAt is ignored because the caller's tol decides here. The test is
  // negated as a whole so that NaN from the pole direction yields 0.
  const QRNReal3D e = evaluateAt(u, v) - point;
  if (!(std::fabs(e.x) < tol && std::fabs(e.y) < tol && std::fabs(e.z) < tol && e.squaredNorm() < tol * tol))
    return 0;
  out.emplace_back(u, v);
  return 1;
}

// The parameter plane has no natural edge, so the limit of 5 that getExternalBoundaryBox uses
// without an external loop serves here too. At (5, 0) the unit point has z = 24/26, about 0.92.
void QRNEllipsoid::addCanonicalHorizontalBoundaryIntersections(double, std::vector<double>& us)
{
  us.push_back(-5.0);
  us.push_back(5.0);
}

void QRNEllipsoid::getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max)
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  if (!loop || loop->points.empty())
  {
    min = QRNReal2D(-5.0, -5.0);
    max = QRNReal2D(5.0, 5.0);
    return;
  }
  min = max = loop->points.front();
  for (const QRNReal2D& p : loop->points)
  {
    min = QRNReal2D(std::min(min.x, p.x), std::min(min.y, p.y));
    max = QRNReal2D(std::max(max.x, p.x), std::max(max.y, p.y));
  }
}

// Returns 0 outside, 1 inside and 2 on a border. Loops are checked in stored order, and the first
// that excludes the point or has it on its edge decides.
int QRNEllipsoid::contains(double u, double v, double tol)
{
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

// Refreshes the box first, so the shadow follows earlier moves. The caller must delete[] the new
// array; its four x, y pairs are sorted by x and then y, not around the rectangle.
int QRNEllipsoid::computeXYShadow(double*& coordinates, bool)
{
  computeBoundingBox();
  const QRNBox& b = boundingBox;
  coordinates = new double[8]{b.min.x, b.min.y, b.min.x, b.max.y, b.max.x, b.min.y, b.max.x, b.max.y};
  return 4;
}

void QRNEllipsoid::move(const QRNReal3D& offset) { center += offset; }

// Turns about the world origin, so the center moves too. The loops need no change, because each
// (u, v) travels with its surface point.
void QRNEllipsoid::rotate(const QRNMatrix3D& rotation)
{
  center = rotation * center;
  orientation = rotation * orientation;
  if (rotation.determinant() < 0.0)
  {
    // O·F·D·F·S = O·D·S with F = diag(1, -1, 1): negating S's second row with
    // O's second column keeps every parameter on the image of its own point.
    orientation.setColumn(1, -1.0 * orientation.column(1));
    for (int c = 0; c < 3; ++c)
      projectionOrientation(1, c) = -projectionOrientation(1, c);
  }
}

// u and v carry no length unit, so the loops stay valid at the new size.
void QRNEllipsoid::scale(double factor)
{
  center *= factor;
  axes *= factor;
}

// Uses each triangle of a unit half-sphere grid twice, as it is and mirrored in z, to go round the
// whole ellipsoid. Triangles are appended; the grid is not cleared.
bool QRNEllipsoid::computeGridAdapt(int n)
{
  QRNSphere unit(parameters, QRNReal3D(), 1.0, true);
  unit.init(true);
  unit.setGridAdapt(n, 7);
  if (!unit.computeGridAdapt(n))
    return false;
  const QRNMatrix3D T = transform();
  grid.triangles.reserve(grid.triangles.size() + 2 * unit.grid.triangles.size());
  for (const QRNSurfaceGrid::Triangle& source : unit.grid.triangles)
  {
    QRNSurfaceGrid::Triangle upper = source, lower = source;
    for (int k = 0; k < 3; ++k)
    {
      const QRNReal3D& p = source.points[k];
      upper.points[k] = center + T * p;
      lower.points[k] = center + T * QRNReal3D(p.x, p.y, -p.z);
    }
    // Mirroring reverses the winding and this swap restores it. It must come before params are
    // filled in, or points and params would no longer pair up.
    std::swap(lower.points[0], lower.points[1]);
    bool usable[2] = {true, true};
    QRNSurfaceGrid::Triangle* both[2] = {&upper, &lower};
    for (int t = 0; t < 2; ++t)
      for (int k = 0; k < 3; ++k)
      {
        both[t]->params[k] = parametricPointAt(both[t]->points[k]);
        // The mirrored unit pole lies in the projection pole's direction.
        usable[t] = usable[t] && finite(both[t]->params[k]);
      }
    // transform() sends the unit point (0, 0, 1) to the projection pole, which has no finite (u,
    // v), so a triangle with that corner is left out.
    if (usable[0])
      grid.triangles.push_back(upper);
    if (usable[1])
      grid.triangles.push_back(lower);
  }
  return true;
}

int QRNEllipsoid::intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double& u, double& v,
                                         double& t, double tol)
{
  const QRNReal3D p = normalised(origin - center), d = normalised(direction);
  double r1 = 0.0, r2 = 0.0;
  const int roots = solveQuadratic(d.squaredNorm(), 2.0 * p.dot(d), p.squaredNorm() - 1.0, r1, r2);
  if (roots == 0)
    return 0;
  // The root with the smaller |t| comes first; the other is tried if that hit is trimmed away or
  // has no parameters. Negative t is accepted. After a return of 0 the outputs may hold a refused
  // hit.
  std::vector<double> order = {r1};
  if (roots == 2)
    order = std::fabs(r1) > std::fabs(r2) ? std::vector<double>{r2, r1} : std::vector<double>{r1, r2};
  for (double root : order)
  {
    if (!std::isfinite(root))
      continue;
    t = root;
    parametersAt(origin + t * direction, u, v);
    // Hits on the part the loops cut away do not count.
    if (std::isfinite(u) && std::isfinite(v) && contains(u, v, tol) != 0)
      return 1;
  }
  return 0;
}

// With the projection frame undone too, the pole is +z and the lower unit half is the disc u^2 +
// v^2 <= 1, so the half away from the pole is what gets tested. Loops are not consulted.
bool QRNEllipsoid::coarseSegmentIntersection(QRNSegment& segment, double& u, double& v)
{
  const QRNMatrix3D St = projectionOrientation.transposed();
  QRNSegment unitSegment(parameters, St * normalised(segment.getStart() - center),
                         St * normalised(segment.getEnd() - center));
  QRNSphere unit(parameters, QRNReal3D(), 1.0, false);
  double su = 0.0, sv = 0.0;
  if (!unit.coarseSegmentIntersection(unitSegment, su, sv))
    return false;
  parametersAt(center + transform() * unit.evaluateAt(su, sv), u, v);
  return true;
}

QRNEllipsoid* QRNEllipsoid::createFromSphere(QRNSphere& sphere)
{
  const double R = sphere.radius;
  // The pole is put opposite the wanted half, so that half becomes the disc u^2 + v^2 <= 1.
  const QRNMatrix3D S = sphere.upperHalf ? QRNMatrix3D(1, 0, 0, 0, 1, 0, 0, 0, -1) : QRNMatrix3D();
  std::unique_ptr<QRNEllipsoid> e(
      new QRNEllipsoid(sphere.getParameters(), sphere.center, QRNReal3D(R, R, R), QRNMatrix3D(), S));
  e->init(false);
  bool external = false;
  for (const QRNBoundaryLoop& loop : sphere.boundaryLoops)
  {
    std::vector<QRNReal2D> points;
    // Loops are converted through space because the sphere's parameters are lengths and these are
    // not: with R = 2, the equator point (2, 0) becomes (1, 0).
    for (const QRNReal2D& p : loop.points)
      points.push_back(e->parametricPointAt(sphere.evaluateAt(p.x, p.y)));
    if (e->insBoundaryLoop(points, loop.external) && loop.external)
      external = true;
  }
  if (external)
    return e.release();
  std::vector<QRNReal2D> circle;
  // The unit circle is the equator and keeps the other half out when no external loop was taken
  // over. k = 32 repeats the first point to close it.
  for (int k = 0; k <= 32; ++k)
    circle.emplace_back(std::cos(k * QuadricHelpers::halfTurn / 16), std::sin(k * QuadricHelpers::halfTurn / 16));
  e->insBoundaryLoop(circle);
  return e.release();
}

bool QRNEllipsoid::buildNURBSRep()
{
  std::unique_ptr<QRNNURBSSurface> half(
      QRNNURBSSurface::createHalfSphere(QRNReal3D(), 1.0, false, parameters, QuadricHelpers::halfTurn * 0.2));
  if (!half)
    return false;
  // Same order as transform(): projection frame, stretch, orientation, center. Stretching after
  // the orientation would pull along the world axes.
  half->rotate(projectionOrientation);
  half->rotate(diagonal(axes));
  half->rotate(orientation);
  half->move(center);
  if (!half->init(true))
    return false;
  if (!nurbsRep.buildFromNURBS(half.get()))
    return false;
  nurbsRep.trimLoops.clear();
  return buildTrimNURBSRep(half.get());
}

bool QRNEllipsoid::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "ELLIPSOID");
  RecordGrammar::writePoint(file, center);
  RecordGrammar::writePoint(file, axes);
  RecordGrammar::writeFrame(file, orientation);
  RecordGrammar::writeFrame(file, projectionOrientation);
  return true;
}

// Reads the fields in the order saveGeometry writes them, except the keyword, which must already
// be consumed. The caller has to run init for the bounding box. A failed read frees the partial
// object and returns null.
QRNEllipsoid* QRNEllipsoid::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNEllipsoid> e(new QRNEllipsoid(parameters));
  if (!RecordGrammar::readPoint(file, e->center) || !RecordGrammar::readPoint(file, e->axes))
    return nullptr;
  if (!RecordGrammar::readFrame(file, e->orientation) || !RecordGrammar::readFrame(file, e->projectionOrientation))
    return nullptr;
  return e.release();
}
