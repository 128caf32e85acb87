/*
 * Models a flat face bounded by a chain of curves that the shape owns. The curves come from the
 * constructor or readGeometry; init() then fits a plane through them, turns its normal so that the
 * chain runs counter-clockwise, and builds the in-plane frame that evaluation and inversion use.
 * That order matters, since the frame depends on the normal and the normal on the curves.
 * Containment without an external boundary loop relies on a triangulation of the curves, kept in
 * the grid; an external loop takes their place in trimming queries. Boundary loops hold
 * coordinates in the same frame.
 */
#include <SurfKit/QRNComplexShape.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/Fitting.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/PolygonHelpers2D.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNOrientedBox.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>
#include <SurfKit/Rotations.h>
#include <Basics/QRNComputation.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>

PainterHook QRNComplexShape::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::ComplexShape};

namespace
{
// The last comparison is strict, so with a tol of 0 not even identical points match.
bool samePoint(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol;
}

// The points the plane is fitted through: each curve at t = 0, 1/3 and 2/3.
std::vector<QRNReal3D> planeSamples(const std::vector<QRNLine*>& curves)
{
  // The end at t = 1 is left out because in a closed chain it is the next curve's start. Three
  // samples per curve let a single full circle define a plane.
  std::vector<QRNReal3D> points;
  for (QRNLine* c : curves)
    for (double t : {0.0, 1.0 / 3.0, 2.0 / 3.0})
      points.push_back(c->evaluateAt(t));
  return points;
}
}

QRNComplexShape::QRNComplexShape(QRNSkinParameters* parameters) : QRNSurface(parameters, COMPLEX_SHAPE) {}

// Works on copies, so the caller keeps its curves. Null curves and those whose copy fails init are
// left out, and the hole they leave is bridged by a segment. The plane and frame are not computed
// here: init() must follow.
QRNComplexShape::QRNComplexShape(QRNSkinParameters* parameters, const std::vector<QRNLine*>& curves)
    : QRNSurface(parameters, COMPLEX_SHAPE)
{
  for (QRNLine* c : curves)
  {
    if (!c)
      continue;
    std::unique_ptr<QRNLine> copy(c->copy());
    if (copy && copy->init(true))
      boundaryCurves.push_back(copy.release());
  }
  // Close every gap, the last curve's end to the first one's start included.
  const double t = tolerance();
  // The size is read again on each pass because the list grows. With a gap after curve 0, the
  // segment goes in at index 1 and the extra step passes over it, so the next pass handles the old
  // curve 1. A single open curve is closed by a segment from its end to its start.
  for (std::size_t i = 0; i < boundaryCurves.size(); ++i)
  {
    const std::size_t next = (i + 1) % boundaryCurves.size();
    const QRNReal3D E = boundaryCurves[i]->evaluateAt(1.0);
    const QRNReal3D S = boundaryCurves[next]->evaluateAt(0.0);
    if (samePoint(E, S, t))
      continue;
    auto* gap = new QRNSegment(parameters, E, S);
    gap->init(true);
    boundaryCurves.insert(boundaryCurves.begin() + static_cast<std::ptrdiff_t>(i) + 1, gap);
    ++i;
  }
}

QRNComplexShape::QRNComplexShape(const QRNComplexShape& other)
    : QRNSurface(other), origin(other.origin), normalVersor(other.normalVersor), orientation(other.orientation)
{
  for (QRNLine* c : other.boundaryCurves)
    boundaryCurves.push_back(c->copy());
}

QRNComplexShape& QRNComplexShape::operator=(const QRNComplexShape& other)
{
  if (this == &other)
    return *this;
  QRNSurface::operator=(other);
  // The copies are complete before the old curves are deleted, so a copy that throws does not
  // leave boundaryCurves with dangling pointers.
  std::vector<QRNLine*> copies;
  for (QRNLine* c : other.boundaryCurves)
    copies.push_back(c->copy());
  destroyCurves();
  boundaryCurves = std::move(copies);
  origin = other.origin;
  normalVersor = other.normalVersor;
  orientation = other.orientation;
  return *this;
}

QRNComplexShape::~QRNComplexShape() { destroyCurves(); }

void QRNComplexShape::destroyCurves()
{
  for (QRNLine* c : boundaryCurves)
    delete c;
  boundaryCurves.clear();
}

// Without parameters the tolerance is 0, and the tests against it become exact.
double QRNComplexShape::tolerance() const { return parameters ? parameters->tolerance : 0.0; }

std::ostream& QRNComplexShape::getHTMLInfo(std::ostream& out) const
{
  out << "<h3>COMPLEX SHAPE</h3>";
  out << "<b>N. of boundaries: </b>" << boundaryCurves.size() << "<br />";
  for (QRNLine* c : boundaryCurves)
    c->getHTMLInfo(out);
  out << "<br />";
  return out;
}

void QRNComplexShape::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNComplexShape::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNComplexShape* QRNComplexShape::copy() const { return new QRNComplexShape(*this); }

// Writes just the curves. The plane and frame are left to init() after reading, and boundary loops
// are not part of this record.
bool QRNComplexShape::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "COMPLEX_SHAPE");
  RecordGrammar::writeCount(file, static_cast<int>(boundaryCurves.size()));
  for (QRNLine* c : boundaryCurves)
    c->saveGeometry(file);
  return true;
}

// Expects the shape's own keyword to be consumed already, since it starts at the count. The result
// belongs to the caller and still needs init().
QRNSurface* QRNComplexShape::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  int count = 0;
  if (!file || !RecordGrammar::readCount(file, count))
    return nullptr;
  std::unique_ptr<QRNComplexShape> shape(new QRNComplexShape(parameters));
  for (int i = 0; i < count; ++i)
  {
    // At most 99 characters: a longer word is no keyword of this format.
    char keyword[100] = {};
    // Running out of words early is not an error: the shape keeps the curves read so far.
    if (std::fscanf(file, " %99s", keyword) != 1)
      break;
    // The character after the word must be a space or the end of the file; anything else means the
    // word was cut at 99 characters. It is put back so that the curve reader finds the stream just
    // behind the keyword.
    const int after = std::fgetc(file);
    if (after != EOF && !std::isspace(after))
      return nullptr;
    if (after != EOF)
      std::ungetc(after, file);
    // A record that gives no curve is skipped, so the shape can end up with fewer curves than the
    // count says.
    if (QRNLine* curve = QRNLine::readGeometry(file, keyword, parameters))
      shape->boundaryCurves.push_back(curve);
  }
  return shape.release();
}

void QRNComplexShape::computeBoundingBox()
{
  // Starts inverted so that the first curve's box replaces both corners; without curves the box
  // stays inverted.
  boundingBox.min = QRNReal3D(DBL_MAX, DBL_MAX, DBL_MAX);
  boundingBox.max = QRNReal3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
  for (QRNLine* c : boundaryCurves)
  {
    c->computeBoundingBox();
    const QRNBox& box = c->getBoundingBox();
    for (int k = 0; k < 3; ++k)
    {
      boundingBox.min[k] = std::min(boundingBox.min[k], box.min[k]);
      boundingBox.max[k] = std::max(boundingBox.max[k], box.max[k]);
    }
  }
}

bool QRNComplexShape::init(bool checkSize)
{
  if (boundaryCurves.empty())
    return false;
  for (QRNLine* c : boundaryCurves)
    if (!c || !c->init(checkSize))
      return false;
  computeBoundingBox();
  if (checkSize)
  {
    const double t = tolerance();
    const QRNReal3D d = boundingBox.max - boundingBox.min;
    if (std::fabs(d.x) < t && std::fabs(d.y) < t && std::fabs(d.z) < t && d.squaredNorm() < t * t)
      return false;
  }
  // Only 0, no plane found, is a failure. A result of 2, samples off the plane by more than the
  // tolerance, is accepted here, so a successful init() does not prove the curves flat; isPlanar()
  // tests that.
  if (computeNormalVersor() == 0)
    return false;
  return computeOrientation();
}

// Returns 0 when no plane can be fitted, 1 when the samples lie on it within the tolerance and 2
// when some do not.
int QRNComplexShape::computeNormalVersor()
{
  const std::vector<QRNReal3D> samples = planeSamples(boundaryCurves);
  QRNReal3D centroid;
  if (samples.empty() || !fitPlane(samples, centroid, normalVersor))
    return 0;
  const QRNReal3D N = normalVersor;
  // The first curve's start, dropped onto the fitted plane, becomes the point (0, 0) of the
  // parameter space.
  origin = samples[0] - N * N.dot(samples[0] - centroid);
  const double tol = tolerance();
  int result = 1;
  double sum = 0.0;
  const std::size_t n = samples.size();
  for (std::size_t i = 0; i < n; ++i)
  {
    const QRNReal3D& previous = samples[(i + n - 1) % n];
    const QRNReal3D& current = samples[i];
    // Adds up twice the signed area of the sample polygon about N. A unit square that runs
    // clockwise seen from N gives -2, so the normal is flipped and the chain becomes
    // counter-clockwise about it.
    sum += N.dot((previous - origin).cross(current - origin));
    if (std::fabs(N.dot(current - origin)) > tol)
      result = 2;
  }
  if (sum < 0.0)
    normalVersor = -normalVersor;
  return result;
}

// The u axis follows the first curve's start tangent, laid into the plane, and the v axis is N x
// u. The parameters thus depend on which curve comes first.
bool QRNComplexShape::computeOrientation()
{
  const QRNReal3D N = normalVersor;
  QRNReal3D d = boundaryCurves.empty() ? QRNReal3D() : boundaryCurves[0]->derivativeAt(0.0);
  d = (d - N * N.dot(d)).versor();
  // A unit vector has squared norm 1, so a value below 0.5 means there was no usable tangent, as
  // when the derivative vanishes or runs along the normal.
  if (d.squaredNorm() < 0.5)
  {
    orientation = frameFromNormal(N);
    return true;
  }
  orientation = QRNMatrix3D(d, N.cross(d).versor(), N);
  return true;
}

bool QRNComplexShape::isPlanar(double tol)
{
  std::vector<QRNReal3D> points;
  for (QRNLine* c : boundaryCurves)
  {
    const std::int32_t type = c->getType();
    if (type == NUBS_CURVE || type == NURBS_CURVE)
    {
      // A spline lies in a plane when its control points do, so these stand in for samples. The
      // last one is left out as the next curve's start, and the check for an empty list keeps the
      // iterator from stepping before the beginning.
      const auto& controls = static_cast<QRNNUBSCurve*>(c)->getControlPoints();
      points.insert(points.end(), controls.begin(), controls.empty() ? controls.end() : controls.end() - 1);
    }
    else
    {
      points.push_back(c->evaluateAt(0.0));
      points.push_back(c->evaluateAt(0.5));
    }
  }
  // Some plane passes through any three points, so up to three are accepted without testing the
  // curves.
  if (points.size() <= 3)
    return true;
  QRNReal3D centroid, normal;
  if (!fitPlane(points, centroid, normal))
    return false;
  for (QRNLine* c : boundaryCurves)
    if (!c->liesOnPlaneOrthogonalTo(normal, tol))
      return false;
  // Each curve on its own plane is not enough: curves on parallel planes at
  // different heights would pass.
  for (const QRNReal3D& p : points)
    if (std::fabs(normal.dot(p - centroid)) > tol)
      return false;
  return true;
}

// Projects the curves in place and runs init() again, as their plane and frame have changed. If no
// plane can be fitted the curves stay as they were; if init() fails they have already been
// projected.
bool QRNComplexShape::makePlanar()
{
  std::vector<QRNReal3D> points;
  for (QRNLine* c : boundaryCurves)
  {
    points.push_back(c->evaluateAt(0.0));
    points.push_back(c->evaluateAt(0.5));
  }
  QRNReal3D centroid, normal;
  if (points.empty() || !fitPlane(points, centroid, normal))
    return false;
  for (QRNLine* c : boundaryCurves)
    c->projectOnPlane(centroid, normal);
  return init(true);
}

bool QRNComplexShape::isPolygon()
{
  for (QRNLine* c : boundaryCurves)
    if (!c->isLinear())
      return false;
  return true;
}

// Takes the start of each curve as a vertex, which relies on each end meeting the next start. Null
// for a curve that is not linear or a polygon that fails init; otherwise the caller owns the
// result.
QRNPolygon* QRNComplexShape::convertToPolygon()
{
  std::vector<QRNReal3D> vertices;
  for (QRNLine* c : boundaryCurves)
  {
    if (!c->isLinear())
      return nullptr;
    vertices.push_back(c->evaluateAt(0.0));
  }
  std::unique_ptr<QRNPolygon> polygon(new QRNPolygon(parameters, vertices));
  if (!polygon->init(true))
    return nullptr;
  return polygon.release();
}

QRNReal3D QRNComplexShape::evaluateAt(double u, double v) { return origin + u * uAxis() + v * vAxis(); }
QRNReal3D QRNComplexShape::uDerivativeAt(double, double) { return uAxis(); }
QRNReal3D QRNComplexShape::vDerivativeAt(double, double) { return vAxis(); }

bool QRNComplexShape::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  point = evaluateAt(u, v);
  su = uAxis();
  sv = vAxis();
  return true;
}

bool QRNComplexShape::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv,
                                    QRNReal3D& suu, QRNReal3D& svv, QRNReal3D& suv)
{
  firstDerivativesAt(u, v, point, su, sv);
  suu = svv = suv = QRNReal3D();
  return true;
}

bool QRNComplexShape::curvaturesAt(double, double, double& mean, double& gauss)
{
  mean = gauss = 0.0;
  return true;
}

bool QRNComplexShape::principalCurvaturesAt(double, double, double& k1, double& k2)
{
  k1 = k2 = 0.0;
  return true;
}

QRNReal3D QRNComplexShape::normalAt(double, double) { return normalVersor; }

// The dot products give the coordinates of the point's projection, so u and v are filled even when
// the result is false for a point off the plane. Several callers here ignore the result and use
// them.
bool QRNComplexShape::parametersAt(const QRNReal3D& point, double& u, double& v)
{
  const QRNReal3D d = point - origin;
  u = uAxis().dot(d);
  v = vAxis().dot(d);
  return std::fabs(normalVersor.dot(d)) <= tolerance();
}

// Gives exactly one parameter pair and does not reject a point far from the plane.
int QRNComplexShape::pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double)
{
  parameters.clear();
  parameters.push_back(parametricPointAt(point));
  return 1;
}

// Appends without sorting, in curve order. For a unit square whose first side runs along u, the
// line at 0.5 meets the right side first and then the left, which adds 1 and then 0.
void QRNComplexShape::addCanonicalHorizontalBoundaryIntersections(double w0, std::vector<double>& us)
{
  QRNReal3D P, eu, ev;
  firstDerivativesAt(0.0, w0, P, eu, ev);
  for (QRNLine* c : boundaryCurves)
  {
    std::unique_ptr<QRNLine> copy(c->copy());
    if (!copy->init(true))
      continue;
    // Curves may stand off the plane within the tolerance, where the line would miss them.
    // Projecting a copy brings them onto it and leaves the shape's own curve alone.
    copy->projectOnPlane(P, normalVersor);
    std::vector<double> s;
    copy->intersectsStraightLine(P, eu, 1e-8, s);
    for (double e : s)
      us.push_back(parametricPointAt(P + e * eu).x);
  }
}

void QRNComplexShape::getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max)
{
  if (getExternalBoundaryLoop())
  {
    QRNSurface::getExternalBoundaryBox(min, max);
    return;
  }
  min = QRNReal2D(DBL_MAX, DBL_MAX);
  max = QRNReal2D(-DBL_MAX, -DBL_MAX);
  // The corners of the oriented boxes enclose the curves but need not touch them, so this box can
  // be larger than the outline. Without curves it stays inverted.
  for (QRNLine* c : boundaryCurves)
    for (const QRNReal3D& corner : c->getOrientedBox().getExtremes())
    {
      const QRNReal2D p = parametricPointAt(corner);
      min = QRNReal2D(std::min(min.x, p.x), std::min(min.y, p.y));
      max = QRNReal2D(std::max(max.x, p.x), std::max(max.y, p.y));
    }
}

int QRNComplexShape::getNumExternalBoundaryTracts()
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getNumExternalBoundaryTracts();
  return static_cast<int>(boundaryCurves.size());
}

QRNLine* QRNComplexShape::getExternalBoundaryTract(int index)
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getExternalBoundaryTract(index);
  const std::size_t n = boundaryCurves.size();
  if (n == 0)
    return nullptr;
  // The index wraps round: 5 with four curves gives curve 1. The unsigned cast keeps the remainder
  // inside the list for a negative index too. The tract is a new, initialised copy that the caller
  // owns.
  std::unique_ptr<QRNLine> tract(boundaryCurves[static_cast<std::uint32_t>(index) % n]->copy());
  if (!tract->init(true))
    return nullptr;
  return tract.release();
}

QRNReal3D QRNComplexShape::getExternalBoundaryNode(int index)
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getExternalBoundaryNode(index);
  const std::size_t n = boundaryCurves.size();
  if (n == 0)
    return QRNReal3D();
  return boundaryCurves[static_cast<std::uint32_t>(index) % n]->evaluateAt(0.0);
}

// Triangulates the outline of the curves in (u, v) and maps the corners back to space. Boundary
// loops are not cut out here, so users of the grid must test them separately.
bool QRNComplexShape::computeGridAdapt(int n)
{
  if (n < 1)
    return false;
  std::vector<QRNReal2D> outline;
  for (QRNLine* c : boundaryCurves)
  {
    std::vector<QRNReal3D> points = c->minSample(tolerance());
    // n caps the detail: with n = 60, a curve that needs up to 61 points for the tolerance keeps
    // them, and a finer one is sampled again by n.
    if (points.size() > static_cast<std::size_t>(n) + 1)
      points = c->sample(n);
    for (const QRNReal3D& p : points)
      outline.push_back(parametricPointAt(p));
  }
  const std::vector<QRNReal2D> corners = triangulatePolygon2D(outline);
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
  {
    QRNSurfaceGrid::Triangle triangle;
    for (int k = 0; k < 3; ++k)
    {
      triangle.params[k] = corners[i + k];
      triangle.points[k] = evaluateAt(corners[i + k]);
    }
    grid.triangles.push_back(triangle);
  }
  return true;
}

// Adds nothing, because flat triangles between boundary vertices already lie on the plane.
void QRNComplexShape::tessellateInterior(Tessellation<PainterVertex>&, double, const QRNReal2D&, const QRNReal2D&) {}

bool QRNComplexShape::contains(double u, double v)
{
  if (!QRNSurface::contains(u, v))
    return false;
  if (getExternalBoundaryLoop())
    return true;
  // Without an external loop the outline is the curves themselves, known here through the grid
  // triangles. The small tolerance keeps points on an edge shared by two triangles from falling
  // between them.
  computeGrid();
  const QRNReal2D p(u, v);
  for (const QRNSurfaceGrid::Triangle& t : grid.triangles)
    if (QRNMath::isPointInTriangle(p, t.params[0], t.params[1], t.params[2], 1e-8))
      return true;
  return false;
}

// Returns 0 outside, 1 inside and 2 on the boundary. Loops are tested in list order and the first
// to decide ends the search; once an external loop has been passed, the curves are not looked at.
int QRNComplexShape::contains(double u, double v, double tol)
{
  bool external = false;
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    const int r = loop.contains(u, v, tol);
    if (r == 2)
      return 2;
    if (loop.external && r == 0)
      return 0;
    if (!loop.external && r == 1)
      return 0;
    external = external || loop.external;
  }
  if (external)
    return 1;
  computeGrid();
  int result = 0;
  const QRNReal2D p(u, v);
  for (const QRNSurfaceGrid::Triangle& t : grid.triangles)
    if (QRNMath::isPointInTriangle(p, t.params[0], t.params[1], t.params[2], 1e-8))
    {
      result = 1;
      break;
    }
  // The triangles follow chords of the curves, so close to a curved side they can be wrong either
  // way. The exact curve test comes last and overrides them with 2.
  const QRNReal3D P = evaluateAt(u, v);
  for (QRNLine* c : boundaryCurves)
  {
    double t = 0.0;
    if (c->contains(P, t, tol))
      return 2;
  }
  return result;
}

int QRNComplexShape::contains(const QRNReal3D& point, double tol)
{
  if (std::fabs(normalVersor.dot(point - origin)) > tol)
    return 0;
  double u = 0.0, v = 0.0;
  parametersAt(point, u, v);
  return contains(u, v, tol);
}

int QRNComplexShape::contains(QRNLine* curve, double tol)
{
  if (!curve)
    return 0;
  // The cast selects the segment overload, which tests crossings with the boundary curves
  // directly.
  if (curve->getType() == SEGMENT)
    return contains(static_cast<QRNSegment*>(curve), tol);
  return QRNSurface::contains(curve, tol);
}

// Gives 0 when the segment leaves the shape or its plane, 2 when it runs along the boundary and 1
// otherwise.
int QRNComplexShape::contains(QRNSegment* segment, double tol)
{
  if (!segment)
    return 0;
  const QRNReal3D A = segment->getStart(), B = segment->getEnd();
  const QRNReal3D& N = normalVersor;
  if (std::fabs(N.dot(B - A)) > tol || std::fabs(N.dot(B - origin)) > tol)
    return 0;
  for (QRNLine* c : boundaryCurves)
  {
    double t = 0.0;
    if (c->getType() == SEGMENT && c->contains(A, t, tol) && c->contains(B, t, tol))
      return 2;
    const QRNReal3D E0 = c->evaluateAt(0.0), E1 = c->evaluateAt(1.0);
    QRNReal3D* points = nullptr;
    QRNComputation computation;
    const int count = c->intersects(segment, tol, points, computation);
    const std::unique_ptr<QRNReal3D[]> owned(count > 0 ? points : nullptr);
    for (int k = 0; k < count; ++k)
    {
      const QRNReal3D& X = points[k];
      // A crossing away from the ends of both the curve and the segment means that the segment
      // passes through the boundary. Meetings at an end are let through, as the segment may just
      // touch there or pass through a corner.
      if (!samePoint(X, E0, tol) && !samePoint(X, E1, tol) && !samePoint(X, A, tol) && !samePoint(X, B, tol))
        return 0;
    }
  }
  // Five points, at 0, 0.25, 0.5, 0.75 and 1, settle what the crossings left open, such as a
  // segment joining two corners across a notch. One point outside rejects it, and one strictly
  // inside is enough for 1.
  bool inside = false;
  for (int i = 0; i <= 4; ++i)
  {
    const int r = contains(segment->evaluateAt(0.25 * i), tol);
    if (r == 0)
      return 0;
    inside = inside || r == 1;
  }
  return inside ? 1 : 2;
}

bool QRNComplexShape::equals(QRNSurface& other, double tol, bool ignoreLoops)
{
  if (other.getType() == POLYGON)
    return equals(static_cast<QRNPolygon&>(other), tol);
  if (other.getType() == COMPLEX_SHAPE)
    return equals(static_cast<QRNComplexShape&>(other), tol, ignoreLoops);
  return false;
}

// Curves are compared index by index, so the same outline started from another curve counts as
// different.
bool QRNComplexShape::equals(QRNComplexShape& other, double tol, bool ignoreLoops)
{
  if (boundaryCurves.size() != other.boundaryCurves.size())
    return false;
  for (std::size_t i = 0; i < boundaryCurves.size(); ++i)
    if (boundaryCurves[i]->equals(*other.boundaryCurves[i], tol) == 0)
      return false;
  return ignoreLoops || equalsEvaluate(other, tol);
}

bool QRNComplexShape::equals(QRNPolygon& other, double tol)
{
  const std::vector<QRNReal3D>& vertices = other.getVertices();
  const std::size_t n = vertices.size();
  if (n == 0 || boundaryCurves.size() != n)
    return false;
  for (QRNLine* c : boundaryCurves)
  {
    if (!c->isLinear())
      return false;
    const QRNReal3D S = c->evaluateAt(0.0), E = c->evaluateAt(1.0);
    bool found = false;
    // A side may match in either direction and from any starting vertex. Adding n before
    // subtracting 1 keeps the unsigned index from wrapping below zero: for k = 0 and n = 4 the
    // previous vertex is 3.
    for (std::size_t k = 0; k < n && !found; ++k)
      found = samePoint(vertices[k], S, tol) &&
              (samePoint(vertices[(k + 1) % n], E, tol) || samePoint(vertices[(k + n - 1) % n], E, tol));
    if (!found)
      return false;
  }
  return equalsEvaluate(other, tol);
}

void QRNComplexShape::move(const QRNReal3D& offset)
{
  for (QRNLine* c : boundaryCurves)
    c->move(offset);
  // A translation leaves the normal and axes alone, so loop points keep their (u, v) values.
  origin += offset;
}

void QRNComplexShape::rotate(const QRNMatrix3D& rotation)
{
  for (QRNLine* c : boundaryCurves)
    c->rotate(rotation);
  origin = rotation * origin;
  normalVersor = rotation * normalVersor;
  // Mirroring z on the frame x, y, z gives the normal -z, while x cross y is still +z. Negating
  // the second axis restores the rule, as x cross -y is -z.
  orientation = rotation * orientation;
  // A reflection would leave the frame left-handed about the new normal.
  if (rotation.determinant() < 0.0)
    orientation.setColumn(1, -orientation.column(1));
}

void QRNComplexShape::scale(double factor)
{
  for (QRNLine* c : boundaryCurves)
    c->scale(factor);
  origin *= factor;
  // The axes keep unit length, so u and v are real lengths and must scale with the curves: a loop
  // point (2, 3) becomes (4, 6) for a factor of 2.
  for (QRNBoundaryLoop& loop : boundaryLoops)
    for (QRNReal2D& p : loop.points)
      p = p * factor;
}

// Joins the curves' point lists in order. Curves giving 2 and 5 points yield 14 numbers and a
// result of 7; the caller must delete[] the array, which exists even when empty.
int QRNComplexShape::computeXYShadow(double*& coordinates, bool)
{
  std::vector<double> all;
  for (QRNLine* c : boundaryCurves)
  {
    double* xy = nullptr;
    const int count = c->computeXYShadow(xy);
    const std::unique_ptr<double[]> owned(xy);
    if (xy)
      all.insert(all.end(), xy, xy + 2 * std::max(count, 0));
  }
  coordinates = new double[all.size()];
  std::copy(all.begin(), all.end(), coordinates);
  return static_cast<int>(all.size() / 2);
}

int QRNComplexShape::intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v,
                                            double& t, double tol)
{
  if (std::fabs(direction.x) < 1e-16 && std::fabs(direction.y) < 1e-16 && std::fabs(direction.z) < 1e-16 &&
      direction.squaredNorm() < 1e-32)
    return 0;
  // Compared with tol without normalising, so the length of direction matters. A line too close to
  // parallel is rejected before u, v and t are written.
  const double a = normalVersor.dot(direction);
  if (tol > std::fabs(a))
    return 0;
  // t counts in lengths of direction: for the plane z = 0, a start at z = 5 and direction (0, 0,
  // -2) give -5 / -2 = 2.5. A hit outside the outline returns 0 but still leaves its u, v and t
  // behind.
  t = normalVersor.dot(origin - point) / a;
  const QRNReal3D X = point + t * direction;
  parametersAt(X, u, v);
  return contains(u, v, tol) != 0 ? 1 : 0;
}

bool QRNComplexShape::coarseSegmentIntersection(QRNSegment& segment, double& u, double& v)
{
  const QRNReal3D A = segment.getStart(), B = segment.getEnd();
  const double sA = normalVersor.dot(origin - A), sB = normalVersor.dot(origin - B);
  // The ends must lie strictly on opposite sides, so a segment that just touches the plane gives
  // no hit. This also keeps the division below away from zero.
  if (!(sA * sB < 0.0))
    return false;
  // With ends at z = -1 and z = 3 about the plane z = 0, sA is 1 and the divisor 4, so X lies a
  // quarter of the way along.
  const QRNReal3D X = A + (sA / normalVersor.dot(B - A)) * (B - A);
  // Only the bounding box is checked, not the outline, so a hit is just a candidate. The margin
  // matters because the box of a shape in an axis-aligned plane has almost no thickness.
  for (int k = 0; k < 3; ++k)
    if (X[k] < boundingBox.min[k] - 1e-8 || X[k] > boundingBox.max[k] + 1e-8)
      return false;
  parametersAt(X, u, v);
  return true;
}

std::vector<double> QRNComplexShape::rayBoundaryIntersections(const QRNReal3D& start, const QRNReal3D& direction,
                                                              double tol)
{
  std::vector<double> all;
  for (QRNLine* c : boundaryCurves)
  {
    std::vector<double> own;
    // The arc's closed form: the general span search can miss a crossing of an arc.
    if (c->getType() == ARC)
      static_cast<QRNArc*>(c)->intersectsStraightLine(start, direction, tol, own, false);
    else
      c->intersectsStraightLine(start, direction, tol, own);
    all.insert(all.end(), own.begin(), own.end());
  }
  std::sort(all.begin(), all.end());
  // Keeps the first and last crossings: 1, 3, 4, 7 becomes 1, 7. Gaps between them in a concave
  // outline are not reported.
  if (all.size() >= 2)
    all = {all.front(), all.back()};
  return all;
}
