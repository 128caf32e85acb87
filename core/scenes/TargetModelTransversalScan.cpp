// The section model over a scan renderer: the display's half of the model,
// which reaches the scan's world coordinates through a Section.
#include <CoreRT/Scan.h>
#include <CoreRT/TargetModelTransversal.h>

namespace CoreRT {

TargetModelTransversal::Section TargetModelTransversal::sectionOf(Scan* scan)
{
    Section section;
    if (!scan)
        return section;
    section.toWorld = [scan](double t, double l, double depth, double& wx, double& wy) {
        return scan->convertTLCoordToWorld(t, l, depth, wx, wy);
    };
    section.boundingBox = scan->getBoundingBox();
    return section;
}

TargetModelTransversal::TargetModelTransversal(const Target* target, double t, int swath, double velocity,
                                               Scan* scan)
    : TargetModelTransversal(target, t, swath, velocity, sectionOf(scan))
{
}

}  // namespace CoreRT
