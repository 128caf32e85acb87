/*
 * Gives each object its process-wide id and holds the state that the figures share: the selection
 * flags and a map of text attributes. It also draws the selection frame, which depends only on the
 * virtual boundingBox().
 */
#include "Framework/Objects/VObject.h"

#include "DrawSupport.h"
#include "GLSupport.h"

#include <atomic>

namespace {

// Identifiers are unique in the process and increase with creation.
std::atomic<unsigned int> g_nextId{1};

}  // namespace

// fetch_add returns the value before the increment, so the first object gets 1, and objects made
// on different threads get different ids.
VObject::VObject() : m_id(g_nextId.fetch_add(1)) {}

VObject::~VObject() = default;

std::vector<glm::dvec3> VObject::getPoints() const
{
    return {};
}

void VObject::drawSelection(OpenGL::Renderer* renderer) const
{
    const glm::box3 box = boundingBox();
    if (box.isEmpty())
        return;
    // The frame is flat and lies at the highest z of the box.
    const double z = box.max.z;
    const std::vector<glm::dvec3> frame = {{box.min.x, box.min.y, z},
                                           {box.max.x, box.min.y, z},
                                           {box.max.x, box.max.y, z},
                                           {box.min.x, box.max.y, z}};
    draw::ObjectState state;
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x0F0F);
    draw::setLineWidth(2.0f);
    draw::arrays(renderer, GL_LINE_LOOP, frame, OpenGL::Color(1.0f, 0.55f, 0.0f, 1.0f));
}

void VObject::enableSelection(bool enable)
{
    m_selectable = enable;
    // Together with setSelected() this keeps an object from staying selected while it is not
    // selectable.
    if (!enable)
        m_selected = false;
}

void VObject::setSelected(bool selected)
{
    m_selected = selected && m_selectable;
}

std::string VObject::attribute(const std::string& key) const
{
    // A missing key and a key set to an empty string give the same result.
    auto it = m_attributes.find(key);
    return it == m_attributes.end() ? std::string() : it->second;
}

void VObject::setAttribute(const std::string& key, const std::string& value)
{
    m_attributes[key] = value;
}
