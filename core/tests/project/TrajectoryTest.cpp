// Assisted trajectories over the engine's trajectory manager, and the core
// library's own survey grid.

#include "ByteText.h"

#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/Grid.h>

#include "GridLineLabel.h"

#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/AssistedTrajectoryManager.h>
#include <AppSteward/GridLine.h>

#include <Framework/Objects/VObjectManager.h>
#include <Framework/Objects/VPoint.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/OpenGL/Renderer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

using namespace CoreRT;
using ProjectTest::hex;

namespace {

std::shared_ptr<VObject> line(std::vector<glm::dvec3> points) { return VPolyLine::New(points); }

class AssistedTrajectoryTest : public ::testing::Test {
protected:
    AppSteward::AssistedTrajectoryManager* manager() { return engine.getAssistedTrajectoryManager(); }

    AppSteward::ApplicationInterface engine;
    OpenGL::Renderer renderer;
    VObjectManager objects{&renderer};
};

}  // namespace

TEST_F(AssistedTrajectoryTest, RecordLayoutAndRoundTrip)
{
    AssistedTrajectory trajectory(manager());
    const std::vector<glm::dvec3> points = {{1.0, 2.0, 0.0}, {11.0, 2.0, 0.5}, {21.0, 3.0, -1.0}};
    trajectory.setReferenceLine(line(points), true);
    trajectory.updateGrid(10.0, 20.0, 0.5, 0.5);

    std::ostringstream out;
    trajectory.toBinary(out);
    const std::string record = out.str();
    ASSERT_EQ(record.size(), 109u);
    EXPECT_EQ(hex(record.substr(0, 8)), "00 00 00 00 00 00 E0 3F") << "T step 0.5";
    EXPECT_EQ(hex(record.substr(16, 8)), "00 00 00 00 00 00 24 40") << "width 10";
    EXPECT_EQ(hex(record.substr(24, 8)), "00 00 00 00 00 00 34 40") << "length 20";
    EXPECT_EQ(hex(record.substr(32, 5)), "01 03 00 00 00") << "flipped, three points";
    double z3 = 0.0;
    std::memcpy(&z3, record.data() + 37 + 2 * 24 + 16, 8);
    EXPECT_EQ(z3, -1.0) << "points in the stored order, not the flipped one";

    AssistedTrajectory back(manager());
    std::istringstream in(record);
    ASSERT_TRUE(back.fromBinary(in, 3));
    EXPECT_EQ(back.tStep(), 0.5);
    EXPECT_EQ(back.lStep(), 0.5);
    EXPECT_EQ(back.width(), 10.0);
    EXPECT_EQ(back.length(), 20.0);
    EXPECT_TRUE(back.isFlipped());
    ASSERT_NE(back.referenceLine(), nullptr);
    EXPECT_EQ(back.referenceLine()->getPoints(), points);

    // Without a reference line: 37 bytes ending in n = 0, read back as none.
    AssistedTrajectory bare(manager());
    std::ostringstream bareOut;
    bare.toBinary(bareOut);
    ASSERT_EQ(bareOut.str().size(), 37u);
    EXPECT_EQ(hex(bareOut.str().substr(32)), "00 00 00 00 00");
    std::istringstream bareIn(bareOut.str());
    ASSERT_TRUE(back.fromBinary(bareIn, 0));
    EXPECT_EQ(back.referenceLine(), nullptr);
    EXPECT_FALSE(back.isFlipped());
}

TEST_F(AssistedTrajectoryTest, DamagedRecordKeepsWhatWasRead)
{
    AssistedTrajectory source(manager());
    source.setReferenceLine(line({{0.0, 0.0, 0.0}, {5.0, 0.0, 0.0}, {9.0, 1.0, 0.0}}), false);
    source.updateGrid(4.0, 8.0, 1.0, 2.0);
    std::ostringstream out;
    source.toBinary(out);
    const std::string record = out.str();

    for (std::size_t size = 0; size < record.size(); ++size) {
        SCOPED_TRACE(size);
        AssistedTrajectory target(nullptr);
        const std::shared_ptr<VObject> before = line({{7.0, 7.0, 7.0}, {8.0, 8.0, 8.0}});
        target.setReferenceLine(before, true);
        std::istringstream in(record.substr(0, size));
        EXPECT_FALSE(target.fromBinary(in, 0));
        EXPECT_EQ(target.referenceLine(), before) << "the reference line is not changed";
        EXPECT_EQ(target.tStep(), size >= 8 ? 1.0 : 0.0) << "fields read before the damage keep their values";
        EXPECT_EQ(target.length(), size >= 32 ? 8.0 : 0.0);
    }

    // A count far beyond the bytes that follow fails where the input ends.
    std::string huge = record.substr(0, 33);
    const std::int32_t count = std::numeric_limits<std::int32_t>::max();
    huge.append(reinterpret_cast<const char*>(&count), 4);
    huge.append(record.substr(37, 48));
    AssistedTrajectory target(nullptr);
    std::istringstream in(huge);
    EXPECT_FALSE(target.fromBinary(in, 0));
    EXPECT_EQ(target.referenceLine(), nullptr);
}

TEST_F(AssistedTrajectoryTest, GridMirroredAsLineObjects)
{
    AssistedTrajectory trajectory(manager());
    EXPECT_EQ(trajectory.updateGrid(), 0) << "no reference line";
    EXPECT_TRUE(trajectory.isEmpty());
    trajectory.setObjectManager(&objects);

    const std::shared_ptr<VObject> reference = line({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}});
    trajectory.setReferenceLine(reference, false);
    objects.addObject(VPoint::New(glm::dvec3(50.0, 50.0, 0.0)));  // gone with the next grid
    // Length 4 by T step 1: five T lines; width 2 by L step 1: three L lines.
    ASSERT_EQ(trajectory.updateGrid(2.0, 4.0, 1.0, 1.0), 8);
    EXPECT_FALSE(trajectory.isEmpty());
    ASSERT_EQ(objects.objectCount(), 9u) << "the reference line and one object per grid line";
    EXPECT_EQ(objects.getObjects().front(), reference);
    const OpenGL::Color darkBlue(0.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(objects.getObjects().back()->color(), darkBlue);
    EXPECT_EQ(trajectory.boundingBox(), glm::box3(glm::dvec3(0.0), glm::dvec3(10.0, 0.0, 0.0)));

    // The T line 1 crosses the reference line one metre from its start.
    const auto grid = manager()->grid();
    EXPECT_EQ(grid.at(1)->points().front().x, 1.0);

    // Flipped, the engine measures from the other end.
    trajectory.setReferenceLine(reference, true);
    trajectory.updateGrid(2.0, 4.0, 1.0, 1.0);
    EXPECT_EQ(manager()->grid().at(1)->points().front().x, 9.0);

    trajectory.setGridColor(OpenGL::Color::red());
    trajectory.setReferenceLineColor(OpenGL::Color::green());
    EXPECT_EQ(objects.getObjects().back()->color(), OpenGL::Color::red());
    EXPECT_EQ(reference->color(), OpenGL::Color::green());

    trajectory.enableSelection(false);
    EXPECT_FALSE(objects.getObjects().back()->isSelectionEnabled());

    trajectory.reset();
    EXPECT_TRUE(trajectory.isEmpty());
    EXPECT_EQ(objects.objectCount(), 9u) << "reset leaves the view's objects";
    EXPECT_EQ(trajectory.referenceLine(), reference);
}

TEST_F(AssistedTrajectoryTest, RereadTrajectoryIsHandedToTheEngineAgain)
{
    AssistedTrajectory first(manager());
    first.setReferenceLine(line({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}}), false);
    first.updateGrid(2.0, 4.0, 1.0, 1.0);
    std::ostringstream out;
    first.toBinary(out);

    // Reading hands nothing to the engine; a trajectory without reference
    // line does not touch the engine's grid either.
    AssistedTrajectory second(manager());
    EXPECT_EQ(second.updateGrid(), 0);
    EXPECT_EQ(manager()->grid().size(), 8u);
    std::istringstream in(out.str());
    ASSERT_TRUE(second.fromBinary(in, 0));
    manager()->setGridParameters(0.0, 0.0, 0.0, 0.0);
    EXPECT_TRUE(manager()->grid().empty());
    EXPECT_EQ(second.updateGrid(), 8);
    EXPECT_EQ(manager()->grid().size(), 8u);
}

TEST_F(AssistedTrajectoryTest, CurrentTrajectoryByKindAndIndex)
{
    AssistedTrajectory trajectory(manager());
    trajectory.setReferenceLine(line({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}}), false);
    // T lines ids 0..4 (index 0..4), L lines ids 5..9 (index 0..4).
    ASSERT_EQ(trajectory.updateGrid(4.0, 4.0, 1.0, 1.0), 10);
    EXPECT_EQ(trajectory.currentTrajectory(), nullptr);

    struct Case {
        bool isT;
        unsigned index;
        unsigned id;
    } cases[] = {{true, 3, 3}, {false, 3, 8}, {false, 0, 5}, {true, 0, 0}};
    for (const Case& c : cases) {
        trajectory.setCurrentTrajectory(c.isT, c.index);
        ASSERT_NE(trajectory.currentTrajectory(), nullptr);
        EXPECT_EQ(trajectory.currentTrajectory()->id(), c.id) << c.isT << " " << c.index;
        EXPECT_EQ(trajectory.currentTrajectory()->isT(), c.isT);
    }
    trajectory.setCurrentTrajectory(true, 42);
    EXPECT_EQ(trajectory.currentTrajectory()->id(), 0u) << "no such line: nothing happens";

    EXPECT_TRUE(trajectory.selectReferenceTrajectory(false));
    EXPECT_EQ(trajectory.currentTrajectory()->id(), 5u);
}

TEST_F(AssistedTrajectoryTest, SelectionFollowsViewAndEngine)
{
    AssistedTrajectory trajectory(manager());
    trajectory.setReferenceLine(line({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}}), false);
    trajectory.updateGrid(2.0, 4.0, 1.0, 1.0);
    trajectory.setCurrentTrajectory(true, 2);

    trajectory.setObjectManager(&objects);
    const std::size_t count = objects.objectCount();
    EXPECT_EQ(count, 9u);
    EXPECT_FALSE(objects.getObjects().front()->isSelectionEnabled()) << "the reference line is not picked";
    trajectory.setObjectManager(&objects);
    EXPECT_EQ(objects.objectCount(), count) << "the same manager twice adds nothing";

    // Engine to view: the current line's object gets selected, and the
    // radar marker appears at the engine's radar position.
    trajectory.refreshSelection(false);
    auto selected = objects.getSelectedObjects();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->getPoints().front(), glm::dvec3(2.0, 0.0, 0.0));
    ASSERT_EQ(objects.objectCount(), count + 1);
    const std::shared_ptr<VObject> marker = objects.getObjects().back();
    EXPECT_EQ(marker->attribute("Name"), "^");
    EXPECT_EQ(marker->color(), OpenGL::Color::yellow());
    EXPECT_EQ(marker->getPoints().front(), glm::dvec3(2.0, 0.0, 0.0));

    // View to engine: another selected line becomes current; the marker moves.
    objects.unselectAll();
    objects.selectObject(objects.getObjects()[7]->id());  // id 6: L line 1
    trajectory.refreshSelection(true);
    ASSERT_NE(trajectory.currentTrajectory(), nullptr);
    EXPECT_EQ(trajectory.currentTrajectory()->id(), 6u);
    EXPECT_EQ(objects.objectCount(), count + 1) << "the old marker was replaced";
    EXPECT_EQ(objects.getObjects().back()->getPoints().front(), glm::dvec3(0.0, 1.0, 0.0));

    // A start offset moves the radar along the line.
    trajectory.setParameters(glm::dvec3(0.5, 0.0, 0.0), true);
    EXPECT_EQ(objects.getObjects().back()->getPoints().front(), glm::dvec3(0.5, 1.0, 0.0));
    bool isT = true, backward = false, modified = true;
    glm::dvec3 origin(9.0);
    EXPECT_EQ(trajectory.getCurrentSwathParameters(false, isT, backward, origin, modified), -1)
        << "nothing recorded on the grid";
    EXPECT_FALSE(isT);
    EXPECT_TRUE(backward);
    EXPECT_EQ(origin, glm::dvec3(0.5, 0.0, 0.0));
    EXPECT_FALSE(trajectory.setParametersToCurrentSwath(origin, false));

    objects.selectObject(objects.getObjects()[1]->id());
    trajectory.setEnabled(false);
    EXPECT_TRUE(objects.getSelectedObjects().empty()) << "switching the marker clears the selection";
    trajectory.refreshSelection(false);
    EXPECT_EQ(objects.objectCount(), count) << "a disabled marker is taken away";
}

TEST_F(AssistedTrajectoryTest, LabelsInTheDistanceUnit)
{
    const AppSteward::GridLine lLine(7, false, 3, DataManager::Position<double>(4.0, 1.5, 0.0), 10.0, {});
    const AppSteward::GridLine tLine(2, true, 2, DataManager::Position<double>(2.25, 9.0, 0.0), 10.0, {});
    EXPECT_EQ(gridLineLabel(lLine, Distance::meters()), "1.50");
    EXPECT_EQ(gridLineLabel(lLine, Distance::feet()), "4.92");
    EXPECT_EQ(gridLineLabel(tLine, Distance::meters()), "2.25") << "a T line is labelled with its x";

    AssistedTrajectory trajectory(manager());
    trajectory.draw(&renderer);
    EXPECT_EQ(renderer.pendingTextCount(), 0u);
    trajectory.setReferenceLine(line({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}}), false);
    trajectory.updateGrid(2.0, 4.0, 1.0, 1.0);
    // The view: 100 pixels a metre, the grid's lines 100 pixels apart.
    renderer.setViewport(0, 0, 1600, 1200);
    renderer.setZoom(100.0);
    renderer.setOrthographicProjection();
    trajectory.draw(&renderer);
    // One label per grid line; T line 0 and L line 0 start at the grid's
    // corner, where one "0.00" stands for both.
    EXPECT_EQ(renderer.pendingTextCount(), 7u);
    renderer.clearTexts();
}

// Seen whole from far, a grid's labels would lie on top of each other: those
// that would cover one already placed are left out, and come back as the view
// zooms in.
TEST_F(AssistedTrajectoryTest, LabelsThatWouldOverlapAreLeftOut)
{
    AssistedTrajectory trajectory(manager());
    trajectory.setReferenceLine(line({{0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}}), false);
    const int lines = trajectory.updateGrid(10.0, 100.0, 1.0, 1.0);
    ASSERT_GT(lines, 100);
    renderer.setViewport(0, 0, 1000, 800);
    struct Case {
        double zoom;  // pixels a metre
        size_t least, most;
    };
    // Labels of four or five characters at 12 pixels: 29 to 36 pixels wide.
    // Close up, every line but one of the two at the corner has its label.
    const size_t all = static_cast<size_t>(lines) - 1;
    for (const Case& c : {Case{2.0, 2, 12}, Case{10.0, 12, 40}, Case{100.0, all, all}}) {
        renderer.setZoom(c.zoom);
        renderer.setOrthographicProjection();
        trajectory.draw(&renderer);
        EXPECT_GE(renderer.pendingTextCount(), c.least) << c.zoom << " pixels a metre";
        EXPECT_LE(renderer.pendingTextCount(), c.most) << c.zoom << " pixels a metre";
        renderer.clearTexts();
    }
}

TEST(AssistedTrajectory, WithoutEngineNothingIsAsked)
{
    AssistedTrajectory trajectory(nullptr);
    trajectory.setReferenceLine(line({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}}), false);
    EXPECT_EQ(trajectory.updateGrid(2.0, 4.0, 1.0, 1.0), 0);
    trajectory.refreshSelection(true);
    trajectory.setCurrentTrajectory(true, 0);
    EXPECT_EQ(trajectory.currentTrajectory(), nullptr);
    EXPECT_FALSE(trajectory.selectReferenceTrajectory(true));
    EXPECT_FALSE(trajectory.restoreOriginalParametersToCurrentSwath());
}

namespace {

typedef DataManager::Position<double> P;

std::vector<glm::dvec3> pointsOf(const CoreRT::GridLine& line) { return line.getPolyLine()->getPoints(); }

}  // namespace

TEST(Grid, LinesFromSeparatedPositions)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const P A(0, 0, 0), B(0, 5, 0), C(2, 0, 0), D(2, 5, 0), E(0, 0, 0), F(4, 0, 0);

    Grid grid;
    grid.create({A, B, P(0, 0, inf), C, D, P(9, 9, nan), E, F, P(0, 0, inf)}, 2.0, 1.5, 5.0, 4.0, 2, 1);
    ASSERT_EQ(grid.getLines().size(), 3u);
    const CoreRT::GridLine& t0 = *grid.getLines()[0];
    const CoreRT::GridLine& t1 = *grid.getLines()[1];
    const CoreRT::GridLine& l2 = *grid.getLines()[2];
    EXPECT_EQ(t0.id(), 0u);
    EXPECT_TRUE(t0.isT());
    EXPECT_EQ(t0.origin(), glm::dvec3(0.0));
    EXPECT_EQ(pointsOf(t0), (std::vector<glm::dvec3>{{0, 0, 0}, {0, 5, 0}}));
    EXPECT_EQ(t1.origin(), glm::dvec3(2.0, 0.0, 0.0));
    EXPECT_EQ(pointsOf(t1), (std::vector<glm::dvec3>{{2, 0, 0}, {2, 5, 0}})) << "a NaN z ends a line too";
    EXPECT_EQ(l2.id(), 2u);
    EXPECT_TRUE(l2.isL());
    EXPECT_EQ(l2.origin(), glm::dvec3(0.0)) << "the first L line";
    EXPECT_EQ(l2.length(), 4.0);
    EXPECT_EQ(pointsOf(l2), (std::vector<glm::dvec3>{{0, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(t0.getPolyLine()->color(), OpenGL::Color(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(l2.getPolyLine()->color(), OpenGL::Color(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(grid.boundingBox(), glm::box3(glm::dvec3(0.0), glm::dvec3(4.0, 5.0, 0.0)));

    // Running out of positions: the list's end ends a line, later lines are empty.
    grid.create({A, B}, 1.0, 1.0, 1.0, 1.0, 1, 2);
    ASSERT_EQ(grid.getLines().size(), 3u);
    EXPECT_EQ(pointsOf(*grid.getLines()[0]).size(), 2u);
    EXPECT_TRUE(pointsOf(*grid.getLines()[2]).empty());
    EXPECT_EQ(grid.getLines()[2]->origin(), glm::dvec3(0.0, 1.0, 0.0));
    EXPECT_TRUE(grid.getLines()[2]->boundingBox().isEmpty());

    // clear keeps the box of the deleted lines until the next create.
    const glm::box3 box = grid.boundingBox();
    grid.clear();
    EXPECT_TRUE(grid.getLines().empty());
    EXPECT_EQ(grid.boundingBox(), box);
    grid.create({}, 1.0, 1.0, 1.0, 1.0, 0, 0);
    EXPECT_TRUE(grid.getLines().empty());
    EXPECT_TRUE(grid.boundingBox().isEmpty());
}
