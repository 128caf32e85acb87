#pragma once
// A buried pipe or cable. Its markers stay ordered along the pipe's axis
// (after every addition or removal), so that its drawing and its export run
// from one end to the other.
//
// Body (little-endian): version (int32, written as 1), name and comment
// (wide strings), utility type (int32) and name index (uint32), both absent
// in version 0, colour (3 bytes), marker count (uint32), marker records.
// XYZ export: type "PIPE" with two or more markers, "GENERIC" with one,
// nothing at all without markers.

#include <CoreRT/Target.h>
#include <CoreRT/CoreExport.h>

#include <cstdint>

namespace CoreRT {

class CORE_EXPORT TargetPipe : public Target {
public:
    // What the pipe carries, as the target dialog offers it.
    enum UtilityType : int32_t {
        Other = 0,
        Water = 1,
        Telecom = 2,
        Gas = 3,
        TrafficControl = 4,
        Electric = 5,
        Sewer = 6,
        FuelOil = 7
    };

    TargetPipe();
    ~TargetPipe() override;

    void toBinary(std::ostream& out) const override;
    // False at the first failed read; the markers read completely before a
    // failing one are kept (and ordered).
    bool fromBinary(std::istream& in) override;
    void addMarkers(const std::list<Marker>& markers) override;
    void removeMarker(Marker* marker) override;
    void removeMarkers(const std::list<Marker*>& markers) override;
    void exportTo(std::ostream& out) const override;
    TargetType type() const override;

    // The number used in the pipe's proposed name.
    virtual uint32_t currentNameIndex() const;
    virtual UtilityType utilityType();

    void setUtilityType(UtilityType type) { _utilityType = type; }
    void setCurrentNameIndex(uint32_t index) { _currentNameIndex = index; }

private:
    // Orders the markers by their position along the line between the two
    // markers farthest apart in the plane. Markers that all lie on one point
    // of the plane (or have coordinates that are not finite) keep their order.
    void orderAlongAxis();

    uint32_t _currentNameIndex = 0;
    UtilityType _utilityType = Other;
};

}  // namespace CoreRT
