// The skin solid: drawing through its own painter, the box of its solid, and
// the solid owned through copies.
#include <SkinForge/QRNSkinSolid.h>

#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNPrism.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSolidSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace skin_solid_test {

class RecordingPainter : public QRNPainter
{
public:
  void draw(QRNPaintSetting* object) override { calls.push_back({0, object}); }
  void basicDraw(QRNPaintSetting* object) override { calls.push_back({1, object}); }
  std::vector<std::pair<int, QRNPaintSetting*>> calls;
};

TEST(SkinSolidTest, DrawsThroughItsOwnPainterOnly)
{
  QRNSkinParameters record;
  QRNSkinSolid solid(&record);
  EXPECT_EQ(solid.getType(), 200000004);
  solid.draw();
  solid.basicDraw();
  RecordingPainter painter;
  QRNSkinSolid::painter = &painter;
  solid.draw();
  solid.basicDraw();
  QRNSkinSolid::painter = nullptr;
  ASSERT_EQ(painter.calls.size(), 2u);
  EXPECT_EQ(painter.calls[0], std::make_pair(0, static_cast<QRNPaintSetting*>(&solid)));
  EXPECT_EQ(painter.calls[1], std::make_pair(1, static_cast<QRNPaintSetting*>(&solid)));
}

void expectNear(const QRNReal3D& a, const QRNReal3D& b)
{
  EXPECT_NEAR(a.x, b.x, 1e-15);
  EXPECT_NEAR(a.y, b.y, 1e-15);
  EXPECT_NEAR(a.z, b.z, 1e-15);
}

TEST(SkinSolidTest, TheBoxIsTheSolidsAndTheSolidIsOwned)
{
  QRNSkinParameters record;
  QRNSkinSolid solid(&record);
  EXPECT_TRUE(solid.getBox().isEmpty());

  auto* prism = new QRNPrism(&record, std::sqrt(2.0), 4, 3.0, QRNReal3D(1, 0, 0), QRNMatrix3D(), true, true);
  prism->computeBoundingBox();
  solid.setSolid(prism);
  solid.setGroup(3);
  QRNBox box = solid.getBox();
  expectNear(box.min, QRNReal3D(0, -1, 0));
  expectNear(box.max, QRNReal3D(2, 1, 3));

  std::unique_ptr<QRNSkinSolid> copy(new QRNSkinSolid(solid));
  ASSERT_NE(copy->getSolid(), nullptr);
  EXPECT_EQ(copy->getSolid(), solid.getSolid());
  EXPECT_EQ(copy->getGroup(), 3);

  // Replacing the original's solid leaves the copy's intact.
  auto* sphere = new QRNSolidSphere(&record, QRNReal3D(0, 0, 0), 1.0);
  sphere->computeBoundingBox();
  solid.setSolid(sphere);
  expectNear(solid.getBox().max, QRNReal3D(1, 1, 1));
  expectNear(copy->getBox().max, QRNReal3D(2, 1, 3));

  QRNSkinSolid assigned(&record);
  assigned = *copy;
  copy.reset();
  ASSERT_NE(assigned.getSolid(), nullptr);
  EXPECT_EQ(assigned.getSolid()->getType(), 100000022);
  expectNear(assigned.getBox().min, QRNReal3D(0, -1, 0));
}

}  // namespace skin_solid_test
