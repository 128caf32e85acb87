// Mesh vertex objects at the corners of boundary edges and wedges, and
// switching CAD-skin mode with the sewing it runs.

#include "MeshingFixture.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNSkinSolid.h>

#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records placed along a polyline from the bend vertex B = (1, 0, 0): one
// triangle per record, the record running from B to each partner.
struct Corner
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;
  QRNMeshVert* bend = nullptr;

  explicit Corner(const std::vector<QRNReal3D>& partners)
  {
    skin.insGroup(1);
    patch = skin.insPatch(1);
    QRNMesh2D& mesh = *patch->mesh;
    bend = mesh.insVert(QRNReal3D(1, 0, 0), false);
    std::vector<QRNMeshElem*> elements;
    for (const QRNReal3D& p : partners) {
      QRNMeshVert* v = mesh.insVert(p, false);
      QRNMeshVert* apex = mesh.insVert(QRNReal3D(1, 0, 1) + (p - QRNReal3D(1, 0, 0)) * 0.5, false);
      elements.push_back(mesh.insTri(bend, v, apex));
    }
    // After the elements: a new element empties the records.
    for (std::size_t k = 0; k < partners.size(); ++k) {
      QRNMeshWedge w(&skin);
      w.first = bend->coord();
      w.second = partners[k];
      w.element = elements[k];
      skin.getBoundaryEdges().push_back(w);
    }
  }
};

}  // namespace

TEST(CadModeTest, MeshVertexObjectsAtCorners)
{
  struct Case
  {
    const char* name;
    std::vector<QRNReal3D> partners;
    double angle;
    std::size_t objects;
  };
  const Case cases[] = {
      {"L at 90, angle 30", {{0, 0, 0}, {1, 1, 0}}, 30.0, 1},
      {"straight, angle 30", {{0, 0, 0}, {2, 0, 0}}, 30.0, 0},
      {"straight, angle 0", {{0, 0, 0}, {2, 0, 0}}, 0.0, 1},
      {"folded back, angle 30", {{0, 0, 0}, {0, 0.01, 0}}, 30.0, 0},
      {"three wedges, angle 180", {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 180.0, 1},
      {"one partner", {{0, 0, 0}}, 0.0, 0},
  };
  for (const Case& c : cases) {
    Corner corner(c.partners);
    corner.skin.computeMeshVertices(c.angle, false);
    const std::vector<QRNMeshVertex*>& objects = corner.skin.getMeshVertexes();
    ASSERT_EQ(objects.size(), c.objects) << c.name;
    if (c.objects == 1) {
      EXPECT_EQ(objects[0]->vertex, corner.bend) << c.name;
      EXPECT_EQ(objects[0]->elements.size(), c.partners.size()) << c.name;
    }
  }
}

TEST(CadModeTest, SelectedGroupsKeepTheOthers)
{
  Corner corner({{0, 0, 0}, {1, 1, 0}});
  corner.skin.computeMeshVertices(30.0, false);
  ASSERT_EQ(corner.skin.getMeshVertexes().size(), 1u);
  QRNMeshVertex* old = corner.skin.getMeshVertexes()[0];
  // No group selected: the old object stays, none is added.
  corner.skin.computeMeshVertices(30.0, true);
  ASSERT_EQ(corner.skin.getMeshVertexes().size(), 1u);
  EXPECT_EQ(corner.skin.getMeshVertexes()[0], old);
  // The group selected: the object is made again.
  corner.skin.getGroup(1)->setSelected(true);
  corner.skin.computeMeshVertices(30.0, true);
  ASSERT_EQ(corner.skin.getMeshVertexes().size(), 1u);
  EXPECT_EQ(corner.skin.getMeshVertexes()[0]->vertex, corner.bend);
}

namespace {

// Counts the two sewing runs of leaving CAD-skin mode.
struct SewingProbe : QRNSkin
{
  bool sewNewEntities(QRNComputation& progress) override
  {
    ++newSewings;
    return QRNSkin::sewNewEntities(progress);
  }
  bool sewWholeSkin(QRNComputation& progress) override
  {
    ++wholeSewings;
    return QRNSkin::sewWholeSkin(progress);
  }
  int newSewings = 0;
  int wholeSewings = 0;
};

}  // namespace

TEST(CadModeTest, EnteringAndLeavingCadMode)
{
  SewingProbe skin;
  skin.insGroup(3);
  QRNComputation progress;
  skin.setCADskin(true, false, progress);
  EXPECT_TRUE(skin.isCADskin());
  EXPECT_TRUE(skin.hasAttributeSection("CAD"));
  const QRNGroup* g = skin.getGroup(3);
  EXPECT_TRUE(g->state[0]);
  EXPECT_FALSE(g->state[1]);
  EXPECT_TRUE(g->state[2]);
  skin.setCADskin(false, true, progress);
  EXPECT_FALSE(skin.isCADskin());
  EXPECT_FALSE(skin.hasAttributeSection("CAD"));
  // No solid to dissolve: only the full sewing, as the section was there.
  EXPECT_EQ(skin.newSewings, 0);
  EXPECT_EQ(skin.wholeSewings, 1);
}

TEST(CadModeTest, LeavingANeverCadSkinSewsTheSolidsPatchesOnly)
{
  SewingProbe skin;
  skin.insGroup(1);
  std::vector<QRNPatch*> faces;
  for (int k = 0; k < 2; ++k)
    faces.push_back(skin.insPolygon({QRNReal3D(k, 0, 0), QRNReal3D(k + 1, 0, 0), QRNReal3D(k + 1, 1, 0)}, 1));
  ASSERT_NE(skin.insComplexSolid(faces, 1), nullptr);
  ASSERT_EQ(skin.getSolidList().size(), 1u);
  ASSERT_EQ(skin.getTempPatchList().size(), 0u);
  QRNComputation progress;
  skin.setCADskin(false, true, progress);
  EXPECT_EQ(skin.getSolidList().size(), 0u);
  EXPECT_EQ(skin.newSewings, 1);
  EXPECT_EQ(skin.wholeSewings, 0);
  // The patches were sewn into the skin's lists.
  EXPECT_EQ(skin.getPatchList().size(), 2u);
  EXPECT_TRUE(skin.getPatchList().contains(faces[0]));
  EXPECT_TRUE(skin.getPatchList().contains(faces[1]));
}
