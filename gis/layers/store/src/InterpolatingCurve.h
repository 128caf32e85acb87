#pragma once
// The degree-1 B-spline through 3D points: points within the tolerance of
// the last kept one merge, parameters are centripetal, knots 0, the
// parameters, 1. Null for fewer than two kept points or a curve init refuses.

#include <SurfKit/QRNReal3D.h>

#include <memory>
#include <vector>

class QRNLine;
class QRNSkinParameters;

namespace QRN {
namespace LayerStore {

std::shared_ptr<QRNLine> makeInterpolatingCurve(std::vector<QRNReal3D> points, QRNSkinParameters* record);

}  // namespace LayerStore
}  // namespace QRN
