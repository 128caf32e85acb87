// Patch uses, shells and bodies on polyhedral skins.

#include "ShellFixture.h"

#include <SkinForge/OrientedAngle.h>
#include <SkinForge/QRNBody.h>
#include <SkinForge/QRNShellTreeNode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

std::string printed(const std::function<void(std::FILE*)>& write)
{
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&text, &size);
  // The callback may write any amount, since the memory stream grows as needed. It must leave the
  // stream open, because the close below is what completes the text.
  write(f);
  std::fclose(f);
  std::string out(text, size);
  std::free(text);
  return out;
}

// Gives null when that side of the patch is in no shell, as after the shell holding it has been
// invalidated.
QRNShell* shellOf(QRNPatch* p, bool side) { return p->GetPatchUse(side)->GetShell(); }

} // namespace

TEST(OrientedAngle, SidesOfTheAxisAndDegenerateVectors)
{
  const QRNReal3D z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
  EXPECT_NEAR(orientedAngle(z, x, y), M_PI / 2, 1e-12);      // x -> y is positive about z
  EXPECT_NEAR(orientedAngle(z, x, -y), 3 * M_PI / 2, 1e-12);
  // Equal directions give pi and opposite ones the full 2 pi, so the result is not the plain
  // rotation from the second argument to the third, which would be 0 and pi.
  EXPECT_NEAR(orientedAngle(z, x, x), M_PI, 1e-12);
  EXPECT_NEAR(orientedAngle(z, x, -x), 2 * M_PI, 1e-12);     // clamped cosine
  // A vector of zero length has no direction; the result is expected to be pi, not a NaN from
  // dividing by the length.
  EXPECT_NEAR(orientedAngle(z, QRNReal3D(), y), M_PI, 1e-12);
}


struct CubeShells : ShellFixture, ::testing::Test
{
  // Built while the fixture is constructed, which works because the ShellFixture base is complete
  // before this member. GoogleTest makes a new fixture object for each test, so changes to the
  // faces do not carry over.
  std::vector<QRNPatch*> faces = box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  void build(const std::vector<QRNPatch*>& patches)
  {
    for (QRNPatch* p : patches) {
      // Each side is offered as a starting point. Sides already gathered start no second shell:
      // the cube's twelve calls leave two shells.
      skin.createShell(p->GetPatchUse(true));
      skin.createShell(p->GetPatchUse(false));
    }
  }
};

TEST_F(CubeShells, PolygonNormalsFollowTheWinding)
{
  EXPECT_EQ(faces[0]->surface->normalAt(0, 0), QRNReal3D(0, 0, -1));
  EXPECT_EQ(faces[5]->surface->normalAt(0, 0), QRNReal3D(1, 0, 0));
}

TEST_F(CubeShells, OutwardFacesGiveAnExternalAndAnInternalShell)
{
  build(faces);
  ASSERT_EQ(skin.getShells().size(), 2u);
  // The faces are wound outwards, so the true sides look out of the cube and the false sides look
  // into it.
  QRNShell* outside = shellOf(faces[0], true);
  QRNShell* inside = shellOf(faces[0], false);
  ASSERT_NE(outside, inside);
  for (QRNPatch* p : faces) {
    EXPECT_EQ(shellOf(p, true), outside);
    EXPECT_EQ(shellOf(p, false), inside);
  }
  EXPECT_EQ(outside->GetOrientation(), QRNShell::EXTERNAL);
  EXPECT_EQ(inside->GetOrientation(), QRNShell::INTERNAL);
  EXPECT_TRUE(inside->encloseRegion());

  const QRNReal3D centre(0.5, 0.5, 0.5), far(3, -2, 0.25);
  EXPECT_TRUE(inside->fast_contains(centre));
  EXPECT_FALSE(outside->fast_contains(centre));
  EXPECT_FALSE(inside->fast_contains(far));
  EXPECT_TRUE(outside->fast_contains(far)); // its ray meets nothing

  std::vector<QRNPatch*> listed;
  EXPECT_EQ(inside->patches(listed), 6);

  EXPECT_TRUE(inside->isAdiacent(outside));
  // The caller receives a set allocated on the heap and has to delete it, which the unique_ptr
  // does.
  std::unique_ptr<std::set<QRNShell*>> near(inside->adiacentShells());
  EXPECT_EQ(*near, std::set<QRNShell*>{outside});
  // The two answers differ because each shell has just the other as neighbour: the inside one sees
  // an external shell, the outside one an internal shell.
  EXPECT_FALSE(inside->allAdiacentAreInternal());
  EXPECT_TRUE(outside->allAdiacentAreInternal());

  const QRNBox b = inside->computeBoundingBox(true);
  EXPECT_EQ(b.min, QRNReal3D(0, 0, 0));
  EXPECT_EQ(b.max, QRNReal3D(1, 1, 1));
}

TEST_F(CubeShells, OldShellsTellWhichNewShellsTookTheirUses)
{
  QRNShell oldOutside, oldInside;
  for (QRNPatch* p : faces) {
    oldOutside.AddPatchUse(p->GetPatchUse(true));
    oldInside.AddPatchUse(p->GetPatchUse(false));
  }
  // Invalidating frees the sides, as the null shell below shows, and has to come before build so
  // that the new shells can take them.
  oldOutside.Invalidate();
  oldInside.Invalidate();
  EXPECT_FALSE(oldInside.IsValid());
  EXPECT_EQ(faces[2]->GetPatchUse(false)->GetShell(), nullptr);
  build(faces);
  // The old shells still know which sides they had and answer by the shells those sides are in
  // now. The inside sides went to an internal shell, so there is no new external one to return.
  EXPECT_EQ(oldOutside.newExtShell(), shellOf(faces[0], true));
  EXPECT_EQ(oldInside.newExtShell(), nullptr);
  EXPECT_TRUE(oldInside.allNewAreInternal());
  EXPECT_FALSE(oldOutside.allNewAreInternal());
}

TEST_F(CubeShells, NestedBoxesContainOneAnother)
{
  std::vector<QRNPatch*> inner = box(QRNReal3D(0.25, 0.25, 0.25), QRNReal3D(0.75, 0.75, 0.75));
  build(faces);
  build(inner);
  ASSERT_EQ(skin.getShells().size(), 4u);
  QRNShell* outerInside = shellOf(faces[0], false);
  // The inner box lies within the outer one without touching it, so both of its shells, the one
  // facing out as well as the one facing in, are inside the outer volume.
  QRNShell* innerOutside = shellOf(inner[0], true);
  QRNShell* innerInside = shellOf(inner[0], false);
  EXPECT_TRUE(outerInside->contains(innerOutside));
  EXPECT_TRUE(outerInside->contains(innerInside));
  EXPECT_FALSE(innerInside->contains(outerInside));
  QRNShell empty;
  // A shell without any patch use offers nothing to test and is expected not to be contained.
  EXPECT_FALSE(outerInside->contains(&empty));
}

TEST_F(CubeShells, PrintWritesIndexOrientationAndUses)
{
  QRNShell s;
  s.SetIndex(3);
  s.AddPatchUse(faces[1]->GetPatchUse(false));
  // The minus sign marks the false side, and faces[1] prints as P2. A shell filled by hand with
  // one use prints as (DEG).
  EXPECT_EQ(printed([&](std::FILE* f) { s.print(f); }), "S3 : (DEG)  -P2\n");
  // Releases the side before the local shell is destroyed, since the patch lives on in the
  // fixture.
  s.Invalidate();
}

TEST_F(CubeShells, BodiesTakeTheirShellsFromTheTree)
{
  build(faces);
  QRNShell* outside = shellOf(faces[0], true);
  QRNShell* inside = shellOf(faces[0], false);
  outside->SetIndex(7);
  inside->SetIndex(4);
  QRNShellTreeNode root;
  root.AddChild(new QRNShellTreeNode(outside));
  // A body takes its node's own shell as the containing one and the shells of the node's children
  // as those listed in brackets. The root has no shell, so this body is the unbounded one and
  // prints "S-".
  QRNBody unbounded(&skin, &root);
  QRNShellTreeNode node(inside);
  QRNBody solid(&skin, &node);
  solid.SetIndex(1);
  EXPECT_EQ(unbounded.GetContaining(), nullptr);
  EXPECT_EQ(outside->GetBody(), &unbounded);
  EXPECT_EQ(inside->GetBody(), &solid);
  EXPECT_EQ(printed([&](std::FILE* f) { unbounded.print(f); }), "B0 : S- ( S7 )\n");
  EXPECT_EQ(printed([&](std::FILE* f) { solid.print(f); }), "B1 : S4 ( )\n");
  // Making a body does not compute its box: it is still empty although the shell spans the unit
  // cube.
  EXPECT_TRUE(solid.getBox().isEmpty());
  QRNBody copy(solid);
  EXPECT_EQ(copy.GetContaining(), inside);
  EXPECT_EQ(copy.GetIndex(), 1);
}

TEST(OpenSheet, BothSidesFormOneUndecidedShellListingThePatchOnce)
{
  ShellFixture f;
  const int a = f.vertex(0, 0, 0), b = f.vertex(1, 0, 0), c = f.vertex(1, 1, 0), d = f.vertex(0, 1, 0);
  QRNPatch* p = f.face({a, b, c, d});
  f.skin.createShell(p->GetPatchUse(true));
  f.skin.createShell(p->GetPatchUse(false));
  // The sheet's edges belong to one patch only, and crossing such an edge leads to the patch's
  // other side. The first call therefore gathers both sides and the second adds nothing.
  ASSERT_EQ(f.skin.getShells().size(), 1u);
  QRNShell* s = shellOf(p, true);
  EXPECT_EQ(shellOf(p, false), s);
  EXPECT_FALSE(s->encloseRegion());
  EXPECT_EQ(s->GetOrientation(), QRNShell::DEGENERATE);
  EXPECT_FALSE(s->fast_contains(QRNReal3D(0.5, 0.5, 1)));
  std::vector<QRNPatch*> listed;
  // The shell holds two uses of the patch, but the patch itself is listed once.
  EXPECT_EQ(s->patches(listed), 1);
  EXPECT_EQ(listed[0], p);
}

// Three half-planes around the z axis at 0, 120 and 240 degrees, each with
// its true side facing the next wedge counter-clockwise: leaving a wedge
// across the axis the shell stays in the same wedge.
TEST(RadialNeighbor, FanOfThreePatchesStaysInItsWedge)
{
  ShellFixture f;
  const int o = f.vertex(0, 0, 0), z = f.vertex(0, 0, 1);
  std::vector<QRNPatch*> fan;
  for (int k = 0; k < 3; ++k) {
    const double a = k * 2 * M_PI / 3, c = std::cos(a), s = std::sin(a);
    // Starting with o and z puts the axis first in the loop, so the head tract taken below lies on
    // it. The normal is z crossed with (c, s, 0), that is (-s, c, 0), pointing counter-clockwise.
    fan.push_back(f.face({o, z, f.vertex(c, s, 1), f.vertex(c, s, 0)}));
    const QRNReal3D n = fan.back()->surface->normalAt(0, 0);
    ASSERT_NEAR(n.dot(QRNReal3D(-s, c, 0)), 1.0, 1e-12);
  }
  QRNEdge* axis = f.edges[{o, z}];
  for (int k = 0; k < 3; ++k) {
    QRNTract* t = fan[k]->loops.front()->head;
    ASSERT_EQ(t->edge, axis);
    // The true side of patch k looks at the next patch, whose false side looks back; for k = 2 the
    // index wraps to patch 0. The next line goes the other way: (k + 2) % 3 is the previous patch,
    // so k = 0 gives 2.
    EXPECT_EQ(fan[k]->GetPatchUse(true)->GetRadialNeighbor(t), fan[(k + 1) % 3]->GetPatchUse(false)) << k;
    EXPECT_EQ(fan[k]->GetPatchUse(false)->GetRadialNeighbor(t), fan[(k + 2) % 3]->GetPatchUse(true)) << k;
    // A free edge leads to the other side.
    QRNTract* free = t->next->next;
    EXPECT_EQ(fan[k]->GetPatchUse(true)->GetRadialNeighbor(free), fan[k]->GetPatchUse(false));
  }
  // A tract whose edge does not list the patch has no neighbour.
  QRNTract stranger(f.edges.rbegin()->second, true);
  EXPECT_EQ(fan[0]->GetPatchUse(true)->GetRadialNeighbor(&stranger), nullptr);
}
