/*
 * Holds the state common to the drawing tools: a point list with a current index, a target object
 * id and text attributes, plus band handlers that do nothing unless a derived tool overrides them.
 * The object manager and the pixel scale are reached through the engine, which is set when the
 * tool is added. An index or target of -1 stands for none.
 */
#include "Framework/Cad/CadTool.h"

#include "Framework/Cad/CadEngine.h"
#include "Framework/Objects/VObjectManager.h"
#include "Framework/OpenGL/Renderer.h"

CadTool::CadTool(const std::string& name) : m_name(name) {}

CadTool::~CadTool() = default;

VObjectManager* CadTool::objectManager() const
{
    return m_engine ? m_engine->objectManager() : nullptr;
}

void CadTool::startRubberBand(const glm::dvec3&) {}

void CadTool::endRubberBand(const glm::dvec3&) {}

void CadTool::setCurrentPoint(const glm::dvec3&) {}

void CadTool::draw(OpenGL::Renderer*) const {}

bool CadTool::setTarget(int)
{
    m_target = -1;
    return false;
}

bool CadTool::confirm()
{
    return false;
}

// Attributes are left alone, so they carry over to the next figure.
void CadTool::done()
{
    m_points.clear();
    m_current = -1;
    m_target = -1;
}

void CadTool::reset()
{
    m_points.clear();
    m_current = -1;
    m_target = -1;
}

std::string CadTool::attribute(const std::string& key) const
{
    auto it = m_attributes.find(key);
    return it == m_attributes.end() ? std::string() : it->second;
}

void CadTool::setAttribute(const std::string& key, const std::string& value)
{
    m_attributes[key] = value;
}

bool CadTool::setPoint(int index, const glm::dvec3& point)
{
    if (index < 0 || index >= int(m_points.size()))
        return false;
    m_points[size_t(index)] = point;
    return true;
}

// Without a valid current index the origin is returned.
glm::dvec3 CadTool::selectedPoint() const
{
    if (m_current < 0 || m_current >= int(m_points.size()))
        return glm::dvec3(0.0);
    return m_points[size_t(m_current)];
}

// Without an engine, manager or renderer the number comes back unchanged, as if one pixel were one
// world unit.
double CadTool::pixelsToWorld(double pixels) const
{
    VObjectManager* manager = objectManager();
    if (!manager || !manager->renderer())
        return pixels;
    return manager->renderer()->pixelToWorldSize(pixels);
}
