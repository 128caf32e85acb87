/*
 * Makes, compares and draws markers in a section across the track. A picked point snaps to the
 * nearest channel of the section's array, while its position along the track comes from the
 * section itself. Drawing picks the markers of the current swath that lie at the section's
 * position, whatever their channel.
 */
#include <CoreRT/MarkerManagerTScan.h>

#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/TScanGL.h>

#include <Framework/Objects/VCircle.h>
#include <Framework/Objects/VStyle.h>

#include "GLState.h"
#include "project/TargetDrawingState.h"

#include <cmath>
#include <limits>

namespace CoreRT {

namespace {

const double kPositionTolerance = 1e-5;
const double kCircleRadius = 0.05;
const double kSamePoint = 0.0125;

}  // namespace

MarkerManagerTScan::MarkerManagerTScan(Project* project) : MarkerManager(project) {}

MarkerManagerTScan::~MarkerManagerTScan() = default;

bool MarkerManagerTScan::collectMarker(int, const glm::dvec3& world, Scan* scan)
{
    // The cast gives null for a null scan as well as for another kind of scan, so one test covers
    // both.
    TScanGL* section = dynamic_cast<TScanGL*>(scan);
    if (!section || !_project || !section->getBoundingBox().contains(world))
        return false;
    ProjectData* data = _project->data();
    // The shared pointer keeps the configuration alive while its channels are walked below.
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = _project->getRadarConfiguration();
    if (!data || !configuration)
        return false;

    double t = 0.0;
    double l = 0.0;
    double depth = 0.0;
    if (!section->convertWorldToTLCoord(world.x, world.y, t, l, depth))
        return false;

    int channel = 0;
    double channelY = 0.0;
    double nearest = std::numeric_limits<double>::infinity();
    // For channels at 0.0, 0.1 and 0.2 and l = 0.13 the distances are 0.13, 0.03 and 0.07, so the
    // second wins. On a tie the strict comparison keeps the channel listed first.
    for (int32_t id : configuration->array(section->array()).channelsID()) {
        const double y = data->getChannelYPosition(id);
        const double distance = std::fabs(y - l);
        if (distance < nearest) {
            nearest = distance;
            channel = id;
            channelY = y;
        }
    }
    // Still infinite if the array has no channels or no distance was a number; there is then no
    // channel to attach the marker to.
    if (!(nearest < std::numeric_limits<double>::infinity()))
        return false;

    // Used in place of the converted t, so that draw, which compares with this same position,
    // finds the marker again.
    const double position = static_cast<double>(section->getCurrentPosition());
    double easting = 0.0;
    double northing = 0.0;
    const CoordinateConverter* converter = _project->coordinateConverter();
    if (!converter || !converter->getUTMCoords(position, channelY, easting, northing))
        return false;

    Marker marker(data->propagationVelocity());
    marker.setChannel(channel);
    marker.setSwath(_project->currentTrackID());
    // The channel's own lateral position is stored, not the picked l, and it matches the position
    // given to the coordinate converter.
    marker.setCoords(position, channelY, depth);
    marker.setUTMCoords(easting, northing);
    collect(marker);
    return true;
}

bool MarkerManagerTScan::checkEqualMarkers(const Marker& a, const Marker& b, Scan*)
{
    if (!_project || a.channel() != b.channel())
        return false;
    const int swath = _project->currentTrackID();
    if (a.swath() != swath || b.swath() != swath)
        return false;
    const ProjectData* data = _project->data();
    const PropagationVelocity v = data ? data->propagationVelocity() : PropagationVelocity(1e8);
    // Measured in lateral coordinate and depth, so no scan is needed. Offsets of 0.01 and 0.005
    // give about 0.0112 and count as the same point; 0.01 and 0.01 give about 0.0141 and do not.
    return std::hypot(a.lCoord() - b.lCoord(), a.depth(v) - b.depth(v)) < kSamePoint;
}

void MarkerManagerTScan::draw(OpenGL::Renderer* renderer, int, Scan* scan)
{
    TScanGL* section = dynamic_cast<TScanGL*>(scan);
    if (!section || _markerList.empty() || !_project || !renderer)
        return;
    const int swath = _project->currentTrackID();
    const ProjectData* data = _project->data();
    const PropagationVelocity v = data ? data->propagationVelocity() : PropagationVelocity(1e8);
    const double position = static_cast<double>(section->getCurrentPosition());
    const glm::box3 box = section->getBoundingBox();

    const TargetDrawingState state;

    const float red = _mkrColor.red / 255.0f;
    const float green = _mkrColor.green / 255.0f;
    const float blue = _mkrColor.blue / 255.0f;
    VStyle style(VStyle::Fill);
    for (const Marker& marker : _markerList) {
        // Written as a negated <= so that a position that is not a number is skipped as well.
        if (marker.swath() != swath || !(std::fabs(marker.tCoord() - position) <= kPositionTolerance))
            continue;
        double wx = 0.0;
        double wy = 0.0;
        section->convertTLCoordToWorld(marker.tCoord(), marker.lCoord(), marker.depth(v), wx, wy);
        std::shared_ptr<VCircle> circle = VCircle::New(glm::dvec3(wx, wy, 0.0), kCircleRadius);
        style.setBaseColor(OpenGL::Color(red, green, blue, box.contains(glm::dvec3(wx, wy, 0.0)) ? 0.25f : 0.5f));
        circle->setStyle(style);
        circle->draw(renderer);
    }
}

}  // namespace CoreRT
