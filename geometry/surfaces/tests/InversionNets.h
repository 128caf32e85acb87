#pragma once
// Surfaces the inversion tests share.

#include "SurfaceNets.h"

#include <SurfKit/QRNNUBSSurface.h>

#include <cmath>
#include <memory>
#include <vector>

namespace InversionNets {

// A smooth height field over [0, 3] x [0, 3]: one point per (u, v).
inline std::unique_ptr<QRNNUBSSurface> wavyBicubic(QRNSkinParameters* record)
{
  QRNTensor<QRNReal3D, 2> net(6, 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      net(i, j) = QRNReal3D(0.6 * i, 0.6 * j, 0.4 * std::sin(1.3 * i) * std::cos(0.9 * j));
  std::unique_ptr<QRNNUBSSurface> s(
      new QRNNUBSSurface(record, SurfaceNets::clamped(3, {0.3, 0.6}), SurfaceNets::clamped(3, {0.5, 0.7}), net,
                         QRNGeometricalObject::NUBS_SURFACE));
  return s->init(true) ? std::move(s) : nullptr;
}

// The same kind of height field on an n x n bicubic net with uniform knots.
inline std::unique_ptr<QRNNUBSSurface> wavyBicubic(QRNSkinParameters* record, int n)
{
  QRNTensor<QRNReal3D, 2> net(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      net(i, j) = QRNReal3D(0.6 * i, 0.6 * j, 0.4 * std::sin(1.3 * i) * std::cos(0.9 * j));
  std::vector<double> interior;
  for (int k = 1; k < n - 3; ++k)
    interior.push_back(static_cast<double>(k) / (n - 3));
  std::unique_ptr<QRNNUBSSurface> s(new QRNNUBSSurface(record, SurfaceNets::clamped(3, interior),
                                                       SurfaceNets::clamped(3, interior), net,
                                                       QRNGeometricalObject::NUBS_SURFACE));
  return s->init(true) ? std::move(s) : nullptr;
}

}  // namespace InversionNets
