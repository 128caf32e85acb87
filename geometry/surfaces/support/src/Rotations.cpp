#include <SurfKit/Rotations.h>

#include <cmath>

namespace {

QRNMatrix3D frameAround(const QRNReal3D& direction, bool horizontal)
{
  const double length = direction.norm();
  const QRNReal3D n = direction / length;
  if (length == 0.0 || !n.isFinite())
    return QRNMatrix3D();
  const QRNReal3D cx(0.0, -n.z, n.y);
  const QRNReal3D cy(n.z, 0.0, -n.x);
  const QRNReal3D cz(-n.y, n.x, 0.0);
  QRNReal3D u;
  if (horizontal) {
    const bool nearlyVertical = std::fabs(n.x) * 64.0 < 1.0 && std::fabs(n.y) * 64.0 < 1.0;
    u = nearlyVertical ? cy : cz;
  } else {
    const double lx = cx.squaredNorm(), ly = cy.squaredNorm(), lz = cz.squaredNorm();
    if (lx >= ly && lx >= lz)
      u = cx;
    else if (ly >= lx && ly >= lz)
      u = cy;
    else
      u = cz;
  }
  u = u.versor();
  const QRNReal3D v = n.cross(u).versor();
  return QRNMatrix3D(u, v, n);
}

}  // namespace

QRNMatrix3D rotationMatrix(double a1, double a2, double a3)
{
  const double c1 = std::cos(a1), s1 = std::sin(a1);
  const double c2 = std::cos(a2), s2 = std::sin(a2);
  const double c3 = std::cos(a3), s3 = std::sin(a3);
  return QRNMatrix3D(c1 * c2, c1 * s2 * s3 - s1 * c3, c1 * s2 * c3 + s1 * s3,  //
                     s1 * c2, s1 * s2 * s3 + c1 * c3, s1 * s2 * c3 - c1 * s3,  //
                     -s2, c2 * s3, c2 * c3);
}

QRNMatrix3D frameFromNormal(const QRNReal3D& direction)
{
  return frameAround(direction, false);
}

QRNMatrix3D horizontalFrameFromNormal(const QRNReal3D& direction)
{
  return frameAround(direction, true);
}

namespace {

// Columns of unit length or zero, square to one another, to a few units in
// their last place.
bool orthonormalOrZero(const QRNReal3D c[3])
{
  constexpr double tolerance = 1e-14;
  for (int i = 0; i < 3; ++i) {
    const double n2 = c[i].squaredNorm();
    if (n2 != 0.0 && !(std::fabs(n2 - 1.0) <= tolerance))
      return false;
    for (int j = 0; j < i; ++j)
      if (!(std::fabs(c[i].dot(c[j])) <= tolerance))
        return false;
  }
  return true;
}

}  // namespace

void orthonormalize(QRNMatrix3D& m)
{
  // What a column dependent on the earlier ones keeps after the projections
  // is rounding, a few units of its last place: its direction is noise, and
  // normalised it would make a frame that is not orthonormal (one that reads
  // back as another). Such a column is zero, like one shorter than 1e-16.
  constexpr double dependent = 1e-12;
  QRNReal3D c[3] = {m.column(0), m.column(1), m.column(2)};
  // What is already a frame stays as it is to the bit: a record written and
  // read again must not drift.
  if (orthonormalOrZero(c))
    return;
  for (int i = 0; i < 3; ++i) {
    const double length = c[i].norm();
    // Twice: one pass leaves a nearly dependent column off square.
    for (int pass = 0; pass < 2; ++pass)
      for (int j = 0; j < i; ++j)
        c[i] -= c[j] * c[i].dot(c[j]);
    const double rest = c[i].norm();
    c[i] = rest > 1e-16 && rest > dependent * length && std::isfinite(rest) ? c[i] / rest : QRNReal3D();
    m.setColumn(i, c[i]);
  }
}

QRNReal3D reflectAcrossPlane(const QRNReal3D& p, const QRNReal3D& q, const QRNReal3D& n)
{
  const double n2 = n.squaredNorm();
  if (n2 < 1e-20)
    return p;
  const QRNReal3D d = p - q;
  const QRNReal3D unit = std::fabs(1.0 - n2) < 1e-8 ? n : n.versor();
  return d - unit * (2.0 * d.dot(unit));
}
