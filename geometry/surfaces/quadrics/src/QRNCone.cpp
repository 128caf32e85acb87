/*
 * Models a cone or truncated cone, placed by a frame at its lower base centre, in parameters that
 * unroll it flat without stretching. A tapering cone becomes an annular sector around the apex,
 * where polar distance is slant length and polar angle is the turn angle times sinAlpha; one with
 * nearly equal radii becomes the rectangle of an unrolled cylinder. init derives apexHeight,
 * slope, sinAlpha and cosAlpha, and the parameter methods rely on them, so it has to run once the
 * radii and height are set. Points of space enter the frame through local, are solved as (rho, z)
 * and return through place. Containment tests the untrimmed shape first, then the boundary loops.
 */
#include <SurfKit/QRNCone.h>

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

PainterHook QRNCone::painter{&SurfKitRuntime::painterHooks, SurfKitRuntime::Cone};

using QuadricHelpers::halfTurn;
using QuadricHelpers::fullTurn;
using QuadricHelpers::closedArc;
using QuadricHelpers::coaxial;

QRNCone::QRNCone(QRNSkinParameters* parameters) : QRNElementarySurface(parameters, CONE_SURFACE) {}

// The upper radius comes before the lower one here, while the saved record has the lower one
// first. The derived values stay unset until init runs.
QRNCone::QRNCone(QRNSkinParameters* parameters, double upperRadius, double lowerRadius, double h,
                 const QRNReal3D& center, const QRNMatrix3D& frame)
    : QRNElementarySurface(parameters, CONE_SURFACE, frame), upperBaseRadius(upperRadius), lowerBaseRadius(lowerRadius),
      height(h), baseCenter(center)
{
}

QRNCone::QRNCone(const QRNCone& other) = default;

// Written out by hand, so a new field has to be added here too; the defaulted copy constructor
// picks it up by itself.
QRNCone& QRNCone::operator=(const QRNCone& other)
{
  if (this == &other)
    return *this;
  QRNElementarySurface::operator=(other);
  upperBaseRadius = other.upperBaseRadius;
  lowerBaseRadius = other.lowerBaseRadius;
  height = other.height;
  // The derived values are copied along with the dimensions, so the target needs no init of its
  // own if the source had one.
  apexHeight = other.apexHeight;
  baseCenter = other.baseCenter;
  slope = other.slope;
  sinAlpha = other.sinAlpha;
  cosAlpha = other.cosAlpha;
  half = other.half;
  return *this;
}

QRNCone::~QRNCone() = default;

QRNReal3D QRNCone::local(const QRNReal3D& point) const { return toFrame(point, baseCenter); }

QRNReal3D QRNCone::place(double x, double y, double z) const
{
  return fromFrame(baseCenter, QRNReal3D(x, y, z));
}

std::ostream& QRNCone::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>CONE</h3>";
  out << "<b>Lower base radius: </b>" << lowerBaseRadius << "<br />";
  out << "<b>Upper base radius: </b>" << upperBaseRadius << "<br />";
  out << "<b>Height: </b>" << height << "<br />";
  out << "<b>Lower base center: </b>" << baseCenter << "<br />";
  out << "<b>Orientation:</b><br />" << orientation << "<br />";
  return out;
}

void QRNCone::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNCone::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNCone* QRNCone::copy() const { return new QRNCone(*this); }

void QRNCone::computeBoundingBox()
{
  // One radius serves both ends, so the box is that of the cylinder around the lower base and is
  // looser than necessary at a narrow top.
  boundingBox = QuadricHelpers::axialBox(baseCenter, baseCenter + height * axis(), lowerBaseRadius);
}

bool QRNCone::init(bool check)
{
  // The box has to come first, because the degeneracy test below reads it.
  computeBoundingBox();
  const double tol = tolerance();
  if (check && QuadricHelpers::isDegenerateBox(boundingBox, tol))
    return false;
  if (tol < lowerBaseRadius - upperBaseRadius)
  {
    if (check && tol > height)
      return false;
    // For radii 3 and 1.5 and height 2: slope 0.75, apexHeight 4, slant length 5 from apex to base
    // circle, sinAlpha 0.6 and cosAlpha 0.8. The sector then spans 0.6 of a full turn, 216
    // degrees, between distances 2.5 and 5 from the origin.
    slope = (lowerBaseRadius - upperBaseRadius) / height;
    apexHeight = lowerBaseRadius / slope;
    const double slant = std::sqrt(apexHeight * apexHeight + lowerBaseRadius * lowerBaseRadius);
    sinAlpha = lowerBaseRadius / slant;
    cosAlpha = apexHeight / slant;
    return true;
  }
  // A taper within the tolerance would push the apex extremely far away, so the surface gets the
  // values of a cylinder, and its parameters become arc length and height.
  slope = 0.0;
  apexHeight = height;
  sinAlpha = 0.0;
  cosAlpha = 1.0;
  return true;
}

bool QRNCone::equals(QRNSurface& other, double tol, bool geometryOnly)
{
  if (other.getType() != CONE_SURFACE)
    return false;
  return equals(static_cast<QRNCone&>(other), tol, geometryOnly);
}

bool QRNCone::equals(QRNCone& other, double tol, bool geometryOnly)
{
  if (std::fabs(lowerBaseRadius - other.lowerBaseRadius) > tol ||
      std::fabs(upperBaseRadius - other.upperBaseRadius) > tol || std::fabs(height - other.height) > tol)
    return false;
  if (!baseCenter.isEqual(other.baseCenter, tol))
    return false;
  // Compares directions without taking an angle: 1e-8 allows about 0.00014 radians, and opposite
  // axes give 2 and fail. A different turn about the same axis is not noticed in this overload
  // unless the later comparison of loops and evaluated points shows it.
  if (1.0 - axis().dot(other.axis()) > 1e-8)
    return false;
  if (geometryOnly)
    return true;
  return boundaryLoops.size() == other.boundaryLoops.size() && equalsEvaluate(other, tol);
}

bool QRNCone::isPlanar(double) { return false; }

QRNReal3D QRNCone::evaluateAt(double u, double v)
{
  double theta, rho, z;
  if (isDeveloped())
  {
    // g is the slant distance from the apex. With sinAlpha 0.6 and apexHeight 4, (5, 0) gives g =
    // 5, rho = 3 and z = 0, a point of the lower circle; (2.5, 0) gives rho = 1.5 and z = 2.
    const double g = std::sqrt(u * u + v * v);
    theta = polarAngle(u, v) / sinAlpha;
    rho = g * sinAlpha;
    z = apexHeight - g * cosAlpha;
  }
  else
  {
    theta = u / lowerBaseRadius;
    rho = lowerBaseRadius;
    z = v;
  }
  return place(rho * std::cos(theta), rho * std::sin(theta), z);
}

QRNReal3D QRNCone::uDerivativeAt(double u, double v)
{
  // Derivatives are central differences of evaluateAt. The step follows the lower radius, so the
  // relative accuracy does not change when the cone is scaled.
  const double h = lowerBaseRadius * 1e-4;
  return (evaluateAt(u + h / 2, v) - evaluateAt(u - h / 2, v)) / h;
}

QRNReal3D QRNCone::vDerivativeAt(double u, double v)
{
  const double h = lowerBaseRadius * 1e-4;
  return (evaluateAt(u, v + h / 2) - evaluateAt(u, v - h / 2)) / h;
}

bool QRNCone::firstDerivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv)
{
  point = evaluateAt(u, v);
  su = uDerivativeAt(u, v);
  sv = vDerivativeAt(u, v);
  return true;
}

bool QRNCone::derivativesAt(double u, double v, QRNReal3D& point, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu,
                            QRNReal3D& svv, QRNReal3D& suv)
{
  firstDerivativesAt(u, v, point, su, sv);
  const double h = lowerBaseRadius * 1e-4;
  const double h2 = h * h;
  // The pure second differences use points a whole step h away, while the mixed one uses four
  // corners half a step away. Those corners are h apart in both directions, so the divisor is h
  // squared in all three.
  suu = (evaluateAt(u + h, v) - 2.0 * point + evaluateAt(u - h, v)) / h2;
  svv = (evaluateAt(u, v + h) - 2.0 * point + evaluateAt(u, v - h)) / h2;
  suv = (evaluateAt(u + h / 2, v + h / 2) - evaluateAt(u - h / 2, v + h / 2) - evaluateAt(u + h / 2, v - h / 2) +
         evaluateAt(u - h / 2, v - h / 2)) /
        h2;
  return true;
}

QRNReal3D QRNCone::normalAt(double u, double v)
{
  const double tol = tolerance();
  // On a developed cone the origin is the apex, where the tangent plane is undefined. The normal
  // is taken instead at the base circle point on the local -x side; u and v are by-value copies,
  // so the caller's values do not change.
  if (u * u + v * v < tol * tol)
    parametersAt(place(-lowerBaseRadius, 0.0, 0.0), u, v);
  QRNReal3D point, su, sv;
  firstDerivativesAt(u, v, point, su, sv);
  return su.cross(sv).versor();
}

bool QRNCone::parametersAt(const QRNReal3D& point, double& u, double& v)
{
  const QRNReal3D p = local(point);
  const double rho = std::sqrt(p.x * p.x + p.y * p.y);
  double error;
  if (isDeveloped())
  {
    const double f = slope;
    const double a = apexHeight;
    double zf, d;
    // zf is the height of the perpendicular foot on the generator line, rho = f (a - z) below the
    // apex and rho = f (z - a) on the opposite nappe above it. For f = 0.75, a = 4 and a point at
    // rho = 3, z = 0, zf is 0, d is 4 and l is 5, with no error.
    if (p.z < a)
    {
      zf = (p.z - f * rho + a * f * f) / (f * f + 1.0);
      d = a - zf;
    }
    else
    {
      zf = (a * f * f + f * rho + p.z) / (f * f + 1.0);
      d = zf - a;
    }
    const double l = d / cosAlpha;
    const double psi = polarAngle(p.x, p.y) * sinAlpha;
    u = l * std::cos(psi);
    v = l * std::sin(psi);
    error = std::sqrt((zf - p.z) * (zf - p.z) + (sinAlpha * l - rho) * (sinAlpha * l - rho));
  }
  else
  {
    u = polarAngle(p.x, p.y) * lowerBaseRadius;
    v = p.z;
    error = std::fabs(rho - lowerBaseRadius);
  }
  // u and v are filled in even when the result is false, and contains for a point makes use of
  // that.
  return error <= tolerance();
}

int QRNCone::pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& out, double tol)
{
  out.clear();
  const QRNReal3D p = local(point);
  const double rho = std::sqrt(p.x * p.x + p.y * p.y);
  // The half-plane through local +x is where the unrolled surface was cut, so a point there has
  // two parameter pairs, one on either edge of the domain.
  const bool seam = std::fabs(p.y) < tol && p.x > 0.0;
  if (isDeveloped())
  {
    double g;
    // A point already on the cone keeps its own slant distance, even beyond the ends. The next two
    // tests compare the point with the perpendiculars to the generator at its upper and lower ends
    // and clamp g to that end; between them g is the projection onto the generator, measured from
    // the apex.
    if (std::fabs(slope * (apexHeight - p.z) - rho) <= 1e-8)
      g = rho / sinAlpha;
    else if (p.z - height > (rho - upperBaseRadius) * slope)
      g = upperBaseRadius / sinAlpha;
    else if (p.z < (rho - lowerBaseRadius) * slope)
      g = lowerBaseRadius / sinAlpha;
    else
      g = cosAlpha * (apexHeight - p.z) + sinAlpha * rho;
    if (seam)
    {
      const double theta = fullTurn * sinAlpha;
      out.emplace_back(g, 0.0);
      out.emplace_back(g * std::cos(theta), g * std::sin(theta));
    }
    else
    {
      const double psi = polarAngle(p.x, p.y) * sinAlpha;
      out.emplace_back(g * std::cos(psi), g * std::sin(psi));
    }
  }
  else if (seam)
  {
    out.emplace_back(0.0, p.z);
    out.emplace_back(fullTurn * lowerBaseRadius, p.z);
  }
  else
  {
    out.emplace_back(polarAngle(p.x, p.y) * lowerBaseRadius, p.z);
  }
  return static_cast<int>(out.size());
}

void QRNCone::addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us)
{
  if (!isDeveloped())
  {
    // The rectangle of the unrolled cylinder.
    if (v >= 0.0 && v <= height)
    {
      us.push_back(0.0);
      us.push_back(fullTurn * lowerBaseRadius);
    }
    return;
  }
  const double L = lowerBaseRadius / sinAlpha;
  const double Lu = upperBaseRadius / sinAlpha;
  const double theta = fullTurn * sinAlpha;
  // A line further out than the outer circle misses the whole sector. The values are appended
  // unsorted, and the starting edge adds none because it lies along v = 0 itself.
  if (std::fabs(v) > L)
    return;
  const auto both = [&](double radius)
  {
    // Both crossings of the full circle are computed, and those whose polar angle falls inside the
    // sector are kept.
    const double x = std::sqrt(radius * radius - v * v);
    if (polarAngle(x, v) < theta)
      us.push_back(x);
    if (polarAngle(-x, v) < theta)
      us.push_back(-x);
  };
  both(L);
  if (Lu >= std::fabs(v))
    both(Lu);
  // Now the closing edge, the ray at angle theta. It is crossed at v / tan(theta), with v positive
  // when theta is below half a turn and negative above it. At a quarter and three quarters of a
  // turn the tangent has no finite value and the crossing is at u = 0; at half a turn the ray is
  // horizontal and adds nothing. For sinAlpha 0.6 and v = -1, u is about -1.38.
  const double s = sinAlpha;
  const double e = 1e-8;
  if (s < 0.25 - e || (s >= 0.25 + e && s < 0.5 - e))
  {
    if (v > 0.0)
      us.push_back(v / std::tan(theta));
  }
  else if (s < 0.25 + e)
  {
    if (v > 0.0)
      us.push_back(0.0);
  }
  else if (s < 0.5 + e)
  {
  }
  else if ((s < 0.75 - e) || (s >= 0.75 + e && s < 1.0 - e))
  {
    if (v < 0.0)
      us.push_back(v / std::tan(theta));
  }
  else if (s < 0.75 + e)
  {
    if (v < 0.0)
      us.push_back(0.0);
  }
}

void QRNCone::getExternalBoundaryBox(QRNReal2D& min, QRNReal2D& max)
{
  if (getExternalBoundaryLoop())
  {
    QRNSurface::getExternalBoundaryBox(min, max);
    return;
  }
  if (!isDeveloped())
  {
    min = QRNReal2D(0.0, 0.0);
    max = QRNReal2D(fullTurn * lowerBaseRadius, height);
    return;
  }
  // The box grows as the sector sweeps past each quarter turn, since an axis it passes contributes
  // the full radius L. For L = 5 and sinAlpha 0.6 the sector ends at 216 degrees, in the third
  // quadrant, so the box runs from (-5, -2.94) to (5, 5).
  const double L = apexHeight / cosAlpha;
  const double Lu = (apexHeight - height) / cosAlpha;
  const double theta = fullTurn * sinAlpha;
  if (sinAlpha < 0.25)
  {
    min = QRNReal2D(Lu * std::cos(theta), 0.0);
    max = QRNReal2D(L, L * std::sin(theta));
  }
  else if (sinAlpha < 0.5)
  {
    min = QRNReal2D(L * std::cos(theta), 0.0);
    max = QRNReal2D(L, L);
  }
  else if (sinAlpha < 0.75)
  {
    min = QRNReal2D(-L, L * std::sin(theta));
    max = QRNReal2D(L, L);
  }
  else
  {
    min = QRNReal2D(-L, -L);
    max = QRNReal2D(L, L);
  }
}

int QRNCone::getNumExternalBoundaryTracts()
{
  const QRNBoundaryLoop* loop = getExternalBoundaryLoop();
  return loop ? static_cast<int>(loop->tractSizes.size()) : 4;
}

QRNLine* QRNCone::getExternalBoundaryTract(int index)
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getExternalBoundaryTract(index);
  // The index wraps, so 4 is tract 0 and -1 is tract 3.
  int i = index % 4;
  if (i < 0)
    i = 3;
  std::unique_ptr<QRNLine> tract;
  const bool halfOnly = half != 0;
  const double R = lowerBaseRadius, r = upperBaseRadius, h = height;
  // The tracts are curves in space that join into a closed path: the lower circle forwards, a
  // ruling up, the upper circle backwards and a ruling down. On a whole cone both rulings are the
  // seam, walked in opposite directions. A half cone covers turn angles from 90 to 270 degrees,
  // the local -x side.
  switch (i)
  {
  case 0:
    tract.reset(new QRNArc(parameters, R, R, halfOnly ? halfTurn / 2 : 0.0, halfOnly ? halfTurn : fullTurn, baseCenter,
                           orientation));
    break;
  case 1:
    tract.reset(halfOnly ? new QRNSegment(parameters, place(0.0, -R, 0.0), place(0.0, -r, h))
                         : new QRNSegment(parameters, place(R, 0.0, 0.0), place(r, 0.0, h)));
    break;
  case 2:
    tract.reset(new QRNArc(parameters, r, r, halfOnly ? 3 * halfTurn / 2 : 0.0, halfOnly ? -halfTurn : -fullTurn,
                           place(0.0, 0.0, h), orientation));
    break;
  default:
    tract.reset(halfOnly ? new QRNSegment(parameters, place(0.0, r, h), place(0.0, R, 0.0))
                         : new QRNSegment(parameters, place(r, 0.0, h), place(R, 0.0, 0.0)));
    break;
  }
  // A tract that fails its own init gives null, so callers have to test the result; otherwise
  // ownership passes to them.
  if (!tract->init(true))
    return nullptr;
  return tract.release();
}

QRNReal3D QRNCone::getExternalBoundaryNode(int index)
{
  if (getExternalBoundaryLoop())
    return QRNSurface::getExternalBoundaryNode(index);
  // On a whole cone node i is the start of tract i, so nodes 0 and 1 coincide on the lower circle
  // and nodes 2 and 3 on the upper one.
  const int i = index % 4;
  if (i == 2 || i == 3)
    return place(upperBaseRadius, 0.0, height);
  return place(lowerBaseRadius, 0.0, 0.0);
}

bool QRNCone::contains(double u, double v)
{
  if (isDeveloped())
  {
    const double rho = std::sqrt(u * u + v * v) * sinAlpha;
    if (rho > lowerBaseRadius || rho < upperBaseRadius || polarAngle(u, v) > fullTurn * sinAlpha)
      return false;
  }
  else if (u < 0.0 || u > fullTurn * lowerBaseRadius || v < 0.0 || v > height)
  {
    return false;
  }
  return QRNSurface::contains(u, v);
}

int QRNCone::contains(double u, double v, double tol)
{
  int result;
  if (isDeveloped())
  {
    const double g = std::sqrt(u * u + v * v);
    const double rho = g * sinAlpha;
    if (rho > lowerBaseRadius + tol || rho < upperBaseRadius - tol)
      return 0;
    // The codes are 0 outside, 1 inside and 2 on the border. With lower radius 3 and tol 0.01, a
    // rho of 2.995 gives 2. The angular edges do not give 2, since they are a seam and not an end
    // of the surface.
    result = (rho > lowerBaseRadius - tol || rho < upperBaseRadius + tol) ? 2 : 1;
    // The angle past the closing edge is multiplied by g to turn it into a length comparable with
    // tol.
    if ((polarAngle(u, v) - fullTurn * sinAlpha) * g > tol)
      return 0;
  }
  else
  {
    // The developed formulas would put every point outside: test the unrolled rectangle.
    if (v < -tol || v > height + tol || u < -tol || u > fullTurn * lowerBaseRadius + tol)
      return 0;
    result = (std::fabs(v) < tol || std::fabs(v - height) < tol) ? 2 : 1;
  }
  for (const QRNBoundaryLoop& loop : boundaryLoops)
  {
    // An outer loop has to hold the point and a hole must not; lying on either kind of loop
    // settles the answer as 2 at once.
    const int c = loop.contains(u, v, tol);
    if (c == 2)
      return 2;
    if ((loop.external && c == 0) || (!loop.external && c == 1))
      return 0;
  }
  return result;
}

int QRNCone::contains(const QRNReal3D& point, double tol)
{
  double u = 0.0, v = 0.0;
  // The result is ignored because evaluating the parameters again is the real test. It also
  // rejects points on the opposite nappe: their foot lies beyond the apex, but its parameters
  // evaluate to a point below it.
  parametersAt(point, u, v);
  if (!evaluateAt(u, v).isEqual(point, tol))
    return 0;
  return contains(u, v, tol);
}

int QRNCone::computeXYShadow(double*& coordinates, bool)
{
  // Sixteen points of two global coordinates each, the upper circle first, in an array the caller
  // has to release with delete[].
  coordinates = new double[32];
  const double radii[2] = {upperBaseRadius, lowerBaseRadius};
  const double heights[2] = {height, 0.0};
  int k = 0;
  for (int c = 0; c < 2; ++c)
  {
    for (int j = 0; j < 8; ++j)
    {
      const double a = j * halfTurn / 4;
      const QRNReal3D p = place(radii[c] * std::cos(a), radii[c] * std::sin(a), heights[c]);
      coordinates[k++] = p.x;
      coordinates[k++] = p.y;
    }
  }
  return 16;
}

// Like rotate and scale, this leaves boundingBox as it was; computeBoundingBox or init brings it
// up to date.
void QRNCone::move(const QRNReal3D& offset) { baseCenter += offset; }

void QRNCone::rotate(const QRNMatrix3D& rotation)
{
  baseCenter = rotation * baseCenter;
  orientation = rotation * orientation;
  if (rotation.determinant() < 0.0)
  {
    // A reflection makes the frame left-handed, and negating the second column restores it while
    // the axis stays put.
    orientation.setColumn(1, -orientation.column(1));
    // The turn angle runs the other way now: mirror the loops with it.
    const double theta = fullTurn * sinAlpha;
    const double circle = fullTurn * lowerBaseRadius;
    const bool developed = isDeveloped();
    QuadricHelpers::mirrorLoops(boundaryLoops,
                                [=](const QRNReal2D& p)
                                {
                                  if (!developed)
                                    return QRNReal2D(circle - p.x, p.y);
                                  const double g = std::sqrt(p.x * p.x + p.y * p.y);
                                  // Subtracting from theta maps the sector onto itself with its
                                  // edges swapped: in a sector of 216 degrees, 54 becomes 162. The
                                  // cylinder case does the same with arc length.
                                  const double phi = theta - polarAngle(p.x, p.y);
                                  return QRNReal2D(g * std::cos(phi), g * std::sin(phi));
                                });
  }
}

void QRNCone::scale(double factor)
{
  baseCenter *= factor;
  upperBaseRadius *= factor;
  lowerBaseRadius *= factor;
  height *= factor;
  // slope, sinAlpha and cosAlpha are ratios and do not change, so init need not run again. The
  // loops scale by the same factor because their coordinates are lengths on the surface.
  apexHeight *= factor;
  for (QRNBoundaryLoop& loop : boundaryLoops)
    for (QRNReal2D& p : loop.points)
      p = QRNReal2D(p.x * factor, p.y * factor);
}

bool QRNCone::computeGridFixed(int nu, int nv)
{
  if (nu < 1 || nv < 1)
    return false;
  grid.triangles.reserve(grid.triangles.size() + 2 * static_cast<std::size_t>(nu) * nv);
  // A whole cone needs its grid over the whole sector, or grid searches miss half of it.
  const bool whole = half == 0;
  std::vector<QRNReal2D> corners((nu + 1) * (nv + 1));
  const auto at = [&](int i, int j) -> QRNReal2D& { return corners[i * (nv + 1) + j]; };
  for (int i = 0; i <= nu; ++i)
  {
    // The share counts half turns: 0 to 2 for a whole cone, 0.5 to 1.5 for a half, so nu = 2 puts
    // the half's corners at 90, 180 and 270 degrees.
    const double share = whole ? 2.0 * i / nu : 0.5 + static_cast<double>(i) / nu;
    for (int j = 0; j <= nv; ++j)
    {
      if (sinAlpha < 1e-8)
      {
        at(i, j) = QRNReal2D(halfTurn * lowerBaseRadius * share, j * height / nv);
      }
      else
      {
        const double phi = halfTurn * sinAlpha * share;
        // Row 0 lies on the lower circle and row nv on the upper one, with g falling evenly
        // between them.
        const double g = lowerBaseRadius / sinAlpha - j * (lowerBaseRadius - upperBaseRadius) / (sinAlpha * nv);
        at(i, j) = QRNReal2D(g * std::cos(phi), g * std::sin(phi));
      }
    }
  }
  const auto add = [&](const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c)
  {
    QRNSurfaceGrid::Triangle t;
    t.params[0] = a;
    t.params[1] = b;
    t.params[2] = c;
    for (int k = 0; k < 3; ++k)
      t.points[k] = QRNSurface::evaluateAt(t.params[k]);
    t.containment = 0;
    grid.triangles.push_back(t);
  };
  for (int i = 0; i < nu; ++i)
  {
    for (int j = 0; j < nv; ++j)
    {
      // The two triangles of a cell share a diagonal and turn the same way in the parameter plane.
      add(at(i, j), at(i + 1, j), at(i, j + 1));
      add(at(i + 1, j + 1), at(i, j + 1), at(i + 1, j));
    }
  }
  return true;
}

// One row is enough along the straight rulings, so n sets just the angular division, capped at 16;
// an n below 1 returns false.
bool QRNCone::computeGridAdapt(int n) { return computeGridFixed(std::min(n, 16), 1); }

bool QRNCone::buildNURBSRep()
{
  const QRNMatrix3D quarter(0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0);
  std::unique_ptr<QRNNURBSSurface> nurbs(QRNNURBSSurface::createHalfCone(
      baseCenter, orientation * quarter, height, lowerBaseRadius, upperBaseRadius, true, parameters));
  if (!nurbs)
    return false;
  if (!nurbsRep.buildFromNURBS(nurbs.get()))
    return false;
  gridNormals(nurbsRep.numUControlPoints, nurbsRep.numVControlPoints, nurbsRep.controlPoints,
              nurbsRep.controlNormals);
  nurbsRep.trimLoops.clear();
  // Loops without an external one are holes alone, so the untrimmed outline has to be supplied as
  // their outer boundary.
  if (!boundaryLoops.empty() && !getExternalBoundaryLoop())
    nurbsRep.buildCanonicalBoundary();
  return buildTrimNURBSRep(nurbs.get());
}

bool QRNCone::saveGeometry(std::FILE* file) const
{
  RecordGrammar::writeKeyword(file, "CONE");
  // Seventeen significant digits already identify a double, so the values survive a round trip
  // through text. readGeometry expects this same order.
  RecordGrammar::printC(file, "\t%.30g,%.30g,%.30g\n", lowerBaseRadius, upperBaseRadius, height);
  RecordGrammar::writePoint(file, baseCenter);
  RecordGrammar::writeFrame(file, orientation);
  return true;
}

QRNCone* QRNCone::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  // The keyword is not read here. The unique_ptr frees the half-filled cone on an early return,
  // and a successful one still needs init before its parameters can be used.
  std::unique_ptr<QRNCone> cone(new QRNCone(parameters));
  QRNReal3D radii;
  if (!RecordGrammar::readTriple(file, radii) || !RecordGrammar::readPoint(file, cone->baseCenter))
    return nullptr;
  cone->lowerBaseRadius = radii.x;
  cone->upperBaseRadius = radii.y;
  cone->height = radii.z;
  if (!RecordGrammar::readFrame(file, cone->orientation))
    return nullptr;
  return cone.release();
}
