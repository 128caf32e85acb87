// Copies and moves of mesh parts by p -> s M (p - c) + c + t beside NumPy's
// A p + b, the mesh half of moving marked items, the plane snaps and the
// copy of what lies in a box into another skin.

#include "MeshEditFixture.h"

#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SurfKit/QRNMatrix3D.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>

using namespace MeshEdit;

namespace {

// A quarter turn about z, doubled about c and shifted by t.
const QRNMatrix3D kTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
const QRNReal3D kCentre(1, 2, 3);
const QRNReal3D kShift(0.5, -1, 2);
const double kScale = 2.0;

using Key = PointKey;

// NumPy's images of the points.
std::multiset<Key> numpyImages(const std::vector<QRNReal3D>& points)
{
  std::ostringstream head;
  head.precision(17);
  for (int i = 0; i < 9; ++i)
    head << kTurn.m[i] << ' ';
  put(head, kCentre);
  put(head, kShift);
  head << kScale;
  std::multiset<Key> keys;
  for (const QRNReal3D& p : checkedPoints("placement.py", head.str(), points))
    keys.insert(pointKey(p));
  return keys;
}

std::vector<QRNReal3D> corners(const QRNMeshElem* e)
{
  std::vector<QRNReal3D> out;
  for (int k = 0; k < e->numVerts; ++k)
    out.push_back(e->verts[k]->position);
  return out;
}

std::multiset<Key> keysOf(const std::vector<QRNReal3D>& points)
{
  std::multiset<Key> out;
  for (const QRNReal3D& p : points)
    out.insert(pointKey(p));
  return out;
}

std::vector<QRNMeshElem*> elementsOf(QRNMesh2D* mesh)
{
  std::vector<QRNMeshElem*> out;
  for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
    out.push_back(e);
  return out;
}

// A patch of group 3 (one cell), a group 5 triangle and quadrilateral, a
// group 5 wire and a free edge of group 4 with two wires.
struct Parts : EditSkin
{
  QRNPatch* patch;
  QRNEdge* edge;
  Parts()
  {
    patch = gridPatch(3, 1);
    edge = wiredEdge(4, QRNReal3D(0, 5, 0), QRNReal3D(2, 5, 1), 2);
    commit();
    skin.insGroup(3);
    groupTriangle(5, QRNReal3D(3, 0, 0), QRNReal3D(4, 0, 0), QRNReal3D(3, 1, 1));
    const QRNReal3D quad[4] = {QRNReal3D(5, 0, 0), QRNReal3D(6, 0, 0), QRNReal3D(6, 1, 0), QRNReal3D(5, 1, 0)};
    skin.addMeshQuad(5, quad);
    groupWire(5, QRNReal3D(0, 7, 0), QRNReal3D(1, 7, 1));
  }
  QRNMesh2D* groupMesh(int g) { return skin.getGroup(g)->getSurfaceMesh(); }
};

TEST(MeshPartTransformTest, ElementCopiesAndMovesMatchNumpy)
{
  // Element numbers: group 5's two elements ('M' group meshes first), then the patch's two.
  {
    Parts s;
    const std::vector<QRNMeshElem*> all = s.skin.getMeshElements(0);
    ASSERT_EQ(all.size(), 4u);
    const std::vector<QRNReal3D> patchCorner = corners(all[2]);
    const int quadNumber = all[0]->numVerts == 4 ? 0 : 1;
    ASSERT_EQ(all[quadNumber]->numVerts, 4);
    const std::vector<QRNReal3D> quad = corners(all[quadNumber]);
    EXPECT_TRUE(s.skin.copyMeshElements({2, quadNumber, 77}, kShift, kTurn, kCentre, kScale));
    // The patch element's copy is a free element of group 3; the patch keeps its own.
    EXPECT_EQ(s.patch->mesh->getNumElements(), 2);
    ASSERT_EQ(s.groupMesh(3)->getNumElements(), 1);
    EXPECT_EQ(keysOf(corners(s.groupMesh(3)->firstElement)), numpyImages(patchCorner));
    EXPECT_EQ(s.groupMesh(5)->getNumElements(), 3);
    bool found = false;
    for (QRNMeshElem* e : elementsOf(s.groupMesh(5)))
      found = found || (e->numVerts == 4 && keysOf(corners(e)) == numpyImages(quad));
    EXPECT_TRUE(found);
  }
  {
    Parts s;
    const std::vector<QRNMeshElem*> all = s.skin.getMeshElements(0);
    const std::vector<QRNReal3D> patchCorner = corners(all[3]);
    EXPECT_TRUE(s.skin.moveMeshElements({3, 3}, kShift, kTurn, kCentre, kScale));
    // Moved within its own patch mesh, once.
    ASSERT_EQ(s.patch->mesh->getNumElements(), 2);
    EXPECT_EQ(keysOf(corners(s.patch->mesh->firstElement)) == numpyImages(patchCorner) ||
                  keysOf(corners(s.patch->mesh->firstElement->next)) == numpyImages(patchCorner),
              true);
    const std::vector<QRNMeshElem*> now = s.skin.getMeshElements(0);
    EXPECT_EQ(std::count(now.begin(), now.end(), all[3]), 0);
    EXPECT_TRUE(s.skin.getBoundaryEdges().empty());
  }
}

TEST(MeshPartTransformTest, WireCopiesStayWithTheirEdgeOrGroup)
{
  for (bool move : {false, true}) {
    Parts s;
    // Wires: group 5's ('M' group meshes first), then the edge's two (group 4 is 'M' as well).
    std::vector<QRNReal3D> ends;
    for (QRNMeshWire* w : s.skin.getMeshWires(0))
      for (QRNMeshVert* v : w->verts)
        ends.push_back(v->position);
    ASSERT_EQ(ends.size(), 6u);
    const bool done = move ? s.skin.moveMeshWires({0, 2, 2, 9}, kShift, kTurn, kCentre, kScale)
                           : s.skin.copyMeshWires({0, 2, 2, 9}, kShift, kTurn, kCentre, kScale);
    EXPECT_TRUE(done);
    const int copies = move ? 1 : 2;
    EXPECT_EQ(s.skin.getGroup(5)->getWireMesh()->numWires, move ? 1 : 2);
    EXPECT_EQ(s.edge->mesh->numWires, 2 + copies - (move ? 1 : 0));
    std::multiset<Key> images;
    std::vector<QRNReal3D> moved{ends[0], ends[1], ends[4], ends[5]};
    const std::multiset<Key> expected = numpyImages(moved);
    for (QRNMesh1D* m : {s.skin.getGroup(5)->getWireMesh(), s.edge->mesh})
      for (QRNMeshWire* w = m->firstWire; w; w = w->next)
        for (QRNMeshVert* v : w->verts)
          if (expected.count(pointKey(v->position)))
            images.insert(pointKey(v->position));
    EXPECT_EQ(std::set<Key>(images.begin(), images.end()), std::set<Key>(expected.begin(), expected.end()));
  }
}

TEST(MeshPartTransformTest, CanonicalCopiesAndMoves)
{
  auto sphere = [](EditSkin& s, double r, const QRNReal3D& c) {
    return s.skin.addMeshCanonicalObject(new QRNMeshCanonicalSphere(&s.skin, r, c, 1, false, 0));
  };
  auto box = [](QRN::CompGeom::Utility::Object* o) { return dynamic_cast<QRNMeshCanonicalObj*>(o)->box(); };
  const QRNReal3D at(2, 0, 0);
  const std::multiset<Key> image = numpyImages({at});
  {
    EditSkin s;
    sphere(s, 1.0, at);
    EXPECT_TRUE(s.skin.copyMeshCanonicalObj({0, 1, 5}, kShift, kTurn, kCentre, kScale));
    // Two copies of one object are one object.
    ASSERT_EQ(s.skin.getNCanonicalObjs(), 2);
    const QRNBox b = box(s.skin.getCanonicalObj(1));
    EXPECT_EQ(keysOf({(b.min + b.max) * 0.5}), image);
    EXPECT_NEAR(b.max.x - b.min.x, 4.0, 1e-12);
  }
  {
    EditSkin s;
    sphere(s, 1.0, at);
    EXPECT_TRUE(s.skin.moveMeshCanonicalObj({-3}, kShift, kTurn, kCentre, kScale));
    EXPECT_EQ(s.skin.getNCanonicalObjs(), 1);
    const QRNBox b = box(s.skin.getCanonicalObj(0));
    EXPECT_EQ(keysOf({(b.min + b.max) * 0.5}), image);
  }
  {
    // A turn about the sphere's own centre maps it onto itself: it leaves
    // the set and adds nothing; the other is copied.
    EditSkin s;
    QRNMeshCanonicalObj* still = sphere(s, 1.0, QRNReal3D(0, 0, 0));
    QRNMeshCanonicalObj* away = sphere(s, 1.0, QRNReal3D(5, 0, 0));
    std::set<QRNMeshCanonicalObj*> objects{still, away};
    EXPECT_TRUE(s.skin.copyMeshCanonicalObj_for3D(objects, QRNReal3D(), kTurn, QRNReal3D(), 1.0));
    EXPECT_EQ(objects, std::set<QRNMeshCanonicalObj*>{away});
    EXPECT_EQ(s.skin.getNCanonicalObjs(), 3);
  }
}

// Two triangles sharing a side: the first marked as moving. The shared
// corners stay for the unmoved one; the moved copy gets new vertices, and
// its own corner moves whole into the mapped mesh.
TEST(MeshPartTransformTest, MixedVerticesStayAndTheMovedElementGetsNewOnes)
{
  EditSkin s;
  QRNPatch* source = s.gridPatch(1, 1);
  QRNPatch* copy = s.gridPatch(1, 1, 1.0, 0.0, 10.0);
  s.commit();
  const std::vector<QRNMeshElem*> pair = elementsOf(source->mesh);
  ASSERT_EQ(pair.size(), 2u);
  QRNMeshElem* moving = pair[0];
  QRNMeshElem* staying = pair[1];
  for (QRNMeshElem* e : s.skin.getMeshElements(0))
    e->setLongTag(0);
  moving->setLongTag(1);
  std::map<QRNMeshVert*, QRNMesh*> vertices;
  for (int k = 0; k < 3; ++k)
    vertices[moving->verts[k]] = source->mesh;
  const std::vector<QRNReal3D> before = corners(moving);
  std::set<QRNMeshVert*> shared;
  for (int k = 0; k < 3; ++k)
    if (std::find(staying->verts, staying->verts + 3, moving->verts[k]) != staying->verts + 3)
      shared.insert(moving->verts[k]);
  ASSERT_EQ(shared.size(), 2u);
  std::map<QRNMeshVert*, QRNReal3D> sharedAt;
  for (QRNMeshVert* v : shared)
    sharedAt[v] = v->position;
  const int copyBefore = copy->mesh->getNumElements();

  EXPECT_TRUE(s.skin.moveMeshVertices(vertices, {{source->mesh, copy->mesh}}, kShift, kTurn, kCentre, kScale));
  EXPECT_EQ(source->mesh->getNumElements(), 1);
  EXPECT_EQ(source->mesh->firstElement, staying);
  for (QRNMeshVert* v : shared)
    EXPECT_EQ(v->position, sharedAt[v]);
  ASSERT_EQ(copy->mesh->getNumElements(), copyBefore + 1);
  QRNMeshElem* made = copy->mesh->firstElement;
  for (QRNMeshElem* e = made; e; e = e->next)
    if (keysOf(corners(e)) == numpyImages(before))
      made = e;
  EXPECT_EQ(keysOf(corners(made)), numpyImages(before));
  for (int k = 0; k < 3; ++k)
    EXPECT_FALSE(shared.count(made->verts[k]));
}

// Without a mapped mesh the moved element has nowhere to go: it stays,
// with its vertices, and nothing is inserted into a missing mesh.
TEST(MeshPartTransformTest, UnmappedMeshLeavesItsElementsInPlace)
{
  EditSkin s;
  QRNPatch* source = s.gridPatch(1, 1);
  s.commit();
  const std::vector<QRNMeshElem*> pair = elementsOf(source->mesh);
  pair[0]->setLongTag(1);
  pair[1]->setLongTag(0);
  std::map<QRNMeshVert*, QRNMesh*> vertices;
  for (int k = 0; k < 3; ++k)
    vertices[pair[0]->verts[k]] = source->mesh;
  const std::vector<double> before = s.skin.getMeshElementsCoordinates();
  EXPECT_TRUE(s.skin.moveMeshVertices(vertices, {}, kShift, kTurn, kCentre, kScale));
  EXPECT_EQ(source->mesh->getNumElements(), 2);
  // Only the corner used by the moving element alone moved.
  const std::vector<double> after = s.skin.getMeshElementsCoordinates();
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i)
    changed += before[i] != after[i];
  EXPECT_LE(changed, 3);
}

// Wires at a mixed vertex: the moved wire is remade in the mapped edge mesh
// with a new end for the mixed vertex (in that mesh, the vertex being the
// old mesh's), listed by the mapped mesh's first edge; its other end moved
// whole into the mapped mesh; the old wire stays for its old edge.
TEST(MeshPartTransformTest, MovedWiresAtAMixedVertexAreRemadeInTheMappedMesh)
{
  EditSkin s;
  QRNEdge* source = s.wiredEdge(4, QRNReal3D(0, 0, 0), QRNReal3D(2, 0, 0), 2);
  QRNEdge* copy = s.wiredEdge(4, QRNReal3D(0, 9, 0), QRNReal3D(1, 9, 0), 1);
  s.commit();
  QRNMeshWire* moving = source->mesh->firstWire;
  QRNMeshWire* staying = moving->next;
  ASSERT_NE(staying, nullptr);
  moving->setLongTag(1);
  staying->setLongTag(0);
  const std::vector<QRNReal3D> before{moving->verts[0]->position, moving->verts[1]->position};
  std::map<QRNMeshVert*, QRNMesh*> vertices{{moving->verts[0], source->mesh}, {moving->verts[1], source->mesh}};
  EXPECT_TRUE(s.skin.moveMeshVertices(vertices, {{source->mesh, copy->mesh}}, kShift, kTurn, kCentre, kScale));
  EXPECT_EQ(source->mesh->numWires, 2);
  ASSERT_EQ(copy->mesh->numWires, 2);
  QRNMeshWire* made = copy->mesh->firstWire;
  EXPECT_EQ(keysOf({made->verts[0]->position, made->verts[1]->position}), numpyImages(before));
  QRNMeshVert* whole = made->verts[0];
  QRNMeshVert* fresh = made->verts[1];
  EXPECT_EQ(whole, moving->verts[0]);
  EXPECT_EQ(whole->mesh, copy->mesh);
  EXPECT_NE(fresh, moving->verts[1]);
  EXPECT_EQ(fresh->mesh, copy->mesh);
  EXPECT_TRUE(copy->meshVertices.contains(fresh));
  // The mixed end stayed where the unmoved wire needs it.
  EXPECT_EQ(staying->verts[0]->position, QRNReal3D(1, 0, 0));
}

TEST(MeshPartTransformTest, GroundPlaneSnapsTheFirstThreeCorners)
{
  EditSkin s;
  const QRNReal3D quad[4] = {QRNReal3D(0, 0, 0.0005), QRNReal3D(1, 0, -0.0009), QRNReal3D(1, 1, 0.002),
                             QRNReal3D(0, 1, 0.0001)};
  s.skin.getGroup(1);
  const QRNReal3D tri[3] = {QRNReal3D(5, 0, 0.001), QRNReal3D(6, 0, 0.0011), QRNReal3D(5, 1, 0)};
  s.skin.addMeshTriangle(1, tri);
  QRNMesh2D* mesh = s.skin.insGroup(1)->getSurfaceMesh();
  QRNMeshVert* v[4];
  for (int k = 0; k < 4; ++k)
    v[k] = s.global()->insVert(quad[k], true);
  mesh->insQuad(v[0], v[1], v[2], v[3]);
  for (int check = 1; check <= 18; ++check)
    s.skin.markCheckPassed(check);
  std::vector<int> numbers;
  for (std::size_t i = 0; i < s.skin.getMeshElements(0).size(); ++i)
    numbers.push_back(static_cast<int>(i));
  EXPECT_TRUE(s.skin.projectOnGroundPlane(numbers, 3, 0.0, 0.001));
  std::vector<double> zs;
  for (QRNMeshVert* x : v)
    zs.push_back(x->position.z);
  EXPECT_EQ(zs, (std::vector<double>{0, 0, 0.002, 0.0001}));
  EXPECT_EQ(s.skin.getMeshVert(QRNReal3D(5, 0, 0), false) != nullptr, true);
  EXPECT_EQ(s.skin.getMeshVert(QRNReal3D(6, 0, 0.0011), false) != nullptr, true);
  EXPECT_FALSE(s.skin.getChecksPassed().count(12));
  EXPECT_TRUE(s.skin.getChecksPassed().count(1));
}

TEST(MeshPartTransformTest, NearPlaneSnapsEveryMeshOnce)
{
  Parts s;
  for (int check = 1; check <= 18; ++check)
    s.skin.markCheckPassed(check);
  const std::vector<double> before = s.skin.getMeshElementsCoordinates();
  s.skin.projectOnPlaneNearVert(QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 0), 10.0);
  EXPECT_EQ(s.skin.getMeshElementsCoordinates(), before);
  EXPECT_EQ(s.skin.getChecksPassed().size(), 18u);

  // The plane z = 0.5 (normal not unit) takes what lies within 0.6 of it.
  s.skin.projectOnPlaneNearVert(QRNReal3D(0, 0, 0.5), QRNReal3D(0, 0, -3), 0.6);
  for (QRNMeshVert* v : s.skin.getMeshVertices(0))
    EXPECT_TRUE(v->position.z == 0.5 || std::fabs(v->position.z - 0.5) > 0.6) << v->position.z;
  EXPECT_FALSE(s.skin.getChecksPassed().count(5));
}

// What overlaps the box within 2 tol is copied into group 1 of the target;
// an element touching one of the target's vertices grows the box first.
TEST(MeshPartTransformTest, BoxCopiesWhatOverlapsItGrownByWhatTouchesTheTarget)
{
  const double tol = 1e-5;
  auto build = [tol](EditSkin& s) {
    s.groupTriangle(2, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0));
    s.groupTriangle(2, QRNReal3D(1 + 1.5 * tol, 0, 0), QRNReal3D(2, 0, 0), QRNReal3D(2, 1, 0));
    s.groupTriangle(2, QRNReal3D(2 + 1.5 * tol, 0, 0), QRNReal3D(3, 0, 0), QRNReal3D(3, 1, 0));
    s.groupWire(2, QRNReal3D(-1, -1, 0), QRNReal3D(-0.5, -0.5, 0));
    s.groupWire(2, QRNReal3D(2 + 2.5 * tol, 0.5, 0), QRNReal3D(3, 0.5, 0));
  };
  const QRNBox box(QRNReal3D(-0.7, -0.7, -1), QRNReal3D(1, 1, 1));
  {
    EditSkin s, target;
    build(s);
    s.skin.copyMeshElementsOverlappingBox(box, &target.skin);
    ASSERT_NE(target.skin.getGroup(1), nullptr);
    EXPECT_EQ(target.skin.getGroup(1)->getSurfaceMesh()->getNumElements(), 2);
    EXPECT_EQ(target.skin.getGroup(1)->getWireMesh()->numWires, 1);
  }
  {
    // The second triangle touches a target vertex: the box takes it in and
    // reaches the third triangle (1.5 tol past it), not the second wire (2.5 tol).
    EditSkin s, target;
    build(s);
    target.groupTriangle(7, QRNReal3D(2, 1, 0), QRNReal3D(9, 1, 0), QRNReal3D(9, 9, 0));
    s.skin.copyMeshElementsOverlappingBox(box, &target.skin);
    EXPECT_EQ(target.skin.getGroup(1)->getSurfaceMesh()->getNumElements(), 3);
    EXPECT_EQ(target.skin.getGroup(1)->getWireMesh()->numWires, 1);
  }
  EditSkin s;
  build(s);
  s.skin.copyMeshElementsOverlappingBox(box, nullptr);
}

}  // namespace
