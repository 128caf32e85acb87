/*
 * Makes markers from points of a scan view, tells whether two of them coincide there, and draws
 * those of one channel in the current swath. Positions go through toView, fromView and viewBox,
 * which ask the placement if there is one and the scan otherwise, so the rest of the code needs no
 * knowledge of the layout. Marker depths are requested for the project's present propagation
 * velocity.
 */
#include <CoreRT/MarkerManagerBScan.h>

#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Scan.h>

#include "GLState.h"
#include "project/TargetDrawingState.h"

#include <Framework/Objects/VCircle.h>
#include <Framework/Objects/VStyle.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace CoreRT {

namespace {


// Inside the box on x and y, bounds included: markers lie in the plane of the
// view, whatever depth the box has.
bool inPlane(const glm::box3& box, const glm::dvec3& p)
{
    return box.contains(glm::dvec3(p.x, p.y, box.min.z));
}

}  // namespace

MarkerManagerBScan::Placement::~Placement() = default;

MarkerManagerBScan::MarkerManagerBScan(Project* project, const Placement* placement)
    : MarkerManager(project), _placement(placement)
{
}

MarkerManagerBScan::~MarkerManagerBScan() = default;

int MarkerManagerBScan::currentSwath() const { return _project ? _project->currentTrackID() : 0; }

// Scan is used only without a placement, and is not tested here: callers must have ruled out null.
bool MarkerManagerBScan::toView(const Marker& marker, double velocity, Scan* scan, glm::dvec3& point) const
{
    const double depth = marker.depth(PropagationVelocity(velocity));
    if (_placement)
        return _placement->toView(marker.tCoord(), depth, point);
    double x = 0.0;
    double y = 0.0;
    if (!scan->convertTLCoordToWorld(marker.tCoord(), marker.lCoord(), depth, x, y))
        return false;
    point = glm::dvec3(x, y, 0.0);
    return true;
}

bool MarkerManagerBScan::fromView(const glm::dvec3& point, Scan* scan, double& t, double& depth) const
{
    if (_placement)
        return _placement->fromView(point, t, depth);
    // The scan's own lateral coordinate is dropped; collectMarker uses the position of the channel
    // instead.
    double l = 0.0;
    return scan->convertWorldToTLCoord(point.x, point.y, t, l, depth);
}

glm::box3 MarkerManagerBScan::viewBox(Scan* scan) const
{
    return _placement ? _placement->viewBox() : scan->getBoundingBox();
}

// Each check returns before collect is reached, so a point outside the view, a failed conversion
// or a lacking coordinate converter leaves the list as it was.
bool MarkerManagerBScan::collectMarker(int channel, const glm::dvec3& world, Scan* scan)
{
    if (!scan || !_project || !_project->data())
        return false;
    if (!inPlane(viewBox(scan), world))
        return false;
    double t = 0.0;
    double depth = 0.0;
    if (!fromView(world, scan, t, depth))
        return false;
    const double l = _project->data()->getChannelYPosition(channel);
    double easting = 0.0;
    double northing = 0.0;
    const CoordinateConverter* converter = _project->coordinateConverter();
    if (!converter || !converter->getUTMCoords(t, l, easting, northing))
        return false;

    Marker marker(_project->data()->propagationVelocity());
    marker.setChannel(channel);
    marker.setSwath(currentSwath());
    marker.setCoords(t, l, depth);
    marker.setUTMCoords(easting, northing);
    collect(marker);
    return true;
}

// Compares places as seen in the view, on x and y only. Both markers must belong to the current
// swath: two identical ones of another swath are not equal here. The limit itself counts as
// different.
bool MarkerManagerBScan::checkEqualMarkers(const Marker& a, const Marker& b, Scan* scan)
{
    if (!scan || a.channel() != b.channel())
        return false;
    const int swath = currentSwath();
    if (a.swath() != swath || b.swath() != swath)
        return false;
    // Without project data both depths are taken at 1e8 m/s, so the two markers are still measured
    // alike.
    const double velocity = _project && _project->data() ? _project->data()->propagationVelocity().asM_S() : 1e8;
    glm::dvec3 p;
    glm::dvec3 q;
    if (!toView(a, velocity, scan, p) || !toView(b, velocity, scan, q))
        return false;
    return glm::length(glm::dvec2(p.x - q.x, p.y - q.y)) < kEqualDistance;
}

void MarkerManagerBScan::draw(OpenGL::Renderer* renderer, int channel, Scan* scan)
{
    if (!scan || _markerList.empty())
        return;
    // Needs a name: a temporary would be destroyed at the end of its own statement, before the
    // first circle is drawn.
    const TargetDrawingState state;
    const OpenGL::Color colour(_mkrColor.red / 255.0f, _mkrColor.green / 255.0f, _mkrColor.blue / 255.0f, 1.0f);
    VStyle style(VStyle::Fill);
    const int swath = currentSwath();
    const double velocity = _project && _project->data() ? _project->data()->propagationVelocity().asM_S() : 1e8;
    const glm::box3 box = viewBox(scan);
    const double radius = _placement ? _placement->markerRadius() : kScanRadius;
    for (const Marker& marker : _markerList) {
        if (marker.channel() != channel || marker.swath() != swath)
            continue;
        glm::dvec3 point;
        // A marker that cannot be placed is passed over and the others are still drawn.
        if (!toView(marker, velocity, scan, point))
            continue;
        point.z = 0.0;
        const bool inside = inPlane(box, point);
        // Markers outside the box are drawn too, at alpha 0.5 where those inside get 0.25.
        style.setBaseColor(OpenGL::Color(colour.r, colour.g, colour.b, inside ? 0.25f : 0.5f));
        VCircle circle(point, radius);
        circle.setStyle(style);
        circle.draw(renderer);
    }
}

}  // namespace CoreRT
