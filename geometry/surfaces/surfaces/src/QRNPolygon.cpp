/*
 * Implements a flat polygon as a surface: a closed ring of vertices yields a plane, a frame and a
 * bounding box, and most queries then work in two coordinates measured along the frame's axes from
 * origin. init derives these values and has to run after the vertices are set, before anything
 * that reads the plane or frame. Containment of points in space projects onto the plane and
 * continues in the parameter version, which segments and arcs reach through sampled points.
 * Boundary queries prefer an external boundary loop and fall back to the vertex ring when there is
 * none.
 */
#include <SurfKit/QRNPolygon.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/Fitting.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/PolygonHelpers2D.h>
#include <SurfKit/QRNArc.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>
#include <SurfKit/Rotations.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>

// Drawing goes through the hook registered for polygons; while none is set, both draw methods do
// nothing.
PainterHook QRNPolygon::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Polygon};

QRNPolygon::QRNPolygon(QRNSkinParameters* parameters) : QRNSurface(parameters, POLYGON) {}

// Stores the vertices only; the plane, the frame and the box are not derived until init runs.
QRNPolygon::QRNPolygon(QRNSkinParameters* parameters, const std::vector<QRNReal3D>& points)
    : QRNSurface(parameters, POLYGON), vertices(points)
{
}

// Reserves n vertices to be filled in before init; a negative n gives an empty polygon.
QRNPolygon::QRNPolygon(QRNSkinParameters* parameters, int n)
    : QRNSurface(parameters, POLYGON), vertices(static_cast<std::size_t>(std::max(n, 0)))
{
}

QRNPolygon::QRNPolygon(const QRNPolygon& other)
    : QRNSurface(other), vertices(other.vertices), origin(other.origin), normalVersor(other.normalVersor),
      orientation(other.orientation)
{
}

QRNPolygon& QRNPolygon::operator=(const QRNPolygon& other)
{
  if (this == &other)
    return *this;
  QRNSurface::operator=(other);
  vertices = other.vertices;
  origin = other.origin;
  normalVersor = other.normalVersor;
  orientation = other.orientation;
  return *this;
}

QRNPolygon::~QRNPolygon() = default;

// Without parameters the tolerance is 0, so parametersAt then reports success only for points
// exactly on the plane.
double QRNPolygon::tolerance() const { return parameters ? parameters->tolerance : 0.0; }

std::ostream& QRNPolygon::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>POLYGON</h3>";
  out << "<b>N. vertices: </b>" << vertices.size() << "<br />";
  out << "<b>Vertices: </b><br />" << vertices;
  return out;
}

void QRNPolygon::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNPolygon::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNPolygon* QRNPolygon::copy() const { return new QRNPolygon(*this); }

// Only the vertices are written, since init can derive the plane and frame from them again.
// readGeometry starts at the count, so the keyword must already have been consumed when it is
// called.
bool QRNPolygon::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "POLYGON");
  RecordGrammar::writeCount(file, static_cast<int>(vertices.size()));
  for (const QRNReal3D& v : vertices)
    RecordGrammar::writePoint(file, v);
  return true;
}

// The caller owns the returned polygon and still has to call init on it. A bad count or an
// unreadable point gives null.
QRNSurface* QRNPolygon::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  int count = 0;
  if (!file || !RecordGrammar::readCount(file, count) || count < 0)
    return nullptr;
  // The count comes from the file: a vertex takes at least 7 bytes ("(0,0,0)"),
  // so a count the rest of the file cannot hold is refused before allocating.
  const long here = std::ftell(file);
  // The file position is put back after measuring, or the points would be read from the end. A
  // count of 100 needs at least 700 bytes, so it is refused with 500 left; the product is taken in
  // 64 bits so that a large count cannot overflow it. A stream that cannot be positioned gets a
  // fixed ceiling of 1048576 vertices instead.
  if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0)
  {
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    if (end >= 0 && static_cast<long long>(count) * 7 > static_cast<long long>(end - here))
      return nullptr;
  }
  else if (count > (1 << 20))
    return nullptr;
  std::vector<QRNReal3D> points(static_cast<std::size_t>(count));
  for (QRNReal3D& p : points)
    if (!RecordGrammar::readPoint(file, p))
      return nullptr;
  return new QRNPolygon(parameters, points);
}

void QRNPolygon::computeBoundingBox()
{
  // The box starts inverted so that the first vertex sets both corners. With no vertices it would
  // stay inverted, which init avoids by refusing an empty polygon beforehand.
  boundingBox.min = QRNReal3D(DBL_MAX, DBL_MAX, DBL_MAX);
  boundingBox.max = QRNReal3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
  for (const QRNReal3D& v : vertices)
    for (int k = 0; k < 3; ++k)
    {
      boundingBox.min[k] = std::min(boundingBox.min[k], v[k]);
      boundingBox.max[k] = std::max(boundingBox.max[k], v[k]);
    }
}

// Returns 0 when no plane can be fitted, 1 when the vertices lie on it within the tolerance and 2
// when at least one is farther off. init rejects only 0, so a slightly warped polygon is still
// accepted.
int QRNPolygon::computeNormalVersor()
{
  QRNReal3D centroid;
  if (!fitPlane(vertices, centroid, normalVersor))
    return 0;
  const QRNReal3D N = normalVersor;
  // The first vertex is dropped onto the fitted plane, so origin lies on the plane even when that
  // vertex does not.
  origin = vertices[0] - N * N.dot(vertices[0] - centroid);
  const double tol = tolerance();
  int result = 1;
  double sum = 0.0;
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i)
  {
    const QRNReal3D& previous = vertices[(i + n - 1) % n];
    const QRNReal3D& current = vertices[i];
    // The terms add up to twice the signed area seen along N. The unit square (0,0), (1,0), (1,1),
    // (0,1) gives 2 about +z and the reverse order gives -2; a negative sum flips the normal, so
    // the vertices run counterclockwise about it.
    sum += N.dot((previous - origin).cross(current - origin));
    if (std::fabs(N.dot(current - origin)) > tol)
      result = 2;
  }
  if (sum < 0.0)
    normalVersor = -normalVersor;
  return result;
}

// Builds a right-handed frame with u along the first edge, flattened into the plane, and N as its
// third column. It relies on the normal's final sign, so computeNormalVersor has to come first.
bool QRNPolygon::computeOrientation()
{
  const QRNReal3D N = normalVersor;
  QRNReal3D d = vertices.size() > 1 ? vertices[1] - vertices[0] : QRNReal3D();
  d = (d - N * N.dot(d)).versor();
  // A unit direction has squared length 1, so a value under 0.5 means the first edge gave no
  // direction, and a frame built from the normal alone is used.
  if (d.squaredNorm() < 0.5)
  {
    orientation = frameFromNormal(N);
    return true;
  }
  orientation = QRNMatrix3D(d, N.cross(d).versor(), N);
  return true;
}

// The order matters: the size check reads the box, and the orientation reads the normal. On
// failure the values derived so far are kept, so a false result means the frame must not be relied
// on.
bool QRNPolygon::init(bool checkSize)
{
  if (vertices.empty())
    return false;
  computeBoundingBox();
  if (checkSize)
  {
    // Refuses a polygon whose box diagonal is shorter than the tolerance. With a tolerance of 0
    // the strict comparisons never hold and nothing is refused here.
    const double t = tolerance();
    const QRNReal3D d = boundingBox.max - boundingBox.min;
    if (std::fabs(d.x) < t && std::fabs(d.y) < t && std::fabs(d.z) < t && d.squaredNorm() < t * t)
      return false;
  }
  if (computeNormalVersor() == 0)
    return false;
  return computeOrientation();
}

// Fits a plane of its own instead of using the stored one, so it works before init and judges by
// the caller's tol.
bool QRNPolygon::isPlanar(double tol)
{
  QRNReal3D centroid, normal;
  if (!fitPlane(vertices, centroid, normal))
    return false;
  for (const QRNReal3D& v : vertices)
    if (std::fabs(normal.dot(v - centroid)) > tol)
      return false;
  return true;
}

// Returns true only when no vertex had to move. False covers both a failed fit and a polygon that
// has just been flattened, so it does not by itself mean failure.
bool QRNPolygon::makePlanar()
{
  QRNReal3D centroid, normal;
  if (!fitPlane(vertices, centroid, normal))
    return false;
  bool moved = false;
  for (QRNReal3D& v : vertices)
  {
    const double d = normal.dot(v - centroid);
    if (std::fabs(d) > 1e-8)
    {
      // Removes the component along the normal, which drops the vertex perpendicularly onto the
      // plane.
      v = v - normal * d;
      moved = true;
    }
  }
  if (!moved)
    return true;
  // The moved vertices make the stored plane, frame and box stale, so they are derived again.
  init(true);
  return false;
}

namespace
{
// The cross product of two unit directions vanishes: collinear edges or a zero-length one.
bool collinear(const QRNReal3D& a, const QRNReal3D& b, bool inclusive)
{
  // For unit directions the length of the cross product is the sine of the angle between them, so
  // opposite directions count as collinear too. inclusive matters only for values exactly at the
  // limit.
  const QRNReal3D c = a.cross(b);
  if (inclusive)
    return std::fabs(c.x) <= 1e-8 && std::fabs(c.y) <= 1e-8 && std::fabs(c.z) <= 1e-8 && c.squaredNorm() <= 1e-16;
  return std::fabs(c.x) < 1e-8 && std::fabs(c.y) < 1e-8 && std::fabs(c.z) < 1e-8 && c.squaredNorm() < 1e-16;
}

bool samePoint(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  // The component tests are a quick way out; the squared distance decides. That last test is
  // strict, so with tol 0 even identical points do not count as the same.
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol;
}
}

bool QRNPolygon::isSimplifiable()
{
  const std::size_t n = vertices.size();
  if (n < 2)
    return true;
  QRNReal3D previous = (vertices[1] - vertices[0]).versor();
  for (std::size_t i = 1; i < n; ++i)
  {
    const QRNReal3D current = (vertices[(i + 1) % n] - vertices[i]).versor();
    if (collinear(previous, current, false))
      return true;
    previous = current;
  }
  return false;
}

// Builds a new polygon from the vertices where the outline turns and leaves this one unchanged.
// From (0,0), (1,0), (2,0), (2,2), (0,2) the vertex (1,0) is dropped. The caller owns the result,
// which is null when what remains does not pass init; boundary loops are not carried over.
QRNPolygon* QRNPolygon::simplify()
{
  const std::size_t n = vertices.size();
  if (n < 2)
    return nullptr;
  std::vector<QRNReal3D> kept;
  QRNReal3D previous = (vertices[0] - vertices[n - 1]).versor();
  for (std::size_t i = 0; i < n; ++i)
  {
    const QRNReal3D current = (vertices[(i + 1) % n] - vertices[i]).versor();
    if (!collinear(previous, current, true))
      kept.push_back(vertices[i]);
    previous = current;
  }
  std::unique_ptr<QRNPolygon> result(new QRNPolygon(parameters, kept));
  if (!result->init(true))
    return nullptr;
  return result.release();
}

// Lays an edge on the given line by sliding both its ends along the neighbouring edges. With the
// line y = 0, an edge at y = 0.01 between two vertical neighbours and tol 0.1, both ends slide by
// 0.01 onto the line. An edge is skipped when either end has no single crossing or would slide
// farther than tol.
bool QRNPolygon::stretchOnto(const QRNReal3D& point, const QRNReal3D& direction, double tol)
{
  const std::size_t n = vertices.size();
  if (n == 0)
    return false;
  bool changed = false;
  for (std::size_t k = 0; k < n; ++k)
  {
    const std::size_t before = (k + n - 1) % n, next = (k + 1) % n, after = (k + 2) % n;
    const QRNReal3D d1 = (vertices[before] - vertices[k]).versor();
    double s1 = 0.0, l1 = 0.0;
    if (intersectLines(vertices[k], d1, point, direction, s1, l1, tol) != 1 || std::fabs(s1) > tol)
      continue;
    const QRNReal3D X1 = vertices[k] + s1 * d1;
    // The new corner must not be nearer to the far end of the neighbouring edge than to the vertex
    // it replaces, otherwise that edge would shrink to almost nothing or turn round.
    if ((X1 - vertices[k]).squaredNorm() > (X1 - vertices[before]).squaredNorm())
      continue;
    const QRNReal3D d2 = (vertices[after] - vertices[next]).versor();
    double s2 = 0.0, l2 = 0.0;
    if (intersectLines(vertices[next], d2, point, direction, s2, l2, tol) != 1 || std::fabs(s2) > tol)
      continue;
    const QRNReal3D X2 = vertices[next] + s2 * d2;
    if ((X2 - vertices[next]).squaredNorm() > (X2 - vertices[after]).squaredNorm())
      continue;
    // Both ends are written only after both have passed, so an edge is never moved at one end
    // alone. Later rounds of the loop already work with the moved vertices.
    vertices[k] = X1;
    vertices[next] = X2;
    changed = true;
  }
  return changed ? init(true) : false;
}

// u and v are lengths along the frame axes and are not limited to the outline; whether a pair lies
// inside is for contains to say.
QRNReal3D QRNPolygon::evaluateAt(double u, double v) { return origin + u * uAxis() + v * vAxis(); }
QRNReal3D QRNPolygon::uDerivativeAt(double, double) { return uAxis(); }
QRNReal3D QRNPolygon::vDerivativeAt(double, double) { return vAxis(); }

bool QRNPolygon::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  point = evaluateAt(u, v);
  su = uAxis();
  sv = vAxis();
  return true;
}

bool QRNPolygon::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                               QRNReal3D& svv, QRNReal3D& suv)
{
  firstDerivativesAt(u, v, point, su, sv);
  suu = svv = suv = QRNReal3D();
  return true;
}

bool QRNPolygon::curvaturesAt(double, double, double& mean, double& gauss)
{
  mean = gauss = 0.0;
  return true;
}

bool QRNPolygon::principalCurvaturesAt(double, double, double& k1, double& k2)
{
  k1 = k2 = 0.0;
  return true;
}

QRNReal3D QRNPolygon::normalAt(double, double) { return normalVersor; }

// u and v are written even when the result is false; they then belong to the point's perpendicular
// projection onto the plane.
bool QRNPolygon::parametersAt(const QRNReal3D& point, double& u, double& v)
{
  const QRNReal3D d = point - origin;
  u = uAxis().dot(d);
  v = vAxis().dot(d);
  return std::fabs(normalVersor.dot(d)) <= tolerance();
}

// A plane has exactly one parameter pair for a projected point, so the list is replaced by a
// single entry and the tolerance plays no part.
int QRNPolygon::pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& parameters, double)
{
  parameters.clear();
  parameters.push_back(parametricPointAt(point));
  return 1;
}

// Appends the u values where the line v = w0 meets the vertex ring, without clearing or sorting
// us. The edge from (0,0) to (2,4) with w0 = 1 gives d = 0.25 and u = 0.5. Both edge ends are
// inclusive, so a crossing at a shared vertex can be appended twice.
void QRNPolygon::addCanonicalHorizontalBoundaryIntersections(double w0, std::vector<double>& us)
{
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i)
  {
    const QRNReal2D a = parametricPointAt(vertices[i]), b = parametricPointAt(vertices[(i + 1) % n]);
    // An edge almost parallel to the line is left out, as the division below would blow up; its
    // neighbours still report the shared vertices.
    if (std::fabs(b.y - a.y) < 1e-8)
      continue;
    const double d = (w0 - a.y) / (b.y - a.y);
    if (d >= 0.0 && d <= 1.0)
      us.push_back(a.x + d * (b.x - a.x));
  }
}

void QRNPolygon::getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max)
{
  if (getExternalBoundaryLoop())
  {
    QRNSurface::getExternalBoundaryBox(min, max);
    return;
  }
  // Without an external loop the projected vertices bound the region; an empty polygon leaves the
  // box inverted.
  min = QRNReal2D(DBL_MAX, DBL_MAX);
  max = QRNReal2D(-DBL_MAX, -DBL_MAX);
  for (const QRNReal3D& vertex : vertices)
  {
    const QRNReal2D p = parametricPointAt(vertex);
    min = QRNReal2D(std::min(min.x, p.x), std::min(min.y, p.y));
    max = QRNReal2D(std::max(max.x, p.x), std::max(max.y, p.y));
  }
}

int QRNPolygon::getNumExternalBoundaryTracts()
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getNumExternalBoundaryTracts();
  // One tract per vertex, since the ring closes from the last vertex to the first.
  return static_cast<int>(vertices.size());
}

QRNLine* QRNPolygon::getExternalBoundaryTract(int index)
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getExternalBoundaryTract(index);
  const std::size_t n = vertices.size();
  if (n == 0)
    return nullptr;
  // The unsigned remainder brings every int into the range 0 to n - 1, so on four vertices index 5
  // gives tract 1. n was checked before, as a remainder by zero is undefined.
  const std::size_t i = static_cast<std::uint32_t>(index) % n;
  std::unique_ptr<QRNSegment> tract(new QRNSegment(parameters, vertices[i], vertices[(i + 1) % n]));
  // The tract is built anew on each call; when init refuses it, the unique_ptr frees it and the
  // result is null.
  if (!tract->init(true))
    return nullptr;
  return tract.release();
}

QRNReal3D QRNPolygon::getExternalBoundaryNode(int index)
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getExternalBoundaryNode(index);
  const std::size_t n = vertices.size();
  if (n == 0)
    return QRNReal3D();
  return vertices[static_cast<std::uint32_t>(index) % n];
}

// The outline is cut into triangles in parameter space and each corner is then lifted into space.
// n only has to be positive; it sets no density, because a flat face is exact with any
// triangulation.
bool QRNPolygon::computeGridAdapt(int n)
{
  if (n < 1)
    return false;
  std::vector<QRNReal2D> outline;
  outline.reserve(vertices.size());
  for (const QRNReal3D& v : vertices)
    outline.push_back(parametricPointAt(v));
  const std::vector<QRNReal2D> corners = triangulatePolygon2D(outline);
  // Corners come in threes. Writing the test as i + 2 < size avoids the unsigned wrap that size -
  // 2 would give for an empty list.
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

// A point has to pass both the vertex ring and the base class's own test.
bool QRNPolygon::contains(double u, double v)
{
  if (vertices.empty())
    return false;
  std::vector<QRNReal2D> outline;
  outline.reserve(vertices.size());
  for (const QRNReal3D& vertex : vertices)
    outline.push_back(parametricPointAt(vertex));
  return QRNReal2D(u, v).isInPolygon(outline.data(), static_cast<int>(outline.size())) && QRNSurface::contains(u, v);
}

// Returns 0 for outside, 1 for inside and 2 for on the boundary. Loops are asked first: a point on
// a loop gives 2 at once, one outside an external loop or within an inner loop gives 0. With an
// external loop the vertices are not consulted; with inner loops alone the vertex ring still
// decides.
int QRNPolygon::contains(double u, double v, double tol)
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
  // The triangles read below come from the grid, so it has to be computed first.
  computeGrid();
  int result = 0;
  const QRNReal2D p(u, v);
  for (const QRNSurfaceGrid::Triangle& t : grid.triangles)
    if (QRNMath::isPointInTriangle(p, t.params[0], t.params[1], t.params[2], 1e-8))
    {
      result = 1;
      break;
    }
  const QRNReal3D P = evaluateAt(u, v);
  const std::size_t n = vertices.size();
  // Runs even after a triangle has matched, because the boundary takes precedence over the inside.
  // A point just outside the ring but within tol of an edge also gives 2.
  for (std::size_t i = 0; i < n; ++i)
    if (pointSegmentDistance(P, vertices[i], vertices[(i + 1) % n], nullptr) < tol)
      return 2;
  return result;
}

int QRNPolygon::contains(const QRNReal3D& point, double tol)
{
  // The distance to the plane is judged by the caller's tol, which is why the result of
  // parametersAt, based on the polygon's own tolerance, is ignored below.
  if (std::fabs(normalVersor.dot(point - origin)) > tol)
    return 0;
  double u = 0.0, v = 0.0;
  parametersAt(point, u, v);
  return contains(u, v, tol);
}

int QRNPolygon::contains(QRNLine* curve, double tol)
{
  if (!curve)
    return 0;
  // The type tag justifies the static casts; segments and arcs get their own tests and other
  // curves go to the base class.
  if (curve->getType() == SEGMENT)
    return contains(static_cast<QRNSegment*>(curve), tol);
  if (curve->getType() == ARC)
    return contains(static_cast<QRNArc*>(curve), tol);
  return QRNSurface::contains(curve, tol);
}

// Returns 2 when the segment runs along one edge, 1 when it stays within the region and 0
// otherwise.
int QRNPolygon::contains(QRNSegment* segment, double tol)
{
  if (!segment)
    return 0;
  const QRNReal3D A = segment->getStart(), B = segment->getEnd();
  const QRNReal3D& N = normalVersor;
  // B on the plane and B - A parallel to it together put the whole segment in the plane.
  if (std::fabs(N.dot(B - A)) > tol || std::fabs(N.dot(B - origin)) > tol)
    return 0;
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i)
  {
    const QRNReal3D& E0 = vertices[i];
    const QRNReal3D& E1 = vertices[(i + 1) % n];
    QRNSegment edge(parameters, E0, E1);
    edge.init(false);
    double t = 0.0;
    // An edge is straight, so holding both ends means holding everything between them.
    if (edge.contains(A, t, tol) && edge.contains(B, t, tol))
      return 2;
    QRNReal3D* points = nullptr;
    QRNComputation computation;
    const int count = edge.intersects(segment, tol, points, computation);
    const std::unique_ptr<QRNReal3D[]> owned(count > 0 ? points : nullptr);
    for (int k = 0; k < count; ++k)
    {
      const QRNReal3D& X = points[k];
      // Only a crossing away from the ends of both the edge and the segment proves that the
      // segment leaves the region; touching at an end is allowed.
      if (!samePoint(X, E0, tol) && !samePoint(X, E1, tol) && !samePoint(X, A, tol) && !samePoint(X, B, tol))
        return 0;
    }
  }
  // A segment joining two vertices across a notch has no crossing that counts above, yet lies
  // outside; the points at 0, 0.25, 0.5, 0.75 and 1 are there to catch such cases.
  for (int i = 0; i <= 4; ++i)
    if (contains(segment->evaluateAt(0.25 * i), tol) == 0)
      return 0;
  return 1;
}

// Same scheme as for a segment, but without a boundary code: the result is 1 or 0, even for an arc
// that touches an edge.
int QRNPolygon::contains(QRNArc* arc, double tol)
{
  if (!arc)
    return 0;
  const QRNReal3D& N = normalVersor;
  // Compares the third axis of the arc's frame with the normal, whichever way it points. The
  // planes may differ by about 0.00014 radians, after which one point on the plane is enough.
  if (std::fabs(N.dot(arc->getOrientation().column(2))) < 1.0 - 1e-8)
    return 0;
  const QRNReal3D S = arc->evaluateAt(0.0), E = arc->evaluateAt(1.0);
  if (std::fabs(N.dot(S - origin)) > tol)
    return 0;
  const auto differs = [](const QRNReal3D& a, const QRNReal3D& b)
  { return std::fabs(a.x - b.x) > 1e-8 || std::fabs(a.y - b.y) > 1e-8 || std::fabs(a.z - b.z) > 1e-8; };
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i)
  {
    const QRNReal3D& E0 = vertices[i];
    const QRNReal3D& E1 = vertices[(i + 1) % n];
    QRNSegment edge(parameters, E0, E1);
    edge.init(false);
    QRNReal3D* points = nullptr;
    QRNComputation computation;
    const int count = edge.intersects(arc, tol, points, computation);
    const std::unique_ptr<QRNReal3D[]> owned(count > 0 ? points : nullptr);
    for (int k = 0; k < count; ++k)
    {
      const QRNReal3D& X = points[k];
      if (differs(X, E0) && differs(X, E1) && differs(X, S) && differs(X, E))
        return 0;
    }
  }
  // Samples at 0.2, 0.4, 0.6 and 0.8 leave out the ends, which may lie on the boundary.
  for (int i = 1; i <= 4; ++i)
    if (contains(arc->evaluateAt(0.2 * i), tol) == 0)
      return 0;
  return 1;
}

bool QRNPolygon::equals(QRNSurface& other, double tol, bool ignoreLoops)
{
  if (other.getType() != POLYGON)
    return false;
  return equals(static_cast<QRNPolygon&>(other), tol, ignoreLoops);
}

// Two rings are equal when they hold the same vertices in the same cyclic order, from any starting
// vertex and in either direction. A, B, C, D equals C, B, A, D: A is found at index 2, and
// stepping backward from there meets B, C and D.
bool QRNPolygon::equals(QRNPolygon& other, double tol, bool ignoreLoops)
{
  const std::size_t n = vertices.size();
  if (n == 0 || other.vertices.size() != n)
    return false;
  const auto same = [tol](const QRNReal3D& a, const QRNReal3D& b) { return samePoint(a, b, tol); };
  std::size_t start = n;
  for (std::size_t i = 0; i < n && start == n; ++i)
    if (same(vertices[0], other.vertices[i]))
      start = i;
  if (start == n)
    return false;
  // The walking direction is fixed by the first vertex that matches only one
  // way; every vertex must then match that way (a reordering is not equal).
  int direction = 0;
  for (std::size_t j = 1; j < n; ++j)
  {
    const bool forward = same(vertices[j], other.vertices[(start + j) % n]);
    const bool backward = same(vertices[j], other.vertices[(start + n - j) % n]);
    if (direction == 0)
    {
      if (!forward && !backward)
        return false;
      if (forward != backward)
        direction = forward ? 1 : -1;
    }
    else if (!(direction > 0 ? forward : backward))
      return false;
  }
  if (ignoreLoops || boundaryLoops.empty())
    return true;
  return equalsEvaluate(other, tol);
}

// The frame travels with the vertices, so parameter values, and with them the loops, keep their
// meaning.
void QRNPolygon::move(const QRNReal3D& offset)
{
  for (QRNReal3D& v : vertices)
    v += offset;
  origin += offset;
}

// Turns the polygon about the global origin. The frame turns along with it, so the loops in
// parameter space need no change.
void QRNPolygon::rotate(const QRNMatrix3D& rotation)
{
  for (QRNReal3D& v : vertices)
    v = rotation * v;
  origin = rotation * origin;
  normalVersor = rotation * normalVersor;
  orientation = rotation * orientation;
  // A reflection would leave the frame left-handed about the new normal.
  if (rotation.determinant() < 0.0)
    orientation.setColumn(1, -orientation.column(1));
}

void QRNPolygon::scale(double factor)
{
  for (QRNReal3D& v : vertices)
    v *= factor;
  origin *= factor;
  // u and v are lengths, so the loops have to grow with the vertices: with factor 2 a loop point
  // (1, 3) becomes (2, 6). The axes and the normal are directions and stay as they are.
  for (QRNBoundaryLoop& loop : boundaryLoops)
    for (QRNReal2D& p : loop.points)
      p = p * factor;
}

// Drops z and stores x and y in turn. The result counts vertices, not numbers, so four vertices
// give 4 and an array of eight doubles; the caller frees it with delete[], even when the count is
// 0.
int QRNPolygon::computeXYShadow(double*& coordinates, bool)
{
  const std::size_t n = vertices.size();
  coordinates = new double[2 * n];
  for (std::size_t i = 0; i < n; ++i)
  {
    coordinates[2 * i] = vertices[i].x;
    coordinates[2 * i + 1] = vertices[i].y;
  }
  return static_cast<int>(n);
}

void QRNPolygon::getTriad(QRNReal3D& centre, QRNReal3D& uAxisOut, QRNReal3D& vAxisOut, QRNReal3D& normal)
{
  // The centre of the box need not lie on the plane; taking its parameters and evaluating them
  // again projects it there.
  centre = 0.5 * (boundingBox.min + boundingBox.max);
  double u = 0.0, v = 0.0;
  parametersAt(centre, u, v);
  firstDerivativesAt(u, v, centre, uAxisOut, vAxisOut);
  // The cross product is taken while the axes still have unit length, so scaling by L afterwards
  // gives three arrows of equal length.
  normal = uAxisOut.cross(vAxisOut);
  const QRNReal3D extent = boundingBox.max - boundingBox.min;
  // The arrows measure 15 percent of the largest box side: a box of 10 by 4 by 0 gives 1.5.
  const double L = 0.15 * std::max(std::fabs(extent.x), std::max(std::fabs(extent.y), std::fabs(extent.z)));
  uAxisOut *= L;
  vAxisOut *= L;
  normal *= L;
}
