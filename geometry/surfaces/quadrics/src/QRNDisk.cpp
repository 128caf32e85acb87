/*
 * Models a flat elliptical surface by a centre, two half axes and a frame whose third column is
 * the normal. The parameters u and v are lengths along the first two columns, not polar values, so
 * evaluation and inversion are plain projections. After construction or reading, init() must run
 * before anything that uses the cached normal, and it also puts the longer axis first, as the
 * radius formulas need. Containment tests for points, segments and arcs come down to one test in
 * (u, v), which checks the ellipse and then the boundary loops. Without an external loop the
 * ellipse itself serves as the boundary, for tracts, boxes and NURBS trimming alike.
 */
#include <SurfKit/QRNDisk.h>

#include <SurfKit/SurfKitRuntime.h>
#include "RecordFrame.h"
#include "QuadricHelpers.h"

#include <SurfKit/Fitting.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSCurveRep.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>
#include <SurfKit/Rotations.h>

#include <Basics/QRNComputation.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>

PainterHook QRNDisk::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Disk};

using QuadricHelpers::fullTurn;
using QuadricHelpers::halfTurn;

QRNDisk::QRNDisk(QRNSkinParameters* parameters) : QRNElementarySurface(parameters, DISK) {}

// The axes are stored as given, even if b is longer than a, and the normal is not taken from the
// frame here; init() does both jobs.
QRNDisk::QRNDisk(QRNSkinParameters* parameters, double a, double b, const QRNReal3D& c, const QRNMatrix3D& frame)
    : QRNElementarySurface(parameters, DISK, frame), minorAxis(b), majorAxis(a), center(c)
{
}

QRNDisk::QRNDisk(const QRNDisk& other) = default;

// The fields are copied by hand here but by default in the copy constructor, so a new field has to
// be added to this list or assignment will miss it.
QRNDisk& QRNDisk::operator=(const QRNDisk& other)
{
  if (this == &other)
    return *this;
  QRNElementarySurface::operator=(other);
  minorAxis = other.minorAxis;
  majorAxis = other.majorAxis;
  center = other.center;
  normal = other.normal;
  return *this;
}

QRNDisk::~QRNDisk() = default;

std::ostream& QRNDisk::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>DISK</h3>";
  out << "<b>Major axis: </b>" << majorAxis << "<br />";
  out << "<b>Minor axis: </b>" << minorAxis << "<br />";
  out << "<b>Center: </b>" << center << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

// Nothing is drawn while the hook shared by all disks holds no painter.
void QRNDisk::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNDisk::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

// The caller owns the new disk.
QRNDisk* QRNDisk::copy() const { return new QRNDisk(*this); }

// Uses the corners of the rectangle around the ellipse, so the box encloses the disk but can be
// larger. A circle of radius 1 turned by 45 degrees in its plane reaches x = 1, while its box
// reaches x = 1.414.
void QRNDisk::computeBoundingBox()
{
  const double A = majorAxis, B = minorAxis;
  const QRNReal3D corners[4] = {evaluateAt(A, B), evaluateAt(A, -B), evaluateAt(-A, B), evaluateAt(-A, -B)};
  boundingBox.min = boundingBox.max = corners[0];
  for (const QRNReal3D& p : corners)
  {
    boundingBox.min = QRNReal3D(std::min(boundingBox.min.x, p.x), std::min(boundingBox.min.y, p.y),
                                std::min(boundingBox.min.z, p.z));
    boundingBox.max = QRNReal3D(std::max(boundingBox.max.x, p.x), std::max(boundingBox.max.y, p.y),
                                std::max(boundingBox.max.z, p.z));
  }
}

bool QRNDisk::init(bool check)
{
  computeBoundingBox();
  // A refused disk returns here, before its axes are ordered and its normal is set.
  if (check && QuadricHelpers::isDegenerateBox(boundingBox, tolerance()))
    return false;
  if (minorAxis > majorAxis)
  {
    // A quarter turn about the normal puts the longer axis first.
    const QRNReal3D eu = orientation.column(0), ev = orientation.column(1);
    // Taking -ev and then eu keeps the frame right-handed, since (-ev) x eu equals eu x ev, so the
    // third column stays valid. The four corners are the same after the swap, which is why the box
    // can be computed first.
    orientation.setColumn(0, -1.0 * ev);
    orientation.setColumn(1, eu);
    std::swap(majorAxis, minorAxis);
  }
  normal = orientation.column(2);
  return true;
}

bool QRNDisk::equals(QRNSurface& surface, double tol, bool geometryOnly)
{
  if (surface.getType() != DISK)
    return false;
  QRNDisk& other = static_cast<QRNDisk&>(surface);
  if (std::fabs(majorAxis - other.majorAxis) > tol || std::fabs(minorAxis - other.minorAxis) > tol)
    return false;
  if (!center.isEqual(other.center, tol))
    return false;
  // The absolute value makes disks that face opposite ways count as equal.
  if (1.0 - std::fabs(orientation.column(2).dot(other.orientation.column(2))) > 1e-8)
    return false;
  // The direction of the long axis matters only for a true ellipse, as a circle looks the same at
  // any turn about its normal.
  if (std::fabs(majorAxis - minorAxis) > 1e-8 &&
      1.0 - std::fabs(orientation.column(0).dot(other.orientation.column(0))) > 1e-8)
    return false;
  if (geometryOnly)
    return true;
  if (boundaryLoops.size() != other.boundaryLoops.size())
    return false;
  return boundaryLoops.empty() || equalsEvaluate(other, tol);
}

// No limit is applied: values outside the ellipse give points of the same plane. Because the map
// is linear, the first derivatives are constant and the second ones vanish.
QRNReal3D QRNDisk::evaluateAt(double u, double v) { return fromFrame(center, QRNReal3D(u, v, 0.0)); }

QRNReal3D QRNDisk::uDerivativeAt(double, double) { return orientation.column(0); }

QRNReal3D QRNDisk::vDerivativeAt(double, double) { return orientation.column(1); }

bool QRNDisk::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  point = evaluateAt(u, v);
  su = orientation.column(0);
  sv = orientation.column(1);
  return true;
}

bool QRNDisk::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                            QRNReal3D& svv, QRNReal3D& suv)
{
  firstDerivativesAt(u, v, point, su, sv);
  suu = svv = suv = QRNReal3D();
  return true;
}

bool QRNDisk::curvaturesAt(double, double, double& mean, double& gauss)
{
  mean = gauss = 0.0;
  return true;
}

bool QRNDisk::principalCurvaturesAt(double, double, double& k1, double& k2)
{
  k1 = k2 = 0.0;
  return true;
}

QRNReal3D QRNDisk::normalAt(double, double) { return normal; }

// u and v receive the projection even when the point is off the plane. The result says only
// whether the point lies on the plane within the tolerance, not whether it is inside the ellipse.
bool QRNDisk::parametersAt(const QRNReal3D& point, double& u, double& v)
{
  const QRNReal3D d = point - center;
  u = d.dot(orientation.column(0));
  v = d.dot(orientation.column(1));
  return std::fabs(normal.dot(d)) <= tolerance();
}

// Returns exactly one solution, the foot of the perpendicular on the plane. It is not pulled back
// to the ellipse when it falls outside.
int QRNDisk::pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& out, double)
{
  out.clear();
  const QRNReal3D d = point - center;
  out.emplace_back(d.dot(orientation.column(0)), d.dot(orientation.column(1)));
  return 1;
}

// Gives the distance from the centre to the ellipse at a true polar angle, not at the ellipse's
// own parameter. With A = 2 and B = 1, 45 degrees gives 2 / sqrt(0.5 + 2) = 1.265. The shortcut
// for circles also catches A below B, so the axes must already be in order.
double QRNDisk::ellipseR(double angle) const
{
  const double A = majorAxis, B = minorAxis;
  if (A - B < 1e-8)
    return A;
  const double c = std::cos(angle), s = std::sin(angle);
  return A * B / std::sqrt(B * B * c * c + A * A * s * s);
}

// The same radius, found from a direction (x, y) without trigonometry; the length of (x, y)
// cancels out. At the origin of a true ellipse the quotient is 0 / 0, so the result is NaN.
double QRNDisk::ellipseR(double x, double y) const
{
  const double A = majorAxis, B = minorAxis;
  if (A - B < 1e-8)
    return A;
  return A * B * std::sqrt(x * x + y * y) / std::sqrt(B * B * x * x + A * A * y * y);
}

// A circle is exact and ignores count. A true ellipse is measured by count chords between points
// at equal polar steps, so the sum does not exceed the real length and gets closer as count grows.
double QRNDisk::arcLength(double startAngle, double sweep, int count) const
{
  if (majorAxis - minorAxis < 1e-8)
    return majorAxis * sweep;
  if (count <= 0)
    return 0.0;
  const double h = sweep / count;
  const auto at = [this](double a) { return QRNReal2D(ellipseR(a) * std::cos(a), ellipseR(a) * std::sin(a)); };
  double length = 0.0;
  QRNReal2D previous = at(startAngle);
  for (int k = 1; k <= count; ++k)
  {
    const QRNReal2D p = at(startAngle + k * h);
    length += std::hypot(p.x - previous.x, p.y - previous.y);
    previous = p;
  }
  return length;
}

void QRNDisk::addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us)
{
  if (std::fabs(v) > minorAxis)
    return;
  // Solves the ellipse equation for x at height v. With axes 10 and 5, v = 3 gives 10 * sqrt(1 -
  // 9/25) = 8, so 8 and -8 are added. At the very top or bottom, zero is added twice.
  const double x = majorAxis * std::sqrt(1.0 - v * v / (minorAxis * minorAxis));
  us.push_back(x);
  us.push_back(-x);
}

void QRNDisk::getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max)
{
  if (getExternalBoundaryLoop())
  {
    QRNSurface::getExternalBoundaryBox(min, max);
    return;
  }
  min = QRNReal2D(-majorAxis, -minorAxis);
  max = QRNReal2D(majorAxis, minorAxis);
}

int QRNDisk::getNumExternalBoundaryTracts()
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  // An untrimmed disk counts as one tract, which matches the single closed arc that
  // getExternalBoundaryTract() returns for it.
  return loop ? static_cast<int>(loop->tractSizes.size()) : 1;
}

namespace
{

// The tract index taken as an unsigned 32-bit value, reduced modulo the count.
std::size_t tractIndex(int index, std::size_t count)
{
  // The count must not be zero, so callers check for an empty list first. Index 5 of 4 tracts
  // wraps to 1.
  return static_cast<std::size_t>(static_cast<std::uint32_t>(index)) % count;
}

// The tracts lie end to end in one point list, so a tract starts after the sizes before it: with
// sizes 3, 2 and 4, tract 2 starts at point 5. Negative sizes count as zero.
std::size_t firstPointOf(const QRNBoundaryLoop& loop, std::size_t tract)
{
  std::size_t first = 0;
  for (std::size_t k = 0; k < tract; ++k)
    first += static_cast<std::size_t>(std::max(0, loop.tractSizes[k]));
  return first;
}

}  // namespace

QRNReal3D QRNDisk::getExternalBoundaryNode(int index)
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  if (!loop || loop->tractSizes.empty())
    return evaluateAt(majorAxis, 0.0);
  const std::size_t first = firstPointOf(*loop, tractIndex(index, loop->tractSizes.size()));
  // Sizes that run past the stored points fall back to the tip of the long axis, the same node an
  // untrimmed disk gives.
  if (first >= loop->points.size())
    return evaluateAt(majorAxis, 0.0);
  return evaluateAt(loop->points[first].x, loop->points[first].y);
}

QRNArc* QRNDisk::boundary() const
{
  return QuadricHelpers::closedArc(parameters, majorAxis, minorAxis, center, orientation, true);
}

QRNLine* QRNDisk::getExternalBoundaryTract(int index)
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  if (!loop)
    return boundary();
  if (loop->tractSizes.empty())
    return nullptr;
  const std::size_t tract = tractIndex(index, loop->tractSizes.size());
  const std::size_t first = firstPointOf(*loop, tract);
  const std::size_t count = static_cast<std::size_t>(std::max(0, loop->tractSizes[tract]));
  // A tract reaching beyond the point list returns null instead of a shortened curve.
  if (first + count > loop->points.size())
    return nullptr;
  std::vector<QRNReal3D> points;
  for (std::size_t k = first; k < first + count; ++k)
    points.push_back(evaluateAt(loop->points[k].x, loop->points[k].y));
  return QRNNUBSCurve::interpolate(points, 1, parameters);
}

bool QRNDisk::contains(double u, double v)
{
  // NaN at the centre of an ellipse fails the test and counts as inside.
  if (std::sqrt(u * u + v * v) > ellipseR(u, v))
    return false;
  return QRNSurface::contains(u, v);
}

// Returns 0 outside, 1 inside and 2 on an edge within the tolerance. For a radius of 5 and a
// tolerance of 0.1, r = 4.8 gives 1, 4.95 and 5.05 give 2, and 5.2 gives 0, when there are no
// loops. External loops must contain the point and the others must not. At the centre of an
// ellipse R is NaN, so both comparisons fail and the point counts as inside.
int QRNDisk::contains(double u, double v, double tol)
{
  const double r = std::sqrt(u * u + v * v), R = ellipseR(u, v);
  if (r > R + tol)
    return 0;
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    const int c = loop.contains(u, v, tol);
    if (c == 2)
      return 2;
    if ((loop.external && c == 0) || (!loop.external && c == 1))
      return 0;
  }
  return r > R - tol ? 2 : 1;
}

int QRNDisk::contains(const QRNReal3D& point, double tol)
{
  const QRNReal3D d = point - center;
  if (std::fabs(d.dot(orientation.column(2))) > tol)
    return 0;
  return contains(d.dot(orientation.column(0)), d.dot(orientation.column(1)), tol);
}

// An ellipse is convex, so two ends inside it put the whole segment inside it.
int QRNDisk::contains(QRNSegment* segment, double tol)
{
  if (!segment)
    return 0;
  return contains(segment->getStart(), tol) != 0 && contains(segment->getEnd(), tol) != 0 ? 1 : 0;
}

int QRNDisk::contains(QRNArc* arc, double tol)
{
  if (!arc)
    return 0;
  const QRNReal3D n = orientation.column(2);
  // Dividing by the arc's long axis turns the tolerance into a limit on the sine of the tilt, so
  // the farthest point of the arc leaves the plane by no more than tol. With tol 0.01 and an axis
  // of 10 the limit is 0.001.
  if (n.cross(arc->getOrientation().column(2)).norm() > tol / arc->getMajorAxis())
    return 0;
  if (std::fabs((arc->getCenter() - center).dot(n)) > tol)
    return 0;
  const QRNReal3D p0 = arc->evaluateAt(0.0), p1 = arc->evaluateAt(1.0);
  std::unique_ptr<QRNArc> rim(boundary());
  if (!rim)
    return 0;
  QRNComputation computation;
  QRNReal3D* points = nullptr;
  const int count = rim->intersects(arc, tol, points, computation);
  // The array is taken over only when there are hits, so the pointer is not relied on otherwise.
  const std::unique_ptr<QRNReal3D[]> owner(count > 0 ? points : nullptr);
  const auto differs = [](const QRNReal3D& a, const QRNReal3D& b)
  { return std::fabs(a.x - b.x) > 1e-8 || std::fabs(a.y - b.y) > 1e-8 || std::fabs(a.z - b.z) > 1e-8; };
  // The arc may meet the rim at its own ends, but a meeting point anywhere else rejects it.
  for (int k = 0; k < count; ++k)
    if (differs(points[k], p0) && differs(points[k], p1))
      return 0;
  // An arc that misses the rim may still lie wholly outside or enter a hole, so four inner points
  // at 0.2, 0.4, 0.6 and 0.8 are tested as well.
  for (int k = 1; k <= 4; ++k)
    if (contains(arc->evaluateAt(0.2 * k), tol) == 0)
      return 0;
  return 1;
}

int QRNDisk::contains(QRNLine* line, double tol)
{
  if (!line)
    return 0;
  if (line->getType() == SEGMENT)
    return contains(static_cast<QRNSegment*>(line), tol);
  if (line->getType() == ARC)
    return contains(static_cast<QRNArc*>(line), tol);
  return QRNSurface::contains(line, tol);
}

int QRNDisk::computeXYShadow(double*& coordinates, bool)
{
  // Holds eight x, y pairs, taken every 45 degrees of the ellipse parameter with z dropped. The
  // return value counts points, not doubles, and the caller must free the array.
  coordinates = new double[16];
  for (int k = 0; k < 8; ++k)
  {
    const double a = k * halfTurn / 4;
    const QRNReal3D p = evaluateAt(majorAxis * std::cos(a), minorAxis * std::sin(a));
    coordinates[2 * k] = p.x;
    coordinates[2 * k + 1] = p.y;
  }
  return 8;
}

// Boundary loops are stored relative to the centre, so they need no change.
void QRNDisk::move(const QRNReal3D& offset) { center += offset; }

void QRNDisk::rotate(const QRNMatrix3D& rotation)
{
  center = rotation * center;
  normal = rotation * normal;
  orientation = rotation * orientation;
  // A mirroring matrix leaves the frame left-handed. Flipping the third column restores it, and
  // the cached normal is flipped too so that both still agree.
  if (rotation.determinant() < 0.0)
  {
    orientation.setColumn(2, -1.0 * orientation.column(2));
    normal = -1.0 * normal;
  }
}

void QRNDisk::scale(double factor)
{
  center *= factor;
  majorAxis *= factor;
  minorAxis *= factor;
  // Loop points are lengths in the plane, not fractions of the axes, so they have to grow with the
  // disk.
  for (QRNBoundaryLoop& loop : boundaryLoops)
    for (QRNReal2D& p : loop.points)
      p = QRNReal2D(p.x * factor, p.y * factor);
}

// Appends a fan of n triangles around the centre to the grid without clearing it. Neighbours call
// rim() with the same k, so their shared corners match, and n = 24 gives steps of 15 degrees.
bool QRNDisk::computeGridFixed(int n, int)
{
  if (n < 1)
    return false;
  grid.triangles.reserve(grid.triangles.size() + static_cast<std::size_t>(n));
  const auto rim = [&](int k) { return QRNReal2D(majorAxis * std::cos(fullTurn * k / n),
                                                 minorAxis * std::sin(fullTurn * k / n)); };
  for (int k = 0; k < n; ++k)
  {
    QRNSurfaceGrid::Triangle t;
    t.params[0] = QRNReal2D(0.0, 0.0);
    t.params[1] = rim(k);
    t.params[2] = rim(k + 1);
    for (int i = 0; i < 3; ++i)
      t.points[i] = QRNSurface::evaluateAt(t.params[i]);
    t.containment = 0;
    grid.triangles.push_back(t);
  }
  return true;
}

bool QRNDisk::computeGridAdapt(int n) { return computeGridFixed(std::min(n, 24), 1); }

// Represents the disk as the flat rectangle around it, with one control point per corner, and
// leaves the round outline to a trimming curve.
bool QRNDisk::buildNURBSRep()
{
  const double A = majorAxis, B = minorAxis;
  const QRNReal3D eu = orientation.column(0), ev = orientation.column(1);
  QRNTensor<QRNReal3D, 2> net(2, 2);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      net(i, j) = center + ((2 * i - 1) * A) * eu + ((2 * j - 1) * B) * ev;
  const std::vector<double> knots = {0.0, 0.0, 1.0, 1.0};
  std::unique_ptr<QRNNUBSSurface> patch(new QRNNUBSSurface(parameters, knots, knots, net, NUBS_SURFACE));
  if (!patch->init(true))
    return false;
  nurbsRep.numUControlPoints = nurbsRep.numVControlPoints = 2;
  nurbsRep.pointStride = 3;
  nurbsRep.uKnots = nurbsRep.vKnots = {0.0f, 0.0f, 1.0f, 1.0f};
  nurbsRep.controlPoints.clear();
  // The corners are listed with u running fastest, in the order (0,0), (1,0), (0,1), (1,1).
  for (const QRNReal3D& p : {net(0, 0), net(1, 0), net(0, 1), net(1, 1)})
  {
    nurbsRep.controlPoints.push_back(static_cast<float>(p.x));
    nurbsRep.controlPoints.push_back(static_cast<float>(p.y));
    nurbsRep.controlPoints.push_back(static_cast<float>(p.z));
  }
  gridNormals(2, 2, nurbsRep.controlPoints, nurbsRep.controlNormals);
  nurbsRep.trimLoops.clear();
  if (!getExternalBoundaryLoop())
  {
    // The circle inscribed in the unit square is the ellipse on the patch.
    const float w = 0.70710677f;
    // Nine control points of a quadratic rational curve, stored as x times weight, y times weight,
    // weight. The square's corner (1, 0) with weight w therefore appears as w, 0, w. Twelve knots
    // match nine points of degree two.
    QRNNURBSCurveRep circle;
    circle.stride = 3;
    circle.knots = {0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f, 1.0f, 1.0f};
    circle.controlPoints = {0.5f, 0.0f, 1.0f, w, 0.0f, w, 1.0f, 0.5f, 1.0f, w, w, w, 0.5f, 1.0f, 1.0f,
                            0.0f, w, w, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f, w, 0.5f, 0.0f, 1.0f};
    nurbsRep.trimLoops.push_back({circle});
  }
  return buildTrimNURBSRep(patch.get());
}

bool QRNDisk::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "DISK");
  RecordGrammar::writePair(file, majorAxis, minorAxis);
  RecordGrammar::writePoint(file, center);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

// Reads the values in the order saveGeometry() writes them, but not the keyword, which must
// already be consumed. Any failed read frees the half-filled disk and returns null. The result
// still needs init().
QRNDisk* QRNDisk::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  std::unique_ptr<QRNDisk> disk(new QRNDisk(parameters));
  if (!RecordGrammar::readPair(file, disk->majorAxis, disk->minorAxis) ||
      !RecordGrammar::readPoint(file, disk->center))
    return nullptr;
  if (!RecordGrammar::readFrame(file, disk->orientation))
    return nullptr;
  return disk.release();
}
