// The vertex store (reuse in the list and through the vertex grid, mid-point
// vertices, the text vertex section) and the vertices' links, rings,
// positions and GRID cards.

#include "MemoryFile.h"
#include <GeometryTestSupport/MessageRecorder.h>

#include <SkinForge/ExactPositionIndex.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include "MeshRefProbe.h"
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNReal2D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Observer : public QRN::CompGeom::IndexedMesh::QRNMeshEventHandler
{
public:
  void elementInserted(QRN::CompGeom::Mesher::MeshElemBase*) override {}
  void vertexInserted(QRNMeshVert* v) override { inserted.push_back(v); }
  void elementRemoved(int) override {}
  void elementsCleared() override {}
  void vertexRemoved(int) override {}
  void meshCleared() override {}
  void meshDestroyed(QRNMesh*) override {}
  std::vector<QRNMeshVert*> inserted;
};

// A skin whose vertex grid has 4 x 4 x 4 unit cells from the origin.
class VertexStoreTest : public testing::Test
{
protected:
  void SetUp() override
  {
    const std::int32_t counts[3] = {4, 4, 4};
    const double sizes[3] = {1.0, 1.0, 1.0};
    skin.getCellGrid().allocate(QRNReal3D(), counts, sizes);
    skin.getCellGrid().wrapCount = 4;
    skin.getCellGrid().wrapStep = 1.0;
  }
  // How many cells of the grid hold the vertex.
  int cellsHolding(QRNMeshVert* v)
  {
    int n = 0;
    QRNUSSGrid& grid = skin.getCellGrid();
    for (QRNUSSCell& c : grid.cells)
      n += static_cast<int>(grid.meshVertSet(c).count(v));
    return n;
  }

  QRNSkin skin;
  QRNMesh& mesh = *skin.getGlobalMesh();
};

TEST_F(VertexStoreTest, ReuseFollowsTheCoincidenceRule)
{
  // A power of two, so that the offsets below are exact.
  skin.meshTolerance = 1.0 / 65536;
  const double t = skin.meshTolerance;
  struct Row
  {
    const char* name;
    QRNReal3D offset;
    bool reuse;
    bool same;
  };
  const Row rows[] = {
      {"same point, reuse", {0, 0, 0}, true, true},
      {"same point, no reuse", {0, 0, 0}, false, false},
      {"half tol on x", {0.5 * t, 0, 0}, true, true},
      // Distance exactly tol: the squared test is strict.
      {"tol on x", {t, 0, 0}, true, false},
      // Each axis within tol, but 1.21 tol apart.
      {"0.7 tol on every axis", {0.7 * t, 0.7 * t, 0.7 * t}, true, false},
      {"0.5 tol on every axis", {0.5 * t, 0.5 * t, 0.5 * t}, true, true},
  };
  for (bool cells : {false, true}) {
    for (const Row& row : rows) {
      mesh.clear();
      // The grid does not follow deleted vertices.
      skin.getCellGrid().clearMeshVerts();
      const QRNReal3D p(0.5, 0.5, 0.5);
      QRNMeshVert* first = mesh.insVert(p, false, cells);
      QRNMeshVert* second = mesh.insVert(p + row.offset, row.reuse, cells);
      EXPECT_EQ(first == second, row.same) << row.name << (cells ? " (cells)" : " (list)");
      EXPECT_EQ(mesh.getNumVertices(), row.same ? 1 : 2) << row.name;
      EXPECT_EQ(mesh.getFirstVertex(), second) << row.name;  // a new vertex heads the list
    }
  }
}

TEST_F(VertexStoreTest, CellBoundariesRegisterTheVertexInEveryCellAround)
{
  struct Row
  {
    const char* name;
    QRNReal3D p;
    int cells;
  };
  const Row rows[] = {
      {"inside a cell", {2.5, 0.5, 0.5}, 1},
      {"x on a boundary", {2.0, 0.5, 0.5}, 2},
      {"x and y on boundaries", {2.0, 1.0, 0.5}, 4},
      {"a corner", {2.0, 1.0, 3.0}, 8},
  };
  for (const Row& row : rows) {
    QRNMeshVert* v = mesh.insVert(row.p, true, true);
    EXPECT_EQ(cellsHolding(v), row.cells) << row.name;
  }
  // x on a boundary: the cell below (1, 0, 0) holds the vertex too, so a
  // point just below the boundary, searched in that cell alone, finds it.
  QRNMeshVert* onBoundary = mesh.insVert(QRNReal3D(2.0, 0.5, 0.5), true, true);
  QRNUSSGrid& grid = skin.getCellGrid();
  EXPECT_EQ(grid.meshVertSet(grid.cell(1, 0, 0)).count(onBoundary), 1u);
  EXPECT_EQ(mesh.insVert(QRNReal3D(2.0 - 0.5 * skin.meshTolerance, 0.5, 0.5), true, true), onBoundary);
  // Without the cells the vertex store is the list only.
  const int before = mesh.getNumVertices();
  mesh.insVert(QRNReal3D(3.5, 3.5, 3.5), false, false);
  EXPECT_EQ(mesh.getNumVertices(), before + 1);
  EXPECT_EQ(cellsHolding(mesh.getFirstVertex()), 0);
}

TEST_F(VertexStoreTest, AnotherMeshsVertexIsNeverReturned)
{
  QRNMesh other(&skin, QRNMeshObject::MESH, 0, nullptr);
  const QRNReal3D p(1.5, 1.5, 1.5);
  QRNMeshVert* theirs = other.insVert(p, true, true);
  for (bool cells : {true, false}) {
    QRNMeshVert* ours = mesh.insVert(p, true, cells);
    EXPECT_NE(ours, theirs) << cells;
    EXPECT_EQ(ours->mesh, &mesh);
    QRNUSSGrid& grid = skin.getCellGrid();
    for (QRNUSSCell& c : grid.cells)
      grid.meshVertSet(c).erase(ours);
    mesh.clear();
  }
}

// The walk the store makes, step by step on the vertices themselves: the
// point's cells (x slowest, its own cell before the one below a boundary),
// each cell's vertices by address, the first of this mesh that coincides.
QRNMeshVert* walkedVertex(QRNSkin& skin, const QRNMesh& mesh, const QRNReal3D& p, int& coinciding)
{
  std::vector<int> perAxis[3];
  for (int axis = 0; axis < 3; ++axis) {
    perAxis[axis].push_back(skin.reduce(p[axis], 0));
    int below = 0;
    if (skin.reduceOnBoundary(p[axis], below, 0))
      perAxis[axis].push_back(below);
  }
  const double t = skin.getMeshTolerance();
  auto coincides = [t](const QRNReal3D& a, const QRNReal3D& b) {
    const QRNReal3D d = a - b;
    return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() < t * t;
  };
  QRNMeshVert* first = nullptr;
  std::set<QRNMeshVert*> seen;
  coinciding = 0;
  for (int i : perAxis[0])
    for (int j : perAxis[1])
      for (int k : perAxis[2]) {
        QRNUSSCell* cell = skin.getCellGrid().cellAt(i, j, k);
        if (!cell)
          continue;
        std::vector<QRNMeshVert*> byAddress = skin.getCellGrid().getMeshVerts(*cell);
        std::sort(byAddress.begin(), byAddress.end(), std::less<QRNMeshVert*>());
        for (QRNMeshVert* v : byAddress)
          if (v->mesh == &mesh && coincides(v->coord(), p)) {
            coinciding += seen.insert(v).second ? 1 : 0;
            if (!first)
              first = v;
          }
      }
  return first;
}

// Clusters a little wider than the tolerance around sites on and off the
// cell boundaries, inside and outside the folded grid; some points placed
// again exactly, some without reuse and some in another mesh, so that a
// point often has several coinciding vertices and the first of the walk
// must win. With `indexed` the mesh keeps an index of the vertices made by
// position, which must give the same vertices.
void checkSeededPointsAgainstTheWalk(QRNSkin& skin, QRNMesh& mesh, bool indexed, double withoutReuse)
{
  skin.meshTolerance = 1.0 / 64;
  const double t = skin.meshTolerance;
  QRNMesh other(&skin, QRNMeshObject::MESH, 0, nullptr);
  std::optional<ExactPositionIndex> index;
  if (indexed)
    index.emplace(mesh, skin.getCellGrid());
  std::mt19937 random(157);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<QRNReal3D> sites;
  for (int s = 0; s < 40; ++s) {
    QRNReal3D site(unit(random) * 7 - 1.5, unit(random) * 7 - 1.5, unit(random) * 7 - 1.5);
    // A third of them on a boundary plane or edge of the grid.
    for (int axis = 0; axis < 3; ++axis)
      if (unit(random) < 0.35)
        site[axis] = std::round(site[axis]);
    sites.push_back(site);
  }
  std::vector<QRNReal3D> placed;
  int several = 0, reused = 0;
  for (int n = 0; n < 4000; ++n) {
    QRNReal3D p = sites[static_cast<std::size_t>(random() % sites.size())];
    if (!placed.empty() && unit(random) < 0.2)
      p = placed[static_cast<std::size_t>(random() % placed.size())];
    else if (unit(random) < 0.8)
      for (int axis = 0; axis < 3; ++axis)
        p[axis] += (unit(random) * 2.4 - 1.2) * t;
    const bool reuse = unit(random) >= withoutReuse;
    QRNMesh& into = unit(random) < 0.15 ? other : mesh;
    int coinciding = 0;
    QRNMeshVert* walked = reuse ? walkedVertex(skin, into, p, coinciding) : nullptr;
    const int before = into.getNumVertices();
    QRNMeshVert* found = into.insVert(p, reuse, true);
    if (walked) {
      ASSERT_EQ(found, walked) << "point " << n;
      ASSERT_EQ(into.getNumVertices(), before);
      ++reused;
      several += coinciding > 1 ? 1 : 0;
    } else {
      ASSERT_EQ(into.getNumVertices(), before + 1) << "point " << n;
      ASSERT_EQ(found->coord(), p);
      placed.push_back(p);
    }
  }
  // The clusters did what they are for.
  EXPECT_GT(reused, 1000);
  EXPECT_GT(several, 100);
  // Insertions without reuse stop the index; otherwise it served throughout.
  EXPECT_EQ(mesh.positionIndex != nullptr, indexed && withoutReuse == 0);
  skin.getCellGrid().clearMeshVerts();
  mesh.clear();
}

TEST_F(VertexStoreTest, SeededPointsFindTheVertexOfTheWalk)
{
  const struct
  {
    bool indexed;
    double withoutReuse;
  } cases[] = {{false, 0.3}, {true, 0.0}, {true, 0.3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "indexed " << c.indexed << ", without reuse " << c.withoutReuse);
    checkSeededPointsAgainstTheWalk(skin, mesh, c.indexed, c.withoutReuse);
  }
}

TEST_F(VertexStoreTest, NewVerticesAreAnnouncedAndParametersWritten)
{
  Observer observer;
  mesh.addEventHandler(&observer);
  skin.markCheckPassed(3);
  const QRNReal3D p(7, -2, 0.25);
  QRNMeshVert* a = mesh.insVert(QRNReal2D(0.1, 0.2), p, true, true);
  EXPECT_EQ(skin.getChecksToRun().count(3), 1u);
  EXPECT_GE(skin.getBox().max.x, 7.0);
  EXPECT_LE(skin.getBox().min.y, -2.0);
  // Reused: the (u, v) and the curve parameter are overwritten, nobody told.
  EXPECT_EQ(mesh.insVert(QRNReal2D(0.3, 0.4), p, true, true), a);
  EXPECT_EQ(a->surfaceParameters.x, 0.3);
  EXPECT_EQ(a->surfaceParameters.y, 0.4);
  EXPECT_EQ(mesh.insVert(0.75, p, true, false), a);
  EXPECT_EQ(a->curveParameter, 0.75);
  EXPECT_EQ(observer.inserted, std::vector<QRNMeshVert*>{a});
  mesh.removeEventHandler(&observer);
}

// Two vertices of different meshes and, when asked, an element or wire joining them.
struct MidPointCase
{
  QRNSkin skin;
  QRNGroup group{&skin, 3};
  QRNMesh2D& faces = *group.getSurfaceMesh();
  QRNMesh1D& wires = *group.getWireMesh();
  QRNMesh vertices{&skin, QRNMeshObject::MESH, 0, nullptr};
};

TEST(MidPointTest, PlacesByTheDimensionsOfTheOwners)
{
  struct Row
  {
    const char* name;
    int meshA, meshB;  // dimensions of the owners
    bool joined;
    bool lenient;
    int result;
    QRNReal3D p;  // expected place for a non-negative result
  };
  const QRNReal3D a0(0, 0, 0), b0(2, 0, 0), half(1, 0, 0);
  const Row rows[] = {
      {"interior and boundary vertex of one element", 2, 1, true, false, 1, b0},
      {"interior vertices of one element", 2, 2, true, false, 2, half},
      {"interior vertices without an element", 2, 2, false, false, -1, {}},
      {"the same, lenient", 2, 2, false, true, 0, half},
      {"boundary vertices of one wire", 1, 1, true, false, 1, half},
      {"boundary vertices without a wire", 1, 1, false, false, -1, {}},
      {"store and boundary vertex", 0, 1, true, false, 0, a0},
      {"store vertices", 0, 0, false, false, -1, {}},
      {"store vertices, lenient", 0, 0, false, true, 0, half},
  };
  for (const Row& row : rows) {
    MidPointCase c;
    auto meshOf = [&](int d) -> QRNMesh* { return d == 2 ? static_cast<QRNMesh*>(&c.faces) : d == 1 ? static_cast<QRNMesh*>(&c.wires) : &c.vertices; };
    QRNMeshVert* a = meshOf(row.meshA)->insVert(a0, false, false);
    QRNMeshVert* b = meshOf(row.meshB)->insVert(b0, false, false);
    if (row.joined) {
      if (row.meshA == 2 || row.meshB == 2)
        c.faces.insTri(a, b, c.faces.insVert(QRNReal3D(0, 1, 0), false, false));
      else
        c.wires.insWire(a, b);
    }
    QRNReal3D p;
    QRNReal2D uv;
    double t = -1;
    QRNPatch* patch = reinterpret_cast<QRNPatch*>(&c);
    QRNEdge* edge = reinterpret_cast<QRNEdge*>(&c);
    EXPECT_EQ(QRNMesh::computeMidPoint(a, b, p, uv, t, patch, edge, row.lenient), row.result) << row.name;
    EXPECT_EQ(patch, nullptr) << row.name;  // set to null first; no surface projects here
    if (row.result >= 0)
      EXPECT_EQ(p, row.p) << row.name;
  }
}

TEST(MidPointTest, UnjoinedVerticesMeetInTheFallbackMesh)
{
  MidPointCase c;
  const QRNMeshVert* a = c.faces.insVert(QRNReal3D(0, 0, 0), false, false);
  const QRNMeshVert* b = c.faces.insVert(QRNReal3D(2, 4, 0), false, false);
  QRNMeshVert* m = QRNMesh::insMidPointVert(a, b, &c.vertices);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->mesh, &c.vertices);
  EXPECT_EQ(m->coord(), QRNReal3D(1, 2, 0));
  // Asked again, the fallback mesh reuses it.
  EXPECT_EQ(QRNMesh::insMidPointVert(a, b, &c.vertices), m);
}

bool g_answer = true;
std::vector<std::string> g_asked;
bool answer(const char* text, QRNSkin::MessageType)
{
  g_asked.push_back(text);
  return g_answer;
}

TEST(VertexSectionTest, BadNeighbourReferencesAreReportedAndLeftOut)
{
  for (bool yes : {false, true}) {
    QRNSkin skin;
    QRNMesh& mesh = *skin.getGlobalMesh();
    QRNMeshVert* unnumbered = mesh.insVert(QRNReal3D(9, 9, 9), false);
    QRNMeshVert* beyond = mesh.insVert(QRNReal3D(8, 8, 8), false);
    QRNMeshVert* b = mesh.insVert(QRNReal3D(0.1, 2, -3), false);
    QRNMeshVert* a = mesh.insVert(QRNReal3D(1, 0, 0.5), false);
    a->number = 1;
    b->number = 2;
    beyond->number = 7;
    mesh.connect(a, b);
    mesh.connect(a, unnumbered);
    mesh.connect(a, beyond);
    // Only a and b are written: maxIndex 2.
    mesh.firstVertex = a;
    a->previous = nullptr;
    b->next = nullptr;
    g_answer = yes;
    g_asked.clear();
    QRNSkin::setMessageCB(answer);
    const std::string text = writtenBy([&](std::FILE* f) { mesh.saveMesh(f, 2); });
    QRNSkin::setMessageCB(nullptr);
    EXPECT_EQ(text, "CV:\tV1: (1,0,0.5) 1: V2\n"
                          "CV:\tV2: (0.100000000000000005551115123126,2,-3) 1: V1\n");
    EXPECT_EQ(g_asked, std::vector<std::string>(2, "Error: bad pointers detected!\nLoading this file in future may "
                                                    "cause a crash!"));
    // On a yes the bad links leave a's list; their own links stay.
    EXPECT_EQ(a->numNearVertices, yes ? 1 : 3);
    EXPECT_EQ(a->isConnectedTo(beyond), !yes);
    EXPECT_TRUE(beyond->isConnectedTo(a));
    // Relink the two left out so that the store deletes them.
    b->next = beyond;
    beyond->previous = b;
  }
}

// Vertices made outside any mesh, deleted by the test.
struct Loose
{
  QRNSkinParameters record;
  std::vector<std::unique_ptr<QRNMeshVert>> verts;
  std::vector<std::unique_ptr<QRNMeshElem>> elems;
  QRNMeshVert* vertex(double x, double y)
  {
    verts.push_back(std::make_unique<QRNMeshVert>(&record, QRNReal3D(x, y, 0)));
    return verts.back().get();
  }
  QRNMeshElem* element(std::vector<QRNMeshVert*> vs)
  {
    elems.push_back(std::make_unique<QRNMeshElem>(&record));
    QRNMeshElem* e = elems.back().get();
    e->numVerts = static_cast<int>(vs.size());
    for (std::size_t i = 0; i < vs.size(); ++i) {
      e->verts[i] = vs[i];
      vs[i]->insIncElem(e);
    }
    return e;
  }
};

TEST(MeshVertTest, LinkListsIgnoreSelfNullAndDuplicates)
{
  Loose l;
  QRNMeshVert* v = l.vertex(0, 0);
  QRNMeshVert* w = l.vertex(1, 0);
  v->insNearVert(v);
  v->insNearVert(nullptr);
  v->insNearVert(w);
  v->insNearVert(w);
  EXPECT_EQ(v->numNearVertices, 1);
  QRNMeshElem* e = l.element({v, w, l.vertex(0, 1)});
  QRNMeshElem stranger(&l.record);
  v->insIncElem(e);
  v->insIncElem(nullptr);
  v->elimIncElem(&stranger);
  EXPECT_EQ(v->numIncElem(), 1);
  v->delNearVert(v->nearVertices);
  EXPECT_EQ(v->numNearVertices, 0);
  EXPECT_EQ(v->nearVertices, nullptr);
}

TEST(MeshVertTest, ChangeMeshMovesTheVertexToTheHeadOfTheNewList)
{
  QRNSkinParameters record;
  QRNMesh from(&record, QRNMeshObject::MESH, 0, nullptr);
  QRNMesh to(&record, QRNMeshObject::MESH, 0, nullptr);
  QRNMeshVert* tail = from.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* head = from.insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* there = to.insVert(QRNReal3D(2, 0, 0), false);
  head->changeMesh(&from);
  EXPECT_EQ(from.getNumVertices(), 2);
  head->changeMesh(&to);
  EXPECT_EQ(from.getFirstVertex(), tail);
  EXPECT_EQ(tail->previous, nullptr);
  EXPECT_EQ(from.getNumVertices(), 1);
  EXPECT_EQ(to.getFirstVertex(), head);
  EXPECT_EQ(head->next, there);
  EXPECT_EQ(there->previous, head);
  EXPECT_EQ(to.getNumVertices(), 2);
  EXPECT_EQ(head->mesh, &to);
}

TEST(MeshVertTest, RingsAroundFans)
{
  using Quads = std::vector<std::pair<QRNReal3D, std::pair<QRNReal3D, QRNReal3D>>>;
  // Closed fan: four triangles around the centre c.
  {
    Loose l;
    QRNMeshVert* c = l.vertex(0, 0);
    QRNMeshVert* r[4] = {l.vertex(1, 0), l.vertex(0, 1), l.vertex(-1, 0), l.vertex(0, -1)};
    for (int k = 0; k < 4; ++k)
      l.element({c, r[k], r[(k + 1) % 4]});
    std::vector<QRNReal3D> out;
    Quads quads;
    EXPECT_TRUE(c->ordinateAdiacentVertex(out, 0, quads, true));
    ASSERT_EQ(out.size(), 4u);
    // Newest element first: (c, r3, r0) gives r0 (previous) then r3; the
    // ring turns on from r0 through the elements it shares with c.
    EXPECT_EQ(out[0], r[0]->coord());
    EXPECT_EQ(out[1], r[3]->coord());
    EXPECT_EQ(out[2], r[2]->coord());
    EXPECT_EQ(out[3], r[1]->coord());
    EXPECT_TRUE(quads.empty());
  }
  // Open fan whose first collected neighbour is in its middle: the walk
  // runs to one end and never sees the other.
  {
    Loose l;
    QRNMeshVert* v = l.vertex(0, 0);
    QRNMeshVert *a = l.vertex(1, 0), *b = l.vertex(1, 1), *c = l.vertex(0, 1), *d = l.vertex(-1, 1);
    l.element({v, a, b});
    l.element({v, c, d});
    l.element({v, b, c});  // newest: collected first, c then b
    std::vector<QRNReal3D> out;
    Quads quads;
    EXPECT_FALSE(v->ordinateAdiacentVertex(out, 0, quads, true));
    EXPECT_EQ(out, (std::vector<QRNReal3D>{c->coord(), b->coord(), a->coord()}));
    // From the wires the ring is their other ends in list order, always whole.
    QRNMeshVert* lone = l.vertex(5, 5);
    EXPECT_TRUE(lone->ordinateAdiacentVertex(out, 0, quads, false));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(lone->ordinateAdiacentVertex(out, 0, quads, true));
  }
  // Quadrilateral records by the vertex's position.
  {
    Loose l;
    QRNMeshVert* q[4] = {l.vertex(0, 0), l.vertex(1, 0), l.vertex(1, 1), l.vertex(0, 1)};
    l.element({q[0], q[1], q[2], q[3]});
    struct Row
    {
      int at, opposite, first, second;
    };
    for (const Row& row : {Row{1, 3, 0, 2}, Row{0, 2, 1, 3}, Row{2, 0, 1, 3}, Row{3, 1, 0, 2}}) {
      std::vector<QRNReal3D> out;
      Quads quads;
      q[row.at]->ordinateAdiacentVertex(out, 0, quads, true);
      ASSERT_EQ(quads.size(), 1u) << row.at;
      EXPECT_EQ(quads[0].first, q[row.opposite]->coord()) << row.at;
      EXPECT_EQ(quads[0].second.first, q[row.first]->coord()) << row.at;
      EXPECT_EQ(quads[0].second.second, q[row.second]->coord()) << row.at;
    }
  }
}

TEST(MeshVertTest, AdjacencyAndGroupsThroughTheIncidentElements)
{
  QRNSkin skin;
  QRNGroup three(&skin, 3), five(&skin, 5);
  QRNMesh2D& faces = *three.getSurfaceMesh();
  QRNMeshVert* centre = faces.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* r[4];
  for (int k = 0; k < 4; ++k)
    r[k] = faces.insVert(QRNReal3D(std::cos(k * M_PI / 2), std::sin(k * M_PI / 2), 0), false);
  faces.insTri(centre, r[0], r[1]);
  faces.insTri(centre, r[1], r[2]);
  faces.insTri(centre, r[2], r[3]);
  five.getWireMesh()->insWire(centre, r[0]);
  three.getWireMesh()->insWire(centre, r[2]);
  EXPECT_TRUE(r[3]->isAdiacent(centre));
  QRNMeshVert* far = faces.insVert(QRNReal3D(9, 9, 9), false);
  EXPECT_FALSE(far->isAdiacent(centre));
  EXPECT_EQ(centre->getGroupList(), (std::vector<int>{3, 5}));
  EXPECT_EQ(centre->numIncWire(), 2);
  // Group wire meshes lie on no edge: both wires are real.
  EXPECT_EQ(centre->numRealIncWire(), 2);
}

TEST(MeshVertTest, PositionInSpace)
{
  QRNSkin skin;
  QRNMeshVert* v = skin.getGlobalMesh()->insVert(QRNReal3D(1, 2, 3), false);
  EXPECT_EQ(v->getPosition(), QRNReal3D(1, 2, 3));
  // A periodic model moves it by the cell transform, T + M p.
  const double transform[12] = {10, 20, 30, 0, -1, 0, 1, 0, 0, 0, 0, 2};
  skin.setCellTransform(transform);
  EXPECT_EQ(v->getPosition(), QRNReal3D(1, 2, 3));  // no "CELL" section yet
  skin.addAttribute("CELL", "ORIGIN", "0 0 0");
  EXPECT_EQ(v->getPosition(), QRNReal3D(8, 21, 36));
  // A mesh reference places its own meshes: origin + R p.
  TestMeshRef reference(&skin);
  QRNMesh placed(&skin, QRNMeshObject::MESH, 0, nullptr);
  placed.setInSkinSpace(false);
  placed.setMeshRef(&reference);
  QRNMeshVert* w = placed.insVert(QRNReal3D(1, 2, 3), false);
  EXPECT_EQ(w->getPosition(), QRNReal3D(1, 2, 3));
  reference.origin.x = 5;
  reference.rotation[0][0] = 0;
  reference.rotation[0][1] = -1;
  reference.rotation[1][0] = 1;
  reference.rotation[1][1] = 0;
  EXPECT_EQ(w->getPosition(), QRNReal3D(3, 1, 3));
  QRNMeshVertex standIn(&skin, w, 4);
  std::ostringstream html;
  standIn.getHTMLInfo(html);
  EXPECT_EQ(html.str(), "<h2>Mesh vertex</h2>Position: 3 1 3<br />");
}

std::string gridCard(int index, const QRNReal3D& p)
{
  QRNSkinParameters record;
  QRNMeshVert v(&record, p);
  v.number = index;
  return writtenBy([&](std::FILE* f) { v.saveNASTRAN(f); });
}

TEST(MeshVertTest, GridCardFields)
{
  const std::string blank(8, ' ');
  EXPECT_EQ(gridCard(7, QRNReal3D(0.1, -2.5, 123.456789)),
            "GRID    7       " + blank + "0.1     -2.5    123.4568" + blank + blank + blank + blank + "\n");
  EXPECT_EQ(gridCard(99999999, QRNReal3D(1e-300, 0, 0)).size(), 81u);
  // Nine digits would shift every later field: nothing is written.
  SkinMessages::Recorder messages;
  EXPECT_EQ(gridCard(100000000, QRNReal3D()), "");
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"2:Index too large for a Nastran field."});
}

}  // namespace
