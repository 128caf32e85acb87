/*
 * Turns pointer gestures into edits of a control-point list, and that list into an object. A press
 * near a point grabs it for dragging; a press elsewhere that is released close by becomes a
 * pending click, which execute turns into a point. Derived tools translate between points and
 * objects through makeFigure, readFigure and writeFigure. With a target set, edits are written to
 * it at once; without one, draw shows a preview and confirm adds the object to the manager.
 */
#include "Framework/Cad/CadToolFigure.h"

#include "Framework/Cad/CadEngine.h"
#include "Framework/Objects/VObject.h"
#include "Framework/Objects/VObjectManager.h"

#include "DrawSupport.h"
#include "GLSupport.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <limits>

namespace {

double planar(const glm::dvec3& a, const glm::dvec3& b)
{
    return glm::length(glm::dvec2(a.x - b.x, a.y - b.y));
}

}  // namespace

CadToolFigure::CadToolFigure(const std::string& name) : CadTool(name) {}

void CadToolFigure::startRubberBand(const glm::dvec3& point)
{
    m_pressed = true;
    m_dragging = false;
    m_pendingClick = false;
    m_pressPoint = point;
    // The tolerance is given in pixels and converted to world units, because the distances below
    // are world distances. Of several points in range the nearest is grabbed, and the earlier one
    // on a tie.
    const double tolerance = pixelsToWorld(engine() ? engine()->pickTolerance() : 4.0);
    double best = std::numeric_limits<double>::infinity();
    int nearest = -1;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const double d = planar(point, m_points[i]);
        if (d <= tolerance && d < best) {
            best = d;
            nearest = int(i);
        }
    }
    if (nearest >= 0) {
        m_current = nearest;
        m_dragging = true;
    }
}

void CadToolFigure::setCurrentPoint(const glm::dvec3& point)
{
    if (!m_pressed || !m_dragging || m_current < 0 || m_current >= int(m_points.size()))
        return;
    m_points[size_t(m_current)] = point;
    m_changed = true;
    updateTarget();
}

void CadToolFigure::endRubberBand(const glm::dvec3& point)
{
    const double tolerance = pixelsToWorld(engine() ? engine()->pickTolerance() : 4.0);
    m_releasePoint = point;
    // Must be worked out before the two flags are cleared below. At a tolerance of 0.5 a release
    // 0.3 from the press is a click and one 0.8 away is not; a release after grabbing a point
    // never is.
    m_pendingClick = m_pressed && !m_dragging && planar(point, m_pressPoint) <= tolerance;
    m_pressed = false;
    m_dragging = false;
}

void CadToolFigure::execute()
{
    if (!m_pendingClick)
        return;
    m_pendingClick = false;
    const int maximum = maximumPoints();
    // On a full figure the click moves the last point instead of adding one: with a maximum of 2
    // and two points set, a third click replaces the second. A maximum of 0 or less means no
    // limit.
    if (maximum > 0 && int(m_points.size()) >= maximum) {
        m_points.back() = m_releasePoint;
    } else {
        m_points.push_back(m_releasePoint);
    }
    m_current = int(m_points.size()) - 1;
    m_changed = true;
    updateTarget();
}

bool CadToolFigure::setPoint(int index, const glm::dvec3& point)
{
    if (!CadTool::setPoint(index, point))
        return false;
    updateTarget();
    return true;
}

// The points are read into a local list first, so a missing or unsuitable object clears the target
// but leaves the present points alone.
bool CadToolFigure::setTarget(int objectId)
{
    VObjectManager* manager = objectManager();
    std::shared_ptr<VObject> figure = (manager && objectId >= 0) ? manager->getObject(unsigned(objectId)) : nullptr;
    std::vector<glm::dvec3> points;
    if (!figure || !readFigure(*figure, points)) {
        m_target = -1;
        return false;
    }
    m_target = objectId;
    m_points = points;
    m_current = -1;
    return true;
}

// Writes to the target if there is one, otherwise creates an object and returns the manager's
// answer. Neither path clears the points or the target; done() and reset() do that.
bool CadToolFigure::confirm()
{
    VObjectManager* manager = objectManager();
    if (!manager || int(m_points.size()) < minimumPoints())
        return false;
    const std::string name = attribute("Name");
    if (hasTarget()) {
        std::shared_ptr<VObject> figure = manager->getObject(unsigned(m_target));
        if (!figure)
            return false;
        writeFigure(*figure, m_points);
        figure->setAttribute("Name", name);
        return true;
    }
    std::shared_ptr<VObject> figure = makeFigure(m_points);
    if (!figure)
        return false;
    figure->setColor(m_creationColor);
    figure->setAttribute("Name", name);
    return manager->addObject(figure);
}

void CadToolFigure::updateTarget() const
{
    // The count check matters because the derived writeFigure methods may index the points without
    // looking at the size.
    if (!hasTarget() || !objectManager() || int(m_points.size()) < minimumPoints())
        return;
    if (std::shared_ptr<VObject> figure = objectManager()->getObject(unsigned(m_target)))
        writeFigure(*figure, m_points);
}

void CadToolFigure::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || m_points.empty())
        return;
    if (!hasTarget() && int(m_points.size()) >= minimumPoints()) {
        if (std::shared_ptr<VObject> preview = makeFigure(m_points)) {
            preview->setColor(m_creationColor);
            preview->draw(renderer);
        }
    }
    // Handles on the control points; the current one stands out.
    draw::ObjectState state;
    draw::setPointSize(7.0f);
    draw::arrays(renderer, GL_POINTS, m_points, OpenGL::Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (m_current >= 0 && m_current < int(m_points.size())) {
        draw::setPointSize(9.0f);
        draw::arrays(renderer, GL_POINTS, {m_points[size_t(m_current)]}, OpenGL::Color(1.0f, 0.8f, 0.0f, 1.0f));
    }
}
