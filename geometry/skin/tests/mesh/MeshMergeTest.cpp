// Vertex merging, the orientation test and walk, the vertex quadrics and
// the quadric simplification over its ordered candidate set.

#include "MeshPassFixture.h"
#include "SphereMesh.h"

#include <SkinForge/Edge.h>
#include <SkinForge/QRNGroup.h>
#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

namespace {

int mergeCount(QRNMesh2D* m)
{
  return m->numTriangles + m->numQuadrilaterals;
}

bool hasElementWith(QRNMesh2D* m, const QRNMeshVert* a, const QRNMeshVert* b)
{
  for (QRNMeshElem* e = m->firstElement; e; e = e->next) {
    bool fa = false, fb = false;
    for (int i = 0; i < e->numVerts; ++i) {
      fa = fa || e->verts[i] == a;
      fb = fb || e->verts[i] == b;
    }
    if (fa && fb)
      return true;
  }
  return false;
}

}  // namespace

TEST(MeshMergeTest, SharedSideOfTwoTrianglesGoesWithBothTriangles)
{
  PatchFixture f(PatchFixture::unitSquare());
  auto v = f.grid(3, false);
  // Inner vertices (1,1) and (2,2) share the diagonal of the middle cell.
  QRNMeshVert* a = v[1 * 4 + 1];
  QRNMeshVert* b = v[2 * 4 + 2];
  ASSERT_EQ(mergeCount(f.mesh), 18);
  QRNMeshVert* kept = nullptr;
  std::vector<QRNMeshVert*> removed;
  ASSERT_EQ(QRNMesh::mergeVertices(a, b, f.skin.getGlobalMesh(), 0, &kept, &removed, 0, nullptr, false), 0);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(mergeCount(f.mesh), 16);
  EXPECT_NEAR(kept->position.x, 0.5, 1e-12);
  EXPECT_NEAR(kept->position.y, 0.5, 1e-12);
  EXPECT_EQ(kept->mesh, f.mesh);
  EXPECT_EQ(std::set<QRNMeshVert*>(removed.begin(), removed.end()), (std::set<QRNMeshVert*>{a, b}));
  EXPECT_EQ(f.check(), "ok");
}

TEST(MeshMergeTest, QuadrilateralCornersAdjacentAndDiagonal)
{
  struct Row
  {
    int a, b;
    int elements, triangles;
  } rows[] = {
      {5, 6, 9, 2},   // adjacent: the two quadrilaterals on the side become triangles
      {5, 10, 8, 0},  // diagonal: the middle quadrilateral goes
  };
  for (const Row& r : rows) {
    PatchFixture f(PatchFixture::unitSquare());
    auto v = f.grid(3, true);
    ASSERT_EQ(QRNMesh::mergeVertices(v[r.a], v[r.b], f.skin.getGlobalMesh(), 2, nullptr, nullptr, 0, nullptr, false),
              0);
    EXPECT_EQ(mergeCount(f.mesh), r.elements) << r.a << "-" << r.b;
    EXPECT_EQ(f.mesh->numTriangles, r.triangles) << r.a << "-" << r.b;
    EXPECT_EQ(f.check(), "ok") << r.a << "-" << r.b;
  }
}

TEST(MeshMergeTest, ReuseInTheFallbackReportsTheExistingVertex)
{
  QRNSkin skin;
  QRNMesh2D free(nullptr, &skin);
  QRNMesh& store = *skin.getGlobalMesh();
  QRNMeshVert* a = free.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = free.insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* c = free.insVert(QRNReal3D(0.5, 1, 0), false);
  free.insTri(a, b, c);
  QRNMeshVert* waiting = store.insVert(QRNReal3D(0.5, 0, 0), false);
  QRNMeshVert* kept = nullptr;
  // Mode 2: the one triangle would collapse, which no orientation test allows.
  ASSERT_EQ(QRNMesh::mergeVertices(a, b, &store, true, &kept, nullptr, false), 0);
  EXPECT_EQ(kept, nullptr);  // nothing is built on it: it is left unused
  EXPECT_EQ(mergeCount(&free), 0);

  QRNMesh2D again(nullptr, &skin);
  QRNMeshVert* d = again.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* e = again.insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* g = again.insVert(QRNReal3D(0.5, 1, 0), false);
  QRNMeshVert* h = again.insVert(QRNReal3D(0.5, -1, 0), false);
  again.insTri(d, e, g);
  again.insTri(e, d, h);
  QRNMeshVert* top = again.insVert(QRNReal3D(0.5, 2, 0), false);
  again.insTri(g, e, top);
  ASSERT_EQ(QRNMesh::mergeVertices(d, e, &store, 2, &kept, nullptr, 2, nullptr, false), 0);
  EXPECT_EQ(kept, waiting);
  EXPECT_EQ(mergeCount(&again), 1);
  EXPECT_TRUE(hasElementWith(&again, waiting, top));
}

TEST(MeshMergeTest, RefusalsAndInvalidArgumentsChangeNothing)
{
  PatchFixture f(PatchFixture::unitSquare());
  auto v = f.grid(4, false);
  QRNMeshVert* a = v[1 * 5 + 1];
  QRNMeshVert* far = v[3 * 5 + 3];
  const int before = mergeCount(f.mesh);
  const int vertices = f.mesh->getNumVertices();
  QRNMeshVert* kept = &*a;
  EXPECT_EQ(QRNMesh::mergeVertices(a, far, f.skin.getGlobalMesh(), 0, &kept, nullptr, 0, nullptr, false), 1);
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(QRNMesh::mergeVertices(a, a, f.skin.getGlobalMesh(), 2, &kept, nullptr, 0, nullptr, false), 2);
  EXPECT_EQ(QRNMesh::mergeVertices(nullptr, a, f.skin.getGlobalMesh(), 2, &kept, nullptr, 0, nullptr, false), 2);
  double quality = 0, length = 0;
  EXPECT_EQ(QRNMesh::getPropertiesOfMerging(a, far, nullptr, 0, quality, length), 1);
  EXPECT_EQ(QRNMesh::getPropertiesOfMerging(a, nullptr, nullptr, 0, quality, length), 2);
  EXPECT_EQ(mergeCount(f.mesh), before);
  EXPECT_EQ(f.mesh->getNumVertices(), vertices);
  EXPECT_EQ(f.check(), "ok");
}

TEST(MeshMergeTest, OrientationTestOfAMove)
{
  PatchFixture f(PatchFixture::unitSquare());
  auto v = f.grid(2, false);
  QRNMeshVert* centre = v[4];
  EXPECT_FALSE(QRNMesh::checkAdjElementOrientation(*centre, *centre, centre->position));
  EXPECT_FALSE(QRNMesh::checkAdjElementOrientation(*centre, *centre, QRNReal3D(0.6, 0.45, 0)));
  // Past the rim some triangle turns over.
  EXPECT_TRUE(QRNMesh::checkAdjElementOrientation(*centre, *centre, QRNReal3D(1.5, 0.5, 0)));
  double quality = 0, length = 0;
  ASSERT_EQ(QRNMesh::getPropertiesOfMerging(centre, v[0], nullptr, 2, quality, length), 0);
  EXPECT_LE(quality, 1.0);
  EXPECT_NEAR(length, std::sqrt(2.0), 1e-12);  // from the rim corner kept in place to the far corner
}

TEST(MeshMergeTest, AlignNormalReversesTheReversedMiddleOfAStripOnly)
{
  QRNSkin skin;
  QRNMesh2D strip(nullptr, &skin);
  std::vector<QRNMeshVert*> v;
  for (int i = 0; i < 5; ++i) {
    v.push_back(strip.insVert(QRNReal3D(i, 0, 0), false));
    v.push_back(strip.insVert(QRNReal3D(i, 1, 0), false));
  }
  std::vector<QRNMeshElem*> cells;
  for (int i = 0; i < 4; ++i) {
    QRNMeshVert *a = v[2 * i], *b = v[2 * i + 2], *c = v[2 * i + 3], *d = v[2 * i + 1];
    cells.push_back(i == 2 ? strip.insQuad(a, d, c, b) : strip.insQuad(a, b, c, d));
  }
  // A flap on the last side, across a side shared by three elements.
  QRNMeshVert* flap = strip.insVert(QRNReal3D(4, 0.5, 1), false);
  QRNMeshVert* flap2 = strip.insVert(QRNReal3D(4, 0.5, -1), false);
  QRNMeshElem* up = strip.insTri(v[8], flap, v[9]);
  QRNMeshElem* down = strip.insTri(v[8], v[9], flap2);
  const QRNReal3D upNormal = up->getNormal();
  const QRNReal3D downNormal = down->getNormal();
  EXPECT_TRUE(QRNMesh::alignNormal(cells[0]));
  for (QRNMeshElem* c : cells)
    EXPECT_GT(c->getNormal().z, 0.99);
  EXPECT_NEAR((up->getNormal() - upNormal).norm(), 0.0, 1e-12);
  EXPECT_NEAR((down->getNormal() - downNormal).norm(), 0.0, 1e-12);
}

TEST(MeshMergeTest, QuadricsOfFlatInnerBoundaryAndLoneVertices)
{
  QRNSkin skin;
  QRNMesh2D m(nullptr, &skin);
  // A 2 x 1 strip of squares cut into triangles: (1, 0) lies on the
  // straight open boundary y = 0, every vertex on the plane z = 0.
  QRNMeshVert* v[6];
  for (int i = 0; i < 3; ++i) {
    v[i] = m.insVert(QRNReal3D(i, 0, 0), false);
    v[i + 3] = m.insVert(QRNReal3D(i, 1, 0), false);
  }
  for (int i = 0; i < 2; ++i) {
    m.insTri(v[i], v[i + 1], v[i + 4]);
    m.insTri(v[i], v[i + 4], v[i + 3]);
  }
  QRNMeshVert* lone = m.insVert(QRNReal3D(5, 5, 5), false);
  QRNComputation progress;
  ASSERT_TRUE(m.computeQuadrics(progress));
  EXPECT_TRUE(m.quadricsComputed);
  // (1, 0): face term z^2 alone; boundary term twice the plane y = 0, times 10.
  const QuadricMatrix& q = *v[1]->quadric;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double expected = (i == 2 && j == 2) ? 1.0 : (i == 1 && j == 1) ? 20.0 : 0.0;
      EXPECT_NEAR(q.at(i, j), expected, 1e-12) << i << "," << j;
    }
  ASSERT_NE(lone->quadric, nullptr);
  for (double x : lone->quadric->values)
    EXPECT_EQ(x, 0.0);

  // A cancel frees every record before the cancelling vertex.
  m.QRNMesh::resetQuadrics();
  class CancelAt : public QRNComputation
  {
  public:
    explicit CancelAt(int n) : left(n) {}
    bool addProgress(double) override { return --left < 0; }
    int left;
  } cancel(3);
  EXPECT_FALSE(m.computeQuadrics(cancel));
  EXPECT_FALSE(m.quadricsComputed);
  for (QRNMeshVert* x = m.firstVertex; x; x = x->next)
    EXPECT_EQ(x->quadric, nullptr);
}

TEST(EdgeOrderTest, CandidatesInCostThenLengthOrder)
{
  struct Row
  {
    double costA, lengthA, costB, lengthB;
    bool aFirst;
  } rows[] = {
      {1.0, 2.0, 1.0 + 1e-9, 1.0, false},  // within the tie band: the shorter first
      {1.0, 1.0, 1.1, 0.5, true},          // apart: the cheaper first
      {1e-9, 3.0, 5e-9, 2.0, false},       // both below 1e-8: by length
      {std::nan(""), 0.1, 1e300, 5.0, false},
      {-1.0, 9.0, 0.0, 1.0, false},  // a negative cost counts as 0
  };
  QRNSkin skin;
  QRNMesh2D m(nullptr, &skin);
  for (const Row& r : rows) {
    QRNMeshVert* a0 = m.insVert(QRNReal3D(0, 0, 0), false);
    QRNMeshVert* a1 = m.insVert(QRNReal3D(r.lengthA, 0, 0), false);
    QRNMeshVert* b0 = m.insVert(QRNReal3D(0, 5, 0), false);
    QRNMeshVert* b1 = m.insVert(QRNReal3D(r.lengthB, 5, 0), false);
    a0->quadric = new QuadricMatrix;
    b0->quadric = new QuadricMatrix;
    a0->quadric->at(3, 3) = r.costA;
    b0->quadric->at(3, 3) = r.costB;
    const Edge A(a0, a1, &m), B(b0, b1, &m);
    EXPECT_EQ(A < B, r.aFirst) << r.costA << " " << r.costB;
    EXPECT_EQ(B < A, !r.aFirst) << r.costA << " " << r.costB;
    Edge demoted = A;
    demoted.flag = true;
    EXPECT_TRUE(B < demoted);
    EXPECT_FALSE(A < A);
  }
}

// The first candidates are made all at once and put into the set in its
// order; the reference puts them in one by one as they are made, in element
// order, each vertex listing its candidates as they come. The set and every
// vertex's list must come out the same, order included.
TEST(SimplifyTest, FirstCandidatesAsWhenInsertedOneByOne)
{
  using Pair = std::pair<const QRNMeshVert*, const QRNMeshVert*>;
  const auto check = [](QRNMesh2D& m, bool innerOnly, const char* name) {
    QRNComputation progress;
    ASSERT_TRUE(m.computeQuadrics(progress)) << name;
    std::set<Edge> reference;
    std::map<const QRNMeshVert*, std::vector<Pair>> lists;
    std::set<Pair> seen;
    const auto inner = [](const QRNMeshVert* v) { return v->mesh && v->mesh->getDimension() == 2; };
    for (QRNMeshElem* e = m.firstElement; e; e = e->next)
      for (int s = 0; s < e->numVerts; ++s) {
        QRNMeshVert* a = e->verts[s];
        QRNMeshVert* b = e->verts[(s + 1) % e->numVerts];
        if ((innerOnly && !inner(a) && !inner(b)) || !seen.insert(std::minmax<const QRNMeshVert*>(a, b)).second)
          continue;
        if (reference.insert(Edge(a, b, &m)).second) {
          lists[a].emplace_back(a, b);
          lists[b].emplace_back(a, b);
        }
      }
    ASSERT_TRUE(m.computeCosts(&m, innerOnly, progress)) << name;
    ASSERT_EQ(m.candidates.size(), reference.size()) << name;
    auto mine = m.candidates.begin();
    for (const Edge& theirs : reference) {
      EXPECT_TRUE(mine->first == theirs.first && mine->second == theirs.second && mine->cost == theirs.cost &&
                  mine->length == theirs.length && !mine->flag)
          << name;
      ++mine;
    }
    std::size_t listed = 0;
    for (const auto& [v, expected] : lists) {
      ASSERT_NE(v->quadricList, nullptr) << name;
      std::vector<Pair> got;
      for (const EdgeIterator& it : *v->quadricList)
        got.emplace_back(it.position->first, it.position->second);
      EXPECT_EQ(got, expected) << name;
      listed += got.size();
    }
    EXPECT_EQ(listed, 2 * reference.size()) << name;
  };
  QRNSkin skin;
  QRNMesh2D sphere(nullptr, &skin);
  buildSphere(sphere, 8, 10);
  check(sphere, false, "sphere");
  for (const bool innerOnly : {false, true}) {
    PatchFixture f(PatchFixture::unitSquare());
    f.grid(4, true, [](double u, double v) { return QRNReal3D(u, v, 0.1 * u * v * (1 - u)); });
    check(*f.mesh, innerOnly, innerOnly ? "quadrilaterals, inner sides" : "quadrilaterals");
  }
}

TEST(SimplifyTest, TargetsAndTheKeptCandidateSet)
{
  QRNSkin skin;
  {
    // 101 elements: the fraction 0.5 aims at 50; at least 25 collapses of
    // two elements each are needed to get below it.
    PatchFixture f(PatchFixture::unitSquare());
    f.grid(7, false);  // 98 triangles
    auto extra = f.grid(1, false);
    (void)extra;
    QRNMeshVert* lone[3] = {f.inner({3, 3, 0}), f.inner({4, 3, 0}), f.inner({3, 4, 0})};
    f.mesh->insTri(lone[0], lone[1], lone[2]);
    ASSERT_EQ(mergeCount(f.mesh), 101);
    QRNComputation progress;
    const int made = f.mesh->simplifyMeshByQuadrics(0.5, false, f.mesh, progress, 2, 0.0,
                                                    std::numeric_limits<double>::max(), true);
    // 101 - 2 x 26 = 49 is the first count below the target.
    EXPECT_EQ(made, 26);
  }
  QRNMesh2D m(nullptr, &skin);
  buildSphere(m, 8, 10);
  const int n = mergeCount(&m);
  QRNComputation progress;
  EXPECT_EQ(m.simplifyMeshByQuadrics(n + 1, false, &m, progress, 2, 0.0, std::numeric_limits<double>::max(), true), 0);
  EXPECT_EQ(mergeCount(&m), n);
  // The stop test comes after a collapse.
  EXPECT_EQ(m.simplifyMeshByQuadrics(n, false, &m, progress, 2, 0.0, std::numeric_limits<double>::max(), true), 1);
  // The set is kept between calls and stays free of removed vertices.
  EXPECT_TRUE(m.quadricState);
  const std::size_t left = m.candidates.size();
  EXPECT_GT(left, 0u);
  std::set<const QRNMeshVert*> alive;
  for (QRNMeshVert* v = m.firstVertex; v; v = v->next)
    alive.insert(v);
  for (const Edge& e : m.candidates) {
    EXPECT_TRUE(alive.count(e.first));
    EXPECT_TRUE(alive.count(e.second));
  }
  EXPECT_EQ(m.simplifyMeshByQuadrics(mergeCount(&m) - 10, false, &m, progress, 2, 0.0,
                                     std::numeric_limits<double>::max(), false),
            6);  // n - 2 x 5 is not below the target yet
  std::set<QRNMeshVert*> none;
  EXPECT_EQ(QRNMesh2D::simplifyMeshByQuadrics(1, none, &m, progress, 0, 0.0, 1.0, false), 0);
}

TEST(SimplifyTest, CollapseElemMergesTheCornersIntoOne)
{
  PatchFixture f(PatchFixture::unitSquare());
  auto v = f.grid(4, false);
  // The triangle of inner vertices (1,1), (2,1), (2,2).
  QRNMeshElem* target = nullptr;
  for (QRNMeshElem* e : f.elements()) {
    std::set<QRNMeshVert*> c(e->verts, e->verts + 3);
    if (c == std::set<QRNMeshVert*>{v[6], v[7], v[12]})
      target = e;
  }
  ASSERT_NE(target, nullptr);
  const int before = f.mesh->getNumVertices();
  EXPECT_EQ(QRNMesh2D::collapseElem(target, f.skin.getGlobalMesh()), 0);
  EXPECT_EQ(f.mesh->getNumVertices(), before - 2);
  EXPECT_EQ(f.check(), "ok");
  // A triangle of rim vertices only (in the vertex mesh) is left alone.
  for (QRNMeshElem* e : f.elements())
    if (std::all_of(e->verts, e->verts + 3, [&](QRNMeshVert* x) { return x->mesh == f.skin.getGlobalMesh(); }))
      EXPECT_EQ(QRNMesh2D::collapseElem(e, f.skin.getGlobalMesh()), 1);
}

TEST(SimplifyTest, InnerOnlyKeepsTheBoundaryOfAnOpenPatch)
{
  PatchFixture f(PatchFixture::unitSquare());
  auto v = f.grid(10, false);
  std::vector<std::pair<QRNMeshVert*, QRNReal3D>> rim;
  for (QRNMeshVert* x : v)
    if (x->mesh != f.mesh)
      rim.emplace_back(x, x->position);
  // The rim's store is the vertex mesh, as in a skin; the inner vertices
  // get their quadrics from their own mesh.
  QRNComputation progress;
  ASSERT_TRUE(f.mesh->QRNMesh::computeQuadrics(progress));
  const int made = f.mesh->simplifyMeshByQuadrics(100, true, f.skin.getGlobalMesh(), progress, 2, 0.0,
                                                  std::numeric_limits<double>::max(), false);
  EXPECT_GT(made, 0);
  // A merge into a rim vertex makes a new vertex of the store at its place
  // (reuse 0): the rim positions all stay, every corner is on the rim or inside.
  std::set<std::pair<double, double>> corners;
  for (QRNMeshElem* e : f.elements())
    for (int i = 0; i < e->numVerts; ++i) {
      const QRNReal3D& p = e->verts[i]->position;
      corners.insert({p.x, p.y});
      const bool onRim = p.x == 0 || p.y == 0 || p.x == 1 || p.y == 1;
      EXPECT_EQ(onRim, e->verts[i]->mesh != f.mesh);
    }
  for (const auto& entry : rim)
    EXPECT_TRUE(corners.count({entry.second.x, entry.second.y})) << entry.second.x << " " << entry.second.y;
  EXPECT_EQ(f.check(), "ok");
}

TEST(SimplifyTest, CancelsLeaveTheMeshAndDropTheCosts)
{
  // Cancels at the n-th report (the slices report through setProgress).
  class CancelAfter : public QRNComputation
  {
  public:
    explicit CancelAfter(int n) : left(n) {}
    bool setProgress(double p) override
    {
      QRNComputation::setProgress(p);
      if (--left < 0)
        cancel();
      return isCancelled();
    }
    int left;
  };
  QRNSkin skin;
  QRNMesh2D m(nullptr, &skin);
  buildSphere(m, 6, 8);
  const int n = mergeCount(&m);
  // Cancelled in the quadrics, then in the costs: 0 and nothing changed.
  for (int steps : {3, 60}) {
    CancelAfter cancel(steps);
    EXPECT_EQ(m.simplifyMeshByQuadrics(10, false, &m, cancel, 2, 0.0, std::numeric_limits<double>::max(), true), 0)
        << steps;
    EXPECT_EQ(mergeCount(&m), n);
    EXPECT_TRUE(m.candidates.empty()) << steps;
    EXPECT_FALSE(m.quadricState);
  }
  // Cancelled in the collapse loop: the collapses made so far count.
  CancelAfter late(m.getNumVertices() + n + 3);
  const int made = m.simplifyMeshByQuadrics(10, false, &m, late, 2, 0.0, std::numeric_limits<double>::max(), true);
  EXPECT_GT(made, 0);
  EXPECT_EQ(mergeCount(&m), n - 2 * made);
}
