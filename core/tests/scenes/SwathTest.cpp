// Swaths built from the plan-view renderer: layer depth, values, colours
// and outline.
#include "PlanViewSupport.h"

#include <CoreRT/CScanGL.h>
#include <CoreRT/Swath.h>

#include <Framework/Objects/VGroup.h>
#include <Framework/Objects/VMesh.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/Objects/VSplineStrip.h>

#include <gtest/gtest.h>

using CoreRT::CScanGL;
using CoreRT::Swath;

namespace {

// Unwraps the swath's drawing group. The cast is unchecked, so it holds only while getGeometry()
// returns a VGroup. The tests rely on the order of the objects: the mesh or strip first, the
// outline, if there is one, second.
std::vector<std::shared_ptr<VObject>> objectsOf(const Swath& swath)
{
    return std::static_pointer_cast<VGroup>(swath.getGeometry())->objects();
}

}  // namespace

TEST(Swath, LayerDepthFollowsTheIndex)
{
    // The depth is -(index + 1) / 1000, so index 0 already lies below the plane z = 0 and a higher
    // index lies deeper: 998 gives -999 / 1000 = -0.999.
    const struct {
        unsigned int index;
        double z;
    } table[] = {{0, -0.001}, {1, -0.002}, {998, -0.999}, {999, -1}, {1999, -2}};
    for (const auto& row : table) {
        auto field = scenes::planGrid(3, 4, 0, 1, 0, 1, [](int, int) { return 0.1; });
        CScanGL scan;
        scan.update(&field);
        Swath swath;
        swath.create(row.index, &scan, OpenGL::Color::red());
        // The scan's own vertices are read here after create(), so the depth has to be written
        // back into the scan as well as into the swath's borders.
        for (const auto& v : scan.vertices())
            EXPECT_DOUBLE_EQ(v.z, row.z) << row.index;
        for (const auto& p : swath.borders())
            EXPECT_DOUBLE_EQ(p.z, row.z) << row.index;
    }
}

TEST(Swath, SeveralChannelsGiveAMeshAndItsOutline)
{
    auto field = scenes::planGrid(3, 4, 10, 1, 20, 1, [](int i, int j) { return 0.1 * (i + j); });
    CScanGL scan;
    scan.setArray(2);
    scan.setContrastRange(0.0, 1.0);
    scan.update(&field);
    Swath swath;
    EXPECT_EQ(swath.arrayId(), -1);
    swath.create(0, &scan, OpenGL::Color::red());
    EXPECT_EQ(swath.arrayId(), 2);
    EXPECT_EQ(swath.channelCount(), 3);
    EXPECT_EQ(swath.dataSize(), 12);
    EXPECT_FALSE(swath.getGeometry()->isSelectionEnabled());

    const auto objects = objectsOf(swath);
    ASSERT_EQ(objects.size(), 2u);
    // A wrong type must end the test here, because the static cast below would otherwise treat
    // another object as a mesh.
    ASSERT_EQ(objects[0]->type(), VObject::MeshType);
    ASSERT_EQ(objects[1]->type(), VObject::PolyLineType);
    const auto& colours = std::static_pointer_cast<VMesh>(objects[0])->vertexColors();
    ASSERT_EQ(colours.size(), 12u);
    // Colours run channel by channel within a sweep, so the index is 1 + 3 * 2 = 7. Its value 0.1
    // * (1 + 2) = 0.3 passes unchanged through the range 0..1.
    EXPECT_NEAR(colours[1 + 3 * 2].r, 0.3, 1e-4);  // channel 1, sweep 2
    EXPECT_EQ(objects[1]->color(), OpenGL::Color::red());
    EXPECT_EQ(swath.borders(), scan.borders());
    EXPECT_EQ(swath.boundingBox().min, glm::dvec3(10, 20, -0.001)) << "index 0 lies at -0.001";
    EXPECT_EQ(swath.boundingBox().max, glm::dvec3(13, 22, -0.001));
}

TEST(Swath, ContrastRecolours)
{
    Swath swath;
    auto field = scenes::planGrid(3, 1, 0, 1, 0, 1, [](int, int) { return 0.0; });
    CScanGL scan;
    scan.update(&field);
    swath.create(0, &scan, OpenGL::Color::red());
    swath.setValues({-1.0f, 0.5f, 2.0f});
    // Fetched once and read after every later change, so recolouring must act on this same mesh
    // and not put a new one in the group.
    const auto mesh = std::static_pointer_cast<VMesh>(objectsOf(swath)[0]);

    swath.updateContrastRange(0.0f, 1.0f);
    EXPECT_EQ(mesh->vertexColors(), (std::vector<glm::vec4>{{0, 0, 0, 1}, {0.5, 0.5, 0.5, 1}, {1, 1, 1, 1}}));
    // A range of no width would divide by zero when scaled; every value turns black instead, even
    // 2.0 above it.
    swath.updateContrastRange(1.0f, 1.0f);
    for (const auto& colour : mesh->vertexColors())
        EXPECT_EQ(colour, glm::vec4(0, 0, 0, 1));
    swath.setValues({});
    swath.updateContrastRange(0.0f, 1.0f);
    EXPECT_TRUE(mesh->vertexColors().empty());
    EXPECT_TRUE(swath.isEmpty());
}

TEST(Swath, ASingleChannelIsAStripWithAColourPerPoint)
{
    auto field = scenes::planGrid(1, 10, 0, 1, 0, 1, [](int, int j) { return 0.05 * j; });
    CScanGL scan;
    scan.setRadarSize(0.6, 0.2);
    scan.setSubsamplingFactor(3);
    scan.setContrastRange(0.0, 1.0);
    scan.update(&field);
    Swath swath;
    swath.create(0, &scan, OpenGL::Color::green());
    const auto objects = objectsOf(swath);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0]->type(), VObject::SplineStripType);
    const auto strip = std::static_pointer_cast<VSplineStrip>(objects[0]);
    EXPECT_EQ(strip->width(), 0.6);
    EXPECT_EQ(strip->centerLine().size(), 4u);  // sweeps 0, 3, 6, 9
    ASSERT_EQ(strip->colors().size(), strip->centerLine().size());
    // Point 3 is sweep 9, hence 0.05 * 9 = 0.45.
    EXPECT_NEAR(strip->colors()[3].r, 0.45, 1e-4);
    EXPECT_EQ(swath.borders(), strip->centerLine());
    EXPECT_EQ(swath.subsamplingFactor(), 3);
    // Four kept sweeps times the factor 3 give 12, not the 10 sweeps of the field.
    EXPECT_EQ(swath.dataSize() * swath.subsamplingFactor(), 12);
}

TEST(Swath, CopiesShareTheDrawingGroup)
{
    Swath a;
    Swath b(a);
    EXPECT_EQ(a.getGeometry(), b.getGeometry());
    b.enableSelection(true);
    // Selected through b and read through a, which works only because the copy holds the same
    // group.
    b.getGeometry()->setSelected(true);
    EXPECT_TRUE(a.isSelected());
    EXPECT_TRUE(a.boundingBox().isEmpty());

    CScanGL noData;
    a.create(0, &noData, OpenGL::Color::red());  // nothing to build from
    EXPECT_TRUE(a.isEmpty());
}
