// The error measure of one quadrilateral: its longest 3D side while that is
// above the grid step, else the spread of the second fundamental form along
// the principal directions over the quadrilateral's extent.

#include <SkinForge/PointPlacer.h>

#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>

namespace RectangleForms {

struct SecondForm
{
  QRNReal3D su, sv;
  double L = 0.0, M = 0.0, N = 0.0;
  bool validNormal = false;

  double operator()(const QRNReal2D& x, const QRNReal2D& y) const
  {
    return L * x.x * y.x + M * (x.x * y.y + x.y * y.x) + N * x.y * y.y;
  }
};

SecondForm secondFormAt(QRNSurface& surface, const QRNReal2D& p)
{
  SecondForm form;
  QRNReal3D point, suu, svv, suv;
  surface.derivativesAt(p.x, p.y, point, form.su, form.sv, suu, svv, suv);
  QRNReal3D n = form.su.cross(form.sv);
  const double length = n.norm();
  if (length < 1e-16)
    n = QRNReal3D();
  else
    n = n / length;
  form.validNormal = n.squaredNorm() >= 0.5;
  form.L = n.dot(suu);
  form.M = n.dot(suv);
  form.N = n.dot(svv);
  return form;
}

QRNReal2D scaled(const QRNReal2D& p, double s) { return QRNReal2D(p.x * s, p.y * s); }

QRNReal2D unitInPlane(const QRNReal2D& p)
{
  const double length = std::hypot(p.x, p.y);
  return length < 1e-16 ? QRNReal2D() : RectangleForms::scaled(p, 1.0 / length);
}

double inverse(double x) { return x < 1e-16 ? 0.0 : 1.0 / x; }

}  // namespace RectangleForms

void PlacerRectangle::analyse(const AdaptivePointPlacer& placer, QRNSurface& surface)
{
  const double g = placer.max_grid_step();
  const QRNReal2D* c = corners;
  QRNReal2D m((c[0].x + c[1].x + c[2].x + c[3].x) / 4.0, (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0);

  QRNReal2D q[4];
  double part[4];
  area = 0.0;
  for (int i = 0; i < 4; ++i) {
    const QRNReal2D& a = c[i];
    const QRNReal2D& b = c[(i + 1) % 4];
    const QRNReal2D& d = c[(i + 2) % 4];
    q[i] = QRNReal2D((d.x + b.x + 4.0 * a.x + 2.0 * m.x) / 8.0, (d.y + b.y + 4.0 * a.y + 2.0 * m.y) / 8.0);
    part[i] = ((d.y - b.y) * (m.x - a.x) - (m.y - a.y) * (d.x - b.x)) / 4.0;
    area += part[i];
  }
  if (!(area >= 1e-16))
    throw RectangleException();  // no area, clockwise, or not a number

  QRNReal3D image[4];
  for (int i = 0; i < 4; ++i)
    image[i] = surface.evaluateAt(c[i].x, c[i].y);
  double side = -1.0;
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    const double length = (image[(i + 1) % 4] - image[i]).norm();
    if (!std::isfinite(length))
      throw RectangleException();  // the surface gives no point here
    if (length > side) {
      side = length;
      k = i;
    }
  }

  if (side > g) {
    dir1 = QRNReal2D(1.0, 0.0);
    dir2 = QRNReal2D(0.0, 1.0);
    edge_key = side;
    size1 = k % 2 == 0 ? side : 0.0;
    size2 = k % 2 == 0 ? 0.0 : side;
    error_key = side;
    return;
  }

  edge_key = 0.0;
  const RectangleForms::SecondForm centre = RectangleForms::secondFormAt(surface, m);
  du_norm = centre.su.norm();
  dv_norm = centre.sv.norm();

  // Two parameter directions whose images are unit and perpendicular.
  QRNReal2D a(RectangleForms::inverse(du_norm), RectangleForms::inverse(dv_norm));
  QRNReal2D b(RectangleForms::inverse(du_norm), -RectangleForms::inverse(dv_norm));
  a = RectangleForms::scaled(a, RectangleForms::inverse((centre.su * a.x + centre.sv * a.y).norm()));
  b = RectangleForms::scaled(b, RectangleForms::inverse((centre.su * b.x + centre.sv * b.y).norm()));

  const double theta = 0.5 * std::atan2(2.0 * centre(a, b), centre(b, b) - centre(a, a));
  const double cs = std::cos(theta);
  const double sn = std::sin(theta);
  dir1 = RectangleForms::unitInPlane(QRNReal2D(a.x * cs - b.x * sn, a.y * cs - b.y * sn));
  dir2 = RectangleForms::unitInPlane(QRNReal2D(a.x * sn + b.x * cs, a.y * sn + b.y * cs));

  const auto curvature = [&](const QRNReal2D& d) {
    const double square = (centre.su * d.x + centre.sv * d.y).squaredNorm();
    return square < 1e-16 ? 0.0 : centre(d, d) / square;
  };
  if (std::fabs(curvature(dir1) - curvature(dir2)) * side < 0.001) {
    dir1 = QRNReal2D(1.0, 0.0);
    dir2 = QRNReal2D(0.0, 1.0);
  }

  const QRNReal2D n1(dir2.y, -dir2.x);
  const QRNReal2D n2(dir1.y, -dir1.x);
  const auto project = [](const QRNReal2D& n, const QRNReal2D& p) { return n.x * p.x + n.y * p.y; };
  double lo1 = project(n1, m), hi1 = lo1, lo2 = project(n2, m), hi2 = lo2;
  size1 = 0.0;
  size2 = 0.0;
  for (int i = 0; i < 4; ++i) {
    const RectangleForms::SecondForm form = RectangleForms::secondFormAt(surface, q[i]);
    if (!form.validNormal)
      continue;
    const double e1 = project(n1, q[i]);
    const double e2 = project(n2, q[i]);
    lo1 = std::min(lo1, e1);
    hi1 = std::max(hi1, e1);
    lo2 = std::min(lo2, e2);
    hi2 = std::max(hi2, e2);
    size1 += std::sqrt(std::fabs(form(dir1, dir1))) * part[i];
    size2 += std::sqrt(std::fabs(form(dir2, dir2))) * part[i];
  }
  size1 = std::pow((hi1 - lo1) / (2.0 * area) * size1, 2.0);
  size2 = std::pow((hi2 - lo2) / (2.0 * area) * size2, 2.0);
  error_key = std::max(size1, size2);
  if (!std::isfinite(error_key))
    throw RectangleException();  // the refinement would never settle
}
