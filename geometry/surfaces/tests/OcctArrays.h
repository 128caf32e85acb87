#pragma once

// Open CASCADE's forms of a net's knots and numbers, for the checks that build
// the same surface as a Geom_BSplineSurface.

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>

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

}  // namespace OcctArrays
