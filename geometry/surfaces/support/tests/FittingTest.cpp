// Plane fit, sorting, intervals, grid normals, histogram, subdivision and triangle contact.
#include <SurfKit/Fitting.h>
#include <SurfKit/QRNSurfaceDetails.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Small inputs with answers worked out by hand exercise the fitting, sorting, grid, histogram,
// subdivision and contact routines, without a reference library. Exact comparison is used where
// the arithmetic is exact, and this helper compares points by component with an absolute
// tolerance. Several tests pass the same output vectors to one call after another, so their size
// checks also show that a call replaces the earlier contents. Limits are tested from both sides,
// with invalid input such as NaN next to them.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-12)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(FittingTest, FitPlane)
{
  QRNReal3D centroid, normal;
  ASSERT_TRUE(fitPlane({{0, 0, 1}, {3, 0, 1}, {0, 3, 1}}, centroid, normal));
  expectNear(centroid, QRNReal3D(1, 1, 1));
  // A plane has two unit normals and either is accepted.
  EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-12);

  // No case can produce this value: it is no centroid of the points below and has no unit length.
  // It therefore shows whether an output was touched.
  const QRNReal3D marker(7, 7, 7);
  const struct
  {
    std::vector<QRNReal3D> points;
    // Tells whether the outputs change although the fit fails. Three or more finite points without
    // a unique plane still write both; too few points or a non-finite coordinate leave both alone.
    bool written;
  } failures[] = {
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true},  // collinear: written, false
      {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, true},  // one point
      {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0.5, 0.5, 0.5}}, true},  // collinear off the axes: rounding, not zeros
      {{{0, 0, 0}, {1, 1, 1}}, false},
      {{}, false},
      {{{0, 0, 0}, {1, 0, 0}, {0, std::numeric_limits<double>::infinity(), 0}}, false},
      {{{0, 0, 0}, {1, 0, 0}, {0, std::nan(""), 0}}, false},
  };
  for (const auto& f : failures) {
    // Reset for each case, since the degenerate cases overwrite both outputs.
    centroid = normal = marker;
    EXPECT_FALSE(fitPlane(f.points, centroid, normal));
    EXPECT_EQ(centroid == marker, !f.written);
    EXPECT_EQ(normal == marker, !f.written);
  }
}

TEST(FittingTest, SortingAndIntervals)
{
  std::vector<double> values{3, 1, 2};
  // Entry k is the original position of the k-th smallest value: 1 was at position 1, 2 at
  // position 2 and 3 at position 0.
  EXPECT_EQ(sortWithIndex(values), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
  std::vector<double> plain{5, -1, 3};
  sortValues(plain);
  EXPECT_EQ(plain, (std::vector<double>{-1, 3, 5}));

  using D = std::vector<double>;
  const struct
  {
    // Each consecutive pair in a and b bounds an interval, and result holds the common parts.
    // Intervals that only touch, as [0, 1] and [1, 2], give nothing, and so does a list of odd
    // length. One long interval can keep several short ones.
    D a, b, result;
  } cases[] = {
      {{0, 2}, {1, 3}, {1, 2}},     {{0, 1}, {1, 2}, {}},         {{0, 2}, {1, 2, 3}, {}},
      {{1, 3}, {0, 2}, {1, 2}},     {{0, 10}, {2, 3, 5, 6}, {2, 3, 5, 6}},
      {{2, 3}, {0, 10}, {2, 3}},    {{0, 1}, {5, 6}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QRNSurfaceDetails::planeIntersectionPoints(c.a, c.b), c.result);
}

// Samples a flat grid at z = 0 with i running fastest. Swapping x and y through xAlongI reverses
// the normal. Weighted samples have four components with the coordinates already multiplied by w =
// 2: i = 1, j = 2 is stored as 2, 4, 0, 2 and stands for the point (1, 2, 0).
template <typename Real>
std::vector<Real> grid(bool xAlongI, int count, int n, bool weighted)
{
  std::vector<Real> samples;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < count; ++i) {
      const Real w = weighted ? Real(2) : Real(1);
      const Real a = Real(i) * w, b = Real(j) * w;
      samples.push_back(xAlongI ? a : b);
      samples.push_back(xAlongI ? b : a);
      samples.push_back(0);
      if (weighted)
        samples.push_back(w);
    }
  return samples;
}

TEST(FittingTest, GridNormals)
{
  std::vector<float> out;
  gridNormals(3, 4, grid<float>(true, 3, 4, false), out);
  ASSERT_EQ(out.size(), 36u);
  for (std::size_t k = 0; k < out.size(); k += 3)
    EXPECT_EQ(out[k + 2], 1.0f);
  // The call has no flag for weights, so only the number of samples, 48 instead of 36, can tell
  // that there are four components per point.
  gridNormals(3, 4, grid<float>(false, 3, 4, true), out);
  for (std::size_t k = 0; k < out.size(); k += 3)
    EXPECT_EQ(out[k + 2], -1.0f);
  std::vector<double> outD;
  gridNormals(2, 2, grid<double>(false, 2, 2, false), outD);
  ASSERT_EQ(outD.size(), 12u);
  EXPECT_EQ(outD[2], -1.0);
  // One row: nothing to difference along it.
  gridNormals(1, 3, grid<double>(true, 1, 3, false), outD);
  ASSERT_EQ(outD.size(), 9u);
  for (std::size_t k = 0; k < outD.size(); k += 3)
    EXPECT_EQ(outD[k + 2], 1.0);
  // A degenerate grid (all samples equal): zero cross products give (0, 0, 1).
  gridNormals(2, 2, std::vector<double>(12, 1.0), outD);
  EXPECT_EQ(outD[2], 1.0);
}

TEST(FittingTest, Histogram)
{
  std::vector<float> edges, counts;
  // A bin count of 0 lets the function choose from the number of samples. Each bin takes two
  // entries in edges, so 100 samples give 32 bins and one sample gives 2.
  histogram(std::vector<float>(100, 0.5f), 0, 1, edges, counts, 0);
  EXPECT_EQ(edges.size(), 64u);
  histogram({0.5f}, 0, 1, edges, counts, 0);
  EXPECT_EQ(edges.size(), 4u);
  // Four bins of width 0.25. The first takes 0.0, 0.2 and the clamped -3; the last takes both 1.0
  // and the clamped 7; NaN is counted nowhere. Each count is stored twice, matching the left and
  // right edge of its bin.
  histogram({0.0f, 0.2f, 1.0f, 1.0f, -3.0f, 7.0f, std::nanf("")}, 0, 1, edges, counts, 4);
  ASSERT_EQ(counts.size(), 8u);
  EXPECT_EQ(counts, (std::vector<float>{3, 3, 0, 0, 0, 0, 3, 3}));
  EXPECT_EQ(edges[2], 0.25f);
  EXPECT_EQ(edges[3], 0.5f);
  // The lower limit is 1.0, so these are an empty range, two reversed ranges and a NaN limit.
  for (double max : {1.0, 0.0, -1.0, std::nan("")}) {
    histogram({1.0f}, 1.0, max, edges, counts, 4);
    EXPECT_TRUE(edges.empty());
    EXPECT_TRUE(counts.empty());
  }
  histogram({}, 0, 1, edges, counts, 4);
  EXPECT_TRUE(edges.empty());
}

TEST(FittingTest, Subdivision)
{
  const QRNReal3D p0(0, 0, 0), p1(8, 0, 0), p2(0, 8, 0);
  // A length equal to the limit is not split.
  EXPECT_EQ(subdivideSegment(p0, p1, 8).size(), 2u);
  // The segment is halved until the pieces fit: 8, 4, 2, and once more because 2 > 1.99. That
  // makes 8 pieces of length 1, each stored as two end points.
  const std::vector<QRNReal3D> pieces = subdivideSegment(p0, p1, 1.99);
  ASSERT_EQ(pieces.size(), 16u);
  EXPECT_EQ(pieces.back(), p1);
  EXPECT_EQ(pieces[1], QRNReal3D(1, 0, 0));
  for (double bad : {0.0, -1.0, std::nan("")}) {
    EXPECT_TRUE(subdivideSegment(p0, p1, bad).empty());
    EXPECT_TRUE(subdivideTriangle(p0, p1, p2, bad).empty());
  }
  // The hypotenuse from (8, 0) to (0, 8) is the longest side and decides the splitting.
  const double longest = std::sqrt(128.0);
  EXPECT_EQ(subdivideTriangle(p0, p1, p2, longest).size(), 3u);
  const std::vector<QRNReal3D> four = subdivideTriangle(p0, p1, p2, longest / 2);
  ASSERT_EQ(four.size(), 12u);
  // The pieces must keep the counter-clockwise winding of the input.
  for (std::size_t t = 0; t < four.size(); t += 3)
    EXPECT_GT((four[t + 1] - four[t]).cross(four[t + 2] - four[t]).z, 0.0);
  // Each level halves the sides and makes four triangles of one. A limit of 1/128 needs 7 levels,
  // so 4^7 = 16384 triangles. 1/129 would need an eighth level, and the result is empty instead.
  EXPECT_EQ(subdivideTriangle(p0, p1, p2, longest / 128).size(), 3u * 16384u);
  EXPECT_TRUE(subdivideTriangle(p0, p1, p2, longest / 129).empty());
  EXPECT_TRUE(subdivideTriangle(p0, p1, p2, 1e-300).empty());
}

TEST(FittingTest, TrianglesAndPointInTriangle)
{
  const QRNReal3D t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const QRNReal3D reordered[3] = {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}};
  const QRNReal3D sharingVertex[3] = {{1, 0, 0}, {2, 0, 1}, {2, 1, 0}};
  const QRNReal3D crossing[3] = {{0.5, 0, -1}, {0.5, 0, 1}, {0.5, 1, 0}};  // an edge through t's edge
  const QRNReal3D piercing[3] = {{0.2, 0.2, -1}, {0.3, 0.2, 1}, {0.2, 0.3, 1}};  // through the interior only
  const QRNReal3D overlap[3] = {{0.2, 0.2, 0}, {2, 0.2, 0}, {0.2, 2, 0}};
  const QRNReal3D apart[3] = {{2, 2, 0}, {3, 2, 0}, {2, 3, 0}};
  const double tau = 1e-6;
  EXPECT_TRUE(trianglesIntersect(t, reordered, tau, false));
  EXPECT_TRUE(trianglesIntersect(t, reordered, tau, true));
  // One common corner alone is not contact, whereas the same triangle with its corners in another
  // order is.
  EXPECT_FALSE(trianglesIntersect(t, sharingVertex, tau, false));
  EXPECT_TRUE(trianglesIntersect(t, crossing, tau, false));
  // The contact test looks at edges and vertices: a piercing through both interiors is not contact.
  EXPECT_FALSE(trianglesIntersect(t, piercing, tau, false));
  EXPECT_TRUE(trianglesIntersect(t, overlap, tau, true));
  EXPECT_FALSE(trianglesIntersect(t, apart, tau, true));
  EXPECT_FALSE(trianglesIntersect(t, piercing, tau, true));  // not coplanar

  // The tolerance bounds the distance from the plane: 1e-9 passes and 1e-3 does not. The third
  // point lies in the plane but beyond the long side, as 0.8 + 0.8 > 1.
  EXPECT_TRUE(QRNReal3D(0.2, 0.2, 1e-9).isInTriangle(t[0], t[1], t[2], 1e-6));
  EXPECT_FALSE(QRNReal3D(0.2, 0.2, 1e-3).isInTriangle(t[0], t[1], t[2], 1e-6));
  EXPECT_FALSE(QRNReal3D(0.8, 0.8, 0).isInTriangle(t[0], t[1], t[2], 1e-6));
  // A triangle without area contains no point, not even its own corner under a tolerance of 1.
  EXPECT_FALSE(QRNReal3D(1, 0, 0).isInTriangle(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(2, 0, 0), 1.0));
}

}  // namespace
