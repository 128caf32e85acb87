// The render record's knot spreading.
#include <SurfKit/QRNNURBSCurveRep.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A run of equal knots may be as long as the order. Further copies are moved by steps of 1% of the
// gap to the neighbouring value: upwards for an inner run, downwards for the last one. The vector
// keeps its length.
TEST(NURBSCurveRepTest, AdjustNodesSpreadsOnlyExcessCopies)
{
  const float near1 = 0.500004f, near2 = 0.500008f;
  struct Case
  {
    const char* name;
    int order;
    std::vector<float> knots;
    std::vector<float> expected;
  };
  // An inner run of four 0.5s at order 3 has one copy too many, which becomes 0.505. In the last
  // run of order 2 the final two 1s stay, and those before them step down to 0.99, 0.98 and 0.97.
  const std::vector<Case> cases = {
      {"clamped cubic", 4, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1}, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1}},
      // c = (1 - 0.5) * 0.01f on the fourth 0.5.
      {"inner run of four, order 3",
       3,
       {0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 1, 1, 1},
       {0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f + (1.0f - 0.5f) * 0.01f, 1, 1, 1}},
      // c = (1 - 0) * 0.01f taken off the first 1.
      {"last run of four, order 3", 3, {0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1.0f - 0.01f, 1, 1, 1}},
      {"values within 1e-5 are one run",
       2,
       {0, 0, 0.5f, near1, near2, 1, 1},
       {0, 0, 0.5f, near1, near2 + (1.0f - near2) * 0.01f, 1, 1}},
      {"last run of five, order 2: two spread", 2, {0, 0, 1, 1, 1, 1, 1},
       {0, 0, 1.0f - 3 * 0.01f, 1.0f - 2 * 0.01f, 1.0f - 0.01f, 1, 1}},
      {"one run, nothing to spread into", 3, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
      {"fewer knots than the order", 4, {0, 0, 1}, {0, 0, 1}},
      {"empty", 2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // adjustNodes works in place, so the const case is copied first.
    std::vector<float> knots = c.knots;
    QRNNURBSCurveRep::adjustNodes(c.order, knots);
    ASSERT_EQ(knots.size(), c.expected.size());
    for (std::size_t i = 0; i < knots.size(); ++i)
      EXPECT_FLOAT_EQ(knots[i], c.expected[i]) << "knot " << i;
  }
}

TEST(NURBSCurveRepTest, StartsEmptyAndCopiesByValue)
{
  QRNNURBSCurveRep rep;
  EXPECT_TRUE(rep.knots.empty());
  EXPECT_TRUE(rep.controlPoints.empty());
  EXPECT_EQ(rep.stride, 0);
  rep.knots = {0, 0, 1, 1};
  // Six floats at stride 3 are two points, so four knots give order 4 - 2 = 2. The division needs
  // a stride that has been set, as a new record holds 0.
  rep.controlPoints = {1, 2, 3, 4, 5, 6};
  rep.stride = 3;
  QRNNURBSCurveRep copy(rep);
  rep.knots[0] = 7;
  EXPECT_EQ(copy.knots, (std::vector<float>{0, 0, 1, 1}));
  EXPECT_EQ(copy.stride, 3);
  // A painter's order: knots minus points.
  EXPECT_EQ(static_cast<int>(copy.knots.size()) - static_cast<int>(copy.controlPoints.size()) / copy.stride, 2);
}

}  // namespace
