#pragma once
// The points, lines and curves write themselves as one exchange-format object;
// the format's bodies live in the shapes area.

#include <ShapeKernel/Forward.h>

#include <string>

namespace QRN {
namespace ShapeKernel {
namespace details {

void exportPointOnFile(const std::wstring& path, const Point2D& point);
void exportLineOnFile(const std::wstring& path, const Line2D& line);
void exportCurveOnFile(const std::wstring& path, const Curve2D& curve);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
