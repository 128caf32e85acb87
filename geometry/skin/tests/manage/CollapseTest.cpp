/*
 * Checks how mesh vertices lying close together are found and merged, and how wedges, mesh
 * vertexes and projected vertices are handled around that. The pair search is tried on loose
 * vertices first, against hand-set gaps and against an outside script on a large random cloud.
 * Merging is then tried on three real triangles, where the order of the pairs decides the result.
 * The remaining tests each work on a small skin of their own and share no state.
 */
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The vertices belong to this struct and not to the skin. owned is declared after skin, so they
// are destroyed before the skin they were built with. verts is a separate plain list that may name
// a vertex twice without it being deleted twice.
struct Points
{
  QRNSkin skin;
  std::vector<std::unique_ptr<QRNMeshVert>> owned;
  std::vector<QRNMeshVert*> verts;
  QRNMeshVert* add(double x, double y = 0, double z = 0)
  {
    owned.emplace_back(new QRNMeshVert(&skin, QRNReal3D(x, y, z)));
    verts.push_back(owned.back().get());
    return verts.back();
  }
  // The search fills flat with two entries per pair and returns the number of pairs. Each pair is
  // stored with its lower address first, so a pair reported again in either order shrinks the set
  // below n. Testing i + 1 keeps the loop from running on an empty list, where size() - 1 would
  // wrap around.
  std::set<std::pair<QRNMeshVert*, QRNMeshVert*>> pairs(double d)
  {
    std::vector<QRNMeshVert*> flat;
    QRNComputation computation;
    const int n = skin.getMeshVerticesToBeCollapsed(verts, flat, d, computation);
    EXPECT_EQ(flat.size(), 2u * n);
    std::set<std::pair<QRNMeshVert*, QRNMeshVert*>> out;
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2)
      out.insert(std::minmax(flat[i], flat[i + 1]));
    EXPECT_EQ(out.size(), static_cast<std::size_t>(n)) << "a pair reported twice";
    return out;
  }
};

TEST(CollapseTest, PairsAreStrictlyCloserThanTheDistance)
{
  const double d = 0.1;
  struct Case
  {
    double gap;
    std::size_t pairs;
  };
  // With d = 0.1 the gaps are 0.05, 0.15 and 0.1: the last shows that a gap of exactly d is no
  // pair.
  for (const Case c : {Case{0.5 * d, 1}, Case{1.5 * d, 0}, Case{d, 0}}) {
    Points p;
    p.add(0);
    p.add(c.gap);
    EXPECT_EQ(p.pairs(d).size(), c.pairs) << c.gap;
  }
  // One vertex listed twice is at distance zero from itself and still must not be paired with
  // itself.
  Points twice;
  QRNMeshVert* v = twice.add(0);
  twice.verts.push_back(v);
  EXPECT_TRUE(twice.pairs(d).empty());
  Points none;
  EXPECT_TRUE(none.pairs(d).empty());
}

TEST(CollapseTest, GridSearchFindsWhatAKdTreeFinds)
{
  Points p;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double d = 0.005;
  std::ostringstream input;
  // Seventeen significant digits carry a double through text unchanged, so both searches see the
  // same points and cannot disagree on a pair near the limit.
  input.precision(17);
  input << d << "\n";
  std::map<QRNMeshVert*, int> index;
  for (int i = 0; i < 100000; ++i) {
    QRNMeshVert* v = p.add(u(random), u(random), u(random));
    index[v] = i;
    const QRNReal3D q = v->getPosition();
    input << q.x << ' ' << q.y << ' ' << q.z << "\n";
  }
  std::set<std::pair<int, int>> expected;
  std::istringstream out(
      TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_MANAGE_TEST_DIR) + "/python/close_pairs.py"}, input.str())
          .out);
  // Pairs are taken as printed, while found is ordered by index, so the script has to print the
  // lower index first for the sets to match.
  for (int i, j; out >> i >> j;)
    expected.emplace(i, j);
  // About 100000^2 / 2 * 4/3 * pi * 0.005^3, or 2600, pairs are to be expected. The bound stops
  // the test when the script gave little or no output, which would make the comparison
  // meaningless.
  ASSERT_GT(expected.size(), 1000u);
  std::set<std::pair<int, int>> found;
  for (const auto& [a, b] : p.pairs(d))
    found.insert(std::minmax(index[a], index[b]));
  EXPECT_EQ(found, expected);
}

TEST(CollapseTest, CellSizeAimsAtFiveVerticesPerCell)
{
  // A 10 x 10 x 10 cube of 8000 vertices: (5 * 1000 / 8000)^(1/3) + 2d.
  EXPECT_NEAR(QRNSkin::collapseCellSize(QRNReal3D(10, 10, 10), 8000, 0.01), std::cbrt(0.625) + 0.02, 1e-12);
  // Nothing wider than d: one cell of 2d + d.
  EXPECT_DOUBLE_EQ(QRNSkin::collapseCellSize(QRNReal3D(0, 0, 0), 3, 0.5), 1.5);
}

// Three triangles of a group's surface mesh, each with one corner near the
// origin: a and b 0.01 apart, c 0.025 and 0.035 from them; the other corners
// lie far apart.
struct CloseCorners
{
  QRNSkin skin;
  QRNMesh2D* mesh = nullptr;
  QRNMeshVert *a = nullptr, *b = nullptr, *c = nullptr;
  QRNMeshElem* withC = nullptr;
  QRNMeshVert* far[4] = {};

  CloseCorners()
  {
    mesh = skin.insGroup(1)->getSurfaceMesh();
    // The pair search reports a pair under its lower address: c gets the
    // lowest, so that search order alone would merge c first.
    std::vector<QRNMeshVert*> near;
    // Addresses are known only once the vertices exist, so three are inserted at separate spots,
    // sorted, and only then given their roles and positions.
    for (int i = 0; i < 3; ++i)
      near.push_back(mesh->insVert(QRNReal3D(i, 5, 5), false, false));
    std::sort(near.begin(), near.end());
    c = near[0];
    a = near[1];
    b = near[2];
    a->position = QRNReal3D(0, 0, 0);
    b->position = QRNReal3D(0.01, 0, 0);
    c->position = QRNReal3D(-0.025, 0, 0);
    // These lie 3 apart at x = -4.5, -1.5, 1.5 and 4.5, far beyond the merging distance of 0.1, so
    // they never form a pair.
    for (int i = 0; i < 4; ++i)
      far[i] = mesh->insVert(QRNReal3D(3.0 * i - 4.5, 3, 0), false, false);
    // Neighbouring triangles share one far vertex, so each pair (far[i], far[i + 1]) names exactly
    // one triangle. cornerOf relies on this to find the near corner after a merge.
    mesh->insTri(a, far[0], far[1]);
    mesh->insTri(b, far[1], far[2]);
    withC = mesh->insTri(c, far[2], far[3]);
  }
  // The corner of the triangle on (p, q) other than those two.
  QRNMeshVert* cornerOf(QRNMeshVert* p, QRNMeshVert* q) const
  {
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next) {
      std::vector<QRNMeshVert*> v(e->verts, e->verts + 3);
      if (std::count(v.begin(), v.end(), p) && std::count(v.begin(), v.end(), q))
        for (QRNMeshVert* x : v)
          if (x != p && x != q)
            return x;
    }
    return nullptr;
  }
};

TEST(CollapseTest, ClosestPairMergesFirstAndItsLaterPairsAreSkipped)
{
  for (const bool byElements : {false, true}) {
    SCOPED_TRACE(byElements ? "elements" : "vertices");
    // Merging changes the mesh, so each overload gets a fresh one.
    CloseCorners f;
    QRNComputation computation;
    int merges = 0;
    if (byElements) {
      std::vector<QRNMeshElem*> elements;
      for (QRNMeshElem* e = f.mesh->firstElement; e; e = e->next)
        elements.push_back(e);
      merges = f.skin.collapseMeshVertices(elements, 0.1, computation, false);
    } else {
      // c comes first here too, so following the input order would also merge the wrong pair.
      std::vector<QRNMeshVert*> vertices{f.c, f.a, f.b, f.far[0], f.far[1], f.far[2], f.far[3]};
      merges = f.skin.collapseMeshVertices(vertices, 0.1, computation, false);
    }
    // (a, b) merged half-way; (c, a) and (c, b) name a removed vertex.
    EXPECT_EQ(merges, 1);
    QRNMeshVert* m = f.cornerOf(f.far[0], f.far[1]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(f.cornerOf(f.far[1], f.far[2]), m);
    EXPECT_NEAR((m->getPosition() - QRNReal3D(0.005, 0, 0)).dot(m->getPosition() - QRNReal3D(0.005, 0, 0)), 0.0,
                1e-24);
    // c lies 0.03 from the merged vertex, within the distance of 0.1, yet stays: the merged vertex
    // is not searched for new neighbours.
    EXPECT_EQ(f.cornerOf(f.far[2], f.far[3]), f.c);
    EXPECT_EQ(f.c->getPosition(), QRNReal3D(-0.025, 0, 0));
    EXPECT_EQ(f.mesh->getNumElements(), 3);
  }
  // Cancelled before the merging: nothing merges.
  CloseCorners f;
  QRNComputation cancelled;
  cancelled.cancel();
  EXPECT_EQ(f.skin.collapseMeshVertices(std::vector<QRNMeshVert*>{f.a, f.b, f.c}, 0.1, cancelled, false), 0);
  EXPECT_EQ(f.cornerOf(f.far[0], f.far[1]), f.a);
  EXPECT_EQ(f.skin.collapseMeshVertices(std::vector<QRNMeshElem*>{}, 0.1, cancelled, false), 0);
}

// x tells the wedges apart once some of them are removed.
QRNMeshWedge wedge(QRNSkin& skin, double x)
{
  QRNMeshWedge w(&skin);
  w.first = QRNReal3D(x, 0, 0);
  w.second = QRNReal3D(x, 1, 0);
  return w;
}

TEST(CollapseTest, WedgesGoByEndsOrByIndex)
{
  QRNSkin skin;
  auto& edges = skin.getBoundaryEdges();
  for (double x : {0.0, 1.0, 2.0})
    edges.push_back(wedge(skin, x));
  // Reversed ends match within the mesh tolerance.
  EXPECT_TRUE(skin.removeMeshWedge(QRNReal3D(1, 1, 0), QRNReal3D(1 + 1e-6, 0, 0)));
  // The wedge at x = 1 went with the call before, so a second request finds nothing and returns
  // false.
  EXPECT_FALSE(skin.removeMeshWedge(QRNReal3D(1, 1, 0), QRNReal3D(1, 0, 0)));
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[1].first.x, 2.0);

  edges.push_back(wedge(skin, 3.0));  // 0, 2, 3
  // {0, 0}: the second 0 names the wedge moved there.
  skin.removeMeshWedges({0, 0, 7}, {});
  // The first 0 removes wedge 0 and moves the last one, 3, into its place; the second 0 then
  // removes 3, which leaves 2. Shifting the rest down instead would leave 3. Index 7 is past the
  // end and is ignored.
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_EQ(edges[0].first.x, 2.0);
}

TEST(CollapseTest, ClearingWedgesAlwaysDeletesMeshVertexes)
{
  QRNSkin skin;
  skin.getMeshVertexes().push_back(new QRNMeshVertex(&skin, nullptr, 1));
  skin.getMeshVertexes().push_back(new QRNMeshVertex(&skin, nullptr, 1));
  auto* stray = new QRNMeshVertex(&skin, nullptr, 2);
  skin.removeMeshVertexes({skin.getMeshVertexes()[0], stray});
  EXPECT_EQ(skin.getMeshVertexes().size(), 1u);
  // Both flags are false, and the remaining mesh vertex goes all the same.
  skin.clearMeshWedges(false, false);
  EXPECT_TRUE(skin.getMeshVertexes().empty());
}

TEST(CollapseTest, ProjectionMovesNearVerticesOntoThePlane)
{
  Points p;
  QRNMeshVert* near = p.add(0, 0, 0.05);
  QRNMeshVert* far = p.add(0, 0, 0.5);
  const std::set<QRNMeshVert*> both{near, far};
  p.skin.markCheckPassed(3);
  // A zero normal defines no plane, so nothing moves and the check recorded as passed stays valid.
  p.skin.projectOnPlaneNearVert(both, QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 0), 1.0);
  EXPECT_EQ(near->getPosition().z, 0.05);
  EXPECT_TRUE(p.skin.getChecksPassed().count(3));
  // The normal has length 2, and the near vertex must still land on z = 0, so its length may not
  // scale the shift. The far one is 0.5 away, beyond the limit of 0.1. Since a vertex moved, the
  // passed check is dropped.
  p.skin.projectOnPlaneNearVert(both, QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 2), 0.1);
  EXPECT_NEAR(near->getPosition().z, 0.0, 1e-15);
  EXPECT_EQ(far->getPosition().z, 0.5);
  EXPECT_FALSE(p.skin.getChecksPassed().count(3));
}

}  // namespace
