/*
 * Checks the histogram helper against a Python script and by hand-worked cases, then the skin's
 * mesh distributions that return data in the same form. The output has two entries per bin: the
 * ranges hold its lower and upper edge, the counts hold the same number twice. A bin count of 0
 * lets the code choose a power of two from the number of values.
 */
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(StatisticsTest, BinsAgreeWithNumpy)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(-3.0, 11.0);
  for (int bins : {0, 5, 16}) {
    std::vector<float> values(500);
    for (float& v : values)
      v = static_cast<float>(u(random));
    const double lo = *std::min_element(values.begin(), values.end());
    const double hi = *std::max_element(values.begin(), values.end());
    std::vector<float> ranges, counts;
    QRNSkin::details::fillHistogram(values, lo, hi, ranges, counts, bins);
    // The result 6.4 is cut down to 6, and 2 to the power 6 gives 64 bins.
    const int b = bins == 0 ? 64 : bins;  // 2 log10(500) + 1 = 6.4
    ASSERT_EQ(ranges.size(), 2u * b);
    ASSERT_EQ(counts.size(), 2u * b);

    std::ostringstream input;
    // 17 digits carry a double through text unchanged, so the script bins exactly the same values
    // and limits.
    input.precision(17);
    input << b << ' ' << lo << ' ' << hi << '\n';
    for (float v : values)
      input << static_cast<double>(v) << '\n';
    std::istringstream out(
        TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_MANAGE_TEST_DIR) + "/python/histogram.py"}, input.str())
            .out);
    // The script's output is read in order: first the b + 1 edges, then one count per bin.
    // Neighbouring bins share an edge.
    std::vector<double> edges(b + 1);
    for (double& e : edges)
      out >> e;
    for (int i = 0; i < b; ++i) {
      EXPECT_NEAR(ranges[2 * i], edges[i], 1e-5) << i;
      EXPECT_NEAR(ranges[2 * i + 1], edges[i + 1], 1e-5) << i;
      // If the output ends early, -1 stays in place and matches no count.
      int expected = -1;
      out >> expected;
      EXPECT_EQ(counts[2 * i], expected) << "bin " << i << " of " << b;
      EXPECT_EQ(counts[2 * i + 1], counts[2 * i]);
    }
  }
}

TEST(StatisticsTest, BinCountFromValueCount)
{
  struct Case
  {
    int n;
    int bins;
  };
  // The exponent is 2 log10(n) + 1, cut down to an integer: 9 values give 2.9 and so 4 bins, 10
  // values give exactly 3 and so 8.
  for (const Case c : {Case{1, 2}, Case{3, 2}, Case{9, 4}, Case{10, 8}, Case{100, 32}, Case{1000, 128},
                       Case{100000, 2048}}) {
    std::vector<float> values(c.n);
    for (int i = 0; i < c.n; ++i)
      values[i] = static_cast<float>(i);
    std::vector<float> ranges, counts;
    QRNSkin::details::fillHistogram(values, 0.0, c.n - 1.0, ranges, counts, 0);
    EXPECT_EQ(ranges.size(), 2u * c.bins) << c.n;
    // The largest value lands in the last bin, the smallest in the first.
    if (c.n > 1) {
      EXPECT_GE(counts.back(), 1.0f) << c.n;
      EXPECT_GE(counts.front(), 1.0f) << c.n;
    }
  }
}

TEST(StatisticsTest, EqualValuesNegativeBinsAndNoValues)
{
  // The stale entries must be gone after the call. Three equal values leave a range of zero width,
  // where all of them go into the first bin.
  std::vector<float> ranges{9}, counts{9};
  QRNSkin::details::fillHistogram({2.5f, 2.5f, 2.5f}, 2.5, 2.5, ranges, counts, 0);
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[0], 3.0f);
  EXPECT_EQ(counts[1], 3.0f);
  EXPECT_EQ(counts[2], 0.0f);
  for (float r : ranges)
    EXPECT_EQ(r, 2.5f);
  // A negative bin count clears both outputs, as does an empty list of values even when 4 bins are
  // asked for.
  QRNSkin::details::fillHistogram({1.0f}, 0.0, 1.0, ranges, counts, -3);
  EXPECT_TRUE(ranges.empty());
  EXPECT_TRUE(counts.empty());
  QRNSkin::details::fillHistogram({}, 0.0, 1.0, ranges, counts, 4);
  EXPECT_TRUE(ranges.empty());
}

// Two right triangles sharing their hypotenuse: 6 sides, 6 angles.
TEST(StatisticsTest, SkinDistributions)
{
  QRNSkin skin;
  QRNPatch* p = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
  const QRNReal3D a[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0)};
  const QRNReal3D b[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
  p->mesh->addTri(a, skin.getGlobalMesh());
  p->mesh->addTri(b, skin.getGlobalMesh());
  skin.insertNewEntitiesWithoutComputation();

  std::vector<float> ranges, counts;
  // The two bins meet at about 1.207, halfway between 1 and the root of 2. Four legs fall below
  // and the two hypotenuses above; even indices are read because each count is stored twice.
  skin.getMeshSideDistribution(0, ranges, counts, 2);
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[0] + counts[2], 6.0f);
  EXPECT_EQ(counts[2], 2.0f);  // the hypotenuse, once per triangle
  EXPECT_FLOAT_EQ(ranges[0], 1.0f);
  EXPECT_FLOAT_EQ(ranges[3], static_cast<float>(std::sqrt(2.0)));

  // Each triangle has angles of 45, 45 and 90 degrees, and the bins meet at 67.5.
  skin.getMeshAngleDistribution(0, ranges, counts, 2);
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[0], 4.0f);
  EXPECT_EQ(counts[2], 2.0f);
  EXPECT_NEAR(ranges[0], 45.0f, 1e-4);
  EXPECT_NEAR(ranges[3], 90.0f, 1e-4);

  skin.getMeshAreaDistribution(0, ranges, counts, 3);
  EXPECT_EQ(counts[0], 2.0f);
  EXPECT_FLOAT_EQ(ranges[0], 0.5f);
  // Two elements give an exponent of 1.6, cut down to 1: two bins, four entries. Without wires, or
  // for a group without elements, the outputs come back empty.
  skin.getMeshQDistribution(0, ranges, counts, 0);
  EXPECT_EQ(counts.size(), 4u);
  skin.getMeshWireDistribution(0, ranges, counts, 0);
  EXPECT_TRUE(ranges.empty());
  skin.getMeshQDistribution(5, ranges, counts, 0);
  EXPECT_TRUE(counts.empty());
}

}  // namespace
