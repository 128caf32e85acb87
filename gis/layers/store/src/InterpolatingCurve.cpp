#include "InterpolatingCurve.h"

#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cmath>
#include <utility>

namespace QRN {
namespace LayerStore {

std::shared_ptr<QRNLine> makeInterpolatingCurve(std::vector<QRNReal3D> points, QRNSkinParameters* record)
{
  if (points.empty())
    return nullptr;
  const double e = record->tolerance;
  // The kept points are gathered at the front of the list itself.
  std::size_t count = 1;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const QRNReal3D& p = points[i];
    const QRNReal3D& last = points[count - 1];
    const double dx = p.x - last.x, dy = p.y - last.y, dz = p.z - last.z;
    const bool near = std::fabs(dx) <= e && std::fabs(dy) <= e && std::fabs(dz) <= e &&
                      dx * dx + dy * dy + dz * dz < e * e;
    if (!near)
      points[count++] = p;
  }
  points.resize(count);
  if (points.size() < 2)
    return nullptr;
  const std::vector<double> parameters = QRNNUBSCurve::chooseParametersForInterpolation(points, 0.5);
  std::vector<double> knots;
  knots.reserve(parameters.size() + 2);
  knots.push_back(0.0);
  knots.insert(knots.end(), parameters.begin(), parameters.end());
  knots.push_back(1.0);
  auto curve = std::make_shared<QRNNUBSCurve>(record, std::move(knots), std::move(points), QRNGeometricalObject::NUBS_CURVE);
  if (!curve->init(true))
    return nullptr;
  return curve;
}

}  // namespace LayerStore
}  // namespace QRN
