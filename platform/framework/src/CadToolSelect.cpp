/*
 * Selects objects by a click or by a box. The band handlers record the two ends, and execute then
 * makes the selection through the object manager.
 */
#include "Framework/Cad/CadToolSelect.h"

#include "Framework/Cad/CadEngine.h"
#include "Framework/Objects/VObjectManager.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

CadToolSelect::CadToolSelect() : CadTool("Select") {}

void CadToolSelect::startRubberBand(const glm::dvec3& point)
{
    m_start = m_end = point;
    m_pending = false;
}

void CadToolSelect::endRubberBand(const glm::dvec3& point)
{
    m_end = point;
    m_pending = true;
}

void CadToolSelect::execute()
{
    if (!m_pending)
        return;
    // Cleared first, so a second execute without a new release does nothing.
    m_pending = false;
    VObjectManager* manager = objectManager();
    if (!manager)
        return;
    const double tolerance = pixelsToWorld(engine() ? engine()->pickTolerance() : 4.0);
    const glm::dvec2 d(m_end.x - m_start.x, m_end.y - m_start.y);
    // A movement within the tolerance counts as a click at the release point.
    if (glm::length(d) <= tolerance)
        manager->selectAt(m_end, tolerance);
    else
        manager->selectInBox(glm::box3(m_start, m_end));
    m_changed = true;
}
