#pragma once
// The heights of the cutting planes of a surface between zLow and zHigh.

#include <ShapeBridge/ShapeBridgeExport.h>

#include <utility>
#include <vector>

class QRNSurface;

namespace QRN {
namespace ShapeBridge {

// Lowest and highest start height of the external boundary tracts; the
// largest double and its negative when there is none.
SHAPEBRIDGE_EXPORT std::pair<double, double> tractHeightRange(QRNSurface* surface);

// n = floor((zHigh - zLow) / step) planes at zLow + k (zHigh - zLow) / (n + 1),
// k = 1..n; none when n is below 1 or not a number. Throws
// ShapeBridgeException when n is beyond the int range.
SHAPEBRIDGE_EXPORT std::vector<double> slicePlaneHeights(double zLow, double zHigh, double step);

}  // namespace ShapeBridge
}  // namespace QRN
