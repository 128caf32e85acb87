#pragma once
// One detected target as a report shows it. Everything is read from the
// project's target on each call; the target is not owned and must outlive
// the element.
//
// Depths are the markers' stored depths in metres (positive downwards).
// A target without markers has no depths: hasDepths() is false, minDepth()
// and maxDepth() are NaN and mediumDepth() is 0, so a writer leaves those
// cells empty instead of printing a sentinel.

#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/Report/Element.h>
#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <list>
#include <string>

namespace CoreRT {

class Marker;
class Target;

namespace Report {

class CORE_EXPORT TargetElement : public Element {
public:
    explicit TargetElement(Target* target);
    ~TargetElement() override;

    Target* target() const { return _target; }
    uint32_t objectId() const;
    std::list<Marker*>& markers() const;
    // Red, green, blue bytes.
    const uint8_t* color() const;
    std::wstring name() const;
    std::wstring comment() const;
    // "Pipe", "ManHole" or "Unknown".
    std::string type() const;

    bool hasDepths() const;
    double minDepth() const;
    double maxDepth() const;
    // The mean of the markers' depths; 0 without markers.
    double mediumDepth() const;

private:
    Target* _target;
    PropagationVelocity _propagationVelocity{1e9};
};

}  // namespace Report
}  // namespace CoreRT
