/*
 * Checks the order in which a skin lists, counts and numbers its mesh elements and wires, and the
 * queries built on that order. One walk over group letters, groups and patches or edges stands
 * behind the lists, so the expected sequences are put together by hand and compared element by
 * element. A small builder places triangles and wires in patch, edge or group meshes, with
 * vertices from the global mesh. New patches and edges are inserted into the skin before group
 * types are set or anything is counted.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Patches over unit squares at height z, each meshed by n triangles whose
// vertices live in the global mesh; free wires in groups' own meshes.
struct MixedSkin
{
  QRNSkin skin;

  QRNPatch* meshedPatch(int group, double z, int n)
  {
    QRNPatch* p =
        skin.insPolygon({QRNReal3D(0, 0, z), QRNReal3D(1, 0, z), QRNReal3D(1, 1, z), QRNReal3D(0, 1, z)}, group);
    // The triangles start 0.1 apart with legs of 0.05, so none shares a vertex with another. With
    // n = 0 the patch stays without elements.
    for (int i = 0; i < n; ++i) {
      const double x = 0.1 * i;
      const QRNReal3D t[3] = {QRNReal3D(x, 0, z), QRNReal3D(x + 0.05, 0, z), QRNReal3D(x, 0.05, z)};
      p->mesh->addTri(t, skin.getGlobalMesh());
    }
    return p;
  }
  // insGroup hands back the group if it already exists, so a type set earlier is kept. The
  // triangle lies at x = 5 to 6, away from the unit squares.
  QRNMeshElem* groupTriangle(int group, double z)
  {
    const QRNReal3D t[3] = {QRNReal3D(5, 0, z), QRNReal3D(6, 0, z), QRNReal3D(5, 1, z)};
    return skin.insGroup(group)->getSurfaceMesh()->addTri(t, skin.getGlobalMesh());
  }
  // x is the start of the wire, by which the tests recognise it in the coordinate output.
  QRNMeshWire* wire(QRNMesh1D* mesh, double x)
  {
    QRNMeshVert* a = skin.getGlobalMesh()->insVert(QRNReal3D(x, 7, 0), true);
    QRNMeshVert* b = skin.getGlobalMesh()->insVert(QRNReal3D(x + 1, 7, 0), true);
    return mesh->insWire(a, b);
  }
  static std::vector<QRNMeshElem*> elements(QRNPatch* p)
  {
    std::vector<QRNMeshElem*> out;
    for (QRNMeshElem* e = p->mesh->firstElement; e; e = e->next)
      out.push_back(e);
    return out;
  }
};

TEST(EnumerationTest, EmptySkinHasNothing)
{
  QRNSkin skin;
  // Group 0 stands for the whole skin, 1 does not exist here and -1 is no group number; all must
  // give zero or empty results rather than fail.
  for (int g : {0, 1, -1}) {
    EXPECT_EQ(skin.getNumMeshWires(g), 0);
    EXPECT_EQ(skin.getNumMeshTriangles(g), 0);
    EXPECT_EQ(skin.getNumMeshQuads(g), 0);
    EXPECT_EQ(skin.getNMeshedPatches(g), 0);
    EXPECT_TRUE(skin.getMeshElements(g).empty());
    EXPECT_TRUE(skin.getMeshWires(g).empty());
  }
  EXPECT_EQ(skin.getNumMeshVertices(), 0);
  EXPECT_TRUE(skin.getMeshElementsCoordinates().empty());
  EXPECT_EQ(skin.getMeshVert(QRNReal3D(), false), nullptr);
  for (char letter : std::string(QRNSkin::meshType))
    EXPECT_TRUE(skin.SRFMeshIsEmpty(letter));
  EXPECT_TRUE(skin.SGMMeshIsEmpty(false));
  EXPECT_TRUE(skin.SGMMeshIsEmpty(true));
  QRNMeshElem* e = nullptr;
  EXPECT_FALSE(skin.getMeshElement(0, e));
  // The order of the letters is the order of the walk, so changing the string renumbers every
  // mesh. The blank at the end counts as the seventh letter and is the last pass.
  EXPECT_EQ(std::string(QRNSkin::meshType), "MFPGSI ");
  EXPECT_EQ(QRNSkin::numMeshType, 7);
}

// Group 5 (M) before group 3 (P) although 3 is listed first; within a
// letter the group's own elements precede the patches'; a patch of a
// missing group comes last, in the blank pass.
TEST(EnumerationTest, LettersOrderTheWalk)
{
  MixedSkin m;
  QRNPatch* p = m.meshedPatch(3, 0, 3);
  QRNPatch* orphan = m.meshedPatch(9, 2, 1);
  QRNPatch* q = m.meshedPatch(5, 1, 5);
  m.skin.insertNewEntitiesWithoutComputation();
  m.skin.setGroupType(3, 'P');
  m.skin.setGroupType(5, 'M');
  QRNMeshElem* own = m.groupTriangle(5, 3);
  // No group 60 exists, so from here on the patch belongs to no group and has no letter of its
  // own.
  orphan->group = 60;

  // The walk gives the group's own triangle, then 5, 3 and 1 from the patches, 10 in all. Group 5
  // alone has 1 + 5 = 6.
  std::vector<QRNMeshElem*> expected{own};
  for (QRNPatch* x : {q, p, orphan})
    for (QRNMeshElem* e : MixedSkin::elements(x))
      expected.push_back(e);
  EXPECT_EQ(m.skin.getMeshElements(0), expected);
  EXPECT_EQ(m.skin.getNumMeshTriangles(0), 10);
  EXPECT_EQ(m.skin.getNumMeshTriangles(5), 6);
  EXPECT_EQ(m.skin.getNumMeshTriangles(-2), 0);
  EXPECT_EQ(m.skin.getNMeshedPatches(5), 1);
  // The triangle held by group 5 itself is no patch, so it does not count here.
  EXPECT_EQ(m.skin.getNMeshedPatches(0), 3);

  // Elements come back in the order asked for, and a repeated index gives the same element again.
  EXPECT_EQ(m.skin.getMeshElements({2, 0, 2}), (std::vector<QRNMeshElem*>{expected[0], expected[2], expected[2]}));
  // Stored numbers start at 1 while getMeshElement counts from 0, so the element at index 0 has
  // number 1.
  EXPECT_EQ(m.skin.enumerateElements(), 10);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i]->number, static_cast<int>(i) + 1);
    QRNMeshElem* e = nullptr;
    ASSERT_TRUE(m.skin.getMeshElement(static_cast<int>(i), e));
    EXPECT_EQ(e, expected[i]);
  }
  // Index 10 is one past the end. A failed lookup must leave the caller's pointer as it was, which
  // is why it starts with a real element instead of null.
  QRNMeshElem* untouched = own;
  EXPECT_FALSE(m.skin.getMeshElement(10, untouched));
  EXPECT_FALSE(m.skin.getMeshElement(-1, untouched));
  EXPECT_EQ(untouched, own);

  EXPECT_FALSE(m.skin.SRFMeshIsEmpty('M'));
  EXPECT_FALSE(m.skin.SRFMeshIsEmpty('P'));
  EXPECT_FALSE(m.skin.SRFMeshIsEmpty(' '));
  EXPECT_TRUE(m.skin.SRFMeshIsEmpty('G'));
}

TEST(EnumerationTest, SharedPatchMeshIsWalkedOnce)
{
  MixedSkin m;
  QRNPatch* first = m.meshedPatch(1, 0, 2);
  QRNPatch* second = m.meshedPatch(1, 1, 0);
  m.skin.insertNewEntitiesWithoutComputation();
  // The list is emptied first so that the mesh being deleted no longer names second. After the
  // swap both patches point to one mesh and that mesh lists both, as a walk from either side
  // expects.
  second->mesh->patches.clear();
  delete second->mesh;
  second->mesh = first->mesh;
  first->mesh->patches.push_back(second);

  EXPECT_EQ(m.skin.getMeshElements(0).size(), 2u);
  EXPECT_EQ(m.skin.getNumMeshTriangles(0), 2);
  EXPECT_EQ(m.skin.getNumMeshTriangles(1), 2);
  const int global = m.skin.getGlobalMesh()->getNumVertices();
  // The expected total adds the vertices of the shared mesh once, not once per patch, to those of
  // the global mesh and of the edges' meshes. An edge without a mesh adds nothing.
  EXPECT_EQ(m.skin.getNumMeshVertices(), global + first->mesh->getNumVertices() + [&] {
    int n = 0;
    m.skin.getEdgeList().forEach([&](QRNEdge* e) { n += e->mesh ? e->mesh->getNumVertices() : 0; });
    return n;
  }());
}

TEST(EnumerationTest, CoordinatesOfOneTriangle)
{
  MixedSkin m;
  QRNPatch* p = m.meshedPatch(4, 2, 1);
  m.skin.insertNewEntitiesWithoutComputation();
  p->mesh->firstElement->setDoubleFace(true);
  const std::vector<double> c = m.skin.getMeshElementsCoordinates();
  // One record takes 15 values: the number of corners, 3, then x, y and z of each corner, all at
  // height 2, then five more values, the last equal to the patch's group, 4.
  const std::vector<double> expected{3, 0, 0, 2, 0.05, 0, 2, 0, 0.05, 2, 0, 0, 0, 1, 4};
  ASSERT_EQ(c.size(), 15u);
  for (std::size_t i = 0; i < c.size(); ++i)
    EXPECT_DOUBLE_EQ(c[i], expected[i]) << i;
}

// An edge of group 0 is counted and listed but has no coordinate record;
// the P-only wires make the P writer, not the G one, have something.
TEST(EnumerationTest, WiresAndTheirCoordinates)
{
  MixedSkin m;
  QRNEdge* zero = m.skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 0);
  QRNEdge* two = m.skin.insSegment(QRNReal3D(0, 2, 0), QRNReal3D(1, 2, 0), 2);
  m.skin.insertNewEntitiesWithoutComputation();
  zero->group = 0;  // insertion folds 0 into 2
  m.skin.insGroup(2);
  m.skin.setGroupType(2, 'P');
  // The starts 0, 2 and 4 differ, so the first coordinate of a record tells which wire it came
  // from.
  QRNMeshWire* w0 = m.wire(zero->mesh, 0);
  QRNMeshWire* w2 = m.wire(two->mesh, 2);
  QRNMeshWire* own = m.wire(m.skin.getGroup(2)->getWireMesh(), 4);

  EXPECT_EQ(m.skin.getNumMeshWires(0), 3);
  EXPECT_EQ(m.skin.getNumMeshWires(2), 2);
  EXPECT_EQ(m.skin.getNumMeshWires(-1), 0);
  // Edge of group 0 has the blank letter (no group 0): last.
  EXPECT_EQ(m.skin.getMeshWires(0), (std::vector<QRNMeshWire*>{own, w2, w0}));
  // Each record has 7 values, the two end points and the group, so 14 values mean two wires.
  // Values 0 and 7 are the starting x of own and w2, and 6 and 13 are their group, 2.
  const std::vector<double> c = m.skin.getMeshWireCoordinates();
  ASSERT_EQ(c.size(), 14u);
  EXPECT_DOUBLE_EQ(c[0], 4);
  EXPECT_DOUBLE_EQ(c[6], 2);
  EXPECT_DOUBLE_EQ(c[7], 2);
  EXPECT_DOUBLE_EQ(c[13], 2);

  QRNMeshWire* w = nullptr;
  QRNEdge* edge = nullptr;
  QRNGroup* group = nullptr;
  // A wire held by a group's own mesh comes back with no edge. At index 2 it is the other way
  // round: the edge is given, but its group 0 does not exist, so group is null.
  ASSERT_TRUE(m.skin.getMeshWire(0, w, edge, group));
  EXPECT_EQ(w, own);
  EXPECT_EQ(edge, nullptr);
  EXPECT_EQ(group, m.skin.getGroup(2));
  ASSERT_TRUE(m.skin.getMeshWire(2, w, edge, group));
  EXPECT_EQ(w, w0);
  EXPECT_EQ(edge, zero);
  EXPECT_EQ(group, nullptr);
  // Three wires give indices 0 to 2. On failure w keeps the wire from the call before.
  EXPECT_FALSE(m.skin.getMeshWire(3, w, edge, group));
  EXPECT_EQ(w, w0);

  EXPECT_FALSE(m.skin.SRFMeshIsEmpty('P'));
  EXPECT_TRUE(m.skin.SRFMeshIsEmpty('G'));
  EXPECT_TRUE(m.skin.SRFMeshIsEmpty('M'));
  EXPECT_TRUE(m.skin.SGMMeshIsEmpty(false));
  // Only the letter changes here, not the wires, so the answer depends on the group's type as well
  // as on what the mesh holds.
  m.skin.setGroupType(2, 'F');
  EXPECT_FALSE(m.skin.SGMMeshIsEmpty(false));
  EXPECT_TRUE(m.skin.SGMMeshIsEmpty(true));
}

TEST(EnumerationTest, VertexAtAPosition)
{
  MixedSkin m;
  m.meshedPatch(1, 0, 1);
  m.skin.insertNewEntitiesWithoutComputation();
  const double t = m.skin.getMeshTolerance();
  QRNMeshVert* v = m.skin.getMeshVert(QRNReal3D(0.05, 0, 0), false);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(m.skin.getMeshVert(QRNReal3D(0.05 + 0.5 * t, 0, 0), false), v);
  // Half the tolerance away still finds the vertex, the full tolerance does not: the match has to
  // be closer than t.
  EXPECT_EQ(m.skin.getMeshVert(QRNReal3D(0.05 + t, 0, 0), false), nullptr);
  // No group 7 exists, and the list still holds at least all vertices of the global mesh, starting
  // with its first one.
  const std::vector<QRNMeshVert*> all = m.skin.getMeshVertices(7);
  ASSERT_GE(all.size(), static_cast<std::size_t>(m.skin.getGlobalMesh()->getNumVertices()));
  EXPECT_EQ(all.front(), m.skin.getGlobalMesh()->getFirstVertex());
}

}  // namespace
