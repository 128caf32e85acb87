/*
 * Fits planes, estimates grid normals, sorts, overlaps intervals, bins values, subdivides segments
 * and triangles, and tests triangles for contact. The functions share no state and can be called
 * in any order; results leave through return values or output references. One builds on another in
 * the coplanar branch of the triangle test, which takes its plane from the plane fit. Input that
 * gives nothing to compute is mostly answered with false, an empty list or a default normal.
 */
#include <SurfKit/Fitting.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNSurfaceDetails.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

namespace {

// The strict comparison at the end means a tolerance of 0 matches nothing, not even two equal
// points. A NaN coordinate makes the result false.
bool coincide(const QRNReal3D& a, const QRNReal3D& b, double tolerance)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance &&
         d.squaredNorm() < tolerance * tolerance;
}

// Grows a default-constructed box, so it relies on that box starting out inverted (min above max);
// otherwise its initial extent would leak into the result.
QRNBox boxOf(const QRNReal3D t[3])
{
  QRNBox box;
  for (int i = 0; i < 3; ++i)
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = std::min(box.min[axis], t[i][axis]);
      box.max[axis] = std::max(box.max[axis], t[i][axis]);
    }
  return box;
}

// The normal is the normalised cross product of the differences along the first and second grid
// direction. Samples lie with i running fastest: with count 4 and 3 values per sample, sample (1,
// 2) starts at (1 + 4 x 2) x 3 = 27. Swapping the directions would flip every normal.
template <typename Real>
void gridNormalsOf(int count, int n, const std::vector<Real>& samples, std::vector<Real>& normals)
{
  const long long cells = count > 0 && n > 0 ? static_cast<long long>(count) * n : 0;
  normals.assign(static_cast<std::size_t>(3 * cells), Real(0));
  if (cells == 0)
    return;
  // Values per sample are deduced from the array's length, rounding down; the return above keeps
  // this from dividing by zero.
  const long long a = static_cast<long long>(samples.size()) / cells;
  // Fewer than two samples along a direction, or fewer than three values per
  // sample, leave nothing to difference: every normal is (0, 0, 1).
  if (count < 2 || n < 2 || a < 3) {
    for (long long k = 0; k < cells; ++k)
      normals[3 * k + 2] = Real(1);
    return;
  }
  // With four or more values per sample, the fourth is a weight and the first three are divided by
  // it before any difference is taken. Further values are ignored.
  const auto sample = [&](int i, int j, Real out[3]) {
    const Real* s = &samples[static_cast<std::size_t>((i + static_cast<long long>(count) * j) * a)];
    const Real weight = a >= 4 ? s[3] : Real(1);
    for (int c = 0; c < 3; ++c)
      out[c] = a >= 4 ? s[c] / weight : s[c];
  };
  Real lo[3], hi[3], du[3], dv[3];
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < count; ++i) {
      // Interior samples use both neighbours, border samples the one-sided difference. The inner
      // step spans two cells, but no division by the spacing is needed because only the direction
      // survives normalisation.
      if (i > 0 && i < count - 1) {
        sample(i + 1, j, hi);
        sample(i - 1, j, lo);
      } else if (i == 0) {
        sample(1, j, hi);
        sample(0, j, lo);
      } else {
        sample(count - 1, j, hi);
        sample(count - 2, j, lo);
      }
      for (int c = 0; c < 3; ++c)
        du[c] = hi[c] - lo[c];
      if (j > 0 && j < n - 1) {
        sample(i, j + 1, hi);
        sample(i, j - 1, lo);
      } else if (j == 0) {
        sample(i, 1, hi);
        sample(i, 0, lo);
      } else {
        sample(i, n - 1, hi);
        sample(i, n - 2, lo);
      }
      for (int c = 0; c < 3; ++c)
        dv[c] = hi[c] - lo[c];
      Real normal[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2], du[0] * dv[1] - du[1] * dv[0]};
      const Real length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
      Real* out = &normals[static_cast<std::size_t>(3 * (i + static_cast<long long>(count) * j))];
      // Parallel or vanishing differences have no cross product to normalise, so the default
      // normal is used instead of dividing by zero.
      if (length == Real(0)) {
        out[0] = Real(0);
        out[1] = Real(0);
        out[2] = Real(1);
      } else {
        for (int c = 0; c < 3; ++c)
          out[c] = normal[c] / length;
      }
    }
}

}  // namespace

bool fitPlane(const std::vector<QRNReal3D>& points, QRNReal3D& centroid, QRNReal3D& normal)
{
  if (points.empty())
    return false;
  return fitPlane(points.data(), static_cast<int>(points.size()), centroid, normal);
}

// The normal is the eigenvector of the scatter matrix with the least spread; its sign is
// arbitrary. For (0,0,0), (1,0,0), (0,1,0) the eigenvalues are 0, 1/3 and 1, and the normal is
// along z. Early returns leave the outputs untouched, whereas collinear points return false with
// both already written.
bool fitPlane(const QRNReal3D* points, int count, QRNReal3D& centroid, QRNReal3D& normal)
{
  if (count < 3)
    return false;
  QRNReal3D sum;
  for (int i = 0; i < count; ++i) {
    if (!points[i].isFinite())
      return false;
    sum += points[i];
  }
  const QRNReal3D m = sum * (1.0 / count);
  QRNMatrix3D s(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < count; ++i) {
    const QRNReal3D d = points[i] - m;
    s(0, 0) += d.x * d.x;
    s(0, 1) += d.x * d.y;
    s(0, 2) += d.x * d.z;
    s(1, 1) += d.y * d.y;
    s(1, 2) += d.y * d.z;
    s(2, 2) += d.z * d.z;
  }
  // The eigenvector routine reads only the upper triangle, but the product s * column below needs
  // the full symmetric matrix.
  s(1, 0) = s(0, 1);
  s(2, 0) = s(0, 2);
  s(2, 1) = s(1, 2);
  // Finite points can still overflow when squared, and the eigenvector routine would then answer
  // the identity, which says nothing about the points.
  for (double value : s.m)
    if (!std::isfinite(value))
      return false;
  const QRNMatrix3D v = s.eigenVectors();
  double lambda[3];
  for (int j = 0; j < 3; ++j) {
    const QRNReal3D column = v.column(j);
    // For a unit eigenvector v, v · (S v) is its eigenvalue. The columns come in no assumed order,
    // hence the search for the smallest.
    lambda[j] = column.dot(s * column);
  }
  int smallest = 0;
  if (lambda[0] > lambda[1])
    smallest = 1;
  if (lambda[smallest] > lambda[2])
    smallest = 2;
  centroid = m;
  normal = v.column(smallest);
  // Sorting comes after the normal is picked, since it breaks the pairing between lambda and the
  // columns of v.
  std::sort(lambda, lambda + 3);
  // Points on one line leave the two smaller eigenvalues at rounding level
  // (the Jacobi sweep seldom gives exact zeros), so they are judged against the largest.
  return !(lambda[1] <= 1e-13 * lambda[2]);
}

void sortValues(std::vector<double>& values)
{
  std::sort(values.begin(), values.end());
}

// Sorts the values in place and returns where each came from: entry k is the former position of
// the value now at k, so parallel arrays can be reordered alike.
std::vector<int> sortWithIndex(std::vector<double>& values)
{
  std::vector<int> index(values.size());
  std::iota(index.begin(), index.end(), 0);
  std::sort(index.begin(), index.end(), QRNMath::IndexLess(values));
  std::vector<double> sorted(values.size());
  for (std::size_t k = 0; k < index.size(); ++k)
    sorted[k] = values[index[k]];
  values.swap(sorted);
  return index;
}

// Both lists hold consecutive low, high pairs, and so does the result. Overlaps follow the order
// of `a`, then of `b`, and are neither sorted nor merged. For example, 0..5 against 3..8 gives 3,
// 5.
std::vector<double> QRNSurfaceDetails::planeIntersectionPoints(const std::vector<double>& a,
                                                               const std::vector<double>& b)
{
  std::vector<double> result;
  if (a.size() % 2 != 0 || b.size() % 2 != 0)
    return result;
  for (std::size_t i = 0; i < a.size(); i += 2) {
    const double a0 = a[i], a1 = a[i + 1];
    for (std::size_t j = 0; j < b.size(); j += 2) {
      const double b0 = b[j], b1 = b[j + 1];
      double low, high;
      if (a0 <= b0) {
        if (a1 >= b1) {
          low = b0;
          high = b1;
        } else if (a1 >= b0) {
          low = b0;
          high = a1;
        } else {
          continue;
        }
      } else {
        if (b1 >= a1) {
          low = a0;
          high = a1;
        } else if (b1 >= a0) {
          low = a0;
          high = b1;
        } else {
          continue;
        }
      }
      if (high - low > 1e-8) {
        result.push_back(low);
        result.push_back(high);
      }
    }
  }
  return result;
}

void gridNormals(int count, int n, const std::vector<float>& samples, std::vector<float>& normals)
{
  gridNormalsOf(count, n, samples, normals);
}

void gridNormals(int count, int n, const std::vector<double>& samples, std::vector<double>& normals)
{
  gridNormalsOf(count, n, samples, normals);
}

// Each bin fills two consecutive entries in both outputs, its two edges and its count twice, so
// pairing them by index traces a stepped outline.
void histogram(const std::vector<float>& values, double min, double max, std::vector<float>& edges,
               std::vector<float>& counts, int bins)
{
  edges.clear();
  counts.clear();
  // An empty or inverted range has no bins to divide into.
  if (values.empty() || !(max > min) || bins < 0)
    return;
  int b = bins;
  if (b == 0) {
    // Zero bins picks a power of two from the number of values, between 2 and 2048: 500 values
    // give trunc(2 x 2.699 + 1) = 6, hence 64 bins.
    int k = static_cast<int>(2.0 * std::log10(static_cast<double>(values.size())) + 1.0);
    k = std::min(std::max(k, 1), 11);
    b = 1 << k;
  }
  const double width = (max - min) / b;
  edges.resize(2 * static_cast<std::size_t>(b));
  counts.assign(2 * static_cast<std::size_t>(b), 0.0f);
  for (int i = 0; i < b; ++i) {
    edges[2 * i] = static_cast<float>(min + i * width);
    edges[2 * i + 1] = static_cast<float>(min + (i + 1) * width);
  }
  for (float v : values) {
    // NaN would pass both range comparisons below and reach the integer conversion, which is
    // undefined for it.
    if (std::isnan(v))
      continue;
    const double position = std::trunc((v - min) / width);
    // Values outside the range count in the first or last bin, as does a value equal to max.
    // Clamping before the conversion keeps huge positions out of the int.
    const int bin = position < 0.0 ? 0 : (position >= b ? b - 1 : static_cast<int>(position));
    counts[2 * bin] += 1.0f;
    counts[2 * bin + 1] += 1.0f;
  }
}

// Returns point pairs, one per piece, with 2^level equal pieces. From x = 0 to 3 with length 1,
// the distance halves 3, 1.5, 0.75, giving four pieces and eight points.
std::vector<QRNReal3D> subdivideSegment(const QRNReal3D& p0, const QRNReal3D& p1, double length)
{
  std::vector<QRNReal3D> result;
  // Halving would never bring a piece below a length that is not positive.
  if (!(length > 0.0) || !p0.isFinite() || !p1.isFinite())
    return result;
  QRNReal3D m = p1;
  int level = 0;
  while ((m - p0).norm() > length) {
    m = (m + p0) / 2.0;
    ++level;
    if (level > 40)
      throw std::bad_alloc();
  }
  if (level == 0)
    return {p0, p1};
  const QRNReal3D step = m - p0;
  const long long pieces = 1LL << level;
  result.reserve(static_cast<std::size_t>(2 * pieces));
  for (long long k = 0; k < pieces; ++k) {
    // Each start is computed from p0 rather than from the previous piece, so rounding does not
    // accumulate.
    const QRNReal3D c = p0 + step * static_cast<double>(k);
    result.push_back(c);
    result.push_back(c + step);
  }
  return result;
}

// Returns three points per small triangle, cutting every side into 2^level parts. Sides 3, 4, 5
// with length 2 need two halvings (5, 2.5, 1.25), giving 4 parts per side and 16 triangles. An
// empty result means a non-positive length or more than seven halvings.
std::vector<QRNReal3D> subdivideTriangle(const QRNReal3D& p0, const QRNReal3D& p1, const QRNReal3D& p2,
                                         double length)
{
  std::vector<QRNReal3D> result;
  if (!(length > 0.0))
    return result;
  QRNReal3D first = p1, second = p2, third = p0;
  int level = 0;
  if (std::max({(p1 - p0).norm(), (p2 - p1).norm(), (p0 - p2).norm()}) > length) {
    do {
      first = (first + p0) / 2.0;
      second = (second + p1) / 2.0;
      third = (third + p2) / 2.0;
      ++level;
      // Past level 7 the result is empty anyway.
      if (level > 7)
        return result;
    } while (std::max({(first - p0).norm(), (second - p1).norm(), (third - p2).norm()}) > length);
  }
  const int pieces = 1 << level;
  const QRNReal3D u = (p1 - p0) / pieces;
  const QRNReal3D v = (p2 - p0) / pieces;
  const QRNReal3D w = u - v;
  result.reserve(3 * static_cast<std::size_t>(pieces) * pieces);
  for (int r = 0; r < pieces; ++r) {
    const QRNReal3D s = p0 + v * r;
    // Inverted triangles, reaching back into the previous row, so row 0 has none. Their corner
    // order keeps the winding of the upright ones, as (u - v) x u equals u x v.
    if (r > 0)
      for (int k = 0; k < pieces - r; ++k) {
        const QRNReal3D c = s + u * k;
        result.push_back(c);
        result.push_back(c + w);
        result.push_back(c + u);
      }
    for (int k = 0; k < pieces - r; ++k) {
      const QRNReal3D c = s + u * k;
      result.push_back(c);
      result.push_back(c + u);
      result.push_back(c + v);
    }
  }
  return result;
}

bool trianglesIntersect(const QRNReal3D t[3], const QRNReal3D u[3], double tolerance, bool coplanar)
{
  const double tau = tolerance;
  const QRNBox bt = boxOf(t), bu = boxOf(u);
  // The boxes may lie up to twice the tolerance apart before the costlier tests are skipped.
  for (int axis = 0; axis < 3; ++axis)
    if (bt.min[axis] - 2.0 * tau > bu.max[axis] || bu.min[axis] > bt.max[axis] + 2.0 * tau)
      return false;

  // The same triangle in any corner order counts as intersecting. The edge loop below would skip
  // all its pairs, because any two edges of one triangle share a corner.
  static const int pairings[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& pairing : pairings)
    if (coincide(t[0], u[pairing[0]], tau) && coincide(t[1], u[pairing[1]], tau) &&
        coincide(t[2], u[pairing[2]], tau))
      return true;

  if (coplanar) {
    const QRNReal3D all[6] = {t[0], t[1], t[2], u[0], u[1], u[2]};
    QRNReal3D centroid, normal;
    fitPlane(all, 6, centroid, normal);
    // All six corners must lie within the tolerance of the common fitted plane, otherwise the
    // coplanar test answers false.
    for (const QRNReal3D& p : all)
      if (std::fabs((p - centroid).dot(normal)) > tau)
        return false;
    return !QRNMath::coplanarTrianglesSeparated(normal, t, u, tau) &&
           !QRNMath::coplanarTrianglesSeparated(normal, u, t, tau);
  }

  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const QRNReal3D& t0 = t[i];
      const QRNReal3D& t1 = t[(i + 1) % 3];
      const QRNReal3D& u0 = u[j];
      const QRNReal3D& u1 = u[(j + 1) % 3];
      // Edges that meet at a common corner are at distance zero, so without this skip mere
      // neighbours in a mesh would count as intersecting.
      if (coincide(t0, u0, tau) || coincide(t0, u1, tau) || coincide(t1, u0, tau) || coincide(t1, u1, tau))
        continue;
      if (QRNMath::segmentSegmentDistance(t0, t1, u0, u1, nullptr, nullptr) < tau)
        return true;
    }
  for (int k = 0; k < 3; ++k)
    if (QRNMath::pointOnTriangle(bu, t[k], u, tau) || QRNMath::pointOnTriangle(bt, u[k], t, tau))
      return true;
  return false;
}
