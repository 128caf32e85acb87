// The map background drawn: a GeoTIFF made by gdal_translate rendered by the
// update thread and shown where it lies, a new picture asked for only when
// the view moves by more than 5 map units, a switched-off layer drawn
// transparent.
#include <TestSupport/GLTest.h>

#include "MapRasterSupport.h"

#include <CoreRT/Cartography.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/CartographyRenderer.h>

#include <QTemporaryDir>
#include <QThread>

#include <glm/mat4x4.hpp>

#include <chrono>
#include <thread>

using CoreRT::CartographyManager;
using TestSupport::Rgba;

namespace {

// World 0..100 x 0..100 map units around (500000, 5000000) on 100 x 100 pixels.
class MapDraw : public TestSupport::GLTest {
protected:
    void SetUp() override
    {
        TestSupport::GLTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns from that function alone, so it
        // has to be checked here before the set-up goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(maptest::startManager(manager, dir.filePath("cache").toStdString()));
        // Red over x 500020..500060, y 5000020..5000080.
        const std::string file = dir.filePath("ortho.tif").toStdString();
        // The corners are passed as left, top, right, bottom. 40 x 60 pixels over 40 x 60 map
        // units make one raster pixel one unit.
        ASSERT_TRUE(maptest::makeGeoTiff(file, 40, 60, Qt::red, 500020, 5000080, 500060, 5000020, "EPSG:32632"));
        manager.setProjection(32632);
        // openLayer() prints a line for an added layer; capturing it keeps it out of the test's
        // output.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(manager.openLayer(file, "Ortho", false, &id));
        testing::internal::GetCapturedStdout();
        look(0.0, 0.0);
    }
    // Places the view's lower left corner at (500000 + dx, 5000000 + dy). It spans 100 units on a
    // target of 100 pixels, so a pixel x shows map x 500000 + dx + x, and red starts at pixel 20 -
    // dx.
    void look(double dx, double dy)
    {
        renderer.setOrthographicProjection(500000.0 + dx, 500100.0 + dx, 5000000.0 + dy, 5000100.0 + dy, -10.0,
                                           10.0);
        renderer.setModelView(glm::dmat4(1.0));
    }
    // Clears to opaque blue before drawing, so blue in the result means that the map left the
    // pixel transparent. The grabbed picture stays in the target, and callers read further pixels
    // with target.at() without drawing again.
    Rgba drawnAt(TestSupport::Target& target, int x, int y, const CartographyManager::DrawMode& mode)
    {
        target.clear(0, 0, 1, 1);
        manager.draw(&renderer, mode);
        target.grab();
        return target.at(x, y);
    }

    // Declared before the manager and so destroyed after it: the folder with the cache and the
    // raster outlives the manager using it.
    QTemporaryDir dir;
    CartographyManager manager;
    OpenGL::Renderer renderer;
    int id = -1;
};

TEST_F(MapDraw, TheRasterShowsWhereItLiesOverTheBackground)
{
    TestSupport::Target target(renderer, 100, 100);
    ASSERT_TRUE(target.isReady());
    EXPECT_PRED3(TestSupport::near, drawnAt(target, 40, 50, CartographyManager::Synchronous),
                 (Rgba{255, 0, 0, 255}), 2);
    // Pixels 10 and 80 are map x 500010 and 500080, on either side of the red strip from 500020 to
    // 500060.
    EXPECT_PRED3(TestSupport::near, target.at(10, 50), (Rgba{0, 0, 255, 255}), 2) << "transparent outside";
    EXPECT_PRED3(TestSupport::near, target.at(80, 50), (Rgba{0, 0, 255, 255}), 2);
    const CartographyManager::Bounds b = manager.currentBounds();
    EXPECT_NEAR(b.left, 500000.0, 1e-6);
    EXPECT_NEAR(b.top, 5000100.0, 1e-6);
    EXPECT_EQ(manager.currentSize().width, 100);

    // Switched off (opacity 0) the map shows nothing.
    manager.setLayerOpacity(CartographyManager::makeID(id), 0.0);
    // The view has not moved and nothing waits for the thread, so the opacity has to take effect
    // in this very draw.
    EXPECT_PRED3(TestSupport::near, drawnAt(target, 40, 50, CartographyManager::Asynchronous),
                 (Rgba{0, 0, 255, 255}), 2);
    manager.setLayerOpacity(CartographyManager::makeID(id), 1.0);
    EXPECT_PRED3(TestSupport::near, drawnAt(target, 40, 50, CartographyManager::Asynchronous),
                 (Rgba{255, 0, 0, 255}), 2);
}

TEST_F(MapDraw, ANewPictureOnlyWhenACornerMovesMoreThanFiveUnits)
{
    TestSupport::Target target(renderer, 100, 100);
    ASSERT_TRUE(target.isReady());
    drawnAt(target, 0, 0, CartographyManager::Synchronous);
    // The limit itself does not count as a move: (3, 4) is exactly 5 units long and asks for
    // nothing, while 5.0001 does.
    const struct {
        double dx, dy;
        bool asks;
    } moves[] = {{5.0, 0.0, false}, {3.0, 4.0, false}, {0.0, -5.0, false}, {5.0001, 0.0, true}, {0.0, 5.001, true}};
    for (const auto& m : moves) {
        // Back to the start before the next move. After a row that asked, the way back is itself
        // longer than 5 units and brings a new picture; after the others the bounds never left.
        look(0.0, 0.0);
        drawnAt(target, 0, 0, CartographyManager::Synchronous);
        ASSERT_NEAR(manager.currentBounds().left, 500000.0, 1e-6);
        look(m.dx, m.dy);
        drawnAt(target, 0, 0, CartographyManager::Synchronous);
        const CartographyManager::Bounds b = manager.currentBounds();
        // The bounds equal the moved view only if a new picture was made. Otherwise they keep the
        // old corner, at least 3 units off in one direction, far beyond the tolerance.
        EXPECT_EQ(std::abs(b.left - 500000.0 - m.dx) < 1e-6 && std::abs(b.bottom - 5000000.0 - m.dy) < 1e-6, m.asks)
            << m.dx << " " << m.dy;
    }
    // The picture of a moved view follows the map: the red edge 10 units left.
    look(10.0, 0.0);
    // With the view at 500010 the red edge falls on pixel 10, so 14 is red and 6 is not. The
    // picture of the unmoved view, with its edge at pixel 20, would fail here.
    EXPECT_PRED3(TestSupport::near, drawnAt(target, 14, 50, CartographyManager::Synchronous),
                 (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(TestSupport::near, target.at(6, 50), (Rgba{0, 0, 255, 255}), 2);
}

TEST_F(MapDraw, AnAsynchronousRequestIsRenderedByTheThread)
{
    TestSupport::Target target(renderer, 100, 100);
    ASSERT_TRUE(target.isReady());
    look(20.0, 0.0);
    target.clear(0, 0, 1, 1);
    manager.draw(&renderer, CartographyManager::Asynchronous);
    // The newest of several requests is the one rendered.
    look(30.0, 0.0);
    manager.draw(&renderer, CartographyManager::Asynchronous);
    look(40.0, 0.0);
    manager.draw(&renderer, CartographyManager::Asynchronous);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls the bounds without drawing, so no further request is made meanwhile. The loop also
    // ends quietly after ten seconds, which is why the bounds are checked again below.
    while (std::abs(manager.currentBounds().left - 500040.0) > 1e-6 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NEAR(manager.currentBounds().left, 500040.0, 1e-6);
    // Red from x 500020 to 500060 lies in the first 20 pixels now.
    EXPECT_PRED3(TestSupport::near, drawnAt(target, 10, 50, CartographyManager::Asynchronous),
                 (Rgba{255, 0, 0, 255}), 2);
    // The strip's right edge, 500060, is at pixel 20 in this view.
    EXPECT_PRED3(TestSupport::near, target.at(30, 50), (Rgba{0, 0, 255, 255}), 2);
}

}  // namespace
