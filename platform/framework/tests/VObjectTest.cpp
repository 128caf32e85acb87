// Geometry of the drawing objects and the object manager's picking and
// selection; nothing here draws.
#include "Framework/Objects/VCircle.h"
#include "Framework/Objects/VGroup.h"
#include "Framework/Objects/VMesh.h"
#include "Framework/Objects/VObjectManager.h"
#include "Framework/Objects/VPoint.h"
#include "Framework/Objects/VPolyLine.h"
#include "Framework/Objects/VPolygon.h"
#include "Framework/Objects/VSplineStrip.h"
#include "Framework/OpenGL/Camera.h"
#include "Framework/OpenGL/Renderer.h"

#include <gtest/gtest.h>

using glm::dvec3;

TEST(VObject, HitTestsAndBoxesOfTheKinds)
{
    const auto circle = VCircle::New({5, 5, 0}, 2);
    const auto line = VPolyLine::New({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const auto area = VPolygon::New({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    const auto mesh = VMesh::New({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    const auto strip = VSplineStrip::New({{0, 0, 0}, {10, 0, 0}}, 2.0, 8);
    const auto point = VPoint::New({3, 3, 0});

    struct Case {
        std::shared_ptr<VObject> object;
        dvec3 at;
        double tolerance;
        bool hit;
    } cases[] = {
        {circle, {6.9, 5, 0}, 0.0, true},   {circle, {7.5, 5, 0}, 0.0, false}, {circle, {7.5, 5, 0}, 0.6, true},
        {line, {5, 0.3, 0}, 0.5, true},     {line, {5, 2, 0}, 0.5, false},     {line, {10.4, 6, 0}, 0.5, true},
        {area, {2, 2, 0}, 0.0, true},       {area, {5, 2, 0}, 0.5, false},     {area, {4.2, 2, 0}, 0.5, true},
        {mesh, {0.5, 0.5, 0}, 0.0, true},   {mesh, {1.5, 1.5, 0}, 0.0, false},
        {strip, {5, 0.9, 0}, 0.0, true},    {strip, {5, 1.2, 0}, 0.0, false},
        {point, {3.1, 3, 0}, 0.2, true},    {point, {3.5, 3, 0}, 0.2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->hitTest(c.at, c.tolerance), c.hit)
            << "type " << c.object->type() << " at " << c.at.x << "," << c.at.y;

    EXPECT_EQ(circle->boundingBox(), glm::box3(dvec3(3, 3, 0), dvec3(7, 7, 0)));
    EXPECT_EQ(line->boundingBox(), glm::box3(dvec3(0, 0, 0), dvec3(10, 10, 0)));
    EXPECT_EQ(strip->boundingBox(), glm::box3(dvec3(-1, -1, 0), dvec3(11, 1, 0)));
    EXPECT_TRUE(VPolyLine::New({})->boundingBox().isEmpty());
    EXPECT_EQ(VObject::PolyLineType, line->type());
    EXPECT_EQ(VObject::SplineStripType, strip->type());
    EXPECT_EQ(VObject::MeshType, mesh->type());
}

TEST(VObject, MeshDropsTrianglesThatPointPastItsVertices)
{
    const auto mesh = VMesh::New({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 1, 7, 2, 1});
    EXPECT_EQ(mesh->indices(), (std::vector<unsigned>{0, 1, 2}));
}

TEST(VObject, SplineStripRunsThroughItsPointsWithInterpolatedColours)
{
    const auto strip = VSplineStrip::New({{0, 0, 0}, {4, 0, 0}, {8, 4, 0}}, 1.0, 4);
    strip->setColors({{0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}});
    std::vector<dvec3> curve;
    std::vector<glm::vec4> colors;
    strip->sample(curve, &colors);
    ASSERT_EQ(curve.size(), 2u * 4u + 1u);
    EXPECT_EQ(curve[0], dvec3(0, 0, 0));
    EXPECT_EQ(curve[4], dvec3(4, 0, 0));
    EXPECT_EQ(curve[8], dvec3(8, 4, 0));
    EXPECT_FLOAT_EQ(colors[2].r, 0.5f);
    EXPECT_FLOAT_EQ(colors[4].r, 1.0f);
    EXPECT_EQ(strip->centerLine().size(), 3u);
}

TEST(VObject, IdentifiersIncreaseAndGroupsKeepThatOrder)
{
    const auto a = VCircle::New({0, 0, 0}, 1);
    const auto b = VPolyLine::New({{0, 0, 0}, {1, 1, 0}});
    const auto c = VMesh::New({}, {});
    EXPECT_LT(a->id(), b->id());
    EXPECT_LT(b->id(), c->id());

    const auto group = VGroup::New();
    EXPECT_TRUE(group->addObject(c));
    EXPECT_TRUE(group->addObject(a));
    EXPECT_TRUE(group->addObject(b));
    EXPECT_FALSE(group->addObject(a));
    EXPECT_FALSE(group->addObject(group));
    EXPECT_FALSE(group->addObject(nullptr));
    ASSERT_EQ(group->objectCount(), 3u);
    EXPECT_EQ(group->firstObject(), a);
    EXPECT_EQ(group->objects()[2], c);

    group->setColor(OpenGL::Color(0.f, 1.f, 0.f));
    EXPECT_EQ(b->color(), OpenGL::Color(0.f, 1.f, 0.f));
    EXPECT_EQ(group->boundingBox(), glm::box3(dvec3(-1, -1, 0), dvec3(1, 1, 0)));
    EXPECT_EQ(group->getPoints().size(), 1u + 2u);
    EXPECT_TRUE(group->removeObject(a->id()));
    EXPECT_EQ(group->firstObject(), b);
}

TEST(VObjectManager, HoldsObjectsInOrderAndPicksTheTopmost)
{
    VObjectManager manager(nullptr);
    const auto below = VPolygon::New({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    const auto above = VCircle::New({5, 5, 0}, 1);
    EXPECT_TRUE(manager.addObject(below));
    EXPECT_TRUE(manager.addObject(above));
    EXPECT_FALSE(manager.addObject(above));
    EXPECT_FALSE(manager.addObject(nullptr));
    EXPECT_EQ(manager.getObjects().back(), above);

    EXPECT_EQ(manager.pick({5, 5, 0}, 0.0), above);
    EXPECT_EQ(manager.pick({2, 2, 0}, 0.0), below);
    EXPECT_EQ(manager.pick({20, 20, 0}, 0.0), nullptr);
    above->setVisible(false);
    EXPECT_EQ(manager.pick({5, 5, 0}, 0.0), below);
    above->setVisible(true);

    EXPECT_EQ(manager.boundingBox(), glm::box3(dvec3(0, 0, 0), dvec3(10, 10, 0)));
    EXPECT_FALSE(manager.removeObject(123456789));
    EXPECT_TRUE(manager.removeObject(above->id()));
    EXPECT_EQ(manager.getObject(above->id()), nullptr);
    manager.removeAllObjects();
    EXPECT_TRUE(manager.boundingBox().isEmpty());
}

TEST(VObjectManager, PickAtConvertsWindowPositions)
{
    OpenGL::Renderer renderer;
    renderer.setViewport(0, 0, 200, 100);
    renderer.setZoom(2.0);
    renderer.setOrthographicProjection();
    OpenGL::Camera camera;
    camera.lookAt({0, 0, 4}, {0, 0, 0}, {0, 1, 0});
    renderer.setModelView(camera.matrix());
    VObjectManager manager(&renderer);
    const auto dot = VCircle::New({10, 10, 0}, 1);  // pixels 118..122, 68..72 from the bottom
    manager.addObject(dot);
    EXPECT_EQ(manager.pickAt(120, 70, false), dot);
    EXPECT_EQ(manager.pickAt(120, 30, true), dot);
    EXPECT_EQ(manager.pickAt(125, 70, false, 4.0), dot);   // 1.5 world units away, tolerance 2
    EXPECT_EQ(manager.pickAt(125, 70, false, 1.0), nullptr);
}

TEST(VObjectManager, SelectionFollowsThePolicy)
{
    VObjectManager manager(nullptr);
    const auto a = VCircle::New({0, 0, 0}, 1);
    const auto b = VCircle::New({5, 0, 0}, 1);
    const auto locked = VCircle::New({10, 0, 0}, 1);
    locked->enableSelection(false);
    for (const auto& o : {a, b, locked})
        manager.addObject(o);

    // The default policy selects nothing through the pointer.
    EXPECT_EQ(manager.selectionPolicy(), VObjectManager::SelectNothing);
    EXPECT_EQ(manager.selectAt({0, 0, 0}, 0.1), nullptr);
    EXPECT_TRUE(manager.getSelectedObjects().empty());

    manager.setSelectionPolicy(VObjectManager::SelectOne);
    EXPECT_EQ(manager.selectAt({0, 0, 0}, 0.1), a);
    EXPECT_EQ(manager.selectAt({5, 0, 0}, 0.1), b);
    EXPECT_EQ(manager.getSelectedObjects(), std::vector<std::shared_ptr<VObject>>{b});
    EXPECT_EQ(manager.selectAt({10, 0, 0}, 0.1), nullptr);  // not selectable: like a pick on nothing
    EXPECT_TRUE(manager.getSelectedObjects().empty());

    manager.setSelectionPolicy(VObjectManager::SelectOne | VObjectManager::SelectMany);
    manager.selectAt({0, 0, 0}, 0.1);
    manager.selectAt({5, 0, 0}, 0.1);
    EXPECT_EQ(manager.getSelectedObjects().size(), 2u);
    manager.selectAt({0, 0, 0}, 0.1);  // toggles off
    EXPECT_EQ(manager.getSelectedObjects(), std::vector<std::shared_ptr<VObject>>{b});

    manager.setSelectionPolicy(VObjectManager::SelectOne);
    EXPECT_EQ(manager.selectInBox(glm::box3(dvec3(-2, -2, 0), dvec3(7, 2, 0))), 2u);
    EXPECT_EQ(manager.getSelectedObjects().size(), 2u);

    // Direct calls work under any policy, but not on objects that refuse selection.
    manager.setSelectionPolicy(VObjectManager::SelectNothing);
    manager.unselectAll();
    EXPECT_TRUE(manager.selectObject(a->id()));
    EXPECT_FALSE(manager.selectObject(locked->id()));
    EXPECT_TRUE(a->isSelected());
    a->enableSelection(false);
    EXPECT_FALSE(a->isSelected());
}
