/*
 * Keeps child objects in a map keyed by their id and lets them act as one object. Bounds, points,
 * drawing, hit tests and colour changes all loop over the children, so a group inside a group
 * works by recursion. The children are shared pointers, so an object stays alive while a group
 * holds it.
 */
#include "Framework/Objects/VGroup.h"

VGroup::VGroup() = default;

std::shared_ptr<VGroup> VGroup::New()
{
    return std::make_shared<VGroup>();
}

bool VGroup::addObject(const std::shared_ptr<VObject>& object)
{
    // Adding the group to itself would make draw() and the other loops over the children recurse
    // without end.
    if (!object || object.get() == this || m_objects.count(object->id()))
        return false;
    m_objects[object->id()] = object;
    return true;
}

bool VGroup::removeObject(unsigned int id)
{
    return m_objects.erase(id) > 0;
}

std::vector<std::shared_ptr<VObject>> VGroup::objects() const
{
    std::vector<std::shared_ptr<VObject>> list;
    list.reserve(m_objects.size());
    for (const auto& entry : m_objects)
        list.push_back(entry.second);
    return list;
}

std::shared_ptr<VObject> VGroup::firstObject() const
{
    return m_objects.empty() ? nullptr : m_objects.begin()->second;
}

glm::box3 VGroup::boundingBox() const
{
    glm::box3 box;
    for (const auto& entry : m_objects)
        box.extend(entry.second->boundingBox());
    return box;
}

void VGroup::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || !isVisible())
        return;
    for (const auto& entry : m_objects)
        entry.second->draw(renderer);
}

bool VGroup::hitTest(const glm::dvec3& point, double tolerance) const
{
    // Only the children's visibility is tested here; the group's own flag is left to the caller,
    // as VObjectManager::pick() does.
    for (const auto& entry : m_objects)
        if (entry.second->isVisible() && entry.second->hitTest(point, tolerance))
            return true;
    return false;
}

std::vector<glm::dvec3> VGroup::getPoints() const
{
    std::vector<glm::dvec3> points;
    for (const auto& entry : m_objects) {
        const std::vector<glm::dvec3> p = entry.second->getPoints();
        points.insert(points.end(), p.begin(), p.end());
    }
    return points;
}

void VGroup::setColor(const OpenGL::Color& color)
{
    VObject::setColor(color);
    // Reaches the children present now; one added later keeps its own colour.
    for (const auto& entry : m_objects)
        entry.second->setColor(color);
}
