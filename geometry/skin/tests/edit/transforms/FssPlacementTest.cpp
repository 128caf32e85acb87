// FSS layouts of moved patches: moved with the patch when the scale stays
// 1, laid out again (under the caller's progress for the element move)
// when it changes; the orientation turns with the matrix either way.

#include "TransformFixture.h"

#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNPatch.h>

#include <gtest/gtest.h>

using namespace SkinTransformTest;

namespace {

TEST(FssPlacement, MovedOrLaidOutAgainByTheScale)
{
  const QRNMatrix3D quarterTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
  const struct
  {
    const char* name;
    bool elements;
    double s;
    bool cancelled;
    double ratio;  // cells after over cells before
  } cases[] = {
      {"skin, no scale", false, 1.0, false, 1.0},
      {"skin, scale 2", false, 2.0, false, 4.0},
      {"elements, no scale, cancelled", true, 1.0, true, 1.0},
      {"elements, scale 2", true, 2.0, false, 4.0},
      {"elements, scale 2, cancelled", true, 2.0, true, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QRNSkin skin;
    skin.insPolygon(square(P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)), 1);
    QRNComputation sewing;
    skin.glueAll(sewing, nullptr, nullptr, false);
    QRNPatch* patch = skin.getPatchList().front();
    patch->fss = new QRNFSS(&skin);
    patch->fss->surface = patch->surface;
    QRNReal3D along(1, 0, 0);
    ASSERT_EQ(patch->fss->compute(FSS_VERSOR, along, 0.5, 0.5, sewing), 0);
    const double before = static_cast<double>(patch->fss->parameterPositions.size());
    ASSERT_GT(before, 40.0);
    QRNComputation progress;
    if (c.cancelled)
      progress.cancel();
    QRNPatch* moved = patch;
    if (c.elements) {
      ASSERT_TRUE(skin.moveSkinElements({patch}, {}, {}, P(1, 1, 0), quarterTurn, P(), c.s, progress));
      ASSERT_EQ(skin.getPatchList().size(), 1u);
      moved = skin.getPatchList().front();
      ASSERT_NE(moved, patch);
    } else {
      skin.moveSkin(P(1, 1, 0), quarterTurn, P(), c.s);
    }
    ASSERT_NE(moved->fss, nullptr);
    EXPECT_EQ(moved->fss->surface, moved->surface);
    EXPECT_NEAR(moved->fss->orientation.y, 1.0, 1e-12);
    const double after = static_cast<double>(moved->fss->parameterPositions.size());
    EXPECT_NEAR(after, c.ratio * before, 0.15 * c.ratio * before + 0.5);
  }
}

}  // namespace
