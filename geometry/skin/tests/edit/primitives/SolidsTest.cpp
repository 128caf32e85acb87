// Skin solids: each kind built apart and sewn, its patches owned by the
// solid and kept out of the skin's patch lists, their areas beside the exact
// solid's; the dispatch by type code and the HTML description.

#include "PrimitivesFixture.h"

#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/QRNComplexSolid.h>
#include <SurfKit/QRNPrism.h>
#include <SurfKit/QRNSolidCone.h>
#include <SurfKit/QRNTorus.h>
#include <SurfKit/QRNPyramid.h>
#include <SurfKit/QRNSolidCylinder.h>
#include <SurfKit/QRNSolidSphere.h>
#include <SurfKit/QRNSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

using P = QRNReal3D;
using namespace Primitives;

// A solid of a kind no insertion knows.
struct Stranger : QRNSolid
{
  // The members do as little as the abstract base allows, since only the type code matters for the
  // refusal.
  explicit Stranger(QRNSkinParameters* p) : QRNSolid(p, QRNGeometricalObject::Type(100000018)) {}
  Stranger* copy() const override { return new Stranger(*this); }
  bool saveGeometry(std::FILE*) const override { return true; }
  void computeBoundingBox() override {}
  void move(const QRNReal3D&) override {}
  void rotate(const QRNMatrix3D&) override {}
  void scale(double) override {}
};

TEST(SkinSolids, EachKindOwnsItsSewnFacesWithTheSolidsArea)
{
  // The number of sides is a double so that it can enter the area products; it is cast back for
  // the constructor.
  const double s = 1.0, n = 6, h = 2.0;
  const double hexagon = 1.5 * std::sqrt(3.0) * s * s;
  // Frustum 2 x 1 below, 1 x 0.5 above, height 1.
  const double slantX = std::hypot(0.5, 1.0), slantY = std::hypot(0.25, 1.0);
  // The sides along x lean in y and so take slantY, while those along y take slantX. With 1.031
  // and 1.118 the sum is 2.5 + 3.092 + 1.677 = 7.27.
  const double frustum = 2 + 0.5 + 2 * 0.5 * (2 + 1) * slantY + 2 * 0.5 * (1 + 0.5) * slantX;
  struct Row
  {
    const char* name;
    std::function<QRNSolid*(QRNSkin&)> make;
    // The total surface including the end faces. For the torus it is 4 pi^2 R r with R = 1.25, so
    // the 1.0 given to the constructor is the radius of the hole and the tube's 0.25 comes on top.
    double area;
  } rows[] = {
      {"prism", [&](QRNSkin& k) { return new QRNPrism(&k, s, int(n), h, P(0, 0, 0), kIdentity, true, true); },
       n * s * h + 2 * hexagon},
      {"pyramid frustum",
       [](QRNSkin& k) { return new QRNPyramid(&k, 1.0, 0.5, 2.0, 1.0, 1.0, P(1, 1, 1), kIdentity, true, true); },
       frustum},
      {"cylinder",
       [](QRNSkin& k) { return new QRNSolidCylinder(&k, 0.5, 1.0, P(0, 0, 0), kIdentity, true, true); },
       2 * M_PI * 0.5 * 1.0 + 2 * M_PI * 0.25},
      {"sphere", [](QRNSkin& k) { return new QRNSolidSphere(&k, P(0, 0, 1), 0.5); }, 4 * M_PI * 0.25},
      {"cone",
       [](QRNSkin& k) {
         // Both radii are equal at each end and there is no tilt, so the area is that of a plain
         // frustum: pi * 1.5 * 1.118 for the side and pi * (1 + 0.25) for the caps.
         return new QRNSolidCone(&k, 1.0, 1.0, 0.5, 0.5, P(0, 0, 0), 1.0, kIdentity, 0.0, 0.0, true, true);
       },
       M_PI * 1.5 * std::hypot(0.5, 1.0) + M_PI * 1.25},
      {"torus", [](QRNSkin& k) { return new QRNTorus(&k, P(0, 0, 0), 1.0, 0.25, kIdentity); },
       4 * M_PI * M_PI * 1.25 * 0.25},
      {"complex solid of a cube's faces",
       [](QRNSkin& k) {
         // The corners of each face are ordered so that its normal points out of the cube: o, y, x
         // + y, x turns from y to x and so faces down.
         const P o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
         std::vector<QRNSurface*> faces;
         for (const std::vector<P>& f : {std::vector<P>{o, y, x + y, x}, {z, z + x, z + x + y, z + y},
                                         {o, x, x + z, z}, {y, y + z, y + z + x, y + x}, {o, z, z + y, y},
                                         {x, x + y, x + y + z, x + z}}) {
           auto* polygon = new QRNPolygon(&k, f);
           polygon->init(true);
           faces.push_back(polygon);
         }
         return new QRNComplexSolid(&k, faces);
       },
       6.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QRNSkin skin;
    // Inserted before and not sewn: it must stay waiting.
    QRNPatch* waiting = skin.insPolygon({P(5, 5, 5), P(6, 5, 5), P(6, 6, 5)}, 1);
    ASSERT_NE(waiting, nullptr);
    QRNSkinSolid* solid = skin.insSolid(row.make(skin), 7);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->getGroup(), 7);
    EXPECT_TRUE(skin.getSolidList().contains(solid));
    ASSERT_FALSE(solid->getPatches().empty());
    for (QRNPatch* p : solid->getPatches()) {
      // The faces are sewn already but belong to the solid alone, so they may appear neither among
      // the skin's sewn patches nor among the waiting ones.
      EXPECT_FALSE(skin.getPatchList().contains(p));
      EXPECT_FALSE(skin.getTempPatchList().contains(p));
      // Patches and surfaces must both refer to the skin that took the solid, not to any other
      // used while building it.
      EXPECT_EQ(p->getParameters(), &skin);
      EXPECT_EQ(p->surface->getParameters(), &skin);
    }
    EXPECT_TRUE(skin.getTempPatchList().contains(waiting));
    // Only the triangle from above is left, so no face of the solid slipped into the waiting list.
    EXPECT_EQ(skin.getTempPatchList().size(), 1u);
    // The 1.5 percent covers the facets of the round kinds; the flat ones come out closer.
    EXPECT_NEAR(area(solid->getPatches()), row.area, 0.015 * row.area);
    // Closed: every edge of the faces bounds two of them.
    for (QRNPatch* p : solid->getPatches())
      for (QRNEdge* e : p->getBoundary())
        EXPECT_EQ(e->incPatches.size(), 2u);
  }
}

TEST(SkinSolids, UnknownKindIsRefusedAndTheDescriptionLeadsWithTheGroup)
{
  QRNSkin skin;
  EXPECT_EQ(skin.insSolid(nullptr, 1), nullptr);
  // This solid lives on the stack, so a refused insertion must leave it to the caller and not
  // delete it.
  Stranger stranger(&skin);
  EXPECT_EQ(skin.insSolid(&stranger, 1), nullptr);
  // Neither refusal may leave an entry behind in the list of solids.
  EXPECT_TRUE(skin.getSolidList().isEmpty());

  QRNSkinSolid* solid = skin.insSolid(new QRNSolidSphere(&skin, P(0, 0, 0), 1.0), 3);
  ASSERT_NE(solid, nullptr);
  std::ostringstream out;
  solid->getHTMLInfo(out);
  std::ostringstream own;
  // The solid's own text is written separately, so the test fixes only the heading and the group
  // line before it, not the wording for a sphere.
  solid->getSolid()->getHTMLInfo(own);
  EXPECT_EQ(out.str(), "<h2>Solid</h2>Group: 3<br />" + own.str());
}

}  // namespace
