/*
 * Describes a truncated cone with elliptical bases, each of which may be tilted, and measures,
 * moves, tests and stores it. The shape is held as nominal semi-axes at both ends, a height, a
 * frame whose third column is the axis, and one tilt per base about the second column.
 * getPhysicalProperties turns these values into the real tilted sections, on which the bounding
 * box and, through it, the containment test depend. Stored values are unplaced: box applies the
 * placement, contains does not.
 */
#include <SkinForge/QRNMeshCanonicalCone.h>

#include <SkinForge/SkinForgeRuntime.h>
#include "CanonicalRecords.h"

#include <SurfKit/HtmlTable.h>
#include <SurfKit/HtmlTag.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/RecordGrammar.h>

#include <algorithm>
#include <cmath>

PainterHook QRNMeshCanonicalCone::painter{&SkinForgeRuntime::painterHooks, SkinForgeRuntime::MeshCanonicalCone};

QRNMeshCanonicalCone::QRNMeshCanonicalCone(QRNSkinParameters* parameters)
    : QRNMeshCanonicalObj(parameters, CANONICAL_CONE)
{
}

QRNMeshCanonicalCone::QRNMeshCanonicalCone(QRNSkinParameters* parameters, double lowerA, double lowerB,
                                           double upperA, double upperB, const QRNReal3D& c, double height,
                                           const QRNMatrix3D& frame, double lowerTilt, double upperTilt, int number)
    : QRNMeshCanonicalObj(parameters, CANONICAL_CONE), a1(lowerA), b1(lowerB), a2(upperA), b2(upperB), center(c),
      h(height), orientation(frame), t1(lowerTilt), t2(upperTilt)
{
  group = number;
}

// Carries over the shape alone. Parameters and number come from the arguments, and other base
// class state stays with the source, unlike in the copy constructor.
QRNMeshCanonicalCone::QRNMeshCanonicalCone(QRNSkinParameters* parameters, const QRNMeshCanonicalCone& other,
                                           int number)
    : QRNMeshCanonicalCone(parameters, other.a1, other.b1, other.a2, other.b2, other.center, other.h,
                           other.orientation, other.t1, other.t2, number)
{
}

// A circular cone becomes one with equal semi-axes in each base and no tilt.
QRNMeshCanonicalCone::QRNMeshCanonicalCone(const QRNCone& cone, int number)
    : QRNMeshCanonicalCone(cone.getParameters(), cone.lowerBaseRadius, cone.lowerBaseRadius, cone.upperBaseRadius,
                           cone.upperBaseRadius, cone.baseCenter, cone.height, cone.orientation, 0.0, 0.0, number)
{
}

QRNMeshCanonicalCone::QRNMeshCanonicalCone(const QRNCylinder& cylinder, int number)
    : QRNMeshCanonicalCone(cylinder.getParameters(), cylinder.radius, cylinder.radius, cylinder.radius,
                           cylinder.radius, cylinder.baseCenter, cylinder.height, cylinder.orientation, 0.0, 0.0,
                           number)
{
}

QRNMeshCanonicalCone::QRNMeshCanonicalCone(const QRNMeshCanonicalCone& other)
    : QRN::CompGeom::Utility::Object(other), QRNMeshCanonicalObj(other), a1(other.a1), b1(other.b1), a2(other.a2),
      b2(other.b2), center(other.center), h(other.h), orientation(other.orientation), t1(other.t1), t2(other.t2)
{
}

QRNMeshCanonicalCone& QRNMeshCanonicalCone::operator=(const QRNMeshCanonicalCone& other)
{
  if (this != &other) {
    QRNMeshCanonicalObj::operator=(other);
    a1 = other.a1;
    b1 = other.b1;
    a2 = other.a2;
    b2 = other.b2;
    center = other.center;
    h = other.h;
    orientation = other.orientation;
    t1 = other.t1;
    t2 = other.t2;
  }
  return *this;
}

QRNMeshCanonicalCone::~QRNMeshCanonicalCone() = default;

std::ostream& QRNMeshCanonicalCone::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h2>Canonical Cone</h2>" << "Group: " << group << "<br />" << "<b>Lower Base:</b><br />" << "Center: "
      << center << "<br />" << "Axes: " << a1 << "," << b1 << "<br />" << "Tilt: " << t1 << " rad<br />"
      << "<b>Upper Base:</b><br />" << "Center: " << top() << "<br />" << "Axes: " << a2 << "," << b2 << "<br />"
      << "Tilt: " << t2 << " rad<br />" << "<b>Height: </b>" << h << "<br />" << "<b>Orientation:</b><br />"
      << orientation << "<br />";
  return out;
}

void QRNMeshCanonicalCone::draw()
{
  drawWith(painter, false);
}

void QRNMeshCanonicalCone::basicDraw()
{
  drawWith(painter, true);
}

QRNMeshCanonicalCone* QRNMeshCanonicalCone::copy() const
{
  return new QRNMeshCanonicalCone(*this);
}

bool QRNMeshCanonicalCone::equals(const QRNMeshCanonicalObj* other, double tol) const
{
  const auto* c = dynamic_cast<const QRNMeshCanonicalCone*>(other);
  if (!c || c->type != type)
    return false;
  // Both arrays must list the values in the same order. tol is an absolute bound for lengths and
  // for tilts in radians alike, and a difference of exactly tol still passes.
  const double mine[] = {a1, b1, a2, b2, h, t1, t2};
  const double theirs[] = {c->a1, c->b1, c->a2, c->b2, c->h, c->t1, c->t2};
  for (int i = 0; i < 7; ++i)
    if (std::fabs(mine[i] - theirs[i]) > tol)
      return false;
  return CanonicalMath::sameWithin(center, c->center, tol);
}

void QRNMeshCanonicalCone::move(const QRNReal3D& translation)
{
  center += translation;
}

void QRNMeshCanonicalCone::rotate(const QRNMatrix3D& rotation)
{
  // The turn is about the origin, so the centre moves too. The rotation multiplies from the left
  // because the columns of the frame are directions in the same coordinates as the centre.
  center = rotation * center;
  orientation = rotation * orientation;
}

void QRNMeshCanonicalCone::scale(double factor)
{
  // Scales about the origin. The tilts are angles, so they stay as they are.
  center *= factor;
  a1 *= factor;
  b1 *= factor;
  a2 *= factor;
  b2 *= factor;
  h *= factor;
}

void QRNMeshCanonicalCone::symmetrize(const QRNReal3D& point, const QRNReal3D& normal)
{
  // A normal without direction defines no mirror plane, and the cone is then left unchanged.
  const QRNReal3D n = CanonicalMath::unitOrZero(normal);
  if (n.squaredNorm() == 0.0)
    return;
  center = CanonicalMath::mirrorPoint(center, point, n);
  orientation = CanonicalMath::mirrorFrame(orientation, n);
}

QRNMatrix3D QRNMeshCanonicalCone::tiltMatrix(double t)
{
  // The columns of a turn about the local Y axis. X becomes (cos t, 0, sin t), so a positive tilt
  // lifts the +X side of a base; the third column is the local normal that planeNormal uses.
  const double c = std::cos(t), s = std::sin(t);
  return QRNMatrix3D(QRNReal3D(c, 0, s), QRNReal3D(0, 1, 0), QRNReal3D(-s, 0, c));
}

double QRNMeshCanonicalCone::polarRadius(double a, double b, double theta)
{
  const double c = std::cos(theta), s = std::sin(theta);
  // Radius of the ellipse in direction theta: for a = 2 and b = 1 it is 2 at angle 0 and 2 /
  // sqrt(4) = 1 at a quarter turn. A base shrunk to a point gives 0 / 0, which the next line
  // replaces by the mean, here 0.
  const double r = a * b / std::sqrt(b * b * c * c + a * a * s * s);
  return std::isfinite(r) ? r : (a + b) / 2.0;
}

QRNReal3D QRNMeshCanonicalCone::top() const
{
  return center + h * orientation.column(2);
}

QRNReal3D QRNMeshCanonicalCone::planeNormal(double t) const
{
  return orientation * QRNReal3D(-std::sin(t), 0.0, std::cos(t));
}

double QRNMeshCanonicalCone::semiA(double z) const
{
  // Linear in z and also valid beyond the bases, where tilted sections reach. With a1 = 2, a2 = 1
  // and h = 2 it gives 1.5 at z = 1; at z = 6, past the apex, the signed value -1 becomes 1. h
  // must not be 0.
  return std::fabs(a1 + (a2 - a1) * z / h);
}

double QRNMeshCanonicalCone::semiB(double z) const
{
  return std::fabs(b1 + (b2 - b1) * z / h);
}

QRNBox QRNMeshCanonicalCone::box() const
{
  return bounds(true);
}

QRNBox QRNMeshCanonicalCone::bounds(bool place) const
{
  QRNBox result;
  // Written semi-axes are never negative: crossing sections, which are
  // written out before the refusal, still bound the cone.
  double A[2] = {-1, -1}, B[2] = {0, 0};
  QRNReal3D mid[2];
  // The result is ignored: a non-negative A[0] tells that the sections were written. Passing true
  // lets bases that are not proportional have exact values as well.
  getPhysicalProperties(A[0], B[0], mid[0], A[1], B[1], mid[1], true);
  const bool exact = A[0] >= 0;
  const double tilt[2] = {t1, t2};
  const double semi[2][2] = {{a1, b1}, {a2, b2}};
  for (int base = 0; base < 2; ++base) {
    const QRNMatrix3D frame = orientation * tiltMatrix(tilt[base]);
    // The four corners of the rectangle around each base. The sides run straight from base to
    // base, so a box around both rectangles holds them too.
    for (const double sx : {1.0, -1.0})
      for (const double sy : {1.0, -1.0}) {
        QRNReal3D p;
        if (tilt[base] != 0.0 && exact) {
          // A tilted base is wider than its nominal semi-axes along the tilt.
          p = mid[base] + frame * QRNReal3D(sx * A[base], sy * B[base], 0.0);
        } else if (tilt[base] != 0.0) {
          p = center + frame * QRNReal3D(sx * semi[base][0], sy * semi[base][1], base == 0 ? 0.0 : h);
        } else {
          p = center + orientation * QRNReal3D(sx * semi[base][0], sy * semi[base][1], base == 0 ? 0.0 : h);
        }
        CanonicalMath::widen(result, place ? placed(p) : p);
      }
  }
  return result;
}

bool QRNMeshCanonicalCone::insideWidenedBox(const QRNReal3D& p, const QRNBox& b, double tol) const
{
  for (int axis = 0; axis < 3; ++axis)
    if (p[axis] < b.min[axis] - tol || p[axis] > b.max[axis] + tol)
      return false;
  return true;
}

bool QRNMeshCanonicalCone::insideEllipse(const QRNReal3D& p, const QRNReal3D& axisPoint, double a, double b,
                                         double tol) const
{
  const QRNReal3D d = p - axisPoint;
  const double u = d.dot(orientation.column(0));
  const double w = d.dot(orientation.column(1));
  const double rho = std::sqrt(u * u + w * w);
  // Compared along the ray from the axis through p, so tol is a radial margin. Any offset of p
  // along the axis has dropped out of u and w.
  return rho - tol < polarRadius(a, b, polarAngle(u, w));
}

bool QRNMeshCanonicalCone::contains(const QRNReal3D& p, double tol) const
{
  // A cheap rejection before the exact tests. The box is the unplaced one because p is compared
  // with the stored centre and frame.
  if (!insideWidenedBox(p, bounds(false), tol))
    return false;
  // Each base plane passes through its nominal centre whatever the tilt, so the centre and top()
  // serve as plane points.
  if ((p - center).dot(planeNormal(t1)) <= -tol)
    return false;
  if ((p - top()).dot(planeNormal(t2)) >= tol)
    return false;
  // Between tilted planes s can be below 0 or above h; semiA and semiB continue the sides there.
  const double s = (p - center).dot(orientation.column(2));
  return insideEllipse(p, center + s * orientation.column(2), semiA(s), semiB(s), tol);
}

bool QRNMeshCanonicalCone::getPhysicalProperties(double& lowerA, double& lowerB, QRNReal3D& lowerCenter,
                                                 double& upperA, double& upperB, QRNReal3D& upperCenter,
                                                 bool anyBases) const
{
  // The negated comparison also refuses a height that is not a number. The early returns leave the
  // outputs untouched, which bounds relies on.
  if (!(h > 0) || a1 < 0 || b1 < 0 || a2 < 0 || b2 < 0)
    return false;
  // A base is an ellipse or a point, not a segment, and at most one of the two may be a point.
  if ((a1 == 0) != (b1 == 0) || (a2 == 0) != (b2 == 0) || (a1 == 0 && a2 == 0))
    return false;
  if (!anyBases) {
    const double m = std::max({a1, b1, a2, b2});
    // Proportional bases make the side lines meet in one apex or run parallel. Semi-axes 2, 1 and
    // 4, 2 give 2 * 2 - 1 * 4 = 0 and pass; 2, 1 and 3, 1 give -1 and fail. The factor m * m keeps
    // the limit independent of the size of the cone.
    if (std::fabs(a1 * b2 - b1 * a2) > 1e-8 * m * m)
      return false;
  }
  // beta is the smallest angle between the sides and the untilted base plane, measured in the
  // plane of the tilt. A base tilted that far would no longer cut both sides: with |a1 - a2| = h
  // the limit is 45 degrees.
  const double beta = M_PI / 2 - std::atan2(std::fabs(a1 - a2), h);
  if (!(std::fabs(t1) < beta) || !(std::fabs(t2) < beta))
    return false;
  const double k = a1 - a2;
  const double c1 = std::cos(t1), s1 = std::sin(t1);
  // l and m are the distances from the nominal centre to the sides along the tilted X axis,
  // towards +X and -X. For a1 = 3, a2 = 2, h = 3, cos t1 = 0.8 and sin t1 = 0.6, l = 9 / (2.4 +
  // 0.6) = 3 and m = 9 / (2.4 - 0.6) = 5. The semi-axis is then 4, and the section centre lies 1
  // towards -X.
  const double l = std::max(0.0, h * a1 / (h * c1 + k * s1));
  const double m = std::max(0.0, h * a1 / (h * c1 - k * s1));
  lowerA = (l + m) / 2;
  // At the nominal centre, (l - m) / 2 away from the middle, the section is still b1 wide in Y.
  // Solving the ellipse equation there gives the factor b1 / sqrt(l * m); with b1 = 3 in the
  // example above the result is about 3.1. A point base would divide by zero, hence the test.
  lowerB = l * m == 0 ? 0.0 : lowerA * b1 / std::sqrt(l * m);
  const double d1 = (l - m) / 2;
  lowerCenter = center + orientation * QRNReal3D(d1 * c1, 0.0, d1 * s1);
  const double c2 = std::cos(t2), s2 = std::sin(t2);
  const double M = std::max(0.0, h * a2 / (h * c2 - k * s2));
  const double N = std::max(0.0, h * a2 / (h * c2 + k * s2));
  upperA = (M + N) / 2;
  upperB = M * N == 0 ? 0.0 : upperA * b2 / std::sqrt(M * N);
  const double d2 = (N - M) / 2;
  upperCenter = center + orientation * QRNReal3D(d2 * c2, 0.0, d2 * s2 + h);
  // Compares the heights of the two bases on the +X side and then on the -X side; a lower base
  // above the upper one means that they cross. The outputs are already written even when this
  // returns false.
  return !(l * s1 > N * s2 + h) && !(-m * s1 > h - M * s2);
}

bool QRNMeshCanonicalCone::getLowerTiltedBase(double& a, double& b, QRNReal3D& sectionCenter) const
{
  double ua = 0, ub = 0;
  QRNReal3D uc;
  return getPhysicalProperties(a, b, sectionCenter, ua, ub, uc, false);
}

bool QRNMeshCanonicalCone::getUpperTiltedBase(double& a, double& b, QRNReal3D& sectionCenter) const
{
  double la = 0, lb = 0;
  QRNReal3D lc;
  return getPhysicalProperties(la, lb, lc, a, b, sectionCenter, false);
}

bool QRNMeshCanonicalCone::ellipseAtHeight(double z, bool initialise, QRNArc& arc) const
{
  // z may lie outside 0 to h. Without initialise the arc is only filled in and the answer is true.
  arc = QRNArc(parameters, semiA(z), semiB(z), 0.0, 2 * M_PI, center + z * orientation.column(2), orientation);
  return initialise ? arc.init(true) : true;
}

bool QRNMeshCanonicalCone::isValid(char letter) const
{
  if (letter == 'G')
    return true;
  if (letter != 'P' && letter != 'S')
    return false;
  // For P and S the shape must be an untilted circular cylinder, with equal semi-axes throughout;
  // G above takes any shape.
  return std::fabs(a1 - b1) <= 1e-8 && std::fabs(a2 - b2) <= 1e-8 && std::fabs(a1 - a2) <= 1e-8 &&
         std::fabs(t1) <= 1e-8 && std::fabs(t2) <= 1e-8;
}

void QRNMeshCanonicalCone::saveGeometry(std::FILE* file) const
{
  RecordGrammar::printC(file, "\tCAN_CONE\n\t%d\n", group);
  // Thirty digits are more than the 17 a double needs to come back unchanged. The order of the
  // lines must match readGeometry.
  RecordGrammar::printC(file, "\t%.30g,%.30g,%.30g,%.30g\n", a1, b1, a2, b2);
  RecordGrammar::printC(file, "\t%.30g,%.30g,%.30g\n", h, t1, t2);
  RecordGrammar::writePoint(file, center);
  CanonicalRecords::writeFrame(file, orientation);
}

void QRNMeshCanonicalCone::saveGeometryAsBin(QRNBinaryStream& stream) const
{
  // readGeometryAsBin starts at the group, so its caller has to consume this type code first.
  stream.writeInt(CANONICAL_CONE);
  stream.writeInt(group);
  for (double v : {a1, b1, a2, b2, h, t1, t2})
    stream.writeDouble(v);
  stream.writePoint(center);
  CanonicalRecords::writeFrame(stream, orientation);
}

QRNMeshCanonicalCone* QRNMeshCanonicalCone::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  int number = 0;
  double v[7] = {};
  QRNReal3D c;
  QRNMatrix3D frame;
  char s[5];
  // Reading starts after the CAN_CONE tag, which the caller must already have taken from the file.
  if (RecordGrammar::scanC(file, "\t%d\n", &number) != 1)
    return nullptr;
  // The separators are read as characters and count as fields: four numbers and three separators
  // make 7.
  if (RecordGrammar::scanC(file, "\t%lf%c%lf%c%lf%c%lf\n", &v[0], &s[0], &v[1], &s[1], &v[2], &s[2], &v[3]) != 7)
    return nullptr;
  if (RecordGrammar::scanC(file, "\t%lf%c%lf%c%lf\n", &v[4], &s[3], &v[5], &s[4], &v[6]) != 5)
    return nullptr;
  if (!RecordGrammar::readPoint(file, c) || !CanonicalRecords::readFrame(file, frame))
    return nullptr;
  return new QRNMeshCanonicalCone(parameters, v[0], v[1], v[2], v[3], c, v[4], frame, v[5], v[6], number);
}

QRNMeshCanonicalCone* QRNMeshCanonicalCone::readGeometryAsBin(QRNBinaryStream& stream, QRNSkinParameters* parameters)
{
  const int number = stream.readInt();
  double v[7];
  for (double& value : v)
    value = stream.readDouble();
  const QRNReal3D c = stream.readPoint();
  const QRNMatrix3D frame = CanonicalRecords::readFrame(stream);
  // The height v[4] stands between the centre and the frame in the constructor, while the tilts
  // v[5] and v[6] follow the frame.
  return new QRNMeshCanonicalCone(parameters, v[0], v[1], v[2], v[3], c, v[4], frame, v[5], v[6], number);
}
