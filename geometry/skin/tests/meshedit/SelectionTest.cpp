/*
 * Builds small meshes and edges by hand, runs the skin's selection queries on them and compares
 * the answers with the entities known to fit. The element tests go through a helper that fills in
 * wide-open limits, so a case states only what it narrows. Answers given as numbers are turned
 * back into pointers through getMeshElement and getMeshWire, because numbering depends on the
 * group letters. The nearness queries need the entities inserted and the kind 2 grid set up by
 * initUSS beforehand. Comparing sets leaves the order of an answer open, while comparing vectors
 * fixes it.
 */
#include "MeshQueryFixture.h"

#include <SkinForge/QRNNode.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMatrix3D.h>

#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using P = QRNReal3D;

// The eleven limits of the element queries, by their 1-based numbers.
struct Limits
{
  // Slot 0 is unused. The cases use 1 and 2 for quality, 3 for the angle, 4 and 5 for area, 6 and
  // 7 for side length, 8 and 9 for patch distance, 10 and 11 for height.
  double d[12] = {0, 0, 1, 0, 0, 1e9, 0, 1e9, 0, 1e9, -1e9, 1e9};
};

// Short flag lists are padded with zeros to the seven the query takes, so an empty list means
// every criterion off, not a null pointer. Group 0 searches all groups.
std::vector<QRNMeshElem*> select(QRNSkin& skin, std::vector<int> flags, const Limits& l, int group = 0)
{
  flags.resize(7, 0);
  return skin.getTrianglesSatisfyingCriteria_for3D(flags.data(), l.d[1], l.d[2], l.d[3], l.d[4], l.d[5], l.d[6],
                                                   l.d[7], l.d[8], l.d[9], l.d[10], l.d[11], group);
}

TEST(SelectionTest, ElementCriteria)
{
  MeshSkin m;
  const double h = std::sqrt(3.0) / 2;
  // All sides are 1, all angles 60 degrees, the area is about 0.433 and the height 0.
  QRNMeshElem* equilateral = m.groupElement(1, {P(0, 0, 0), P(1, 0, 0), P(0.5, h, 0)});
  // Sides 1, 1 and about 1.414, angles 45, 45 and 90 degrees, area 0.5, height 2.
  QRNMeshElem* right = m.groupElement(2, {P(5, 0, 2), P(6, 0, 2), P(5, 1, 2)});
  struct Case
  {
    const char* name;
    int flag;
    std::vector<std::pair<int, double>> limits;
    std::vector<QRNMeshElem*> selected;
  };
  const std::vector<QRNMeshElem*> both{equilateral, right}, first{equilateral}, second{right}, none;
  // One side within the limits is enough, and the limits themselves count: (1, 1) selects the
  // right triangle despite its side of 1.414. The small angle test wants an angle below the limit,
  // so 59 drops the equilateral one; the large angle test wants one above it. Group elements have
  // no patch to measure a distance from.
  const Case cases[] = {
      {"sides (1, 1)", 0, {{6, 1.0}, {7, 1.0}}, both},
      {"sides (0.5, 2)", 0, {{6, 0.5}, {7, 2.0}}, both},
      {"sides (1.5, 2)", 0, {{6, 1.5}, {7, 2.0}}, none},
      {"small angle 61", 3, {{3, 61.0}}, both},
      {"small angle 59", 3, {{3, 59.0}}, second},
      {"large angle 89", 4, {{3, 89.0}}, second},
      {"large angle 91", 4, {{3, 91.0}}, none},
      {"area about the right triangle's", 1, {{4, 0.45}, {5, 0.55}}, second},
      {"quality near 1", 2, {{1, 0.99}, {2, 1.01}}, first},
      {"height 1 .. 3", 6, {{10, 1.0}, {11, 3.0}}, second},
      {"distance of group elements", 5, {{8, 0.0}, {9, 1.0}}, none},
  };
  for (const Case& c : cases) {
    Limits l;
    for (const auto& limit : c.limits)
      l.d[limit.first] = limit.second;
    EXPECT_EQ(select(m.skin, {c.flag == 0, c.flag == 1, c.flag == 2, c.flag == 3, c.flag == 4, c.flag == 5,
                              c.flag == 6},
                     l),
              c.selected)
        << c.name;
  }
  // Every criterion that is on must pass; none on selects nothing.
  Limits l;
  // An angle below 59 fits only the right triangle and a height of -1 to 1 only the equilateral
  // one, so together they select nothing.
  l.d[3] = 59.0;
  l.d[10] = -1.0;
  l.d[11] = 1.0;
  EXPECT_TRUE(select(m.skin, {0, 0, 0, 1, 0, 0, 1}, l).empty());
  EXPECT_TRUE(select(m.skin, {}, Limits()).empty());
  EXPECT_TRUE(m.skin.getTrianglesSatisfyingCriteria_for3D(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).empty());
  EXPECT_EQ(select(m.skin, {1}, Limits(), 2), second);
}

// The patch distance counts for elements of patch meshes only; the numbered
// form answers getMeshElement's numbers, whatever order the elements were made in.
TEST(SelectionTest, DistanceAndNumbers)
{
  MeshSkin m;
  QRNPatch* square = m.patch(3, {P(0, 0, 0), P(4, 0, 0), P(4, 4, 0), P(0, 4, 0)});
  QRNMeshElem* low = m.element(square->mesh, {P(0, 0, 0.1), P(1, 0, 0.1), P(0, 1, 0.1)});
  QRNMeshElem* high = m.element(square->mesh, {P(2, 0, 0.5), P(3, 0, 0.5), P(2, 1, 0.5)});
  QRNMeshElem* own = m.groupElement(5, {P(0, 0, 0.5), P(1, 0, 0.5), P(0, 1, 0.5)});
  m.skin.setGroupType(3, 'P');
  m.skin.setGroupType(5, 'M');
  Limits l;
  // Of the square's elements only the one at height 0.5 lies within 0.3 to 1. The group's element
  // is just as high but belongs to no patch mesh.
  l.d[8] = 0.3;
  l.d[9] = 1.0;
  EXPECT_EQ(select(m.skin, {0, 0, 0, 0, 0, 1}, l), std::vector<QRNMeshElem*>{high});

  // 'M' before 'P': the group's element is number 0.
  const int sides[6] = {1, 0, 0, 0, 0, 0};
  const std::vector<int> numbers = m.skin.getTrianglesSatisfyingCriteria(sides, 0, 0, 0, 0, 0, 0.0, 1e9, 0, 0, 0);
  ASSERT_EQ(numbers.size(), 3u);
  // The patch's elements follow in the order of its mesh list, which need not be the order they
  // were made in.
  std::vector<QRNMeshElem*> expected{own};
  for (QRNMeshElem* e = square->mesh->firstElement; e; e = e->next)
    expected.push_back(e);
  // Makes sure the list walk met exactly the two patch elements before the order is relied on.
  ASSERT_EQ(std::set<QRNMeshElem*>(expected.begin() + 1, expected.end()), (std::set<QRNMeshElem*>{low, high}));
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    QRNMeshElem* e = nullptr;
    ASSERT_TRUE(m.skin.getMeshElement(numbers[i], e));
    EXPECT_EQ(e, expected[i]) << i;
  }
  // Height limits are off in the numbered form.
  const int heights[6] = {1, 0, 0, 0, 0, 0};
  EXPECT_EQ(m.skin.getTrianglesSatisfyingCriteria(heights, 0, 0, 0, 0, 0, 0.0, 1e9, 0, 0, 5),
            std::vector<int>{0});
}

// With mixed letters the wire numbers follow getMeshWire: the 'M' group's
// wires come first although group 1 is listed first.
TEST(SelectionTest, WireNumbersFollowGetMeshWire)
{
  MeshSkin m;
  QRNMeshWire* pShort = m.groupWire(1, P(0, 0, 0), P(1, 0, 0));
  QRNMeshWire* pLong = m.groupWire(1, P(0, 1, 0), P(3, 1, 0));
  QRNMeshWire* mShort = m.groupWire(2, P(0, 2, 0), P(1, 2, 0));
  QRNEdge* free = m.edge(1, P(0, 5, 0), P(1, 5, 0));
  QRNMeshWire* edgeShort = m.wire(free->mesh, P(0, 5, 0), P(1, 5, 0));
  m.skin.setGroupType(1, 'P');
  m.skin.setGroupType(2, 'M');

  // Resolves each number to its wire, so the checks do not depend on the numbers themselves.
  // EXPECT is used because ASSERT cannot return from a lambda that yields a value.
  auto wiresOf = [&](const std::vector<int>& numbers) {
    std::set<QRNMeshWire*> out;
    for (int k : numbers) {
      QRNMeshWire* w = nullptr;
      QRNEdge* e = nullptr;
      QRNGroup* g = nullptr;
      EXPECT_TRUE(m.skin.getMeshWire(k, w, e, g)) << k;
      out.insert(w);
    }
    return out;
  };
  EXPECT_EQ(wiresOf(m.skin.getWiresSatisfyingCriterium(0.5, 1.5, 0)),
            (std::set<QRNMeshWire*>{pShort, mShort, edgeShort}));
  // Group 1 drops the wire of group 2 but keeps the one on the edge, which counts with the edge's
  // group.
  EXPECT_EQ(wiresOf(m.skin.getWiresSatisfyingCriterium(0.5, 1.5, 1)), (std::set<QRNMeshWire*>{pShort, edgeShort}));
  EXPECT_EQ(wiresOf(m.skin.getWiresSatisfyingCriterium(2.0, 3.0, 0)), std::set<QRNMeshWire*>{pLong});
  EXPECT_TRUE(m.skin.getWiresSatisfyingCriterium(5.0, 6.0, 0).empty());

  // Equal limits still find the wires of length 1, so both ends of the range are inclusive.
  const std::vector<QRNMeshWire*> lengthOne = m.skin.getWiresSatisfyingCriterium_for3D(1.0, 1.0, 1);
  EXPECT_EQ(std::set<QRNMeshWire*>(lengthOne.begin(), lengthOne.end()),
            (std::set<QRNMeshWire*>{pShort, edgeShort}));
}

TEST(SelectionTest, QuadrilateralSidesIncludeTheDiagonal)
{
  MeshSkin m;
  m.groupElement(1, {P(0, 0, 0), P(2, 0, 0), P(2, 1, 0), P(0, 1, 0)});
  struct Case
  {
    double lower, upper;
    std::vector<double> sides;
  };
  // Each side is six numbers, its start point and then its end point. The sides are those of the
  // corners 0, 1 and 2, with lengths 2, 1 and sqrt(5), about 2.236, so 0.5 to 3 gives three sides
  // and 18 numbers.
  const Case cases[] = {
      {0.9, 1.1, {2, 0, 0, 2, 1, 0}},   // 1-2
      {1.9, 2.1, {0, 0, 0, 2, 0, 0}},   // 0-1
      {2.2, 2.3, {2, 1, 0, 0, 0, 0}},   // 2-0, the diagonal
      {0.5, 3.0, {0, 0, 0, 2, 0, 0, 2, 0, 0, 2, 1, 0, 2, 1, 0, 0, 0, 0}},
      {3.0, 4.0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.skin.getSidesSatisfyingCriterium(c.lower, c.upper, 0), c.sides) << c.lower;
  EXPECT_TRUE(m.skin.getSidesSatisfyingCriterium(0.0, 9.0, 4).empty());
}

TEST(SelectionTest, NodesAndEdgesNearerThan)
{
  struct Case
  {
    double gap;
    bool found;
  };
  // The limit is exclusive: nodes 0.9 apart are nearer than 1, nodes exactly 1 apart are not. The
  // third node is far from both and must not appear.
  for (const Case c : {Case{0.9, true}, Case{1.0, false}}) {
    QRNSkin skin;
    QRNNode* a = skin.insNode(P(2, 2, 2));
    QRNNode* b = skin.insNode(P(2, 2 + c.gap, 2));
    skin.insNode(P(9, 9, 9));
    skin.insertNewEntitiesWithoutComputation();
    QRNComputation progress;
    ASSERT_EQ(skin.initUSS(progress, 2, 0), 0);
    const std::vector<QRNNode*> near = skin.getNodesNearerThan(1.0, progress);
    const std::set<QRNNode*> expected = c.found ? std::set<QRNNode*>{a, b} : std::set<QRNNode*>();
    EXPECT_EQ(std::set<QRNNode*>(near.begin(), near.end()), expected) << c.gap;
  }

  MeshSkin m;
  // The first two edges run 0.5 apart, so a limit of 1 finds both and 0.4 finds none; the third is
  // 6.5 away from the nearer one.
  QRNEdge* e1 = m.edge(1, P(1, 1, 1), P(3, 1, 1));
  QRNEdge* e2 = m.edge(1, P(1, 1.5, 1), P(3, 1.5, 1));
  m.edge(1, P(1, 8, 1), P(3, 8, 1));
  QRNComputation progress;
  ASSERT_EQ(m.skin.initUSS(progress, 2, 0), 0);
  const std::vector<QRNEdge*> near = m.skin.getEdgesNearerThan(1.0, progress);
  EXPECT_EQ(std::set<QRNEdge*>(near.begin(), near.end()), (std::set<QRNEdge*>{e1, e2}));
  EXPECT_TRUE(m.skin.getEdgesNearerThan(0.4, progress).empty());
  // A cancelled search answers what it found before: nothing here.
  QRNComputation cancelled;
  // The grid is still in place and the same limit found two edges above, so the empty answer comes
  // from the cancel alone.
  cancelled.cancel();
  EXPECT_TRUE(m.skin.getEdgesNearerThan(1.0, cancelled).empty());
  EXPECT_TRUE(m.skin.getNodesNearerThan(1.0, cancelled).empty());
}

TEST(SelectionTest, SmallAndUnmeshedEntities)
{
  MeshSkin m;
  // A circle inside a 0.05 box diagonal, longer than 0.1 all round.
  QRNEdge* circle = m.skin.insEllipse(0.017, 0.017, P(5, 5, 0), QRNMatrix3D(), 1);
  // Exactly at the limit, so the strict comparison leaves it out.
  QRNEdge* exact = m.skin.insSegment(P(0, 0, 0), P(0.1, 0, 0), 1);
  QRNEdge* shorter = m.skin.insSegment(P(0, 1, 0), P(0.09, 1, 0), 1);
  QRNEdge* meshed = m.skin.insSegment(P(0, 2, 0), P(1, 2, 0), 1);
  m.skin.insertNewEntitiesWithoutComputation();
  ASSERT_NE(circle, nullptr);
  ASSERT_GT(circle->curve->getLength(), 0.1);
  // In list order: the newest inserted first.
  EXPECT_EQ(m.skin.getEdgesSmallerThan(0.1), (std::vector<QRNEdge*>{shorter, circle}));
  (void)exact;

  // The diagonals are about 0.028 and 1.41, one on each side of the limit.
  QRNPatch* tiny = m.patch(2, {P(3, 3, 0), P(3.02, 3, 0), P(3.02, 3.02, 0), P(3, 3.02, 0)});
  QRNPatch* big = m.patch(2, {P(6, 6, 0), P(7, 6, 0), P(7, 7, 0), P(6, 7, 0)});
  EXPECT_EQ(m.skin.getPatchesSmallerThan(0.1), std::vector<QRNPatch*>{tiny});

  m.wire(meshed->mesh, P(0, 2, 0), P(1, 2, 0));
  // One triangle over half of the square is enough for the patch to count as meshed.
  m.element(big->mesh, {P(6, 6, 0), P(7, 6, 0), P(7, 7, 0)});
  // The patches' boundary edges are left out, meshed or not.
  EXPECT_EQ(m.skin.getUnmeshedWires(), (std::vector<QRNEdge*>{shorter, exact, circle}));
  EXPECT_EQ(m.skin.getUnmeshedPatches(), std::vector<QRNPatch*>{tiny});
}

}  // namespace
