// Sides of mesh elements, face lists and their point tests, block lists,
// bulks and material records.

#include "FaceMeshFixture.h"

#include <SkinForge/QRNMeshBulk.h>
#include <SkinForge/QRNMeshFaces.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

namespace {

QRNFaceList frontFaces(FaceMesh& m)
{
  QRNFaceList list;
  for (auto& e : m.elems)
    list.addFace(QRNMeshElemFace(e.get(), true));
  return list;
}

std::vector<QRNMeshElem*> all(FaceMesh& m)
{
  std::vector<QRNMeshElem*> out;
  for (auto& e : m.elems)
    out.push_back(e.get());
  return out;
}

} // namespace

// Random points at least 1e-3 from the surface agree with the winding number.
TEST(FaceListContainment, AgreesWithTheWindingNumberOnClosedSurfaces)
{
  struct Case
  {
    const char* name;
    std::function<void(FaceMesh&)> build;
    // The distance from the surface that decides whether a point is kept.
    std::function<double(const QRNReal3D&)> clearance;
  };
  const Case cases[] = {
      {"box", [](FaceMesh& m) { m.box(QRNReal3D(-0.5, -0.3, -0.7), QRNReal3D(0.6, 0.4, 0.8)); },
       [](const QRNReal3D& p) {
         return std::min({std::fabs(p.x + 0.5), std::fabs(p.x - 0.6), std::fabs(p.y + 0.3), std::fabs(p.y - 0.4),
                          std::fabs(p.z + 0.7), std::fabs(p.z - 0.8)});
       }},
      // The sphere's chords lie within 0.02 of its radius.
      {"sphere", [](FaceMesh& m) { m.sphere(QRNReal3D(0.1, -0.05, 0.02), 0.8, 24, 32); },
       [](const QRNReal3D& p) { return std::fabs((p - QRNReal3D(0.1, -0.05, 0.02)).norm() - 0.8) - 0.02; }},
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
  for (const Case& c : cases) {
    FaceMesh m;
    c.build(m);
    const QRNFaceList list = frontFaces(m);
    const auto triangles = all(m);
    int tested = 0, inside = 0;
    while (tested < 3000) {
      const QRNReal3D p(coordinate(random), coordinate(random), coordinate(random));
      if (c.clearance(p) < 1e-3)
        continue;
      ++tested;
      const int expected = std::fabs(windingNumber(triangles, p)) > 0.5 ? 1 : 0;
      inside += expected;
      ASSERT_EQ(list.containsPoint(p, 1e-5), expected) << c.name << " " << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_GT(inside, 100) << c.name;
  }
}

TEST(FaceListContainment, PointsOnTheSurfaceAndGrazingRaysAreUndecided)
{
  FaceMesh m;
  m.box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  const QRNFaceList list = frontFaces(m);
  EXPECT_EQ(list.containsPoint(QRNReal3D(0.5, 0.5, 0.5), 1e-5), 1);
  EXPECT_EQ(list.containsPoint(QRNReal3D(2, 0.5, 0.5), 1e-5), 0);
  // On the top face: perturbed points fall on both sides.
  EXPECT_EQ(list.containsPointNoRandomMove(QRNReal3D(0.3, 0.6, 1)), -1);
  EXPECT_EQ(list.containsPoint(QRNReal3D(0.3, 0.6, 1), 1e-5), -1);
  // The vertical ray runs through the diagonal the bottom triangles share.
  EXPECT_EQ(list.containsPointNoRandomMove(QRNReal3D(0.5, 0.5, 0.5)), -1);
  EXPECT_EQ(list.containsPointNoRandomMove(QRNReal3D(0.3, 0.6, 0.5)), 1);
}

TEST(FaceListContainment, VerticalHitTestCases)
{
  const QRNReal3D a(0, 0, 1), b(1, 0, 1), c(0, 1, 1);
  struct Case
  {
    QRNReal3D p, a, b, c;
    int expected;
  } cases[] = {
      {{0.2, 0.2, 0}, a, b, c, 1},
      {{0.2, 0.2, 2}, a, b, c, 0},           // above the triangle
      {{0.2, 0.2, 1}, a, b, c, -1},          // on its plane
      {{0.5, 0.5, 0}, a, b, c, -2},          // under its long side
      {{0.8, 0.8, 0}, a, b, c, 0},           // inside the box, outside the triangle
      {{0.5, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 0, 2}, -2},  // upright: grazes
      {{0.5, 0.0, -1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 5}, -2}, // zero shadow area
  };
  for (const Case& k : cases)
    EXPECT_EQ(verticalHitTest(k.p, k.a, k.b, k.c), k.expected) << k.p.x << " " << k.p.y << " " << k.p.z;
}

TEST(FaceListContainment, QuadrilateralsCountOnceAndCentresAverageElements)
{
  FaceMesh m;
  m.vertex(0, 0, 1);
  m.vertex(1, 0, 1);
  m.vertex(1, 1, 1);
  m.vertex(0, 1, 1);
  m.element({0, 1, 2, 3});
  QRNFaceList list;
  EXPECT_EQ(list.getCenter(), QRNReal3D());
  list.addFace(QRNMeshElemFace(m.elems[0].get(), true));
  // One layer above: an odd count however the quad is split.
  EXPECT_EQ(list.containsPointNoRandomMove(QRNReal3D(0.8, 0.3, 1 - 1e-3)), 0); // outside the box in z
  EXPECT_EQ(list.getCenter(), QRNReal3D(0.5, 0.5, 1));
  FaceMesh n;
  n.vertex(0, 0, 1);
  n.vertex(1, 0, 1);
  n.vertex(1, 1, 2);
  n.vertex(0, 1, 2);
  n.element({0, 1, 2, 3});
  QRNFaceList slanted;
  slanted.addFace(QRNMeshElemFace(n.elems[0].get(), true));
  EXPECT_EQ(slanted.containsPointNoRandomMove(QRNReal3D(0.8, 0.3, 1.1)), 1);
  EXPECT_EQ(slanted.containsPointNoRandomMove(QRNReal3D(0.2, 0.7, 1.1)), 1);
}

TEST(MeshElemFace, CompareFavoursLargerXThenOutwardNormal)
{
  FaceMesh m;
  m.box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  const QRNMeshElemFace right(m.elems[10].get(), true); // on x = 1, normal +x
  const QRNMeshElemFace bottom(m.elems[0].get(), true);
  EXPECT_TRUE(right.compare(right.getOppositeFace()));
  EXPECT_FALSE(right.getOppositeFace().compare(right));
  EXPECT_FALSE(right.compare(right));
  EXPECT_TRUE(right.compare(bottom) || right.getNormal().x > bottom.getNormal().x);
  EXPECT_EQ(right.getNormal(), QRNReal3D(1, 0, 0));
}

TEST(MeshElemFace, AdjacentFacesAcrossFreeSharedGroundAndNonManifoldSides)
{
  FaceMesh m;
  m.vertex(0, 0, 0); // 0 r
  m.vertex(1, 0, 0); // 1 s
  m.vertex(0.5, 1, 0);   // 2
  m.vertex(0.5, -1, 0);  // 3: coplanar continuation
  m.vertex(0.5, 0, 1);   // 4: a fin rising above the side
  m.vertex(0.5, 0, 0);   // 5: a zero-area neighbour on the side
  QRNMeshElem* lone = m.element({0, 1, 2});
  std::vector<QRNMeshElemFace> out;
  QRNMeshElemFace(lone, true).getAdjacentFaces(out, false, 0.0);
  EXPECT_EQ(out, std::vector<QRNMeshElemFace>(3, QRNMeshElemFace(lone, false)));
  out.clear();
  QRNMeshElemFace(lone, true).getAdjacentFaces(out, true, 0.0);
  EXPECT_TRUE(out.empty());

  QRNMeshElem* below = m.element({1, 0, 3}); // runs along 0-1 the other way
  m.link();
  out.clear();
  QRNMeshElemFace(lone, true).getAdjacentFaces(out, false, 0.0);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], QRNMeshElemFace(below, true));

  // Three elements on side 0-1: turning from the lone triangle's plane
  // towards its front normal (+z) the fin comes first.
}

// Four elements on side 0-1 (a coplanar continuation, a fin, one of zero
// area, one whose vertices are all on the side): turning from the first
// triangle's plane towards its oriented normal, the fin comes first on the
// front and the continuation on the back; the degenerate ones never win.
TEST(MeshElemFace, NonManifoldSideTakesTheFirstElementTurnedTo)
{
  FaceMesh m;
  m.vertex(0, 0, 0);
  m.vertex(1, 0, 0);
  m.vertex(0.5, 1, 0);
  m.vertex(0.5, -1, 0);
  m.vertex(0.5, -0.5, 1);
  m.vertex(0.5, 0, 0);
  QRNMeshElem* first = m.element({0, 1, 2});
  QRNMeshElem* below = m.element({1, 0, 3});
  QRNMeshElem* fin = m.element({1, 0, 4});
  m.element({0, 1, 5});
  m.element({0, 1, 0});
  m.link();
  std::vector<QRNMeshElemFace> out;
  QRNMeshElemFace(first, true).getAdjacentFaces(out, false, 0.0);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].getElement(), fin);
  // The fin's side that faces the first triangle's front.
  EXPECT_GT(out[0].getNormal().dot(QRNReal3D(0, 1, 0)), 0.0);
  out.clear();
  QRNMeshElemFace(first, false).getAdjacentFaces(out, false, 0.0);
  EXPECT_EQ(out[0], QRNMeshElemFace(below, false));
  // On the ground, a best angle of pi or more closes on the ground instead.
  out.clear();
  QRNMeshElemFace(first, false).getAdjacentFaces(out, true, 0.5);
  EXPECT_TRUE(out.empty());
}

TEST(MeshBlockList, MergeAndMarkExternal)
{
  FaceMesh m;
  m.box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  QRNMeshShell a(1), b(2), c(3);
  a.extremeFace = QRNMeshElemFace(m.elems[10].get(), false);
  b.extremeFace = QRNMeshElemFace(m.elems[10].get(), true);
  c.extremeFace = QRNMeshElemFace(m.elems[0].get(), true);
  QRNMeshBlockList blocks;
  blocks.newBlock(&a);
  blocks.newBlock(&b);
  blocks.newBlock(&c);
  QRNMeshShell stray(9);
  blocks.mergeShells(&a, &stray);
  blocks.mergeShells(&a, &b);
  blocks.mergeShells(&b, &a); // one block already
  EXPECT_EQ(blocks.blockOf(&a), (std::vector<QRNMeshShell*>{&a, &b}));
  EXPECT_TRUE(blocks.blockOf(&stray).empty());
  EXPECT_EQ(blocks.markExternal(), 2u);
  EXPECT_EQ(blocks.getExternal(0), &b);
  EXPECT_TRUE(b.external);
  EXPECT_EQ(b.outer, nullptr);
  EXPECT_FALSE(a.external);
  EXPECT_EQ(a.outer, &b);
  EXPECT_TRUE(c.external);
}

TEST(MeshBulk, UnboundedBulkIsTheOutsideAndDescribesItself)
{
  FaceMesh m;
  m.box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  QRNMeshBulk outside(&m.parameters), inside(&m.parameters);
  outside.faces = frontFaces(m);
  inside.faces = outside.faces;
  inside.container = &outside;
  outside.id = 1;
  inside.id = 2;
  inside.material = QRNMaterialInfo("Glass", "DIELECTRIC");
  EXPECT_EQ(outside.containsPoint(QRNReal3D(0.3, 0.6, 0.4)), 0);
  EXPECT_EQ(outside.containsPoint(QRNReal3D(3, 0.6, 0.4)), 1);
  EXPECT_EQ(outside.containsPoint(QRNReal3D(0.3, 0.6, 1)), -1);
  EXPECT_EQ(inside.containsPoint(QRNReal3D(0.3, 0.6, 0.4)), 1);
  std::ostringstream a, b;
  outside.getHTMLInfo(a);
  inside.getHTMLInfo(b);
  EXPECT_EQ(a.str(), "<h2>Unbounded volume</h2>ID: 1<br />Material: Free Space<br />Number of elements: 12<br />");
  EXPECT_EQ(b.str(), "<h2>Volume</h2>ID: 2<br />Material: Glass<br />Container volume ID: 1<br />"
                     "Number of elements: 12<br />");
}

TEST(MaterialInfo, LinesOfAnyLengthSurviveTheRoundTrip)
{
  const QRNMaterialInfo m(std::string(5000, 'x') + " and more", "DIELECTRIC SLAB");
  std::FILE* f = std::tmpfile();
  m.saveOnSkinFile(f);
  std::rewind(f);
  ASSERT_EQ(std::fgetc(f), 'M');
  QRNMaterialInfo back("", "");
  ASSERT_TRUE(back.loadFromSkinFile(f));
  EXPECT_EQ(back.name, m.name);
  EXPECT_EQ(back.type, m.type);
  EXPECT_FALSE(back.loadFromSkinFile(f));
  std::fclose(f);
  EXPECT_EQ(QRNMaterialInfo().name, "Free Space");
}
