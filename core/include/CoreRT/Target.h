#pragma once
// A located object (a buried pipe or cable, a manhole cover) defined by the
// markers the operator took on it: its name, comment, colour and markers.
// The kinds the system stores are TargetPipe and TargetManHole; the plain
// Target is their base and has an empty record.
//
// The identifier is drawn from a process-wide counter at construction
// (from 0, one per target constructed) and is never stored, so targets read
// back get fresh identifiers. The target owns its markers, and each names it
// as its target. Targets are handled by pointer and never copied.
//
// Marker coordinates are metres: x, y the UTM easting and northing, depth at
// the marker's own propagation velocity, positive downwards.

#include <CoreRT/Marker.h>
#include <CoreRT/Serializable.h>
#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <list>
#include <ostream>
#include <string>

namespace CoreRT {

class CORE_EXPORT Target : public Serializable {
public:
    enum TargetType : int32_t { PipeTarget = 0, ManHoleTarget = 1, PlainTarget = 2 };

    // The next identifier; empty name and comment, no markers. The colour is
    // black until set.
    Target();
    // Deletes the markers.
    ~Target() override;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // The plain target writes and reads nothing.
    void toBinary(std::ostream& out) const override;
    bool fromBinary(std::istream& in) override;

    // Appends a copy of each marker, in list order, naming this target.
    virtual void addMarkers(const std::list<Marker>& markers);
    // Deletes the marker when it is one of this target's; else nothing.
    virtual void removeMarker(Marker* marker);
    // removeMarker for each pointer of a list held apart from markers().
    virtual void removeMarkers(const std::list<Marker*>& markers);
    // The marker closest to `marker` over (x, y, depth), the earlier one on
    // equal distances, with that distance in *distance (when not null).
    // Without markers: null and the largest double.
    virtual Marker* nearestMarker(const Marker& marker, double* distance);
    // This target's lines of the XYZ text export; the plain target writes
    // nothing.
    virtual void exportTo(std::ostream& out) const;
    virtual TargetType type() const;

    uint32_t id() const { return _id; }
    std::wstring name() const { return _name; }
    std::wstring comment() const { return _comment; }
    // Red, green, blue.
    const uint8_t* color() const { return _color; }
    std::list<Marker*>& markers() { return _markers; }
    const std::list<Marker*>& markers() const { return _markers; }

    void setName(const std::wstring& name) { _name = name; }
    void setComment(const std::wstring& comment) { _comment = comment; }
    void setColor(uint8_t red, uint8_t green, uint8_t blue);

protected:
    // Record pieces shared by the kinds: name and comment as wide strings;
    // the colour bytes, the marker count (uint32) and the marker records.
    void writeNameAndComment(std::ostream& out) const;
    bool readNameAndComment(std::istream& in);
    void writeColorAndMarkers(std::ostream& out) const;
    // Reads the colour and the markers; the markers read completely go to
    // addMarkers even when a later one fails (then the result is false).
    bool readColorAndMarkers(std::istream& in);
    // The export lines under a type word; one point line per marker, each
    // x,y,-depth,depth followed by `constants`.
    void exportLines(std::ostream& out, const char* typeWord, const char* constants) const;

private:
    uint32_t _id;
    std::wstring _name;
    std::wstring _comment;
    uint8_t _color[3] = {0, 0, 0};
    std::list<Marker*> _markers;

    static uint32_t _nextId;
};

}  // namespace CoreRT
