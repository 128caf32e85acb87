#pragma once
// A manhole cover; covers come only from target records. Its markers keep
// the order in which they were added.
//
// Body (little-endian): version (int32, written as 1, not interpreted on
// reading), name and comment (wide strings), colour (3 bytes), marker count
// (uint32), marker records. XYZ export: type "COVER", also without markers.

#include <CoreRT/Target.h>
#include <CoreRT/CoreExport.h>

namespace CoreRT {

class CORE_EXPORT TargetManHole : public Target {
public:
    TargetManHole();
    ~TargetManHole() override;

    void toBinary(std::ostream& out) const override;
    bool fromBinary(std::istream& in) override;
    void exportTo(std::ostream& out) const override;
    TargetType type() const override;
};

}  // namespace CoreRT
