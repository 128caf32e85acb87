#pragma once

// Open CASCADE's forms of a net's knots and numbers, for the checks that build
// the same surface as a Geom_BSplineSurface.

#include <SurfKit/QRNTensor.h>
#include <SurfKit/QRNReal3D.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <vector>

namespace OcctArrays {

// A knot vector as distinct values with their multiplicities.
inline void occtKnots(const std::vector<double>& k, std::vector<double>& values, std::vector<int>& mults)
{
  for (double x : k) {
    if (!values.empty() && x == values.back())
      ++mults.back();
    else {
      values.push_back(x);
      mults.push_back(1);
    }
  }
}

inline TColStd_Array1OfReal realArray(const std::vector<double>& v)
{
  TColStd_Array1OfReal a(1, static_cast<int>(v.size()));
  for (std::size_t k = 0; k < v.size(); ++k)
    a.SetValue(static_cast<int>(k) + 1, v[k]);
  return a;
}

inline TColStd_Array1OfInteger intArray(const std::vector<int>& v)
{
  TColStd_Array1OfInteger a(1, static_cast<int>(v.size()));
  for (std::size_t k = 0; k < v.size(); ++k)
    a.SetValue(static_cast<int>(k) + 1, v[k]);
  return a;
}

// The bicubic over an n x n net with uniform clamped knots in both directions.
inline Handle(Geom_BSplineSurface) uniformBicubic(const QRNTensor<QRNReal3D, 2>& net)
{
  const int n = net.size(0);
  TColgp_Array2OfPnt poles(1, n, 1, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      poles.SetValue(i + 1, j + 1, gp_Pnt(net(i, j).x, net(i, j).y, net(i, j).z));
  const int distinct = n - 2;
  TColStd_Array1OfReal knots(1, distinct);
  TColStd_Array1OfInteger mults(1, distinct);
  for (int k = 0; k < distinct; ++k) {
    knots.SetValue(k + 1, static_cast<double>(k) / (distinct - 1));
    mults.SetValue(k + 1, k == 0 || k == distinct - 1 ? 4 : 1);
  }
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

}  // namespace OcctArrays
