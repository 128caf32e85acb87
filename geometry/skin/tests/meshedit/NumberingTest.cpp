// The skin-wide numbers of the editing operations: letters, groups before
// patches, shared meshes once; lists in ascending number; wire numbers that
// shift while wires are split; canonical objects by 1-based position; and
// the refusals of numbers and indices that name nothing.

#include "MeshEditFixture.h"

#include <SkinForge/QRNMeshCanonicalSphere.h>

#include <functional>
#include <map>
#include <string>

using namespace MeshEdit;

namespace {

// Groups 1 'M', 2 'P', 3 'G' and 4 ' '; patch A (group 2), patches B and C
// (group 1) sharing one mesh; one triangle of each group's own mesh; wires
// of groups 1 and 4 and a free edge of group 3 with two wires.
struct Lettered : EditSkin
{
  // A's own mesh takes numbers of its own, while C's mesh is B's after share(), so C adds no
  // element to the count.
  QRNPatch* a;
  QRNPatch* b;
  QRNPatch* c;
  // Keyed by group number, so own[3] is the triangle of group 3.
  std::map<int, QRNMeshElem*> own;
  QRNMeshWire* wire1;
  QRNMeshWire* wire4;
  QRNEdge* edge;

  // The patches and the free edge come first and are committed, then the groups with their
  // triangles, then the group wires. The tests rely on the resulting numbers: elements 0 to 7 and
  // wires 0 to 3.
  Lettered()
  {
    a = gridPatch(2, 1, 1.0, 0.0, 0.0);
    b = gridPatch(1, 1, 1.0, 0.0, 2.0);
    c = gridPatch(1, 1, 1.0, 0.0, 4.0);
    share(b, c);
    // The edge is 2 long and carries two wires, so each is 1 long and the middle vertex sits at
    // curve parameter 0.5.
    edge = wiredEdge(3, QRNReal3D(0, 5, 0), QRNReal3D(2, 5, 0), 2);
    commit();
    const char letters[] = {'M', 'P', 'G', ' '};
    // The groups are made from 4 down to 1, so a numbering that merely followed the order of
    // creation would start with group 4 and fail the tests.
    for (int g = 4; g >= 1; --g) {
      skin.insGroup(g);
      skin.setGroupType(g, letters[g - 1]);
      own[g] = groupTriangle(g, QRNReal3D(10 * g, 0, 0), QRNReal3D(10 * g + 1, 0, 0), QRNReal3D(10 * g, 1, 0));
    }
    wire1 = groupWire(1, QRNReal3D(0, 9, 0), QRNReal3D(1, 9, 0));
    wire4 = groupWire(4, QRNReal3D(0, 8, 0), QRNReal3D(3, 8, 0));
  }
  // Follows the mesh's own chain, since the elements of one mesh are numbered in the order of that
  // chain.
  static std::vector<QRNMeshElem*> elements(QRNMesh2D* mesh)
  {
    std::vector<QRNMeshElem*> out;
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
      out.push_back(e);
    return out;
  }
  // Builds the order by hand: group 1's triangle is 0, B's mesh 1 and 2, group 2's triangle 3, A's
  // mesh 4 and 5, group 3's triangle 6 and group 4's 7. Within a group its own mesh comes before
  // its patches.
  std::vector<QRNMeshElem*> expectedOrder()
  {
    std::vector<QRNMeshElem*> out{own[1]};
    for (QRNMeshElem* e : elements(b->mesh))
      out.push_back(e);
    out.push_back(own[2]);
    for (QRNMeshElem* e : elements(a->mesh))
      out.push_back(e);
    out.push_back(own[3]);
    out.push_back(own[4]);
    return out;
  }
  // Lists the lengths in number order, so one comparison shows both which wires are left and where
  // each stands. It starts as 1, 1, 1, 3: group 1's wire, the edge's two and group 4's.
  std::vector<double> wireLengths()
  {
    std::vector<double> out;
    for (QRNMeshWire* w : skin.getMeshWires(0))
      out.push_back(w->getLength());
    return out;
  }
};

TEST(NumberingTest, NumbersRunAcrossLettersGroupsFirstSharedMeshesOnce)
{
  Lettered s;
  const std::vector<QRNMeshElem*> expected = s.expectedOrder();
  ASSERT_EQ(expected.size(), 8u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QRNMeshElem* e = nullptr;
    ASSERT_TRUE(s.skin.getMeshElement(static_cast<int>(i), e));
    EXPECT_EQ(e, expected[i]) << i;
  }
  // Element 1 is B's (the shared mesh counted at B); its double-face flag
  // turns through its number.
  EXPECT_EQ(s.skin.invertDoubleFaceFlag(1), 1);
  EXPECT_TRUE(expected[1]->isDoubleFace());
  // The return value counts flips and not elements: 7 once, 1 twice and 99 not at all make 3.
  // Element 1 was set by the call above, so two flips bring it back to set.
  EXPECT_EQ(s.skin.invertDoubleFaceFlags({7, 1, 1, 99}), 3);
  EXPECT_TRUE(expected[1]->isDoubleFace());
  EXPECT_TRUE(expected[7]->isDoubleFace());

  QRNMeshWire* w = nullptr;
  QRNEdge* edge = nullptr;
  QRNGroup* group = nullptr;
  // Wires 1 and 2 belong to the free edge, so number 1 is checked through the edge that comes
  // back, while 0 and 3 are checked by the group wires themselves.
  ASSERT_TRUE(s.skin.getMeshWire(0, w, edge, group));
  EXPECT_EQ(w, s.wire1);
  ASSERT_TRUE(s.skin.getMeshWire(1, w, edge, group));
  EXPECT_EQ(edge, s.edge);
  ASSERT_TRUE(s.skin.getMeshWire(3, w, edge, group));
  EXPECT_EQ(w, s.wire4);
}

// A group number outside 1 to 127 is folded into that range: 0 goes to 2, -5 to 7 and 128 to 1,
// while 5 and 127 stay. The triangle, quadrilateral and wire calls must all fold alike, or the
// items would be spread over several groups.
TEST(NumberingTest, AddedItemsGoToTheFoldedGroup)
{
  struct Case
  {
    int given;
    int folded;
  };
  for (const Case c : {Case{0, 2}, Case{128, 1}, Case{-5, 7}, Case{127, 127}, Case{5, 5}}) {
    EditSkin s;
    const QRNReal3D tri[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0)};
    const QRNReal3D flat[4] = {QRNReal3D(0, 2, 0), QRNReal3D(1, 2, 0), QRNReal3D(1, 3, 0), QRNReal3D(0, 3, 0)};
    // The third corner is lifted to z = 1, so the four points are not in one plane. This
    // quadrilateral is stored as two triangles and the call returns 2, where the flat one returns
    // 1.
    const QRNReal3D bent[4] = {QRNReal3D(0, 5, 0), QRNReal3D(1, 5, 0), QRNReal3D(1, 6, 1), QRNReal3D(0, 6, 0)};
    EXPECT_TRUE(s.skin.addMeshTriangle(c.given, tri));
    EXPECT_EQ(s.skin.addMeshQuad(c.given, flat), 1);
    EXPECT_EQ(s.skin.addMeshQuad(c.given, bent), 2);
    EXPECT_TRUE(s.skin.addMeshWire(c.given, QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 4)));
    QRNGroup* g = s.skin.getGroup(c.folded);
    ASSERT_NE(g, nullptr) << c.given;
    EXPECT_EQ(s.skin.getGroupList().size(), 1u);
    // One triangle added as such and two from the bent quadrilateral.
    EXPECT_EQ(g->getSurfaceMesh()->numTriangles, 3) << c.given;
    EXPECT_EQ(g->getSurfaceMesh()->numQuadrilaterals, 1) << c.given;
    EXPECT_EQ(g->getWireMesh()->numWires, 1);
    // The wire's first end reuses the triangle's corner.
    int atOrigin = 0;
    for (QRNMeshVert* v = s.global()->firstVertex; v; v = v->next)
      atOrigin += v->position == QRNReal3D(0, 0, 0);
    EXPECT_EQ(atOrigin, 1);
  }
}

// Codes go with the resolved (ascending) list: the lower number gets the
// first code whatever the order of the argument; a short code list splits
// nothing.
TEST(NumberingTest, SplitCodesFollowAscendingElementNumbers)
{
  // The counts are the triangles each group holds afterwards, and each group starts with one. Code
  // 1 leaves two triangles and code 7 leaves four, so the counts show which element got which
  // code.
  struct Case
  {
    std::vector<int> numbers;
    std::vector<char> codes;
    int lowTriangles;
    int highTriangles;
  };
  const Case cases[] = {
      {{1, 0}, {1, 7}, 2, 4},
      {{0, 1}, {1, 7}, 2, 4},
      {{1, 0}, {7}, 1, 1},
  };
  for (const Case& c : cases) {
    EditSkin s;
    s.groupTriangle(1, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0));
    s.groupTriangle(2, QRNReal3D(5, 0, 0), QRNReal3D(6, 0, 0), QRNReal3D(5, 1, 0));
    // The call returns true even for the third case, where two numbers share one code and nothing
    // is split, so the result alone does not tell whether the mesh changed.
    EXPECT_TRUE(s.skin.splitMeshElements(c.numbers, c.codes));
    EXPECT_EQ(s.skin.getGroup(1)->getSurfaceMesh()->numTriangles, c.lowTriangles);
    EXPECT_EQ(s.skin.getGroup(2)->getSurfaceMesh()->numTriangles, c.highTriangles);
  }
}

// Each split puts its new wire right after the old one, so {1, 2} splits
// wire 1 and then its second half; the edge's wires stay one chain.
TEST(NumberingTest, WireNumbersShiftWhileWiresAreSplit)
{
  Lettered s;
  EXPECT_EQ(s.wireLengths(), (std::vector<double>{1, 1, 1, 3}));
  // Splitting wire 1 turns 1, 1, 1, 3 into 1, 0.5, 0.5, 1, 3. Number 2 is now the second half and
  // is split again into two of 0.25. Number 42 names no wire and is passed over without failing
  // the call.
  EXPECT_TRUE(s.skin.splitMeshWires({1, 2, 42}));
  EXPECT_EQ(s.wireLengths(), (std::vector<double>{1, 0.5, 0.25, 0.25, 1, 3}));
  EXPECT_EQ(s.edge->mesh->numWires, 4);
  std::vector<double> parameters;
  QRNMeshVert* end = nullptr;
  for (QRNMeshWire* w = s.edge->mesh->firstWire; w; w = w->next) {
    // Each wire must start at the very vertex where the one before it ended; a second vertex at
    // the same position would break the chain.
    if (end) {
      EXPECT_EQ(w->verts[0], end);
    }
    EXPECT_EQ(w->verts[1]->mesh, s.edge->mesh);
    parameters.push_back(w->verts[1]->curveParameter);
    end = w->verts[1];
  }
  // The end parameters follow the two splits: the first halves 0 to 0.5 at 0.25, the second halves
  // 0.25 to 0.5 at 0.375. The edge's last wire keeps its end at 1.
  EXPECT_EQ(parameters, (std::vector<double>{0.25, 0.375, 0.5, 1.0}));
  // A group wire's midpoint goes to the global mesh.
  EXPECT_TRUE(s.skin.splitMeshWire(5));
  // The wire that was split keeps its first half, so its second vertex is now the midpoint of (0,
  // 8, 0) and (3, 8, 0).
  EXPECT_EQ(s.wire4->verts[1]->mesh, s.skin.getGlobalMesh());
  EXPECT_EQ(s.wire4->verts[1]->position, QRNReal3D(1.5, 8, 0));
  // That split made seven wires, numbered 0 to 6, so 7 is the first number that names nothing.
  EXPECT_FALSE(s.skin.splitMeshWire(7));
  // A wire too short for a midpoint of its own stays whole.
  EditSkin tiny;
  QRNMeshWire* w = tiny.groupWire(1, QRNReal3D(0, 0, 0), QRNReal3D(1.5e-5, 0, 0));
  // The call still returns true, though the wire count and the length stay as they were.
  EXPECT_TRUE(tiny.skin.splitMeshWire(0));
  EXPECT_EQ(tiny.skin.getGroup(1)->getWireMesh()->numWires, 1);
  EXPECT_EQ(w->getLength(), 1.5e-5);
}

// Numbers refer to the lists as they stood before the call. If the second 3 or 7 were carried out
// as well, or if removing 0 shifted the later numbers, other items than the named ones would go.
TEST(NumberingTest, RepeatedAndUnknownNumbersRemoveEachItemOnce)
{
  Lettered s;
  EXPECT_TRUE(s.skin.removeMeshWires({3, 3, 0, 50}));
  // Group 1's wire (0) and group 4's (3) are gone, which leaves the two wires of the edge.
  EXPECT_EQ(s.wireLengths(), (std::vector<double>{1, 1}));
  EXPECT_TRUE(s.skin.removeMeshElements({7, 7, 0, 99}));
  EXPECT_EQ(s.skin.getMeshElements(0).size(), 6u);
  EXPECT_EQ(s.skin.getGroup(4)->getSurfaceMesh()->numTriangles, 0);
  EXPECT_EQ(s.skin.getGroup(1)->getSurfaceMesh()->numTriangles, 0);
  EXPECT_TRUE(s.skin.removeMeshWire(0));
  // One wire is left after the removal above, and its number is 0.
  EXPECT_FALSE(s.skin.removeMeshWire(1));
}

// The spheres have radii 1, 2 and 3 at positions 1, 2 and 3, so the radii left over tell which
// positions were removed.
TEST(NumberingTest, CanonicalObjectsByPositionFromTheLast)
{
  struct Case
  {
    std::function<void(QRNSkin&)> remove;
    std::vector<double> radiiLeft;
  };
  // In {2, 2} the repeat counts: the first removal takes radius 2, the second takes radius 3,
  // which has moved up to position 2. In {3, 1} the higher position goes first; the other way
  // round, 3 would name nothing once 1 was gone. Positions 0 and -4 remove the first object, and
  // 4, past the end, removes nothing.
  const Case cases[] = {
      {[](QRNSkin& s) { s.removeMeshCanonicalObjects({2, 2}); }, {1}},
      {[](QRNSkin& s) { s.removeMeshCanonicalObjects({3, 1}); }, {2}},
      {[](QRNSkin& s) { s.removeMeshCanonicalObject(0); }, {2, 3}},
      {[](QRNSkin& s) { s.removeMeshCanonicalObject(-4); }, {2, 3}},
      {[](QRNSkin& s) { s.removeMeshCanonicalObject(4); }, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    EditSkin s;
    QRNPatch* p = s.gridPatch(1, 1);
    s.commit();
    for (double r : {1.0, 2.0, 3.0})
      s.skin.addMeshCanonicalObject(new QRNMeshCanonicalSphere(&s.skin, r, QRNReal3D(10 * r, 0, 0), 1, false, 0));
    p->canonicalObj = s.skin.getCanonicalObj(1);
    c.remove(s.skin);
    bool held = false;
    // Compares addresses and does not look into the patch's object, which may have been removed by
    // now.
    s.skin.getCanonicalObjList().forEach([&](QRN::CompGeom::Utility::Object* o) { held = held || o == p->canonicalObj; });
    std::vector<double> radii;
    s.skin.getCanonicalObjList().forEach([&](QRN::CompGeom::Utility::Object* o) {
      // The box of a sphere is two radii wide along x, so half its width gives the radius back.
      const QRNBox b = dynamic_cast<QRNMeshCanonicalSphere*>(o)->box();
      radii.push_back((b.max.x - b.min.x) / 2);
    });
    EXPECT_EQ(radii, c.radiiLeft);
    // The patch of a removed object no longer points at it.
    EXPECT_TRUE(p->canonicalObj == nullptr || held);
  }
}

// A sphere whose centre is 1e-6 away counts as equal: the call hands back the first sphere and the
// list still has one entry. A caller must therefore go on with the returned pointer and not with
// the one it passed in.
TEST(NumberingTest, EqualCanonicalObjectIsTheHeldOneAndLeavesTheChecks)
{
  EditSkin s;
  auto* first = new QRNMeshCanonicalSphere(&s.skin, 1.0, QRNReal3D(0, 0, 0), 1, false, 0);
  EXPECT_EQ(s.skin.addMeshCanonicalObject(first), first);
  // The checks are marked after the first sphere is in, so the last loop sees the effect of adding
  // the twin alone.
  for (int check : {1, 4, 15}) {
    EXPECT_FALSE(s.skin.getChecksPassed().count(check));
    s.skin.markCheckPassed(check);
  }
  auto* twin = new QRNMeshCanonicalSphere(&s.skin, 1.0, QRNReal3D(0, 0, 1e-6), 1, false, 0);
  EXPECT_EQ(s.skin.addMeshCanonicalObject(twin), first);
  EXPECT_EQ(s.skin.getNCanonicalObjs(), 1);
  for (int check : {1, 4, 15})
    EXPECT_TRUE(s.skin.getChecksPassed().count(check));
}

// A sphere patch gets one sphere for both hemispheres in groups 'P' and
// 'S'; the letters that have no sphere get none.
TEST(NumberingTest, PatchCanonicalObjectFollowsTheLetter)
{
  struct Case
  {
    char letter;
    bool made;
  };
  for (const Case c : {Case{'P', true}, Case{'S', true}, Case{'M', false}, Case{'G', false}}) {
    EditSkin s;
    s.skin.insSphere(QRNReal3D(0, 0, 0), 1.0, 6, nullptr, false);
    s.commit();
    s.skin.insGroup(6);
    // The letter has to be set before the canonical object is asked for, since it decides whether
    // one is made.
    s.skin.setGroupType(6, c.letter);
    std::vector<QRNPatch*> patches = listItems(s.skin.getPatchList());
    ASSERT_EQ(patches.size(), 2u);
    QRNMeshCanonicalObj* o = s.skin.addMeshCanonicalObject(patches[0]);
    EXPECT_EQ(o != nullptr, c.made) << c.letter;
    EXPECT_EQ(s.skin.getNCanonicalObjs(), c.made ? 1 : 0);
    if (o) {
      EXPECT_EQ(patches[0]->canonicalObj, o);
      EXPECT_EQ(patches[1]->canonicalObj, o);
      // Asking again through the other hemisphere returns the same sphere and does not make a
      // second one.
      EXPECT_EQ(s.skin.addMeshCanonicalObject(patches[1]), o);
    }
  }
  // A disk under 'G', 'P' and 'S' (circular only for the last two), none under 'M'.
  struct Disk
  {
    char letter;
    // The second half-axis beside a first of 1.0, so 1.0 is a circle and 0.5 an ellipse.
    double b;
    bool made;
  };
  for (const Disk d : {Disk{'G', 0.5, true}, Disk{'P', 1.0, true}, Disk{'P', 0.5, false}, Disk{'M', 1.0, false}}) {
    EditSkin s;
    QRNPatch* disk = s.skin.insDisk(1.0, d.b, QRNReal3D(0, 0, 0), QRNMatrix3D(), 8);
    ASSERT_NE(disk, nullptr);
    s.commit();
    s.skin.insGroup(8);
    s.skin.setGroupType(8, d.letter);
    EXPECT_EQ(s.skin.addMeshCanonicalObject(disk) != nullptr, d.made) << d.letter << d.b;
    EXPECT_EQ(disk->canonicalObj != nullptr, d.made);
  }
  // Unlike the cases above, no insGroup call is made for group 9 here, and the patch gets no
  // object.
  EditSkin orphan;
  QRNPatch* p = orphan.gridPatch(9, 1);
  orphan.commit();
  EXPECT_EQ(orphan.skin.addMeshCanonicalObject(p), nullptr);
  // The cast picks the overload that takes a patch; a bare nullptr would fit the one that takes a
  // canonical object just as well.
  EXPECT_EQ(orphan.skin.addMeshCanonicalObject(static_cast<QRNPatch*>(nullptr)), nullptr);
}

// Numbers that name nothing, and vertex or side indices outside the
// element, change nothing and invalidate no check.
TEST(NumberingTest, BadNumbersAndIndicesAreRefused)
{
  Lettered s;
  const std::vector<double> before = s.skin.getMeshElementsCoordinates();
  const std::size_t wires = s.skin.getMeshWires(0).size();
  // With all 18 marked, a refused call that cleared any of them shows up in the size of the set.
  for (int check = 1; check <= 18; ++check)
    s.skin.markCheckPassed(check);
  const QRNReal3D far(100, 100, 100);
  struct Case
  {
    const char* name;
    std::function<bool(QRNSkin&)> call;
  };
  // Element 8 and wire 4 are the first numbers past the ends of the lists, and element 0 is a
  // triangle, so its vertices are 0 to 2. Calls that return a count are compared with 0, so that
  // refusal reads as false throughout.
  const Case cases[] = {
      {"move vertex 3 of a triangle", [&](QRNSkin& k) { return k.moveMeshVertex(0, 3, far); }},
      {"move vertex -1", [&](QRNSkin& k) { return k.moveMeshVertex(0, -1, far); }},
      {"move vertex of element 8", [&](QRNSkin& k) { return k.moveMeshVertex(8, 0, far); }},
      {"collapse side 3", [](QRNSkin& k) { return k.collapseMeshEdge(1, 3); }},
      {"collapse side -1", [](QRNSkin& k) { return k.collapseMeshEdge(1, -1); }},
      {"split side 4", [](QRNSkin& k) { return k.splitMeshEdge(1, 4); }},
      {"split side -2", [](QRNSkin& k) { return k.splitMeshEdge(1, -2); }},
      {"collapse element -1", [](QRNSkin& k) { return k.collapseMeshElement(-1); }},
      {"split element 8", [](QRNSkin& k) { return k.splitMeshElement(8); }},
      {"remove element 8", [](QRNSkin& k) { return k.removeMeshElement(8); }},
      {"reverse element 8", [](QRNSkin& k) { return k.reverseElementNormal(8); }},
      {"align element 8", [](QRNSkin& k) { return k.alignElementNormal(8); }},
      {"flip element 8", [](QRNSkin& k) { return k.flipMeshEdge(8, 0) != 0; }},
      {"double face of 8", [](QRNSkin& k) { return k.invertDoubleFaceFlag(8) != 0; }},
      {"move end of wire 4", [&](QRNSkin& k) { return k.moveWireVertex(4, 0, far); }},
      {"ground plane axis 0", [](QRNSkin& k) { return k.projectOnGroundPlane({0, 1, 2}, 0, 0.0, 1e9); }},
      {"ground plane axis 4", [](QRNSkin& k) { return k.projectOnGroundPlane({0, 1, 2}, 4, 0.0, 1e9); }},
  };
  // All cases run on the same skin, so each one relies on those before it having changed nothing.
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call(s.skin)) << c.name;
    EXPECT_EQ(s.skin.getMeshElementsCoordinates(), before) << c.name;
    EXPECT_EQ(s.skin.getMeshWires(0).size(), wires) << c.name;
    EXPECT_EQ(s.skin.getChecksPassed().size(), 18u) << c.name;
  }
  // A bad end is refused after the checks were invalidated.
  const QRNReal3D end = s.wire1->verts[1]->position;
  // Wire 0 exists but has ends 0 and 1 only. The position stays, yet check 3 is lost, unlike in
  // the refusals above, where the number itself names nothing.
  EXPECT_FALSE(s.skin.moveWireVertex(0, 2, far));
  EXPECT_EQ(s.wire1->verts[1]->position, end);
  EXPECT_FALSE(s.skin.getChecksPassed().count(3));
  EXPECT_TRUE(s.skin.moveWireVertex(0, 1, far));
  EXPECT_EQ(s.wire1->verts[1]->position, far);
}

// Moving a vertex drops checks 3, 4, 5, 6, 9 and 12 and keeps the other twelve. The whole set is
// compared, so dropping one too many fails as well as dropping one too few.
TEST(NumberingTest, MovedVertexInvalidatesTheGeometryChecks)
{
  Lettered s;
  for (int check = 1; check <= 18; ++check)
    s.skin.markCheckPassed(check);
  QRNMeshElem* e = s.own[3];
  // Element 6 is group 3's triangle, and its third corner goes from (30, 1, 0) to (30, 2, 0).
  EXPECT_TRUE(s.skin.moveMeshVertex(6, 2, QRNReal3D(30, 2, 0)));
  EXPECT_EQ(e->verts[2]->position, QRNReal3D(30, 2, 0));
  std::set<int> left(s.skin.getChecksPassed().begin(), s.skin.getChecksPassed().end());
  EXPECT_EQ(left, (std::set<int>{1, 2, 7, 8, 10, 11, 13, 14, 15, 16, 17, 18}));
}

}  // namespace
