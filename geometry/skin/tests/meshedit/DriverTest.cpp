// The group-wide drivers: which meshes they visit (a shared mesh once, the
// selector exact), their progress totals and cancel, Delaunay flipping
// beside scipy.spatial.Delaunay, and the quadrilateral split by letter.

#include "MeshEditFixture.h"

#include <Basics/QRNComputation.h>

#include <limits>
#include <map>
#include <random>
#include <set>
#include <tuple>

using namespace MeshEdit;

namespace {

// Remembers the total; cancels once progress inside the first slice is
// reported (when `cancelEarly`).
class Watched : public QRNComputation
{
public:
  explicit Watched(bool cancelEarly = false) : cancelEarly(cancelEarly) {}
  void setTotal(double value) override
  {
    totals.push_back(value);
    QRNComputation::setTotal(value);
  }
  bool setProgress(double value) override
  {
    if (cancelEarly && value > 0 && value < 1)
      cancel();
    return QRNComputation::setProgress(value);
  }
  std::vector<double> totals;

private:
  bool cancelEarly;
};

int triangles(QRNMesh2D* mesh)
{
  return mesh ? mesh->numTriangles : 0;
}

// Groups 1, 2 and 3, each with one unit triangle of its own (unless
// `bare`); patches: two of group 1 sharing one mesh, one of group 2, two of
// group 3 each with its own: four patch meshes.
struct Spread : EditSkin
{
  std::vector<QRNPatch*> patches;
  explicit Spread(bool bare = false)
  {
    patches = {gridPatch(1, 1, 1.0, 0.0, 0.0), gridPatch(1, 1, 1.0, 0.0, 2.0), gridPatch(2, 1, 1.0, 0.0, 4.0),
               gridPatch(3, 1, 1.0, 0.0, 6.0), gridPatch(3, 1, 1.0, 0.0, 8.0)};
    share(patches[0], patches[1]);
    commit();
    for (int g : {1, 2, 3}) {
      skin.insGroup(g);
      if (!bare)
        groupTriangle(g, QRNReal3D(0, 10 * g, 0), QRNReal3D(1, 10 * g, 0), QRNReal3D(0, 10 * g + 1, 0));
    }
  }
  std::vector<int> counts()
  {
    std::vector<int> out;
    for (int g : {1, 2, 3})
      out.push_back(triangles(skin.getGroup(g)->getSurfaceMesh()));
    for (QRNPatch* p : patches)
      out.push_back(triangles(p->mesh));
    return out;
  }
};

TEST(DriverTest, ProgressTotalsCountGroupsAndPatchMeshes)
{
  struct Case
  {
    const char* name;
    std::function<void(QRNSkin&, QRNComputation&)> run;
    double spread;
    double empty;
  };
  const double huge = std::numeric_limits<double>::max();
  const Case cases[] = {
      {"eliminate short", [](QRNSkin& s, QRNComputation& p) { s.refineMeshByEliminatingEdgesShorterThan(1e-9, 0, p, false); },
       7, 1},
      {"split long", [](QRNSkin& s, QRNComputation& p) { s.refineMeshBySplittingEdgesLongerThan(100, 0, p, false); },
       4, 1},
      {"split all", [](QRNSkin& s, QRNComputation& p) { s.refineMeshBySplittingAllEdgesLongerThan(100, 0, p); }, 4, 1},
      {"split distant", [](QRNSkin& s, QRNComputation& p) { s.refineMeshBySplittingDistantElements(100, 0, p); }, 4,
       1},
      {"simplify", [&](QRNSkin& s, QRNComputation& p) { s.simplifyMeshByQuadrics(1.0, 0, p, 0, 0.0, huge, false); },
       4, 1},
      {"simplify to", [&](QRNSkin& s, QRNComputation& p) { s.simplifyMeshByQuadrics(1, 3, p, 0, 0.0, huge, false); },
       2, 1},
  };
  for (const Case& c : cases) {
    Spread s;
    Watched p;
    c.run(s.skin, p);
    EXPECT_EQ(p.totals.front(), c.spread) << c.name;
    EditSkin empty;
    Watched q;
    c.run(empty.skin, q);
    EXPECT_EQ(q.totals.front(), c.empty) << c.name;
  }
}

TEST(DriverTest, SelectorTakesOneGroupAndSharedMeshesOnce)
{
  // Meshes: groups 1, 2, 3, then the patch meshes (the shared one twice).
  struct Case
  {
    int selector;
    std::vector<bool> changed;
  };
  const Case cases[] = {
      {3, {false, false, true, false, false, false, true, true}},
      {1, {true, false, false, true, true, false, false, false}},
      {0, {true, true, true, true, true, true, true, true}},
      {4, {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    Spread s;
    const std::vector<int> before = s.counts();
    QRNComputation p;
    const int made = s.skin.refineMeshBySplittingAllEdgesLongerThan(0.3, c.selector, p);
    const std::vector<int> after = s.counts();
    EXPECT_EQ(made > 0, c.selector != 4);
    std::set<int> groupCounts, patchCounts;
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i] != before[i], c.changed[i]) << c.selector << " mesh " << i;
      if (c.changed[i])
        (i < 3 ? groupCounts : patchCounts).insert(after[i]);
    }
    // Equal shapes end equal: the shared mesh was split as often as a lone one.
    EXPECT_LE(groupCounts.size(), 1u);
    EXPECT_LE(patchCounts.size(), 1u);
  }
}

TEST(DriverTest, CancelDuringTheFirstGroupMeshLeavesThePatchMeshes)
{
  Spread s;
  const std::vector<int> before = s.counts();
  const int vertices = s.global()->getNumVertices();
  Watched p(true);
  const int made = s.skin.refineMeshBySplittingEdgesLongerThan(0.3, 0, p, false);
  const std::vector<int> after = s.counts();
  EXPECT_EQ(std::vector<int>(after.begin() + 1, after.end()), std::vector<int>(before.begin() + 1, before.end()));
  // What the first mesh did is what the driver answers: one vertex a split.
  EXPECT_EQ(made, s.global()->getNumVertices() - vertices);
}

TEST(DriverTest, DelaunayFlippingGivesScipysTriangulation)
{
  // The mesh routine makes one pass of shortest-diagonal flips (then the
  // quality pass): on this jittered grid that reaches the Delaunay
  // triangulation, which is not so for every point set.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  const int n = 6;
  EditSkin s;
  QRNPatch* p = s.skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
  s.commit();
  // A jittered grid; boundary points move along the boundary only, so the
  // square stays the hull; each cell cut along the same diagonal.
  std::vector<QRNReal3D> points;
  std::vector<QRNMeshVert*> v;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const double dx = (i == 0 || i == n) ? 0 : jitter(random) / n;
      const double dy = (j == 0 || j == n) ? 0 : jitter(random) / n;
      points.emplace_back(static_cast<double>(i) / n + dx, static_cast<double>(j) / n + dy, 0);
      v.push_back(p->mesh->insVert(points.back(), false));
    }
  auto at = [&](int i, int j) { return v[j * (n + 1) + i]; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      p->mesh->insTri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      p->mesh->insTri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  std::map<const QRNMeshVert*, int> index;
  for (std::size_t k = 0; k < v.size(); ++k)
    index[v[k]] = static_cast<int>(k);
  auto triangleSet = [&] {
    std::set<std::tuple<int, int, int>> out;
    for (QRNMeshElem* e = p->mesh->firstElement; e; e = e->next) {
      int k[3] = {index[e->verts[0]], index[e->verts[1]], index[e->verts[2]]};
      std::sort(k, k + 3);
      out.emplace(k[0], k[1], k[2]);
    }
    return out;
  };
  std::ostringstream in;
  in.precision(17);
  for (const QRNReal3D& x : points)
    in << x.x << ' ' << x.y << '\n';
  const std::vector<double> out = numbers(runChecker("delaunay.py", in.str()));
  std::set<std::tuple<int, int, int>> expected;
  for (std::size_t i = 0; i + 2 < out.size(); i += 3)
    expected.emplace(static_cast<int>(out[i]), static_cast<int>(out[i + 1]), static_cast<int>(out[i + 2]));
  ASSERT_EQ(expected.size(), 2u * n * n);
  EXPECT_NE(triangleSet(), expected) << "the starting mesh is Delaunay already";

  s.skin.refineMeshByDelaunayFlipping(0);
  EXPECT_EQ(triangleSet(), expected);
  // The other flipping drivers leave a Delaunay mesh as it is.
  s.skin.refineMeshByFitSurfaceFlipping(0);
  EXPECT_EQ(triangleSet(), expected);
}

TEST(DriverTest, QuadrilateralsSplitByLetter)
{
  for (char letter : {'P', 'M'}) {
    EditSkin s;
    s.quadPatch(2);
    s.commit();
    const QRNReal3D quad[4] = {QRNReal3D(5, 0, 0), QRNReal3D(6, 0, 0), QRNReal3D(6, 1, 0), QRNReal3D(5, 1, 0)};
    s.skin.addMeshQuad(1, quad);
    s.skin.insGroup(2);
    s.skin.setGroupType(1, 'G');
    EXPECT_EQ(s.skin.splitQuadsIntoTriangles(letter), 0);
    const int quads = letter == 'P' ? 2 : 0;
    EXPECT_EQ(s.skin.getNumMeshQuads(0), quads) << letter;
    EXPECT_EQ(s.skin.getNumMeshTriangles(0), 4 - 2 * quads) << letter;
    for (int g : {1, 2})
      EXPECT_EQ(s.skin.getGroupType(g), letter);
  }
}

// The degenerate-edge driver is the short-edge driver at the mesh tolerance.
TEST(DriverTest, DegenerateEdgesAreTheShortEdgesAtTheMeshTolerance)
{
  auto build = [](EditSkin& s) {
    QRNPatch* p = s.gridPatch(1, 2);
    s.commit();
    // Slivers: the inner vertex pulled within the mesh tolerance of (0.5, 0).
    QRNMeshVert* centre = nullptr;
    for (QRNMeshVert* v = p->mesh->firstVertex; v; v = v->next)
      if (v->position == QRNReal3D(0.5, 0.5, 0))
        centre = v;
    centre->position = QRNReal3D(0.5, 0.4 * s.skin.getMeshTolerance(), 0);
    s.groupTriangle(1, QRNReal3D(5, 0, 0), QRNReal3D(6, 0, 0), QRNReal3D(5, 1e-6, 0));
    return p;
  };
  EditSkin a, b;
  QRNPatch* pa = build(a);
  QRNPatch* pb = build(b);
  a.skin.refineMeshByEliminatingDegenerateEdges(0, false);
  QRNComputation progress;
  b.skin.refineMeshByEliminatingEdgesShorterThan(b.skin.getMeshTolerance(), 0, progress, false);
  EXPECT_EQ(a.skin.getMeshElementsCoordinates(), b.skin.getMeshElementsCoordinates());
  EXPECT_EQ(pa->mesh->numTriangles, pb->mesh->numTriangles);
  EXPECT_LT(pa->mesh->numTriangles, 8);
}

TEST(DriverTest, QuadricsTouchOnlyGroupMeshes)
{
  Spread s(true);
  const std::vector<int> before = s.counts();
  Watched p;
  EXPECT_EQ(s.skin.simplifyMeshByQuadrics(0.5, 0, p, 0, 0.0, std::numeric_limits<double>::max(), false), 0);
  EXPECT_EQ(s.counts(), before);
  EXPECT_EQ(p.totals.front(), 4);
}

}  // namespace
