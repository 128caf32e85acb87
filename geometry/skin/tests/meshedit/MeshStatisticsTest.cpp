/*
 * Checks a skin's mesh figures and distance histograms. Small meshes have their answers worked out
 * by hand; random ones are also written as text to a Python script, whose printed numbers are read
 * back and compared. The engines have fixed seeds, so a run repeats its input. Mesh and text must
 * describe the same elements, and numbers are matched by position alone, so the order here has to
 * stay in step with the script's.
 */
#include "MeshQueryFixture.h"

#include <SkinForge/QRNSkinDetails.h>

#include <Basics/QRNComputation.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using P = QRNReal3D;

// The results of one statistics query, filled by the constructor. The members are passed as
// outputs, seventeen doubles in a row, so two swapped names would still compile.
struct Figures
{
  double minQuality, maxQuality, meanQuality, minAngle, maxAngle, minArea, maxArea, meanArea, minSide, maxSide,
      meanSide, minWire, maxWire, meanWire, minDistance, maxDistance, rmsDistance;
  int elements, wires;

  Figures(QRNSkin& skin, int group, QRNComputation& progress)
  {
    skin.getMeshStatistics(minQuality, maxQuality, meanQuality, minAngle, maxAngle, minArea, maxArea, meanArea,
                           minSide, maxSide, meanSide, minWire, maxWire, meanWire, minDistance, maxDistance,
                           rmsDistance, elements, wires, group, progress);
  }
  Figures(QRNSkin& skin, int group) : Figures(skin, group, *std::make_unique<QRNComputation>()) {}
};

// Only the standard output comes back. The callers preset nan or -1, so output that ends early
// fails their comparisons.
std::string runFigures(const std::string& input)
{
  return TestSupport::RunTool(
             {GPR_PYTHON3, std::string(SKIN_MESH_QUERY_TEST_DIR) + "/python/mesh_figures.py"}, input)
      .out;
}

// A unit square patch at z = 0 that the elements float above.
struct FloatingMesh : MeshSkin
{
  // The base is built before this initialiser runs, so patch() has a skin to insert into. The
  // sides are 4 long; a level element above the inside lies at its own height z from the surface.
  QRNPatch* square = patch(1, {P(0, 0, 0), P(4, 0, 0), P(4, 4, 0), P(0, 4, 0)});
};

TEST(MeshStatisticsTest, EquilateralTriangle)
{
  FloatingMesh m;
  m.element(m.square->mesh, {P(1, 1, 0), P(2, 1, 0), P(1.5, 1 + std::sqrt(3.0) / 2, 0)});
  QRNComputation progress;
  const Figures f(m.skin, 0, progress);
  for (double q : {f.minQuality, f.maxQuality, f.meanQuality})
    EXPECT_NEAR(q, 1.0, 1e-12);
  EXPECT_NEAR(f.minAngle, 60.0, 1e-9);
  EXPECT_NEAR(f.maxAngle, 60.0, 1e-9);
  for (double a : {f.minArea, f.maxArea, f.meanArea})
    EXPECT_NEAR(a, std::sqrt(3.0) / 4, 1e-12);
  EXPECT_NEAR(f.meanSide, 1.0, 1e-12);
  EXPECT_NEAR(f.minSide, 1.0, 1e-12);
  EXPECT_EQ(f.elements, 1);
  EXPECT_EQ(f.wires, 0);
  EXPECT_EQ(f.minWire, 0.0);
  EXPECT_NEAR(f.maxDistance, 0.0, 1e-12);
}

TEST(MeshStatisticsTest, WiresOnlyAndNothing)
{
  MeshSkin m;
  m.groupWire(2, P(0, 0, 0), P(3, 0, 0));
  // The second wire lies in an edge's mesh, not the group's own. Lengths 3 and 1 give the mean 2.
  QRNEdge* e = m.edge(2, P(0, 1, 0), P(1, 1, 0));
  m.wire(e->mesh, P(0, 1, 0), P(1, 1, 0));
  const Figures f(m.skin, 0);
  EXPECT_EQ(f.wires, 2);
  EXPECT_NEAR(f.minWire, 1.0, 1e-12);
  EXPECT_NEAR(f.maxWire, 3.0, 1e-12);
  EXPECT_NEAR(f.meanWire, 2.0, 1e-12);
  EXPECT_EQ(f.elements, 0);
  // With no elements the minima come out as 0, not as the large values a search for a minimum
  // starts from.
  for (double minimum : {f.minSide, f.minAngle, f.minArea, f.minQuality, f.minDistance})
    EXPECT_EQ(minimum, 0.0);
  // Another group has nothing at all.
  const Figures none(m.skin, 7);
  EXPECT_EQ(none.wires, 0);
  EXPECT_EQ(none.minWire, 0.0);
}

// Triangles and quadrilaterals at several heights above the patch and in a
// group's own mesh: the figures recomputed by NumPy.
TEST(MeshStatisticsTest, FixtureAgreesWithNumpy)
{
  FloatingMesh m;
  std::mt19937 random(3);
  std::uniform_real_distribution<double> u(0.2, 0.8), h(0.0, 0.3);
  std::ostringstream input;
  input.precision(17);
  input << "elements\n";
  // Puts an element into the mesh and the same corners into the script's input, after a flag for
  // lying in the patch and the corner count.
  auto add = [&](QRNMesh2D* mesh, bool inPatch, std::vector<P> corners) {
    if (corners.size() == 3)
      m.element(mesh, {corners[0], corners[1], corners[2]});
    else
      m.element(mesh, {corners[0], corners[1], corners[2], corners[3]});
    input << (inPatch ? 1 : 0) << ' ' << corners.size();
    for (const P& c : corners)
      input << ' ' << c.x << ' ' << c.y << ' ' << c.z;
    input << '\n';
  };
  for (int i = 0; i < 6; ++i) {
    const double x = i * 0.6, z = h(random);
    add(m.square->mesh, true, {P(x, 0, z), P(x + u(random), 0.1, z), P(x + 0.1, u(random) + 0.3, z)});
    // Two corners share w and two share d, so both are drawn once. The largest x stays below 3.0 +
    // 0.8 + 0.1 = 3.9, within the square.
    const double w = u(random), d = u(random);
    add(m.square->mesh, true, {P(x, 2, z), P(x + w, 2, z), P(x + w + 0.1, 2 + d, z), P(x, 2 + d, z)});
  }
  add(m.skin.insGroup(3)->getSurfaceMesh(), false, {P(10, 0, 5), P(12, 0, 5), P(10, 0.5, 5)});
  add(m.skin.insGroup(3)->getSurfaceMesh(), false, {P(10, 2, 5), P(13, 2, 5), P(13, 3, 5), P(10, 3, 5)});

  const Figures f(m.skin, 0);
  std::istringstream expected(runFigures(input.str()));
  // The wire figures are left out, as this mesh has no wires. The script's numbers are read in
  // this order.
  const double* ours[] = {&f.minQuality, &f.maxQuality, &f.meanQuality, &f.minAngle,   &f.maxAngle,
                          &f.minArea,    &f.maxArea,    &f.meanArea,    &f.minSide,    &f.maxSide,
                          &f.meanSide,   &f.minDistance, &f.maxDistance, &f.rmsDistance};
  const char* names[] = {"minQuality", "maxQuality", "meanQuality", "minAngle", "maxAngle",
                         "minArea",    "maxArea",    "meanArea",    "minSide",  "maxSide",
                         "meanSide",   "minDistance", "maxDistance", "rmsDistance"};
  for (int i = 0; i < 14; ++i) {
    double value = std::nan("");
    expected >> value;
    // The tolerance is relative above 1 and absolute below: 9e-8 for 90 degrees, 1e-9 for 0.1.
    EXPECT_NEAR(*ours[i], value, 1e-9 * std::max(1.0, std::fabs(value))) << names[i];
  }
  EXPECT_EQ(f.elements, 14);

  // Group 3 alone: its own mesh, no patch distances.
  const Figures g(m.skin, 3);
  EXPECT_EQ(g.elements, 2);
  EXPECT_NEAR(g.maxSide, 3.0, 1e-12);
  EXPECT_EQ(g.minDistance, 0.0);
}

// A cancelled run stops before the element walk: start values and
// undivided sums stay, the wire mean (before the walk) is divided.
TEST(MeshStatisticsTest, CancelLeavesFiguresUndivided)
{
  FloatingMesh m;
  m.element(m.square->mesh, {P(0, 0, 0.1), P(1, 0, 0.1), P(0, 1, 0.1)});
  m.groupWire(2, P(0, 0, 0), P(2, 0, 0));
  m.groupWire(2, P(0, 1, 0), P(4, 1, 0));
  QRNComputation progress;
  // Set before the query starts. Wires of 2 and 4 still average to 3, while the triangle at height
  // 0.1 would have brought minDistance down from 1e10 had it been visited.
  progress.cancel();
  const Figures f(m.skin, 0, progress);
  EXPECT_NEAR(f.meanWire, 3.0, 1e-12);
  EXPECT_EQ(f.elements, 0);
  EXPECT_EQ(f.minQuality, 1.0);
  EXPECT_EQ(f.minDistance, 1e10);
  EXPECT_EQ(f.rmsDistance, 0.0);
}

std::vector<int> numpyCounts(const std::vector<float>& values, int bins, double lo, double hi)
{
  std::ostringstream input;
  input.precision(17);
  input << "histogram " << bins << ' ' << lo << ' ' << hi << '\n';
  // Nine digits give every float back exactly.
  char text[32];
  std::string lines;
  // snprintf runs as an argument, so the buffer is filled before append reads it.
  for (float v : values)
    lines.append(text, std::snprintf(text, sizeof text, "%.9g\n", static_cast<double>(v)));
  std::istringstream out(runFigures(input.str() + lines));
  std::vector<int> counts(bins, -1);
  for (int& c : counts)
    out >> c;
  return counts;
}

// Bounds and counts hold two entries a bin, like the outline of a bar chart: two bins over 0 to 1
// have bounds 0, 0.5, 0.5, 1 and counts a, a, b, b.
void expectBins(const std::vector<float>& bounds, const std::vector<float>& counts, const std::vector<int>& numpy,
                double lo, double hi)
{
  const std::size_t bins = numpy.size();
  ASSERT_EQ(bounds.size(), 2 * bins);
  ASSERT_EQ(counts.size(), 2 * bins);
  const double w = (hi - lo) / bins;
  for (std::size_t i = 0; i < bins; ++i) {
    EXPECT_FLOAT_EQ(bounds[2 * i], static_cast<float>(lo + i * w)) << i;
    EXPECT_FLOAT_EQ(bounds[2 * i + 1], static_cast<float>(lo + (i + 1) * w)) << i;
    // A float holds whole numbers exactly up to 2^24, well above the million values used, so
    // counts can be compared without a tolerance.
    EXPECT_EQ(counts[2 * i], numpy[i]) << "bin " << i;
    EXPECT_EQ(counts[2 * i + 1], numpy[i]) << "bin " << i;
  }
}

TEST(MeshStatisticsTest, DistanceHistogramAgreesWithNumpy)
{
  struct Case
  {
    int elements;
    int bins;  // asked
    int made;
  };
  // Asking for 0 bins leaves the number to the routine: 2 log10(100) + 1 = 5 gives 2^5 = 32, and
  // one value gives 2^1 = 2. A request for 6 is kept.
  for (const Case c : {Case{100, 0, 32}, Case{1, 0, 2}, Case{40, 6, 6}}) {
    FloatingMesh m;
    std::mt19937 random(c.elements);
    std::uniform_real_distribution<double> h(0.01, 2.0);
    std::vector<float> values;
    for (int i = 0; i < c.elements; ++i) {
      const double x = 0.03 * i, z = h(random);
      m.element(m.square->mesh, {P(x, 0, z), P(x + 0.02, 0, z), P(x, 0.02, z)});
      values.push_back(static_cast<float>(z));
    }
    // An element of a group's own mesh has no surface and no distance.
    m.groupElement(4, {P(0, 0, 9), P(1, 0, 9), P(0, 1, 9)});
    std::vector<float> bounds{1.0f}, counts{2.0f};
    m.skin.getMeshDistDistribution(0, bounds, counts, c.bins);
    ASSERT_EQ(counts.size(), 2u * c.made) << c.elements;
    // One value makes lo equal hi and the bins zero wide, so only the first count is checked.
    if (c.elements == 1) {
      EXPECT_EQ(counts[0], 1.0f);
      continue;
    }
    // The group element at height 9 is not in values, so counting it would stretch the range past
    // 2 and fail the bounds.
    const double lo = *std::min_element(values.begin(), values.end());
    const double hi = *std::max_element(values.begin(), values.end());
    expectBins(bounds, counts, numpyCounts(values, c.made, lo, hi), lo, hi);
  }
}

TEST(MeshStatisticsTest, EqualDistancesAndEmptyMesh)
{
  FloatingMesh m;
  for (int i = 0; i < 5; ++i)
    m.element(m.square->mesh, {P(0.5 * i, 0, 0.25), P(0.5 * i + 0.2, 0, 0.25), P(0.5 * i, 0.2, 0.25)});
  std::vector<float> bounds, counts;
  m.skin.getMeshDistDistribution(0, bounds, counts, 0);
  ASSERT_EQ(counts.size(), 8u);  // 2 log10(5) + 1 = 2.4: four bins
  EXPECT_EQ(counts[0], 5.0f);
  EXPECT_EQ(counts[1], 5.0f);
  for (std::size_t i = 2; i < counts.size(); ++i)
    EXPECT_EQ(counts[i], 0.0f);

  MeshSkin empty;
  bounds.assign(3, 1.0f);
  counts.assign(3, 1.0f);
  empty.skin.getMeshDistDistribution(0, bounds, counts, 0);
  EXPECT_TRUE(bounds.empty());
  EXPECT_TRUE(counts.empty());
}

// The bin rule on 10^6 values (2048 bins), through both names of the one routine.
TEST(MeshStatisticsTest, MillionValuesMakeTwoThousandBins)
{
  std::mt19937 random(9);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<float> values(1000000);
  for (float& v : values)
    v = static_cast<float>(u(random));
  const double lo = *std::min_element(values.begin(), values.end());
  const double hi = *std::max_element(values.begin(), values.end());
  std::vector<float> bounds, counts;
  // Here 2 log10(10^6) + 1 = 13, but the expected 2048 is 2^11, fewer bins than that exponent
  // alone would give.
  QRNSkin::details::makeHistogram(values, lo, hi, bounds, counts, 0);
  // Compares the two addresses, so the check fails if the names ever stand for separate routines.
  EXPECT_EQ(QRNSkin::details::makeHistogram, &QRNSkin::details::fillHistogram);
  expectBins(bounds, counts, numpyCounts(values, 2048, lo, hi), lo, hi);
}

}  // namespace
