#pragma once
// The net elements the canonical builders share: knot vectors, rational
// circle squares (counter-clockwise or reversed), half circles, the weight
// s = sqrt(2) / 2, argument checks and the common finishing steps.

#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/QRNTensor.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace CanonicalNets {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

inline double s()
{
  return std::sqrt(2.0) * 0.5;
}

inline std::vector<double> circleKnots()
{
  return {0.0, 0.0, 0.0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1.0, 1.0, 1.0};
}

inline std::vector<double> halfKnots()
{
  return {0.0, 0.0, 0.0, 0.5, 0.5, 1.0, 1.0, 1.0};
}

inline std::vector<double> quadraticKnots()
{
  return {0.0, 0.0, 0.0, 1.0, 1.0, 1.0};
}

inline std::vector<double> lineKnots()
{
  return {0.0, 0.0, 1.0, 1.0};
}

inline std::vector<double> circleWeights()
{
  const double w = s();
  return {1.0, w, 1.0, w, 1.0, w, 1.0, w, 1.0};
}

inline std::vector<double> halfWeights()
{
  const double w = s();
  return {1.0, w, 1.0, w, 1.0};
}

// C9(a, b) at height z; reversed gives C9-, clockwise from +x towards -y.
inline std::vector<QRNReal3D> circlePoints(double a, double b, double z, bool reversed)
{
  static const double unit[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  std::vector<QRNReal3D> points;
  points.reserve(9);
  for (const auto& p : unit)
    points.emplace_back(a * p[0], (reversed ? -b : b) * p[1], z);
  return points;
}

// H5(r) at height z: from (r, 0) over (0, r) to (-r, 0).
inline std::vector<QRNReal3D> halfPoints(double r, double z)
{
  return {QRNReal3D(r, 0.0, z), QRNReal3D(r, r, z), QRNReal3D(0.0, r, z), QRNReal3D(-r, r, z),
          QRNReal3D(-r, 0.0, z)};
}

inline bool finite(std::initializer_list<double> values)
{
  for (double x : values)
    if (!std::isfinite(x))
      return false;
  return true;
}

inline bool finite(const QRNReal3D& p)
{
  return finite({p.x, p.y, p.z});
}

inline bool finite(const QRNMatrix3D& m)
{
  for (double x : m.m)
    if (!std::isfinite(x))
      return false;
  return true;
}

// A surface of the given rows (u) and columns (v), weight (i, j) = wu[i] wv[j].
inline QRNNURBSSurface* fromRows(const std::vector<std::vector<QRNReal3D>>& rows, const std::vector<double>& wu,
                                 const std::vector<double>& wv, const std::vector<double>& uKnots,
                                 const std::vector<double>& vKnots, QRNSkinParameters* parameters)
{
  const int nu = static_cast<int>(rows.size()), nv = static_cast<int>(rows.front().size());
  QRNTensor<QRNReal3D, 2> net(nu, nv);
  QRNMatrix weights(nu, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      net(i, j) = rows[i][j];
      weights(i, j) = wu[i] * wv[j];
    }
  return new QRNNURBSSurface(parameters, uKnots, vKnots, net, weights);
}

// init(true), the surface destroyed when it refuses.
inline QRNNURBSSurface* initOrDrop(QRNNURBSSurface* surface)
{
  if (surface && !surface->init(true)) {
    delete surface;
    return nullptr;
  }
  return surface;
}

// The external loop of the rectangle [u0, u1] x [v0, v1]; false when a bound
// is not finite or the loop is refused (an empty rectangle).
inline bool trimToRectangle(QRNNURBSSurface* surface, double u0, double u1, double v0, double v1)
{
  if (!finite({u0, u1, v0, v1}))
    return false;
  const std::vector<QRNReal2D> loop = {QRNReal2D(u0, v0), QRNReal2D(u1, v0), QRNReal2D(u1, v1), QRNReal2D(u0, v1),
                                       QRNReal2D(u0, v0)};
  return surface->insBoundaryLoop(loop, true) != nullptr;
}

}  // namespace CanonicalNets
