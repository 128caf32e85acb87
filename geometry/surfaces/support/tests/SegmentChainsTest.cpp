// Chaining of pieces in space: the listed cases, each checked through the flat arrays too.
#include <SurfKit/QRNSurfaceDetails.h>
#include <SurfKit/SegmentChains.h>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Polyline = std::vector<QRNReal3D>;
using Segments = std::vector<QRNReal3D>;

// Puts a point on the x axis, so most cases read as plain numbers along a line.
QRNReal3D X(double x) { return QRNReal3D(x, 0, 0); }

TEST(SegmentChainsTest, Cases)
{
  const QRNReal3D tri0(0, 0, 0), tri1(1, 0, 0), tri2(0, 1, 0);
  const struct
  {
    const char* name;
    // Two consecutive points make one piece. The expected chains fix their order and direction as
    // well as their points, so a reversed chain would fail.
    Segments segments;
    std::vector<Polyline> chains;
  } cases[] = {
      {"in order", {X(0), X(1), X(1), X(2)}, {{X(0), X(1), X(2)}}},
      {"B matches the front", {X(1), X(2), X(0), X(1)}, {{X(0), X(1), X(2)}}},
      {"reversed pieces", {X(2), X(1), X(1), X(0)}, {{X(2), X(1), X(0)}}},
      {"triangle closes", {tri0, tri1, tri1, tri2, tri2, tri0}, {{tri0, tri1, tri2, tri0}}},
      {"two fronts joined, the second reversed",
       {X(0), X(1), X(3), X(4), X(0), X(3)},
       {{X(4), X(3), X(0), X(1)}}},
      {"two backs joined", {X(1), X(0), X(4), X(3), X(0), X(3)}, {{X(1), X(0), X(3), X(4)}}},
      {"split at an interior point",
       {X(0), X(1), X(1), X(2), X(1), QRNReal3D(1, 1, 0)},
       {{X(0), X(1)}, {X(1), QRNReal3D(1, 1, 0)}, {X(1), X(2)}}},
      {"degenerate piece at a chain end is dropped", {X(0), X(1), X(1), QRNReal3D(1, 1e-10, 0)}, {{X(0), X(1)}}},
      {"a piece from the closing point starts its own chain",
       {tri0, tri1, tri1, tri2, tri2, tri0, tri0, QRNReal3D(0, 0, 1)},
       {{tri0, tri1, tri2, tri0}, {tri0, QRNReal3D(0, 0, 1)}}},
      {"both ends inside one chain: the later split first",
       {X(0), X(1), X(1), X(2), X(2), X(3), X(3), X(4), X(1), X(3)},
       {{X(0), X(1)}, {X(1), X(3)}, {X(3), X(4)}, {X(1), X(2), X(3)}}},
      {"no pieces", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.segments.size() / 2);
    // The tolerance decides which ends are the same point, and it makes the piece of length 1e-10
    // in the table degenerate.
    const auto chains = chainSegments(n, c.segments.data(), 1e-8);
    std::vector<Polyline> got;
    for (const auto& chain : chains)
      got.emplace_back(chain.begin(), chain.end());
    EXPECT_EQ(got, c.chains);

    QRNReal3D* points = nullptr;
    int* counts = nullptr;
    // The same chains again, as one run of points with a length per chain. Both arrays are new and
    // belong to the caller.
    const int count = QRNSurfaceDetails::genericIntersectionSamples(n, c.segments.data(), points, counts, 1e-8);
    ASSERT_EQ(count, static_cast<int>(c.chains.size()));
    // Also required when there are no pieces: the arrays exist even if the count is 0.
    ASSERT_NE(points, nullptr);
    ASSERT_NE(counts, nullptr);
    // Runs on across chains, since each one starts where the last ended. A chain of m pieces needs
    // m + 1 points; in the degenerate case 2 pieces and 1 chain give room for 3, of which 2 are
    // used.
    int at = 0;
    for (int k = 0; k < count; ++k) {
      ASSERT_EQ(counts[k], static_cast<int>(c.chains[k].size()));
      for (const QRNReal3D& p : c.chains[k])
        EXPECT_EQ(points[at++], p);
    }
    // Room for pieces + chains points; the unused rest is zero.
    for (int k = at; k < n + count; ++k)
      EXPECT_EQ(points[k], QRNReal3D());
    delete[] points;
    delete[] counts;

    std::vector<Polyline> lists;
    Segments withOddPoint = c.segments;
    // A last point without a partner forms no piece, so the count and the chains must not change.
    withOddPoint.push_back(QRNReal3D(9, 9, 9));
    EXPECT_EQ(chainSegmentsToLists(withOddPoint, lists, 1e-8), count);
    EXPECT_EQ(lists, c.chains);
  }
}

}  // namespace
