/*
 * Keeps the objects in the order they were added, which is also the drawing order. Picking walks
 * the list backwards, so the object drawn last is hit first. The selection lives in the objects
 * themselves, and the manager changes it by id, by point or by box; the last two obey the bits in
 * m_policy.
 */
#include "Framework/Objects/VObjectManager.h"

#include "Framework/OpenGL/Renderer.h"

#include <algorithm>

VObjectManager::VObjectManager(OpenGL::Renderer* renderer) : m_renderer(renderer) {}

VObjectManager::~VObjectManager() = default;

bool VObjectManager::addObject(const std::shared_ptr<VObject>& object)
{
    // Ids are the key for every lookup here, so a second object with the same id is refused.
    if (!object || getObject(object->id()))
        return false;
    m_objects.push_back(object);
    return true;
}

bool VObjectManager::removeObject(unsigned int id)
{
    auto it = std::find_if(m_objects.begin(), m_objects.end(),
                           [id](const std::shared_ptr<VObject>& o) { return o->id() == id; });
    if (it == m_objects.end())
        return false;
    m_objects.erase(it);
    return true;
}

void VObjectManager::removeAllObjects()
{
    m_objects.clear();
}

std::shared_ptr<VObject> VObjectManager::getObject(unsigned int id) const
{
    for (const auto& o : m_objects)
        if (o->id() == id)
            return o;
    return nullptr;
}

void VObjectManager::drawObjects() const
{
    // A manager without a renderer still stores, picks and selects in world coordinates; only
    // drawing and pickAt() need one.
    if (!m_renderer)
        return;
    for (const auto& o : m_objects)
        if (o->isVisible())
            o->draw(m_renderer);
    // Frames get a pass of their own after all the objects, so a later object is not drawn over an
    // earlier one's frame.
    for (const auto& o : m_objects)
        if (o->isVisible() && o->isSelected())
            o->drawSelection(m_renderer);
}

glm::box3 VObjectManager::boundingBox() const
{
    glm::box3 box;
    for (const auto& o : m_objects)
        box.extend(o->boundingBox());
    return box;
}

std::shared_ptr<VObject> VObjectManager::pick(const glm::dvec3& world, double tolerance) const
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->isVisible() && (*it)->hitTest(world, tolerance))
            return *it;
    return nullptr;
}

std::shared_ptr<VObject> VObjectManager::pickAt(double x, double y, bool yFromTop, double pixelTolerance) const
{
    if (!m_renderer)
        return nullptr;
    const glm::dvec2 p = m_renderer->convertWindowTo2D(x, y, yFromTop);
    // The window gives no depth, so the pick point lies at z = 0, and the pixel tolerance is
    // turned into world units to match it.
    return pick(glm::dvec3(p, 0.0), m_renderer->pixelToWorldSize(pixelTolerance));
}

bool VObjectManager::selectObject(unsigned int id)
{
    std::shared_ptr<VObject> o = getObject(id);
    // The policy is not consulted here, and other selected objects stay selected.
    if (!o || !o->isSelectionEnabled())
        return false;
    o->setSelected(true);
    return true;
}

bool VObjectManager::unselectObject(unsigned int id)
{
    std::shared_ptr<VObject> o = getObject(id);
    if (!o)
        return false;
    o->setSelected(false);
    return true;
}

void VObjectManager::unselectAll()
{
    for (const auto& o : m_objects)
        o->setSelected(false);
}

std::vector<std::shared_ptr<VObject>> VObjectManager::getSelectedObjects() const
{
    std::vector<std::shared_ptr<VObject>> list;
    for (const auto& o : m_objects)
        if (o->isSelected())
            list.push_back(o);
    return list;
}

std::shared_ptr<VObject> VObjectManager::selectAt(const glm::dvec3& world, double tolerance)
{
    // Returning here leaves the present selection as it is, which differs from a click that hits
    // nothing.
    if (!(m_policy & SelectOne))
        return nullptr;
    std::shared_ptr<VObject> hit;
    // Unlike pick(), this passes over objects that cannot be selected, so a selectable one beneath
    // them can still be hit.
    for (auto it = m_objects.rbegin(); it != m_objects.rend() && !hit; ++it)
        if ((*it)->isVisible() && (*it)->isSelectionEnabled() && (*it)->hitTest(world, tolerance))
            hit = *it;
    if (m_policy & SelectMany) {
        // Toggles the hit object, so the returned object may just have been unselected. A miss
        // changes nothing.
        if (hit)
            hit->setSelected(!hit->isSelected());
    } else {
        // Clearing comes before selecting, so the hit ends up as the sole selected object and a
        // miss leaves none.
        unselectAll();
        if (hit)
            hit->setSelected(true);
    }
    return hit;
}

size_t VObjectManager::selectInBox(const glm::box3& box)
{
    if (!(m_policy & SelectOne) || box.isEmpty())
        return 0;
    if (!(m_policy & SelectMany))
        unselectAll();
    size_t count = 0;
    for (const auto& o : m_objects) {
        if (!o->isVisible() || !o->isSelectionEnabled())
            continue;
        const glm::box3 b = o->boundingBox();
        if (b.isEmpty())
            continue;
        // The object must lie wholly inside in x and y; z is ignored. For a box from 0 to 10, an
        // object from 2 to 8 counts and one from 8 to 12 does not.
        if (b.min.x >= box.min.x && b.max.x <= box.max.x && b.min.y >= box.min.y && b.max.y <= box.max.y) {
            // Without SelectMany the old selection is replaced, but every enclosed object is still
            // taken. With it each one is toggled, and the count includes those switched off.
            o->setSelected((m_policy & SelectMany) ? !o->isSelected() : true);
            ++count;
        }
    }
    return count;
}
