/*
 * Checks a skin's mesh against horizontal planes: the ground, the top and bottom of a layer, and a
 * list of aperture planes. Each table row builds a small mesh in a fresh MeshSkin and states the
 * verdict expected from the check. The elements are put into group, edge and patch meshes in turn,
 * because a check has to look at all of these places. Heights are z coordinates, and the verdict
 * depends on whether an element stays clear of a plane, touches it, lies in it or crosses it.
 */
#include "MeshQueryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using P = QRNReal3D;

TEST(LayerCheckTest, EmptySkinPassesEveryCheck)
{
  QRNSkin skin;
  EXPECT_TRUE(skin.checkGround());
  for (bool strict : {false, true}) {
    EXPECT_TRUE(skin.checkMultilayerConsistencyAtTop(1.0, strict));
    EXPECT_TRUE(skin.checkMultilayerConsistencyAtBottom(1.0, strict));
  }
  const double planes[] = {0.0, 1.0};
  EXPECT_TRUE(skin.checkApertureConsistency(2, planes));
  // With a count of 0 the null plane array must not be read.
  EXPECT_TRUE(skin.checkApertureConsistency(0, nullptr));
}

TEST(LayerCheckTest, Ground)
{
  // The tolerance comes from a default skin, and a height of t / 2 therefore counts as on the
  // ground.
  const double t = QRNSkin().getMeshTolerance();
  struct Case
  {
    const char* name;
    std::function<void(MeshSkin&)> build;
    bool passes;
  };
  // A wire may end on the ground, but that end must not be shared with a second wire. Lying on the
  // ground fails for wires and triangles alike, while a triangle standing on one side, with two
  // corners at z = 0, passes. Anything reaching below fails.
  const Case cases[] = {
      {"vertical wire down to the ground", [](MeshSkin& m) { m.groupWire(1, P(0, 0, 1), P(0, 0, 0)); }, true},
      {"ground end shared by a second wire",
       [](MeshSkin& m) {
         m.groupWire(1, P(0, 0, 1), P(0, 0, 0));
         m.groupWire(1, P(0, 0, 0), P(0, 1, 1));
       },
       false},
      {"wire lying on the ground", [](MeshSkin& m) { m.groupWire(1, P(0, 0, 0), P(1, 0, 0)); }, false},
      {"wire reaching below", [](MeshSkin& m) { m.groupWire(1, P(0, 0, 1), P(0, 0, -0.1)); }, false},
      {"triangle within the tolerance above",
       [t](MeshSkin& m) { m.groupElement(1, {P(0, 0, t / 2), P(1, 0, t / 2), P(0, 1, t / 2)}); }, false},
      {"triangle with two ground vertices",
       [](MeshSkin& m) { m.groupElement(1, {P(0, 0, 0), P(1, 0, 0), P(0, 0, 1)}); }, true},
      {"quadrilateral dipping below",
       [](MeshSkin& m) { m.groupElement(1, {P(0, 0, 1), P(1, 0, 1), P(1, 0, -1), P(0, 0, -1)}); }, false},
  };
  for (const Case& c : cases) {
    MeshSkin m;
    c.build(m);
    EXPECT_EQ(m.skin.checkGround(), c.passes) << c.name;
  }
  // The plane follows the ground height.
  MeshSkin raised;
  // This wire passes with the ground at 0, as in the first row. Raising the ground to 0.5 puts its
  // lower end half a unit underneath.
  raised.groupWire(1, P(0, 0, 1), P(0, 0, 0));
  raised.skin.setGroundHeight(0.5);
  EXPECT_FALSE(raised.skin.checkGround());
}

TEST(LayerCheckTest, TopAndBottomOfALayer)
{
  struct Case
  {
    const char* name;
    std::function<void(MeshSkin&)> build;
    // Strict differs from non-strict only for an element lying in the plane: strict refuses it,
    // non-strict accepts it. Going beyond the plane fails both, and touching it with one corner
    // passes both.
    bool top, topStrict, bottom, bottomStrict;  // planes at z = 1 and z = 0
  };
  const Case cases[] = {
      {"quadrilateral in the top plane",
       [](MeshSkin& m) { m.groupElement(1, {P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)}); }, true, false, true,
       true},
      {"triangle in the bottom plane",
       [](MeshSkin& m) { m.groupElement(1, {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}); }, true, true, true, false},
      {"wire in the top plane", [](MeshSkin& m) { m.groupWire(2, P(0, 0, 1), P(1, 0, 1)); }, true, false, true,
       true},
      {"triangle touching the top with one corner",
       [](MeshSkin& m) { m.groupElement(1, {P(0, 0, 1), P(1, 0, 0.5), P(0, 1, 0.5)}); }, true, true, true, true},
      {"edge wire rising above the top",
       [](MeshSkin& m) { m.wire(m.edge(3, P(0, 0, 0.5), P(0, 0, 2))->mesh, P(0, 0, 0.5), P(0, 0, 2)); }, false,
       false, true, true},
      {"patch element below the bottom",
       [](MeshSkin& m) {
         QRNPatch* p = m.patch(4, {P(0, 0, -1), P(1, 0, -1), P(1, 1, -1)});
         // The element goes into the patch's own mesh, at z = -1. It is below the top, so only the
         // bottom checks refuse it.
         m.element(p->mesh, {P(0, 0, -1), P(1, 0, -1), P(1, 1, -1)});
       },
       true, true, false, false},
  };
  for (const Case& c : cases) {
    MeshSkin m;
    c.build(m);
    EXPECT_EQ(m.skin.checkMultilayerConsistencyAtTop(1.0, false), c.top) << c.name;
    EXPECT_EQ(m.skin.checkMultilayerConsistencyAtTop(1.0, true), c.topStrict) << c.name;
    EXPECT_EQ(m.skin.checkMultilayerConsistencyAtBottom(0.0, false), c.bottom) << c.name;
    EXPECT_EQ(m.skin.checkMultilayerConsistencyAtBottom(0.0, true), c.bottomStrict) << c.name;
  }
}

TEST(LayerCheckTest, Apertures)
{
  const double one[] = {1.0};
  const double two[] = {0.0, 1.0};
  struct Case
  {
    const char* name;
    std::function<void(MeshSkin&)> build;
    // The number of entries behind planes; it has to match the array, 1 for one and 2 for two.
    int m;
    const double* planes;
    bool passes;
  };
  // A triangle with all three corners at height z, so it lies wholly in a plane or wholly off it.
  auto flatIn = [](MeshSkin& m, int group, double z) {
    m.groupElement(group, {P(0, 0, z), P(1, 0, z), P(0, 1, z)});
  };
  const Case cases[] = {
      {"aperture in its plane",
       [&](MeshSkin& m) {
         flatIn(m, 1, 1.0);
         m.skin.setGroupName(1, "Aperture");
       },
       1, one, true},
      {"aperture in the second plane",
       [&](MeshSkin& m) {
         // Matches the second entry, 1.0: lying in one of the planes is enough, whichever it is.
         flatIn(m, 1, 1.0);
         m.skin.setGroupName(1, "Aperture");
       },
       2, two, true},
      {"aperture off every plane",
       [&](MeshSkin& m) {
         flatIn(m, 1, 0.5);
         m.skin.setGroupName(1, "Aperture");
       },
       1, one, false},
      {"aperture with no planes",
       [&](MeshSkin& m) {
         // Without planes there is nowhere an aperture could lie, so its mere presence fails,
         // while a skin without apertures passes.
         flatIn(m, 1, 1.0);
         m.skin.setGroupName(1, "Aperture");
       },
       0, nullptr, false},
      {"no aperture group and no planes", [&](MeshSkin& m) { flatIn(m, 1, 1.0); }, 0, nullptr, true},
      {"other group in a plane", [&](MeshSkin& m) { flatIn(m, 1, 1.0); }, 1, one, false},
      {"lower-case name is no aperture",
       [&](MeshSkin& m) {
         // The name is compared with its case. This group counts as an ordinary one, and ordinary
         // elements may not lie in an aperture plane.
         flatIn(m, 1, 1.0);
         m.skin.setGroupName(1, "aperture");
       },
       1, one, false},
      {"patch element straddling a plane, aperture group",
       [](MeshSkin& m) {
         // One corner at 0.5 and two at 1.5 let the plane z = 1 pass between the corners without
         // touching any. An aperture fails because it does not lie in the plane; in the next row
         // an ordinary element fails because it crosses it.
         QRNPatch* p = m.patch(2, {P(0, 0, 0.5), P(1, 0, 1.5), P(0, 1, 1.5)});
         m.element(p->mesh, {P(0, 0, 0.5), P(1, 0, 1.5), P(0, 1, 1.5)});
         m.skin.setGroupName(2, "Aperture");
       },
       1, one, false},
      {"patch element straddling a plane, other group",
       [](MeshSkin& m) {
         QRNPatch* p = m.patch(2, {P(0, 0, 0.5), P(1, 0, 1.5), P(0, 1, 1.5)});
         m.element(p->mesh, {P(0, 0, 0.5), P(1, 0, 1.5), P(0, 1, 1.5)});
       },
       1, one, false},
      {"patch of a missing group in a plane",
       [](MeshSkin& m) {
         QRNPatch* p = m.patch(9, {P(0, 0, 1), P(1, 0, 1), P(0, 1, 1)});
         m.element(p->mesh, {P(0, 0, 1), P(1, 0, 1), P(0, 1, 1)});
         // The patch now names a group the skin does not have. Its elements are then judged like
         // those of an ordinary group: refused in the plane at z = 1, accepted at z = 2 in the
         // next row.
         p->group = 60;
       },
       1, one, false},
      {"patch of a missing group off the planes",
       [](MeshSkin& m) {
         QRNPatch* p = m.patch(9, {P(0, 0, 2), P(1, 0, 2), P(0, 1, 2)});
         m.element(p->mesh, {P(0, 0, 2), P(1, 0, 2), P(0, 1, 2)});
         p->group = 60;
       },
       1, one, true},
      {"aperture wire of an edge in its plane",
       [](MeshSkin& m) {
         // Wires of an edge mesh follow the aperture rule too, by the name of the edge's group.
         m.wire(m.edge(5, P(0, 0, 1), P(1, 0, 1))->mesh, P(0, 0, 1), P(1, 0, 1));
         m.skin.insGroup(5);
         m.skin.setGroupName(5, "Aperture");
       },
       1, one, true},
  };
  for (const Case& c : cases) {
    MeshSkin m;
    c.build(m);
    EXPECT_EQ(m.skin.checkApertureConsistency(c.m, c.planes), c.passes) << c.name;
  }
}

}  // namespace
