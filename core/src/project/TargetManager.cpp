#include <CoreRT/TargetManager.h>

#include <CoreRT/TargetManHole.h>
#include <CoreRT/TargetModelTL.h>
#include <CoreRT/TargetModelUTM.h>
#include <CoreRT/TargetPipe.h>

#include <GL/gl.h>
#include "project/TargetDrawingState.h"

#include <cmath>
#include <limits>
#include <list>

namespace CoreRT {

namespace {

const char kOpeningTag[] = "<Target>";
const char kClosingTag[] = "</Target>";
const int kTextSize = 16;


void writeTag(std::ostream& out, const char* tag, std::size_t size) { out.write(tag, static_cast<std::streamsize>(size)); }

}  // namespace

std::map<uint32_t, Target*> TargetManager::_targets;
Project* TargetManager::_project = nullptr;
TargetManager::ProjectQueries TargetManager::_queries;

void TargetManager::setProject(Project* project, const ProjectQueries& queries)
{
    _project = project;
    _queries = project ? queries : ProjectQueries();
}

Target* TargetManager::target(uint32_t id)
{
    const auto it = _targets.find(id);
    return it == _targets.end() ? nullptr : it->second;
}

void TargetManager::addTarget(Target* target)
{
    if (!target || !_project)
        return;
    Target*& slot = _targets[target->id()];
    if (slot && slot != target)
        delete slot;
    slot = target;
}

void TargetManager::removeTarget(uint32_t id)
{
    const auto it = _targets.find(id);
    if (it == _targets.end())
        return;
    delete it->second;
    _targets.erase(it);
}

void TargetManager::reset()
{
    for (const auto& entry : _targets)
        delete entry.second;
    _targets.clear();
}

PropagationVelocity TargetManager::currentVelocity()
{
    return _queries.propagationVelocity ? _queries.propagationVelocity() : PropagationVelocity(1e8);
}

int TargetManager::currentSwath() { return _queries.currentSwath ? _queries.currentSwath() : 0; }

Marker* TargetManager::findMarker(int swath, int channel, double t, double depth, double tTolerance,
                                  double depthTolerance)
{
    const PropagationVelocity v = currentVelocity();
    Marker* found = nullptr;
    for (const auto& entry : _targets) {
        for (Marker* marker : entry.second->markers()) {
            if (marker->swath() == swath && marker->channel() == channel &&
                std::fabs(t - marker->tCoord()) < tTolerance && std::fabs(depth - marker->depth(v)) < depthTolerance) {
                found = marker;
                break;
            }
        }
    }
    return found;
}

Target* TargetManager::findTarget(int swath, int channel, double t, double depth, double tTolerance,
                                  double depthTolerance)
{
    Marker* marker = findMarker(swath, channel, t, depth, tTolerance, depthTolerance);
    return marker ? marker->target() : nullptr;
}

Target* TargetManager::getTargetContainsNearestMarker(Marker marker)
{
    Target* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const auto& entry : _targets) {
        double distance = std::numeric_limits<double>::max();
        if (!entry.second->nearestMarker(marker, &distance))
            continue;
        if (!nearest || distance < best) {
            best = distance;
            nearest = entry.second;
        }
    }
    return nearest;
}

std::vector<Target*> TargetManager::targetsByChannel(int channel)
{
    std::vector<Target*> result;
    for (const auto& entry : _targets) {
        for (const Marker* marker : entry.second->markers()) {
            if (marker->channel() == channel) {
                result.push_back(entry.second);
                break;
            }
        }
    }
    return result;
}

void TargetManager::removeMarkersOnSwath(int swath)
{
    std::vector<uint32_t> emptied;
    for (const auto& entry : _targets) {
        std::list<Marker*> onSwath;
        for (Marker* marker : entry.second->markers())
            if (marker->swath() == swath)
                onSwath.push_back(marker);
        if (!onSwath.empty())
            entry.second->removeMarkers(onSwath);
        if (entry.second->markers().empty())
            emptied.push_back(entry.first);
    }
    for (uint32_t id : emptied)
        removeTarget(id);
}

void TargetManager::updateXYCoordinates(int swath)
{
    if (!_queries.utmCoords)
        return;
    for (const auto& entry : _targets) {
        for (Marker* marker : entry.second->markers()) {
            if (marker->swath() != swath)
                continue;
            double easting = 0.0;
            double northing = 0.0;
            if (_queries.utmCoords(marker->tCoord(), marker->lCoord(), easting, northing))
                marker->setUTMCoords(easting, northing);
        }
    }
}

void TargetManager::drawByChannel(int channel, OpenGL::Renderer* renderer, Scan* scan)
{
    if (_targets.empty() || !scan || !renderer)
        return;
    const int swath = currentSwath();
    const double velocity = currentVelocity().asM_S();
    const TargetDrawingState state;
    for (const auto& entry : _targets) {
        TargetModelTL model(entry.second, channel, swath, velocity, scan);
        model.draw(renderer, kTextSize, 0.0, 0.0);
    }
}

void TargetManager::drawSection(double t, const TargetModelTransversal::Section& section,
                                OpenGL::Renderer* renderer)
{
    if (_targets.empty() || !renderer)
        return;
    const int swath = currentSwath();
    const double velocity = currentVelocity().asM_S();
    const TargetDrawingState state;
    for (const auto& entry : _targets) {
        TargetModelTransversal model(entry.second, t, swath, velocity, section);
        model.draw(renderer, kTextSize, 0.0, 0.0);
    }
}

void TargetManager::drawByT(double t, OpenGL::Renderer* renderer, Scan* scan)
{
    if (_targets.empty() || !scan || !renderer)
        return;
    const double position = _queries.sectionPosition ? _queries.sectionPosition() : t;
    drawSection(position, TargetModelTransversal::sectionOf(scan), renderer);
}

void TargetManager::drawByDepth(double minDepth, double maxDepth, OpenGL::Renderer* renderer)
{
    if (_targets.empty() || !renderer)
        return;
    const TargetDrawingState state;
    for (const auto& entry : _targets) {
        TargetModelUTM model(entry.second);
        model.draw(renderer, kTextSize, minDepth, maxDepth);
    }
}

bool TargetManager::save(std::ostream& out)
{
    for (const auto& entry : _targets) {
        const Target::TargetType kind = entry.second->type();
        if (kind != Target::PipeTarget && kind != Target::ManHoleTarget)
            continue;
        writeTag(out, kOpeningTag, sizeof kOpeningTag - 1);
        const int32_t kindValue = kind;
        Serializable::writeValue(out, kindValue);
        entry.second->toBinary(out);
        writeTag(out, kClosingTag, sizeof kClosingTag - 1);
    }
    return true;
}

TargetManager::Tag TargetManager::checkTag(std::istream& in, const std::string& tag)
{
    std::string bytes(tag.size(), '\0');
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() == 0 && in.eof())
        return Tag::EndOfData;
    if (in.fail() || in.bad() || bytes != tag)
        return Tag::Damaged;
    return Tag::Matched;
}

Target* TargetManager::loadTarget(std::istream& in)
{
    int32_t kind = 0;
    in.read(reinterpret_cast<char*>(&kind), sizeof kind);
    if (in.fail() || in.bad())
        return nullptr;
    Target* target = nullptr;
    if (kind == Target::PipeTarget)
        target = new TargetPipe;
    else if (kind == Target::ManHoleTarget)
        target = new TargetManHole;
    else
        return nullptr;
    if (!target->fromBinary(in)) {
        delete target;
        return nullptr;
    }
    for (Marker* marker : target->markers())
        marker->setTarget(target);
    return target;
}

bool TargetManager::load(std::istream& in)
{
    for (;;) {
        switch (checkTag(in, kOpeningTag)) {
        case Tag::EndOfData:
            return true;
        case Tag::Damaged:
            return false;
        case Tag::Matched:
            break;
        }
        Target* target = loadTarget(in);
        if (!target)
            return false;
        // A complete body is kept even when the closing tag after it is cut
        // or wrong: the target's data is all there, only the frame is hurt.
        addTarget(target);
        if (TargetManager::target(target->id()) != target) {
            // No project to file it under: it would be lost unseen.
            delete target;
            return false;
        }
        if (checkTag(in, kClosingTag) != Tag::Matched)
            return false;
    }
}

bool TargetManager::saveToQrnPlotwell(std::ostream& out)
{
    static const char header[] = "<VERSION>\nTARVO_XYZ 01.00\n<DEPTH_STYLE>\n<CENTER>\n0,0,0\n";
    out.write(header, static_cast<std::streamsize>(sizeof header - 1));
    for (const auto& entry : _targets)
        entry.second->exportTo(out);
    return true;
}

}  // namespace CoreRT
