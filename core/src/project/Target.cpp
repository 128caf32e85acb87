#include <CoreRT/Target.h>

#include "TargetText.h"
#include "application/DisplayUnits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace CoreRT {

uint32_t Target::_nextId = 0;

Target::Target() : _id(_nextId++) {}

Target::~Target()
{
    for (Marker* marker : _markers)
        delete marker;
}

void Target::toBinary(std::ostream&) const {}

bool Target::fromBinary(std::istream&) { return true; }

void Target::addMarkers(const std::list<Marker>& markers)
{
    for (const Marker& marker : markers) {
        Marker* copy = new Marker(marker);
        copy->setTarget(this);
        _markers.push_back(copy);
    }
}

void Target::removeMarker(Marker* marker)
{
    const auto it = std::find(_markers.begin(), _markers.end(), marker);
    if (it == _markers.end())
        return;
    delete *it;
    _markers.erase(it);
}

void Target::removeMarkers(const std::list<Marker*>& markers)
{
    for (Marker* marker : markers)
        removeMarker(marker);
}

Marker* Target::nearestMarker(const Marker& marker, double* distance)
{
    Marker* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (Marker* candidate : _markers) {
        const double dx = candidate->x() - marker.x();
        const double dy = candidate->y() - marker.y();
        const double dz = candidate->depth() - marker.depth();
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    if (distance)
        *distance = best;
    return nearest;
}

void Target::exportTo(std::ostream&) const {}

Target::TargetType Target::type() const { return PlainTarget; }

void Target::setColor(uint8_t red, uint8_t green, uint8_t blue)
{
    _color[0] = red;
    _color[1] = green;
    _color[2] = blue;
}

void Target::writeNameAndComment(std::ostream& out) const
{
    serializeWString(_name, out);
    serializeWString(_comment, out);
}

bool Target::readNameAndComment(std::istream& in)
{
    return deserializeWString(in, _name) && deserializeWString(in, _comment);
}

void Target::writeColorAndMarkers(std::ostream& out) const
{
    out.write(reinterpret_cast<const char*>(_color), 3);
    const uint32_t count = static_cast<uint32_t>(_markers.size());
    writeValue(out, count);
    for (const Marker* marker : _markers)
        marker->toBinary(out);
}

bool Target::readColorAndMarkers(std::istream& in)
{
    uint8_t color[3];
    uint32_t count = 0;
    if (!deserializeValues(in, color, 3))
        return false;
    setColor(color[0], color[1], color[2]);
    if (!deserializeValues(in, &count, 1))
        return false;

    // The count comes from the record: every marker read consumes its bytes
    // or fails, so a damaged count ends where the input does.
    std::list<Marker> read;
    bool complete = true;
    for (uint32_t i = 0; i < count; ++i) {
        Marker marker(PropagationVelocity(1e8));
        if (!marker.fromBinary(in, 0)) {
            complete = false;
            break;
        }
        read.push_back(marker);
    }
    addMarkers(read);
    return complete;
}

void Target::exportLines(std::ostream& out, const char* typeWord, const char* constants) const
{
    std::string text = "<TARGET>\n<TYPE>\n";
    text += typeWord;
    text += "\n<NAME>\n" + targetNameText(_name) + "\n<COLOR>\n";
    text += std::to_string(_color[0]) + "," + std::to_string(_color[1]) + "," + std::to_string(_color[2]) + "\n";
    text += "<POINTS>\n" + std::to_string(_markers.size()) + "\n";
    for (const Marker* marker : _markers) {
        const double depth = marker->depth();
        text += fixedText(marker->x(), 3) + "," + fixedText(marker->y(), 3) + "," + fixedText(-depth, 3) + "," +
                fixedText(depth, 3) + "," + constants + "\n";
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace CoreRT
