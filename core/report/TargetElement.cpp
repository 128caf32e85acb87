/*
 * Presents a target to the report by asking it anew on each call, so later changes to its markers
 * show up in the depths. The target must be non-null and alive whenever the element is used.
 */
#include <CoreRT/Report/TargetElement.h>

#include <CoreRT/Marker.h>
#include <CoreRT/Target.h>

#include <algorithm>
#include <limits>

namespace CoreRT {
namespace Report {

TargetElement::TargetElement(Target* target) : _target(target) {}

TargetElement::~TargetElement() = default;

uint32_t TargetElement::objectId() const { return _target->id(); }

// Hands out the target's own list, so changes made through it reach the target.
std::list<Marker*>& TargetElement::markers() const { return _target->markers(); }

const uint8_t* TargetElement::color() const { return _target->color(); }

std::wstring TargetElement::name() const { return _target->name(); }

std::wstring TargetElement::comment() const { return _target->comment(); }

std::string TargetElement::type() const
{
    switch (_target->type()) {
    case Target::PipeTarget:
        return "Pipe";
    case Target::ManHoleTarget:
        return "ManHole";
    default:
        return "Unknown";
    }
}

bool TargetElement::hasDepths() const { return !_target->markers().empty(); }

double TargetElement::minDepth() const
{
    // NaN keeps "no markers" apart from a true depth of 0. It compares false with every number, so
    // ask hasDepths first.
    if (!hasDepths())
        return std::numeric_limits<double>::quiet_NaN();
    double depth = std::numeric_limits<double>::max();
    for (const Marker* marker : _target->markers())
        depth = std::min(depth, marker->depth());
    return depth;
}

double TargetElement::maxDepth() const
{
    if (!hasDepths())
        return std::numeric_limits<double>::quiet_NaN();
    // From the lowest double, so that markers above ground (negative
    // depths) give their true maximum.
    double depth = std::numeric_limits<double>::lowest();
    for (const Marker* marker : _target->markers())
        depth = std::max(depth, marker->depth());
    return depth;
}

// Plain mean, each marker weighing the same: 1.0, 2.0 and 4.5 give 2.5. Without markers it returns
// 0.0, unlike minDepth and maxDepth.
double TargetElement::mediumDepth() const
{
    const std::list<Marker*>& markers = _target->markers();
    if (markers.empty())
        return 0.0;
    double sum = 0.0;
    for (const Marker* marker : markers)
        sum += marker->depth();
    return sum / static_cast<double>(markers.size());
}

}  // namespace Report
}  // namespace CoreRT
