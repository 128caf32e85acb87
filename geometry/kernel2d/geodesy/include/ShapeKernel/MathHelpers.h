#pragma once
// Small planar helpers of the kernel. Angles in radians; points as QRNReal2D (x, y).

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/QRNReal2D.h>

namespace QRN {
namespace ShapeKernel {

// Angle of (x, y) counter-clockwise from +x, in [0, 2pi); the zero vector gives 0.
SHAPEKERNEL_EXPORT double polarAngle(double x, double y);
SHAPEKERNEL_EXPORT double polarAngleOf(const QRNReal2D& v);
// The angle turning direction u into v, counter-clockwise positive, in (-pi, pi].
SHAPEKERNEL_EXPORT double signedAngleBetween(const QRNReal2D& u, const QRNReal2D& v);
// 1 for x > 0, 0 for x == 0 (also -0.0), -1 otherwise (NaN included).
SHAPEKERNEL_EXPORT int sign(double x);
// Distance from p to the segment [a, b]; `nearest` (when not null) gets the
// segment point nearest to p.
SHAPEKERNEL_EXPORT double distancePointToSegment(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& b,
                                                 QRNReal2D* nearest);
// Distance between [p0, p1] and [q0, q1]; the outputs (when not null) get the
// nearest points, one on each segment.
SHAPEKERNEL_EXPORT double distanceSegmentToSegment(const QRNReal2D& p0, const QRNReal2D& p1, const QRNReal2D& q0,
                                                   const QRNReal2D& q1, QRNReal2D* onP, QRNReal2D* onQ);
SHAPEKERNEL_EXPORT bool isFinite(double x);
// cos(angle x pi/180), angle in degrees.
SHAPEKERNEL_EXPORT double cosDeg(double angle);

// A row-major matrix of doubles without bounds checks: element (i, j) at i x cols + j.
struct QRNMatrix
{
  double* data;
  int rows;
  int cols;
  double& at(int i, int j) const { return data[i * cols + j]; }
};

// Shared with the other geometric libraries: a table of binomial coefficients,
// filled at load. Row n (1..19) holds C(n - 1, k) in columns 0..n-1, zeros after.
class SHAPEKERNEL_EXPORT QRNMath
{
public:
  QRNMath();
  virtual ~QRNMath();

  static QRNMatrix m_binomial;
};

}  // namespace ShapeKernel
}  // namespace QRN
