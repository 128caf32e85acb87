#include <CoreRT/TargetPipe.h>

#include <cmath>
#include <map>

namespace CoreRT {

namespace {

double planeDistance2(const Marker* a, const Marker* b)
{
    const double dx = a->x() - b->x();
    const double dy = a->y() - b->y();
    return dx * dx + dy * dy;
}

// The marker farthest in the plane from `from`; the earlier one on equal
// distances, `from` itself when none is farther.
const Marker* farthestFrom(const Marker* from, const std::list<Marker*>& markers)
{
    const Marker* farthest = from;
    double best = 0.0;
    for (const Marker* m : markers) {
        const double d = planeDistance2(m, from);
        if (d > best) {
            best = d;
            farthest = m;
        }
    }
    return farthest;
}

}  // namespace

TargetPipe::TargetPipe() = default;

TargetPipe::~TargetPipe() = default;

void TargetPipe::toBinary(std::ostream& out) const
{
    const int32_t version = 1;
    writeValue(out, version);
    writeNameAndComment(out);
    const int32_t utility = _utilityType;
    writeValue(out, utility);
    writeValue(out, _currentNameIndex);
    writeColorAndMarkers(out);
}

bool TargetPipe::fromBinary(std::istream& in)
{
    int32_t version = 0;
    if (!deserializeValues(in, &version, 1) || !readNameAndComment(in))
        return false;
    if (version != 0) {
        int32_t utility = 0;
        uint32_t nameIndex = 0;
        if (!deserializeValues(in, &utility, 1))
            return false;
        _utilityType = static_cast<UtilityType>(utility);
        if (!deserializeValues(in, &nameIndex, 1))
            return false;
        _currentNameIndex = nameIndex;
    }
    return readColorAndMarkers(in);
}

void TargetPipe::addMarkers(const std::list<Marker>& markers)
{
    Target::addMarkers(markers);
    orderAlongAxis();
}

void TargetPipe::removeMarker(Marker* marker)
{
    Target::removeMarker(marker);
    orderAlongAxis();
}

void TargetPipe::removeMarkers(const std::list<Marker*>& markers)
{
    Target::removeMarkers(markers);
    orderAlongAxis();
}

void TargetPipe::exportTo(std::ostream& out) const
{
    if (markers().empty())
        return;
    exportLines(out, markers().size() == 1 ? "GENERIC" : "PIPE", "0.200,0.400,0.400,1");
}

Target::TargetType TargetPipe::type() const { return PipeTarget; }

uint32_t TargetPipe::currentNameIndex() const { return _currentNameIndex; }

TargetPipe::UtilityType TargetPipe::utilityType() { return _utilityType; }

void TargetPipe::orderAlongAxis()
{
    std::list<Marker*>& list = markers();
    if (list.empty())
        return;
    const Marker* a = farthestFrom(list.front(), list);
    const Marker* b = farthestFrom(a, list);
    const double ax = a->x() - b->x();
    const double ay = a->y() - b->y();
    const double length2 = ax * ax + ay * ay;
    if (!(length2 > 0.0) || !std::isfinite(length2))
        return;

    std::map<double, Marker*> byPosition;
    // For each position already met, the last key given to a marker there:
    // every key before it on the 1e-9 steps is taken for good, so the search
    // of the next marker at that position starts there, and many markers at
    // one point cost no more than as many apart.
    std::map<double, double> lastKeyAt;
    for (Marker* m : list) {
        const double t = ((m->x() - b->x()) * ax + (m->y() - b->y()) * ay) / length2;
        if (!std::isfinite(t))
            return;
        const auto last = lastKeyAt.find(t);
        double key = last == lastKeyAt.end() ? t : last->second;
        // t lies within [0, 2] here (no marker is farther from A than B), so
        // each step of 1e-9 moves it on and the search ends.
        while (byPosition.count(key))
            key += 1e-9;
        byPosition.emplace(key, m);
        lastKeyAt[t] = key;
    }
    list.clear();
    for (const auto& entry : byPosition)
        list.push_back(entry.second);
}

}  // namespace CoreRT

