// The swath merger on a real context: two overlapping swaths of uniform
// grey, one of each family, seen through identity matrices (world = view).
#include <TestSupport/GLTest.h>
#include "PlanViewSupport.h"

#include <CoreRT/CScanGL.h>
#include <CoreRT/Swath.h>
#include <CoreRT/SwathMerger.h>

#include <Framework/Objects/VStyle.h>

#include <glm/mat4x4.hpp>

using CoreRT::Swath;
using CoreRT::SwathMerger;
using TestSupport::Rgba;

namespace {

class Merger : public TestSupport::GLTest {
protected:
    void SetUp() override
    {
        TestSupport::GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        renderer.setProjection(glm::dmat4(1.0));
        renderer.setModelView(glm::dmat4(1.0));
    }
    OpenGL::Renderer renderer;
};

// A two-channel swath of grey g over x0..x1, y -0.5..0.5.
std::shared_ptr<Swath> greySwath(double x0, double x1, double g)
{
    auto field = scenes::planGrid(2, 2, x0, x1 - x0, -0.5, 1.0, [&](int, int) { return g; });
    CoreRT::CScanGL scan;
    scan.setContrastRange(0.0, 0.5);
    scan.update(&field);
    auto swath = std::make_shared<Swath>();
    swath->create(0, &scan, OpenGL::Color::white());
    return swath;
}

int byteOf(double v) { return static_cast<int>(v * 255.0 + 0.5); }

}  // namespace

TEST_F(Merger, OverlapTakesSevenTenthsOfTheBrighterAndAreasOfOneFamilyKeepTheirColour)
{
    SwathMerger merger;
    ASSERT_TRUE(merger.init());
    EXPECT_FALSE(merger.isMerged());
    // Amplitudes 0.1 and 0.3 in (0, 0.5): greys 0.2 and 0.6.
    merger.mergeTSwaths({greySwath(-0.8, 0.2, 0.1)});
    merger.mergeLSwaths({greySwath(-0.2, 0.8, 0.3)});
    ASSERT_TRUE(merger.isMerged());

    TestSupport::Target target(renderer, 200, 200);
    ASSERT_TRUE(target.isReady());
    target.clear(0.0f, 0.0f, 1.0f, 1.0f);
    merger.draw(&renderer);
    target.grab();

    const Rgba onlyT{byteOf(0.2), byteOf(0.2), byteOf(0.2), 255};
    const Rgba both{byteOf(0.3 * 0.2 + 0.7 * 0.6), byteOf(0.48), byteOf(0.48), 255};
    const Rgba onlyL{byteOf(0.6), byteOf(0.6), byteOf(0.6), 255};
    const Rgba background{0, 0, 255, 255};
    // View x -1..1 is pixels 0..200: T covers 20..120, L 80..180; y 50..150.
    EXPECT_PRED3(TestSupport::near, target.at(40, 100), onlyT, 3);
    EXPECT_PRED3(TestSupport::near, target.at(100, 100), both, 3);
    EXPECT_PRED3(TestSupport::near, target.at(160, 100), onlyL, 3);
    // Uncovered: transparent in the merged picture, so the view shows.
    EXPECT_EQ(target.at(5, 100), background);
    EXPECT_EQ(target.at(100, 20), background);
    EXPECT_EQ(target.at(195, 195), background);

    const auto output = TestSupport::readTexture(merger.output()->id(), 512, 512);
    EXPECT_EQ(output[(size_t(256) * 512 + 10) * 4 + 3], 0);     // x = -0.96: nothing
    EXPECT_EQ(output[(size_t(256) * 512 + 256) * 4 + 3], 255);  // x = 0: both

    merger.unmergeSwaths();
    EXPECT_FALSE(merger.isMerged());
}

TEST_F(Merger, OneFamilyAloneAndTheOutline)
{
    SwathMerger merger;
    ASSERT_TRUE(merger.init());
    merger.mergeTSwaths({greySwath(-0.8, 0.2, 0.1)});
    merger.mergeLSwaths({});  // no points: the L family stays without mesh
    EXPECT_EQ(merger.lMesh(), nullptr);
    VStyle style;
    style.setBaseColor(OpenGL::Color(1.0f, 1.0f, 0.0f, 1.0f));
    style.setPenSize(3.0f);
    merger.setBorders({{0.5, -0.9, 0}, {0.5, 0.9, 0}}, style);

    TestSupport::Target target(renderer, 200, 200);
    ASSERT_TRUE(target.isReady());
    target.clear(0.0f, 0.0f, 0.0f, 1.0f);
    merger.draw(&renderer);
    target.grab();
    EXPECT_PRED3(TestSupport::near, target.at(40, 100), (Rgba{byteOf(0.2), byteOf(0.2), byteOf(0.2), 255}), 3);
    EXPECT_EQ(target.at(160, 100), (Rgba{0, 0, 0, 255}));
    EXPECT_PRED3(TestSupport::near, target.at(150, 100), (Rgba{255, 255, 0, 255}), 3);  // the outline

    // Merging again keeps the old mesh when the new swaths give no points.
    const auto mesh = merger.tMesh();
    merger.mergeTSwaths({std::make_shared<Swath>()});
    EXPECT_EQ(merger.tMesh(), mesh);
}

TEST_F(Merger, DrawingBeforeInitDrawsNothing)
{
    SwathMerger merger;
    merger.mergeTSwaths({greySwath(-0.8, 0.2, 0.1)});
    TestSupport::Target target(renderer, 20, 20);
    ASSERT_TRUE(target.isReady());
    target.clear(0.0f, 0.0f, 0.0f, 1.0f);
    merger.draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(6, 10), (Rgba{0, 0, 0, 255}));
}
