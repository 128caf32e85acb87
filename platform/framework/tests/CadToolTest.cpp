/*
 * Tests the drawing tools through the engine, as mouse input would reach them: points are fed in
 * as clicks and drags, then the objects in the manager are checked. Each test builds its own
 * manager without a renderer, so no GL context is needed and distances are in world units. The
 * cases cover tool activation, selection, building new figures, editing existing ones and refusing
 * unsuitable targets.
 */
#include "Framework/Cad/CadEngine.h"
#include "Framework/Cad/CadToolCircle.h"
#include "Framework/Cad/CadToolLine.h"
#include "Framework/Cad/CadToolPoint.h"
#include "Framework/Cad/CadToolPolygon.h"
#include "Framework/Cad/CadToolRectangle.h"
#include "Framework/Cad/CadToolPolyLine.h"
#include "Framework/Cad/CadToolSelect.h"
#include "Framework/Objects/VCircle.h"
#include "Framework/Objects/VObjectManager.h"
#include "Framework/Objects/VPoint.h"
#include "Framework/Objects/VPolygon.h"
#include "Framework/Objects/VPolyLine.h"

#include <gtest/gtest.h>

using glm::dvec3;

namespace {

// Press, move and release at world points, as a scene forwards them.
void click(CadEngine& engine, const dvec3& p)
{
    // Press and release share one point with no move between them, which sets a click apart from
    // drag().
    engine.startRubberBand(p);
    engine.endRubberBand(p);
    engine.executeCommands();
}

void drag(CadEngine& engine, const dvec3& from, const dvec3& to)
{
    engine.startRubberBand(from);
    // A halfway point comes first, so the tool sees a move in progress before it sees the final
    // position.
    engine.setCurrentPoint((from + to) * 0.5);
    engine.setCurrentPoint(to);
    engine.endRubberBand(to);
    engine.executeCommands();
}

}  // namespace

TEST(CadEngine, ToolsGetIdentifiersAndOneIsActive)
{
    VObjectManager manager(nullptr);
    CadEngine engine(&manager);
    engine.setDefaultSettings();
    EXPECT_FALSE(engine.isEnabled());
    auto* select = new CadToolSelect();
    auto* line = new CadToolPolyLine();
    // Ids count up from 0 in the order the tools are added.
    EXPECT_EQ(engine.addTool(select), 0u);
    EXPECT_EQ(engine.addTool(line), 1u);
    // Adding the same tool again or a null one gives NoId and must leave the list at two.
    EXPECT_EQ(engine.addTool(line), CadTool::NoId);
    EXPECT_EQ(engine.addTool(nullptr), CadTool::NoId);
    EXPECT_EQ(engine.tools().size(), 2u);
    EXPECT_EQ(engine.findTool<CadToolPolyLine>(), line);
    EXPECT_EQ(engine.findTool<CadToolSelect>(), select);
    EXPECT_EQ(line->name(), "PolyLine");
    EXPECT_TRUE(line->canCollectPoints());
    EXPECT_FALSE(select->canCollectPoints());

    EXPECT_TRUE(engine.activateTool(int(line->id())));
    EXPECT_EQ(engine.tool(), line);
    EXPECT_TRUE(engine.isEnabled());
    // An unknown id does more than fail: it also leaves the engine disabled, and the line tool
    // does not stay active.
    EXPECT_FALSE(engine.activateTool(7));
    EXPECT_FALSE(engine.isEnabled());
    // -1 is a valid request for no tool, so it succeeds where 7 did not.
    EXPECT_TRUE(engine.activateTool(-1));
    EXPECT_EQ(engine.tool(), nullptr);
}

TEST(CadToolSelect, ClicksAndBandsSelectUnderThePolicy)
{
    VObjectManager manager(nullptr);
    // With SelectOne alone a click replaces the selection, so a click on empty space clears it.
    manager.setSelectionPolicy(VObjectManager::SelectOne);
    const auto a = VCircle::New({0, 0, 0}, 1);
    const auto b = VCircle::New({20, 0, 0}, 1);
    manager.addObject(a);
    manager.addObject(b);
    CadEngine engine(&manager);
    engine.activateTool(int(engine.addTool(new CadToolSelect())));

    click(engine, {0.5, 0, 0});
    EXPECT_TRUE(a->isSelected());
    click(engine, {50, 50, 0});
    EXPECT_FALSE(a->isSelected());
    // The band encloses both circles, which together reach from -1 to 21 in x. A box selects all
    // it encloses even under SelectOne.
    drag(engine, {-5, -5, 0}, {25, 5, 0});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
}

TEST(CadToolPolyLine, BuildsANewLineOnConfirm)
{
    VObjectManager manager(nullptr);
    // An object is already present, so back() below finds the new line only if it was added after
    // it.
    manager.addObject(VCircle::New({100, 100, 0}, 1));
    CadEngine engine(&manager);
    auto* tool = new CadToolPolyLine();
    engine.activateTool(int(engine.addTool(tool)));
    tool->setCreationColor(OpenGL::Color(0.f, 0.f, 1.f));
    tool->setAttribute("Name", "Reference");

    click(engine, {0, 0, 0});
    EXPECT_FALSE(tool->confirm());  // one vertex makes no line
    click(engine, {10, 0, 0});
    click(engine, {10, 10, 0});
    EXPECT_EQ(tool->pointCount(), 3);
    // The current index is zero-based and follows the vertex added last.
    EXPECT_EQ(tool->currentIndex(), 2);
    EXPECT_EQ(tool->selectedPoint(), dvec3(10, 10, 0));
    EXPECT_FALSE(tool->hasTarget());

    ASSERT_TRUE(tool->confirm());
    tool->done();
    auto line = std::dynamic_pointer_cast<VPolyLine>(manager.getObjects().back());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->points().size(), 3u);
    EXPECT_EQ(line->color(), OpenGL::Color(0.f, 0.f, 1.f));
    EXPECT_EQ(line->attribute("Name"), "Reference");
    // After done() the tool is empty again, while the finished line stays in the manager.
    EXPECT_EQ(tool->pointCount(), 0);
    EXPECT_EQ(tool->currentIndex(), -1);
}

TEST(CadToolPolyLine, EditsATargetInPlace)
{
    VObjectManager manager(nullptr);
    const auto line = VPolyLine::New({{0, 0, 0}, {10, 0, 0}});
    manager.addObject(line);
    CadEngine engine(&manager);
    auto* tool = new CadToolPolyLine();
    engine.activateTool(int(engine.addTool(tool)));

    EXPECT_FALSE(tool->setTarget(-1));
    // This circle was not added to the manager, so its id cannot be found there.
    EXPECT_FALSE(tool->setTarget(int(VCircle::New({0, 0, 0}, 1)->id())));
    ASSERT_TRUE(tool->setTarget(int(line->id())));
    EXPECT_TRUE(tool->hasTarget());
    EXPECT_EQ(tool->currentIndex(), -1);

    // Dragging the end vertex moves it in the figure at once.
    drag(engine, {10, 0.5, 0}, {10, 5, 0});
    // The press at (10, 0.5) is half a unit from vertex 1, close enough to grab it instead of
    // adding a vertex. The vertex ends exactly at the release point, without keeping the 0.5
    // offset.
    EXPECT_EQ(tool->currentIndex(), 1);
    EXPECT_EQ(line->points()[1], dvec3(10, 5, 0));
    // A click away from the vertices appends one.
    click(engine, {20, 5, 0});
    // (20, 5) is 10 units from the nearest vertex, beyond the pick tolerance of 4, so the click
    // appends.
    EXPECT_EQ(line->points().size(), 3u);
    EXPECT_TRUE(tool->setPoint(0, {-1, 0, 0}));
    // With three vertices the last valid index is 2.
    EXPECT_FALSE(tool->setPoint(3, {0, 0, 0}));
    EXPECT_EQ(line->points()[0], dvec3(-1, 0, 0));

    tool->reset();
    EXPECT_FALSE(tool->hasTarget());
    EXPECT_EQ(tool->pointCount(), 0);
    EXPECT_EQ(line->points().size(), 3u);  // the figure keeps its edits
    // Editing works on the line itself, so no second object may appear.
    EXPECT_EQ(manager.objectCount(), 1u);
}

TEST(CadEngine, ClearEmptiesEveryTool)
{
    VObjectManager manager(nullptr);
    CadEngine engine(&manager);
    auto* tool = new CadToolPolyLine();
    engine.activateTool(int(engine.addTool(tool)));
    click(engine, {1, 1, 0});
    // The band is left open on purpose, so clear() has both a stored point and a running band to
    // undo.
    engine.startRubberBand({2, 2, 0});
    engine.clear();
    EXPECT_EQ(tool->pointCount(), 0);
    EXPECT_FALSE(engine.isRubberBandActive());
}

TEST(CadToolFigure, EveryKindMakesAndReadsBackItsFigure)
{
    struct Case {
        CadToolFigure* tool;
        std::vector<dvec3> clicks;
        int type;
        // For a circle this is just the centre, so its radius is checked separately below.
        std::vector<dvec3> figurePoints;  // getPoints() of the figure made
    };
    auto* square = new CadToolRectangle();
    // The longer side sets both. For the corners (0, 0) and (-20, 10) that is 20, and each axis
    // keeps its direction, so the far corner becomes (-20, 20).
    square->setSquare(true);
    // Points lie more than the pick tolerance (4 units without a view) apart.
    const std::vector<Case> cases = {
        // A second click of a one-point tool moves its point.
        {new CadToolPoint(), {{10, 10, 0}, {20, 30, 0}}, VObject::PointType, {{20, 30, 0}}},
        {new CadToolLine(), {{0, 0, 0}, {30, 40, 0}, {60, 80, 0}}, VObject::PolyLineType, {{0, 0, 0}, {60, 80, 0}}},
        {new CadToolPolyLine(), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, VObject::PolyLineType,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {new CadToolPolygon(), {{0, 0, 0}, {40, 0, 0}, {0, 40, 0}}, VObject::PolygonType,
         {{0, 0, 0}, {40, 0, 0}, {0, 40, 0}}},
        {new CadToolRectangle(), {{0, 0, 0}, {20, 10, 0}}, VObject::PolygonType,
         {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}},
        {square, {{0, 0, 0}, {-20, 10, 0}}, VObject::PolygonType, {{0, 0, 0}, {-20, 0, 0}, {-20, 20, 0}, {0, 20, 0}}},
        {new CadToolCircle(), {{50, 50, 0}, {80, 90, 0}}, VObject::CircleType, {{50, 50, 0}}},
    };
    for (const Case& c : cases) {
        VObjectManager manager(nullptr);
        CadEngine engine(&manager);
        engine.activateTool(int(engine.addTool(c.tool)));
        const std::string name = c.tool->name();
        // One point short of the minimum makes nothing.
        for (size_t i = 0; i + 1 < size_t(c.tool->minimumPoints()); ++i)
            click(engine, c.clicks[i]);
        // For a minimum of one point the loop above makes no click, so there is no partial figure
        // to refuse.
        if (c.tool->minimumPoints() > 1) {
            EXPECT_FALSE(c.tool->confirm()) << name;
        }
        // Removes the points of the incomplete attempt, which would otherwise mix with the full
        // set of clicks.
        c.tool->reset();
        // The line case has one click more than its two points; the expected result shows that the
        // third moves the end from (30, 40) to (60, 80).
        for (const dvec3& p : c.clicks)
            click(engine, p);
        ASSERT_TRUE(c.tool->confirm()) << name;
        ASSERT_EQ(manager.objectCount(), 1u) << name;
        const auto figure = manager.getObjects().back();
        EXPECT_EQ(figure->type(), c.type) << name;
        EXPECT_EQ(figure->getPoints(), c.figurePoints) << name;
        if (auto circle = std::dynamic_pointer_cast<VCircle>(figure)) {
            // The two clicks are 30 apart in x and 40 in y, which gives a radius of 50.
            EXPECT_DOUBLE_EQ(circle->radius(), 50.0);
        }
        c.tool->done();

        // As a target, the figure gives the control points back.
        ASSERT_TRUE(c.tool->setTarget(int(figure->id()))) << name;
        // A target may hold more points than the minimum, as the three-vertex polyline does.
        EXPECT_GE(c.tool->pointCount(), c.tool->minimumPoints()) << name;
        EXPECT_TRUE(c.tool->setPoint(0, {-7, -7, 0})) << name;
        // The figure changes as soon as setPoint() returns, without another confirm().
        EXPECT_EQ(figure->getPoints()[0], dvec3(-7, -7, 0)) << name;
    }
}

TEST(CadToolFigure, TargetsOfAnotherKindAreRefused)
{
    VObjectManager manager(nullptr);
    const auto longLine = VPolyLine::New({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const auto triangle = VPolygon::New({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    manager.addObject(longLine);
    manager.addObject(triangle);
    CadEngine engine(&manager);
    auto* line = new CadToolLine();
    auto* rectangle = new CadToolRectangle();
    auto* circle = new CadToolCircle();
    engine.addTool(line);
    engine.addTool(rectangle);
    engine.addTool(circle);
    // Both figures are in the manager, so the refusals come from their shape and not from an
    // unknown id.
    EXPECT_FALSE(line->setTarget(int(longLine->id())));      // not a two-point line
    EXPECT_FALSE(rectangle->setTarget(int(triangle->id())));  // not four corners
    EXPECT_FALSE(circle->setTarget(int(triangle->id())));
    // A refused target must not be left half attached.
    EXPECT_FALSE(line->hasTarget());
}
