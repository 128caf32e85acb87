#pragma once
// Plane and space tests shared by the paver's front geometry and its steps.

#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <cmath>

class QRNMeshEdge;

namespace PaverGeometry {

inline double cross2(const QRNReal2D& x, const QRNReal2D& y) { return x.x * y.y - x.y * y.x; }

// The apex height over a side of length d for the target length L: the
// apex at L from both ends, flattened for long sides, raised for short ones.
inline double equilateralHeight(double d, double L)
{
  if (d > 1.8366600265340756 * L)
    return d * 0.39581559687935775 / 1.8366600265340756;
  if (1.4 * d <= L)
    return d * 1.3076696830622019;
  return std::sqrt(L * L - d * d / 4.0);
}

// Every coordinate within 1e-8 and the squared distance below 1e-16.
bool coincide(const QRNReal3D& a, const QRNReal3D& b);
// Inside or on the triangle, within 1e-8 of its sides; either orientation.
bool insideTriangle(const QRNReal2D& x, const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c);
// Even-odd test on four corners; a point within 1e-8 of a side is inside.
bool insideQuad(const QRNReal2D& x, const QRNReal2D* corners);
// The two segments cross at a point inside both.
bool segmentsCross(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2);
// Edges of the ring from `start`, counted up to limit + 1.
int ringSize(const QRNMeshEdge* start, int limit);

}  // namespace PaverGeometry
