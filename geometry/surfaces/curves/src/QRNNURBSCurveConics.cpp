// Exact rational forms of ellipses and elliptic arcs: rational quadratic
// quarters with middle weight √2/2 over the local frame's axis box.
#include <SurfKit/QRNNURBSCurve.h>

#include <SurfKit/QRNArc.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double halfRoot2 = 0.7071067811865476;

// The quarter points (a, 0), (a, ±b), (0, ±b), (−a, ±b), (−a, 0), ... of
// `quarters` quarter turns, counter-clockwise.
std::vector<QRNReal3D> quarterPoints(double a, double b, int quarters)
{
  const QRNReal3D ring[8] = {{a, 0, 0},   {a, b, 0},   {0, b, 0},  {-a, b, 0},
                             {-a, 0, 0},  {-a, -b, 0}, {0, -b, 0}, {a, -b, 0}};
  std::vector<QRNReal3D> points;
  for (int i = 0; i < 2 * quarters; ++i)
    points.push_back(ring[i % 8]);
  points.push_back(ring[(2 * quarters) % 8]);
  return points;
}

std::vector<double> quarterWeights(int quarters)
{
  std::vector<double> w;
  for (int i = 0; i < quarters; ++i) {
    w.push_back(1.0);
    w.push_back(halfRoot2);
  }
  w.push_back(1.0);
  return w;
}

// The parameter of the double ellipse at polar angle θ: half a turn is a
// quarter of the parameter, a quarter turn of eccentric anomaly an eighth,
// and inside a quarter the inverse of the rational quadratic's parametrisation.
double angleToParameter(double theta, double a, double b)
{
  double c = 0.0;
  // Two turns at most reach here; more would only clamp to the end.
  if (theta > 5.0 * M_PI)
    return 1.0;
  while (theta > M_PI) {
    theta -= M_PI;
    c += 0.25;
  }
  if (a * std::sin(theta) != 0.0 || b * std::cos(theta) != 0.0)
    theta = std::atan2(a * std::sin(theta), b * std::cos(theta));
  if (theta > M_PI / 2) {
    c += 0.125;
    theta -= M_PI / 2;
  }
  const double tau = std::tan(theta / 2);
  const double g = tau * 0.25 / (0.5857864376269049 * tau + 1.4142135623730951) + c;
  return std::clamp(g, 0.0, 1.0);
}

}  // namespace

QRNNURBSCurve* QRNNURBSCurve::interpolateArc(QRNArc* arc, QRNSkinParameters* record)
{
  if (!arc)
    return nullptr;
  const double a = arc->getMajorAxis(), b = arc->getMinorAxis();
  std::vector<double> k{0, 0, 0};
  for (int i = 1; i < 8; ++i)
    k.insert(k.end(), 2, 0.125 * i);
  k.insert(k.end(), 3, 1.0);
  std::unique_ptr<QRNNURBSCurve> curve(new QRNNURBSCurve(record, k, quarterWeights(8), quarterPoints(a, b, 8)));
  curve->rotate(arc->getOrientation());
  curve->move(arc->getCenter());
  if (!curve->init(false))
    return nullptr;
  const double start = arc->getStartAngle();
  const double end = arc->getStartAngle() + arc->getSweepAngle();
  const double t1 = angleToParameter(start, a, b);
  const double t2 = angleToParameter(end, a, b);
  QRNLine* first = nullptr;
  QRNLine* second = nullptr;
  double from = 0.0;
  if (curve->splitCurve(t1, first, second, false)) {
    delete first;
    curve.reset(static_cast<QRNNURBSCurve*>(second));
    from = t1;
  }
  first = second = nullptr;
  if (curve->splitCurve((t2 - from) / (1.0 - from), first, second, false)) {
    delete second;
    curve.reset(static_cast<QRNNURBSCurve*>(first));
  }
  return curve.release();
}

QRNNURBSCurve* QRNNURBSCurve::createEllipticalNURBS(QRNReal3D center, double a, double b, QRNMatrix3D orientation,
                                                    QRNSkinParameters* record)
{
  auto* curve = new QRNNURBSCurve(record, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, quarterWeights(4),
                                  quarterPoints(a, b, 4));
  curve->rotate(orientation);
  curve->move(center);
  return curve;
}

QRNNURBSCurve* QRNNURBSCurve::createHalfEllipseNURBS(QRNReal3D center, double a, double b, QRNMatrix3D orientation,
                                                     bool upper, QRNSkinParameters* record)
{
  auto* curve = new QRNNURBSCurve(record, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, quarterWeights(2),
                                  quarterPoints(a, upper ? b : -b, 2));
  curve->rotate(orientation);
  curve->move(center);
  return curve;
}
