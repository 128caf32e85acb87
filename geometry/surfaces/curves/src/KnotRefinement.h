// The refinements both B-spline curves share: the plain curve runs them on its
// points, the rational one on its homogeneous points (point times weight, weight).
#pragma once

#include <SurfKit/QRNReal3D.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace KnotRefinement {

// C(n, k) exactly while it fits 64 bits (integer factorials overflow past 12).
inline double binomial(int n, int k)
{
  if (k < 0 || k > n)
    return 0.0;
  k = std::min(k, n - k);
  if (n <= 62) {
    std::uint64_t r = 1;
    for (int i = 1; i <= k; ++i)
      r = r * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return static_cast<double>(r);
  }
  double r = 1.0;
  for (int i = 1; i <= k; ++i)
    r = r * (n - k + i) / i;
  return r;
}

// A point with its weight, blended as one four-vector.
struct Homogeneous {
  QRNReal3D point;
  double weight = 0.0;

  Homogeneous operator*(double s) const { return {point * s, weight * s}; }
  Homogeneous operator+(const Homogeneous& o) const { return {point + o.point, weight + o.weight}; }
  Homogeneous& operator+=(const Homogeneous& o)
  {
    point += o.point;
    weight += o.weight;
    return *this;
  }
};

// Knot vector of degree p over n points with u inserted once; first is the
// index of the first old knot after u (the span the blend works on).
inline std::vector<double> insertedKnots(const std::vector<double>& knots, int n, int p, double u, int& first)
{
  const int count = static_cast<int>(knots.size());
  std::vector<double> k;
  k.reserve(count + 1);
  for (int i = 0; i <= p && i < count; ++i)
    k.push_back(knots[i]);
  first = p + 1;
  while (first < n && first < count && knots[first] <= u)
    k.push_back(knots[first++]);
  k.push_back(u);
  for (int i = first; i < count; ++i)
    k.push_back(knots[i]);
  return k;
}

// Control points after inserting u once (Boehm): p new points blend the
// neighbours over the span that first names.
template <class P>
std::vector<P> insertedPoints(const std::vector<P>& points, const std::vector<double>& knots, int p, double u,
                              int first)
{
  const int n = static_cast<int>(points.size());
  std::vector<P> out;
  out.reserve(n + 1);
  for (int i = 0; i < first - p; ++i)
    out.push_back(points[i]);
  for (int i = first - p; i <= first - 1; ++i) {
    const double span = knots[i + p] - knots[i];
    const double a = span != 0.0 ? (u - knots[i]) / span : 0.0;
    out.push_back(points[i - 1] * (1.0 - a) + points[i] * a);
  }
  for (int i = first - 1; i < n; ++i)
    out.push_back(points[i]);
  return out;
}

// Control points of Bezier pieces of degree p raised to newDegree.
template <class P>
std::vector<P> elevatedPoints(const std::vector<P>& points, int pieces, int p, int newDegree)
{
  const int e = newDegree - p;
  std::vector<double> coefficients((p + 1) * (newDegree + 1), 0.0);
  for (int j = 0; j <= newDegree; ++j) {
    const double whole = binomial(p + e, j);
    for (int k = std::max(0, j - e); k <= std::min(p, j); ++k)
      coefficients[j * (p + 1) + k] = binomial(p, k) * binomial(e, j - k) / whole;
  }
  std::vector<P> out;
  out.reserve(static_cast<std::size_t>(pieces) * (newDegree + 1));
  for (int i = 0; i < pieces; ++i) {
    for (int j = 0; j <= newDegree; ++j) {
      P q{};
      for (int k = std::max(0, j - e); k <= std::min(p, j); ++k)
        q += points[i * (p + 1) + k] * coefficients[j * (p + 1) + k];
      out.push_back(q);
    }
  }
  return out;
}

// Knots of the elevated Bezier pieces: each break newDegree + 1 times.
inline std::vector<double> elevatedKnots(const std::vector<double>& knots, int pieces, int p, int newDegree)
{
  std::vector<double> k;
  k.reserve(static_cast<std::size_t>(pieces + 1) * (newDegree + 1));
  for (int i = 0; i <= pieces; ++i)
    k.insert(k.end(), newDegree + 1, knots[i * (p + 1)]);
  return k;
}

// Split parameters sorted, inside (0, 1) and apart: the ends and repeats would
// cut empty or meaningless pieces (and 0 would divide the first piece's knots).
inline std::vector<double> splitValues(const std::vector<double>& given)
{
  std::vector<double> sorted;
  for (const double v : given)
    if (std::isfinite(v))
      sorted.push_back(v);
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> values;
  for (const double v : sorted) {
    if (v < 1e-8 || v > 1.0 - 1e-8)
      continue;
    if (!values.empty() && std::fabs(v - values.back()) < 1e-8)
      continue;
    values.push_back(v);
  }
  return values;
}

// One piece of a split: its knots rescaled to [0, 1] and the index range
// [from, to) of its control points; the range is left for the caller to check.
struct SplitPiece {
  std::vector<double> knots;
  int from = 0;
  int to = 0;
};

// The pieces of a curve of degree p over n points whose knots already hold
// every split value p + 1 times.
inline std::vector<SplitPiece> splitPieces(const std::vector<double>& knots, int count, int n, int p,
                                           const std::vector<double>& values)
{
  std::vector<SplitPiece> pieces;
  int c = p + 1;
  int point = 0;
  double previous = 0.0;
  for (const double v : values) {
    std::vector<double> k(p + 1, 0.0);
    while (c < count && knots[c] < v - 1e-8) {
      k.push_back((knots[c] - previous) / (v - previous));
      ++c;
    }
    k.insert(k.end(), p + 1, 1.0);
    c += p + 1;
    pieces.push_back({std::move(k), point, std::min(c - p - 1, n)});
    point = c - p - 1;
    previous = v;
  }
  std::vector<double> k(p + 1, 0.0);
  for (int i = c; i < count; ++i)
    k.push_back((knots[i] - previous) / (1.0 - previous));
  pieces.push_back({std::move(k), std::max(point, 0), n});
  return pieces;
}

}  // namespace KnotRefinement
