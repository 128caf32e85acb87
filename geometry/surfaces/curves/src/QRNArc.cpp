/*
 * Describes an arc of an ellipse by two half axes, a start angle, a signed sweep, a centre and a
 * frame whose columns are the x axis, the y axis and the normal. A parameter t in [0, 1] maps
 * linearly to a polar angle, which ellipseXY turns into plane coordinates and place carries into
 * space; parameterAt goes back through angle and parameterOfAngle. Constructors, move, rotate and
 * scale just set these fields. init then brings axes and angles into range, rebuilds the box and
 * resets the length, so it belongs after such a change.
 */
#include <SurfKit/QRNArc.h>

#include <SurfKit/SurfKitRuntime.h>
#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/RecordGrammar.h>
#include <SurfKit/Rotations.h>

#include "RecordFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

PainterHook QRNArc::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Arc};

namespace {

constexpr double twoPi = 2.0 * M_PI;

// A remainder of whole turns for huge values, where adding or subtracting
// turns one at a time would never end (or not change the value).
double fewTurns(double x)
{
  return std::fabs(x) > 64.0 * twoPi ? std::fmod(x, twoPi) : x;
}

}  // namespace

QRNArc::QRNArc(QRNSkinParameters* record) : QRNLine(record, ARC) {}

// Values are stored as given: a negative sweep or a minor axis longer than the major one stays
// until init runs.
QRNArc::QRNArc(QRNSkinParameters* record, double a, double b, double start, double sweep, const QRNReal3D& c,
               const QRNMatrix3D& frame)
    : QRNLine(record, ARC), majorAxis(a), minorAxis(b), startAngle(start), sweepAngle(sweep), center(c),
      orientation(frame)
{
}

QRNArc::QRNArc(const QRNArc& other)
    : QRN::CompGeom::Utility::Object(other), QRNLine(other), majorAxis(other.majorAxis),
      minorAxis(other.minorAxis), startAngle(other.startAngle), sweepAngle(other.sweepAngle), center(other.center),
      orientation(other.orientation)
{
}

QRNArc& QRNArc::operator=(const QRNArc& other)
{
  if (this != &other) {
    QRNLine::operator=(other);
    majorAxis = other.majorAxis;
    minorAxis = other.minorAxis;
    startAngle = other.startAngle;
    sweepAngle = other.sweepAngle;
    center = other.center;
    orientation = other.orientation;
  }
  return *this;
}

QRNArc::~QRNArc() = default;

std::ostream& QRNArc::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>ARC</h3>";
  out << "<b>Major axis: </b>" << majorAxis << "<br />";
  out << "<b>Minor axis: </b>" << minorAxis << "<br />";
  out << "<b>Start angle: </b>" << startAngle << "<br />";
  out << "<b>Sweep angle: </b>" << sweepAngle << "<br />";
  out << "<b>Center: </b>" << center << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

void QRNArc::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNArc::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNArc* QRNArc::copy() const
{
  return new QRNArc(*this);
}

bool QRNArc::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "ARC");
  RecordGrammar::writePair(file, majorAxis, minorAxis);
  RecordGrammar::writePair(file, startAngle, sweepAngle);
  RecordGrammar::writePoint(file, center);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

// Reads the fields in the order saveGeometry writes them after the keyword, which is not consumed
// here. The new arc belongs to the caller and has not been through init.
QRNLine* QRNArc::readGeometry(std::FILE* file, QRNSkinParameters* record)
{
  double a = 0, b = 0, start = 0, sweep = 0;
  QRNReal3D c;
  QRNReal3D rows[3];
  // A short line would leave fields at zero and pass as a valid curve.
  if (!RecordGrammar::readPair(file, a, b) || !RecordGrammar::readPair(file, start, sweep) ||
      !RecordGrammar::readPoint(file, c))
    return nullptr;
  for (QRNReal3D& row : rows)
    if (!RecordGrammar::readTriple(file, row))
      return nullptr;
  QRNMatrix3D frame(rows[0].x, rows[0].y, rows[0].z, rows[1].x, rows[1].y, rows[1].z, rows[2].x, rows[2].y,
                    rows[2].z);
  // Nearly dependent columns would orthonormalise to rounding noise: no frame.
  const double volume = frame.column(0).norm() * frame.column(1).norm() * frame.column(2).norm();
  // Measured against the product of the column lengths, the determinant judges directions and not
  // size. Written as a negation, the test also refuses NaN.
  if (!(std::fabs(frame.determinant()) > 1e-6 * volume))
    return nullptr;
  orthonormalize(frame);
  // A column too short to keep (1e-17 beside a unit one passes the test
  // above) orthonormalises to zero: that frame would be written and refused.
  if (!(std::fabs(frame.determinant()) > 0.5))
    return nullptr;
  return new QRNArc(record, a, b, start, sweep, c, frame);
}

namespace {

// The polar radius of the ellipse for the cosine and sine of the angle.
double radiusFor(double a, double b, double c, double s)
{
  // The angle is polar, not the eccentric anomaly: with a = 2 and b = 1, 45 degrees gives 2 /
  // sqrt(0.5 + 2) = 1.265.
  const double r = a * b / std::sqrt(b * b * c * c + a * a * s * s);
  return std::isfinite(r) ? r : (a + b) / 2.0;
}

}  // namespace

double QRNArc::radiusAt(double theta) const
{
  return radiusFor(majorAxis, minorAxis, std::cos(theta), std::sin(theta));
}

void QRNArc::ellipseXY(double theta, double* x, double* y) const
{
  // One cosine and one sine serve the radius and the point.
  const double c = std::cos(theta), s = std::sin(theta);
  const double r = radiusFor(majorAxis, minorAxis, c, s);
  if (x)
    *x = r * c;
  if (y)
    *y = r * s;
}

QRNReal3D QRNArc::place(double x, double y) const
{
  return center + orientation * QRNReal3D(x, y, 0.0);
}

QRNReal3D QRNArc::pointAtAngle(double theta) const
{
  double x = 0, y = 0;
  ellipseXY(theta, &x, &y);
  return place(x, y);
}

double QRNArc::angle(const QRNReal3D& p) const
{
  const QRNReal3D d = p - center;
  return polarAngle(d.dot(orientation.column(0)), d.dot(orientation.column(1)));
}

// The order matters: the axis swap and the sweep flip both change startAngle, so its reduction to
// [0, 2π) follows them, and the box needs the final values. Without check the result is true
// whatever the values.
bool QRNArc::init(bool check)
{
  if (minorAxis > majorAxis) {
    // The old y axis becomes the x axis: the points stay, the angles turn by π/2.
    orientation = orientation * QRNMatrix3D(0, 1, 0, -1, 0, 0, 0, 0, 1);
    startAngle += M_PI / 2.0;
    std::swap(majorAxis, minorAxis);
  }
  if (sweepAngle < 0) {
    // Mirroring the frame in its y axis runs the same points the other way round.
    sweepAngle = -sweepAngle;
    startAngle = M_PI - startAngle;
    orientation.setColumn(0, -orientation.column(0));
    // The normal flips with the x axis to keep the frame's handedness. Start 0 and sweep -π/2
    // become start π and sweep π/2, and the arc still ends on the negative y axis.
    orientation.setColumn(2, -orientation.column(2));
  }
  if (std::isfinite(sweepAngle) && sweepAngle > twoPi) {
    sweepAngle = fewTurns(sweepAngle);
    // Strictly greater, so a closed ellipse keeps its full turn: 4π comes down to 2π, not to 0.
    while (sweepAngle > twoPi)
      sweepAngle -= twoPi;
  }
  if (std::isfinite(startAngle)) {
    startAngle = fewTurns(startAngle);
    while (startAngle >= twoPi)
      startAngle -= twoPi;
    while (startAngle < 0)
      startAngle += twoPi;
    // A tiny negative start rounds up to a whole turn: that is 0.
    if (startAngle >= twoPi)
      startAngle = 0.0;
  }
  computeBoundingBox();
  length = -1.0;
  if (!check)
    return true;
  // The record is first read here, so init(false) does not need one.
  const double tol = parameters->tolerance;
  if (!(majorAxis >= tol) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
    return false;
  // A point-sized arc still gets the whole ellipse's box.
  if (!(sweepAngle * majorAxis >= tol))
    return false;
  const QRNReal3D e = boundingBox.max - boundingBox.min;
  if (e.x >= tol || e.y >= tol || e.z >= tol)
    return true;
  return !(tol * tol > e.squaredNorm());
}

QRNLine* QRNArc::inverse() const
{
  return new QRNArc(parameters, majorAxis, minorAxis, startAngle + sweepAngle, -sweepAngle, center, orientation);
}

QRNReal3D QRNArc::evaluateAt(double t)
{
  return pointAtAngle(startAngle + sweepAngle * t);
}

QRNReal3D QRNArc::derivativeAt(double t)
{
  if (isCircular()) {
    const double theta = startAngle + sweepAngle * t;
    return orientation * QRNReal3D(-majorAxis * std::sin(theta), majorAxis * std::cos(theta), 0.0) * sweepAngle;
  }
  // Central difference: dividing by 0.002 is multiplying by 500. At the ends it samples just
  // outside [0, 1], which works because evaluateAt does not clamp t.
  return (evaluateAt(t + 0.001) - evaluateAt(t - 0.001)) * 500.0;
}

bool QRNArc::derivativesAt(double t, QRNReal3D& point, QRNReal3D& first, QRNReal3D& second)
{
  point = evaluateAt(t);
  first = (evaluateAt(t + 0.001) - evaluateAt(t - 0.001)) * 500.0;
  second = (evaluateAt(t + 0.002) - point * 2.0 + evaluateAt(t - 0.002)) * 250000.0;
  return true;
}

void QRNArc::computeLength()
{
  if (isCircular()) {
    length = sweepAngle * majorAxis;
    return;
  }
  // Adds up fifty chords of 2% of the sweep each, so the sum falls slightly short of the true
  // length. Plane coordinates suffice because an orthonormal frame keeps distances.
  double sum = 0;
  double x0 = 0, y0 = 0;
  ellipseXY(startAngle, &x0, &y0);
  for (int k = 1; k <= 50; ++k) {
    double x = 0, y = 0;
    ellipseXY(startAngle + k * sweepAngle * 0.02, &x, &y);
    sum += std::hypot(x - x0, y - y0);
    x0 = x;
    y0 = y;
  }
  length = sum;
}

int QRNArc::computeOptimalNumSteps()
{
  const double n = std::ceil(sweepAngle * 12.0 / M_PI);
  // h = 1 / n in the generic algorithms: never 0 (nor a non-number).
  if (!(n >= 1.0))
    return 1;
  return n > 1e6 ? 1000000 : static_cast<int>(n);
}

// Brings the angle into the one-turn window centred on the middle of the arc, so that an angle off
// the arc clamps to the nearer end. With start 0 and sweep π/2 the window is [-3π/4, 5π/4): angle
// π gives t = 2, clamped to 1, while 3π/2 becomes -π/2 and gives 0. The sweep must not be 0, which
// parameterAt rules out beforehand.
double QRNArc::parameterOfAngle(double theta) const
{
  double c = fewTurns(theta - startAngle);
  const double low = sweepAngle / 2.0 - M_PI;
  if (std::isfinite(c)) {
    while (c < low)
      c += twoPi;
    while (c >= low + twoPi)
      c -= twoPi;
  }
  const double t = c / sweepAngle;
  return std::clamp(t, 0.0, 1.0);
}

// On a circle the angle alone gives the nearest point. On an ellipse it is a first guess,
// corrected once: the line through p along the curve normal at that guess is cut with the ellipse,
// and the crossing nearer to p supplies the angle.
double QRNArc::parameterAt(const QRNReal3D& p)
{
  // No sweep: every point of the arc is its start.
  if (!(sweepAngle != 0.0) || !std::isfinite(sweepAngle))
    return 0.0;
  const double t = parameterOfAngle(angle(p));
  if (isCircular())
    return t;
  const QRNReal3D n = derivativeAt(t).cross(orientation.column(2)).versor();
  std::vector<double> roots;
  // The whole ellipse must be asked for: otherwise intersectsStraightLine would call contains,
  // which calls parameterAt again. Without two crossings the first guess stands.
  if (intersectsStraightLine(p, n, parameters->tolerance, roots, true) != 2)
    return t;
  const double s = std::fabs(roots[0]) < std::fabs(roots[1]) ? roots[0] : roots[1];
  return parameterOfAngle(angle(p + n * s));
}

// The ends are tried first so that they report exactly 0 or 1; later t also snaps to an end within
// tol of the curve point found. On a closed arc the start wins. t can be overwritten even when the
// result is false.
bool QRNArc::contains(const QRNReal3D& p, double& t, double tol)
{
  const QRNReal3D p0 = evaluateAt(0), p1 = evaluateAt(1);
  if (p.isEqual(p0, tol)) {
    t = 0;
    return true;
  }
  if (p.isEqual(p1, tol)) {
    t = 1;
    return true;
  }
  t = parameterAt(p);
  const QRNReal3D q = evaluateAt(t);
  if (!p.isEqual(q, tol))
    return false;
  if (p0.isEqual(q, tol)) {
    t = 0;
  } else if (std::fabs(p1.x - q.x) <= tol && std::fabs(p1.y - q.y) <= tol && std::fabs(p1.z - q.z) <= tol) {
    t = 1;
  }
  return true;
}

// Returns the two ends first and then the corners where tangents meet, so the points are not in
// order along the arc. Their convex hull encloses the arc, which both boxes rely on.
std::vector<QRNReal3D> QRNArc::getCircumPolygon() const
{
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ellipseXY(startAngle, &x0, &y0);
  ellipseXY(startAngle + sweepAngle, &x1, &y1);
  // Eccentric anomalies: the tangent corners are placed along them.
  double phi0 = polarAngle(x0 / majorAxis, y0 / minorAxis);
  double delta = polarAngle(x1 / majorAxis, y1 / minorAxis) - phi0;
  // After a full turn both ends have the same angle, and rounding may leave a tiny positive delta
  // instead of 0. A sweep above 1.5π covers more than π/2 in anomaly too, so a small delta there
  // lacks a turn.
  if (delta <= 0 || (delta < M_PI / 2 && sweepAngle > 1.5 * M_PI))
    delta += twoPi;
  if (!std::isfinite(phi0) || !std::isfinite(delta)) {
    phi0 = startAngle;
    delta = sweepAngle;
  }
  double count = std::ceil(delta / (M_PI / 4));
  if (!(count >= 1))
    count = 1;
  const int n = count > 64 ? 64 : static_cast<int>(count);
  const double h = delta / (2 * n);
  // Tangents at anomalies 2h apart meet midway, at 1 / cos(h) times the axes. A delta of π/2 gives
  // n = 2, h = π/8 and k = 1.082, with corners π/8 and 3π/8 after phi0.
  const double k = 1.0 / std::cos(h);
  std::vector<QRNReal3D> out;
  out.reserve(n + 2);
  out.push_back(place(majorAxis * std::cos(phi0), minorAxis * std::sin(phi0)));
  out.push_back(place(majorAxis * std::cos(phi0 + delta), minorAxis * std::sin(phi0 + delta)));
  for (int j = 1; j <= 2 * n - 1; j += 2)
    out.push_back(place(k * majorAxis * std::cos(phi0 + j * h), k * minorAxis * std::sin(phi0 + j * h)));
  return out;
}

void QRNArc::computeBoundingBox()
{
  boundingBox = QRNBox();
  for (const QRNReal3D& p : getCircumPolygon())
    for (int i = 0; i < 3; ++i) {
      boundingBox.min[i] = std::min(boundingBox.min[i], p[i]);
      boundingBox.max[i] = std::max(boundingBox.max[i], p[i]);
    }
}

QRNOrientedBox QRNArc::getOrientedBox()
{
  return QRNOrientedBox(getCircumPolygon());
}

// Allocates xy with new[] for the caller to release and returns the number of x, y pairs. A sweep
// of 1.0 gives 1 + trunc(1.91) = 2 steps, hence three points in six doubles.
int QRNArc::computeXYShadow(double*& xy)
{
  double steps = 1 + std::trunc(6 * sweepAngle / M_PI);
  if (!(steps >= 1))
    steps = 1;
  const int n = steps > 1e6 ? 1000000 : static_cast<int>(steps);
  xy = new double[2 * n + 2];
  for (int i = 0; i <= n; ++i) {
    const QRNReal3D p = evaluateAt(static_cast<double>(i) / n);
    xy[2 * i] = p.x;
    xy[2 * i + 1] = p.y;
  }
  return n + 1;
}

int QRNArc::move(const QRNReal3D& v)
{
  center += v;
  return 0;
}

int QRNArc::rotate(const QRNMatrix3D& m)
{
  center = m * center;
  orientation = m * orientation;
  // A reflection leaves a left-handed frame: the y axis turns back, and the
  // angles change sign so that every point is still the reflected one.
  if (m.determinant() < 0) {
    orientation.setColumn(1, -orientation.column(1));
    startAngle = -startAngle;
    sweepAngle = -sweepAngle;
  }
  return 0;
}

int QRNArc::scale(double s)
{
  center *= s;
  majorAxis *= s;
  minorAxis *= s;
  return 0;
}

bool QRNArc::projectOnPlane(const QRNReal3D& point, const QRNReal3D& n)
{
  // n must have unit length: p moves along it by its signed distance to the plane.
  const auto project = [&](const QRNReal3D& p) { return p + n * ((point - p).dot(n)); };
  const QRNReal3D c = project(center);
  const QRNReal3D xa = project(center + orientation.column(0) * majorAxis) - c;
  const QRNReal3D ya = project(center + orientation.column(1) * minorAxis) - c;
  // Set only now, because both axis ends above are projected from the old centre.
  center = c;
  majorAxis = xa.norm();
  minorAxis = ya.norm();
  orientation = QRNMatrix3D(xa.versor(), ya.versor(), n);
  return init(true);
}

bool QRNArc::liesOnPlaneOrthogonalTo(const QRNReal3D& direction, double tol)
{
  // tol bounds 1 - |cos|, not a length: 0.001 allows about 2.6 degrees. direction must be a unit
  // vector; its sign does not matter.
  return 1.0 - std::fabs(direction.dot(orientation.column(2))) <= tol;
}

bool QRNArc::isLinear()
{
  return false;
}

// Only the direction of p from the centre counts: the moved end lands on the ellipse at that
// angle, not at p itself.
QRNLine* QRNArc::stretchTo(const QRNReal3D& p, bool atStart)
{
  const double theta = angle(p);
  QRNArc* arc = atStart ? new QRNArc(parameters, majorAxis, minorAxis, theta, startAngle + sweepAngle - theta,
                                     center, orientation)
                        : new QRNArc(parameters, majorAxis, minorAxis, startAngle, theta - startAngle, center,
                                     orientation);
  if (!arc->init(true)) {
    delete arc;
    return nullptr;
  }
  return arc;
}

bool QRNArc::splitCurve(double t, QRNLine*& first, QRNLine*& second, bool check)
{
  if (t < 1e-8 || t > 0.99999999)
    return false;
  first = new QRNArc(parameters, majorAxis, minorAxis, startAngle, sweepAngle * t, center, orientation);
  if (!first->init(check)) {
    delete first;
    first = second = nullptr;
    return false;
  }
  second = new QRNArc(parameters, majorAxis, minorAxis, startAngle + sweepAngle * t, (1 - t) * sweepAngle, center,
                      orientation);
  if (!second->init(check)) {
    delete second;
    second = nullptr;
    return false;
  }
  return true;
}

// params must be ascending, since each piece runs from the previous value to the next. A repeated
// value makes a piece without sweep, which init refuses: {0.25, 0.25, 0.5} appends three pieces.
// Earlier contents of the vector are kept.
bool QRNArc::splitCurve(const std::vector<double>& params, std::vector<QRNLine*>& pieces)
{
  std::vector<double> used;
  for (double u : params)
    if (u >= 1e-8 && u <= 0.99999999)
      used.push_back(u);
  if (used.empty())
    return false;
  used.push_back(1.0);
  double from = 0.0;
  for (double u : used) {
    QRNArc* piece = new QRNArc(parameters, majorAxis, minorAxis, startAngle + from * sweepAngle,
                               (u - from) * sweepAngle, center, orientation);
    if (piece->init(true))
      pieces.push_back(piece);
    else
      delete piece;
    from = u;
  }
  return true;
}

// Builds the circular arc that starts at p3, passes through p2 and ends at p1; points nearly in
// line give null. (1,0,0), (0,1,0) and (-1,0,0) give the origin as centre, radius 1, alpha π/2 and
// sweep π.
QRNArc* QRNArc::createArcByPoints(const QRNReal3D& p1, const QRNReal3D& p2, const QRNReal3D& p3,
                                  QRNSkinParameters* record)
{
  const QRNReal3D d = (p3 - p1).versor();
  QRNReal3D n = d.cross(p2 - p1);
  if (n.isShorterThan(1e-8))
    return nullptr;
  n = n.versor();
  // Lies in the circle's plane, at right angles to the chord and pointing away from p2. The middle
  // of the arc is therefore at angle π, and the sweep is symmetric about it.
  const QRNReal3D x = d.cross(n).versor();
  const double k = 2.0 * x.dot((p2 - p3) + (p2 - p1));
  if (!(std::fabs(k) >= 1e-8))
    return nullptr;
  const double s = ((p2 - p3).squaredNorm() + (p2 - p1).squaredNorm() - (p3 - p1).squaredNorm()) / k;
  const QRNReal3D c = (p1 + p3) * 0.5 + x * s;
  const double r = (p3 - c).norm();
  const double cosine = x.dot(p3 - c) / r;
  if (!(cosine >= -1.0 && cosine <= 1.0))
    return nullptr;
  const double alpha = std::acos(cosine);
  return new QRNArc(record, r, r, alpha, 2.0 * (M_PI - alpha), c, QRNMatrix3D(x, d, n));
}
