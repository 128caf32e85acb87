/*
 * Owns the drawing tools and passes pointer input, execution and drawing on to the one active
 * tool. A tool enters through addTool, which hands out its id, and starts to receive input through
 * activateTool. A gesture runs startRubberBand, setCurrentPoint, endRubberBand and then
 * executeCommands, where a click or a selection box takes effect. The engine also records both
 * ends of the band itself, so it can draw the box for a tool that collects no points.
 */
#include "Framework/Cad/CadEngine.h"

#include "DrawSupport.h"
#include "GLSupport.h"

CadEngine::CadEngine(VObjectManager* objectManager) : m_manager(objectManager) {}

CadEngine::~CadEngine()
{
    m_active = nullptr;
}

// Takes ownership of the tool. A null tool, or one that already belongs to an engine, is refused
// with NoId and stays with the caller.
unsigned int CadEngine::addTool(CadTool* tool)
{
    if (!tool || tool->m_engine)
        return CadTool::NoId;
    const unsigned int id = m_nextId++;
    tool->m_engine = this;
    tool->m_id = id;
    m_tools[id].reset(tool);
    return id;
}

std::map<unsigned int, CadTool*> CadEngine::tools() const
{
    std::map<unsigned int, CadTool*> list;
    for (const auto& entry : m_tools)
        list[entry.first] = entry.second.get();
    return list;
}

CadTool* CadEngine::getTool(int id) const
{
    if (id < 0)
        return nullptr;
    auto it = m_tools.find(unsigned(id));
    return it == m_tools.end() ? nullptr : it->second.get();
}

// An unknown or negative id leaves no tool active; only the negative one counts as success, being
// the way to ask for none. Choosing the active tool again returns early, without a deactivate and
// activate pair.
bool CadEngine::activateTool(int id)
{
    CadTool* next = getTool(id);
    if (next == m_active)
        return next != nullptr || id < 0;
    if (m_active)
        m_active->deactivate();
    m_active = next;
    m_banding = false;
    if (m_active)
        m_active->activate();
    return next != nullptr || id < 0;
}

void CadEngine::clear()
{
    for (auto& entry : m_tools)
        entry.second->reset();
    m_banding = false;
}

void CadEngine::setDefaultSettings()
{
    m_pickTolerance = 4.0;
    m_bandColor = OpenGL::Color(0.8f, 0.8f, 0.8f, 1.0f);
}

void CadEngine::startRubberBand(const glm::dvec3& point)
{
    m_banding = true;
    m_bandStart = m_currentPoint = point;
    if (m_active)
        m_active->startRubberBand(point);
}

void CadEngine::endRubberBand(const glm::dvec3& point)
{
    m_banding = false;
    m_currentPoint = point;
    if (m_active)
        m_active->endRubberBand(point);
}

void CadEngine::setCurrentPoint(const glm::dvec3& point)
{
    m_currentPoint = point;
    if (m_active)
        m_active->setCurrentPoint(point);
}

void CadEngine::executeCommands()
{
    if (m_active)
        m_active->execute();
}

void CadEngine::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || !OpenGL::gl::hasContext())
        return;
    if (m_banding && m_active && !m_active->canCollectPoints()) {
        const glm::dvec3& a = m_bandStart;
        const glm::dvec3& b = m_currentPoint;
        draw::ObjectState state;
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x00FF);
        draw::setLineWidth(1.0f);
        // Two opposite ends give the box: (1,2) and (5,4) yield (1,2), (5,2), (5,4), (1,4), drawn
        // at z 0.
        draw::arrays(renderer, GL_LINE_LOOP, {{a.x, a.y, 0.0}, {b.x, a.y, 0.0}, {b.x, b.y, 0.0}, {a.x, b.y, 0.0}},
                     m_bandColor);
    }
    if (m_active)
        m_active->draw(renderer);
}
