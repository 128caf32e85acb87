#pragma once
// Small B-spline surfaces for the surface class tests: clamped knot vectors
// and seeded random nets and weights.

#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNTensor.h>

#include <memory>
#include <random>
#include <vector>

namespace SurfaceNets {

constexpr QRNGeometricalObject::Type kNubs = QRNGeometricalObject::NUBS_SURFACE;

// p + 1 zeros, the interior knots, p + 1 ones.
inline std::vector<double> clamped(int p, const std::vector<double>& interior)
{
  std::vector<double> k(p + 1, 0.0);
  k.insert(k.end(), interior.begin(), interior.end());
  k.insert(k.end(), p + 1, 1.0);
  return k;
}

inline QRNTensor<QRNReal3D, 2> randomNet(int nu, int nv, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> coord(-10.0, 10.0);
  QRNTensor<QRNReal3D, 2> net(nu, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
      net(i, j) = QRNReal3D(coord(rng), coord(rng), coord(rng));
  return net;
}

inline QRNMatrix randomWeights(int nu, int nv, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> weight(0.2, 5.0);
  QRNMatrix w(nu, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
      w(i, j) = weight(rng);
  return w;
}

// An initialised surface over the knots with a random net (and random
// weights when rational); null when init refuses it.
inline std::unique_ptr<QRNNUBSSurface> makeSurface(QRNSkinParameters* record, const std::vector<double>& u,
                                                   int pu, const std::vector<double>& v, int pv, bool rational,
                                                   unsigned seed = 97)
{
  const int nu = static_cast<int>(u.size()) - pu - 1, nv = static_cast<int>(v.size()) - pv - 1;
  const QRNTensor<QRNReal3D, 2> net = randomNet(nu, nv, seed);
  std::unique_ptr<QRNNUBSSurface> s;
  if (rational)
    s.reset(new QRNNURBSSurface(record, u, v, net, randomWeights(nu, nv, seed + 1)));
  else
    s.reset(new QRNNUBSSurface(record, u, v, net, QRNGeometricalObject::NUBS_SURFACE));
  if (!s->init(true))
    s.reset();
  return s;
}

}  // namespace SurfaceNets
