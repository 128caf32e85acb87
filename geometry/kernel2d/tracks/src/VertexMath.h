#pragma once
// Small vertex arithmetic shared by the manager's sources.

#include <ShapeKernel/MinTrackManager.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace trackmath {

inline double dist(const Vertex& a, const Vertex& b) { return std::hypot(b.x - a.x, b.y - a.y); }
inline double dot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
inline double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace trackmath
}  // namespace ShapeKernel
}  // namespace QRN
