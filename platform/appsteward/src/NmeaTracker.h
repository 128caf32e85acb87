#pragma once
// Turns the sentences that the serial device manager passes on into
// positions: GGA through UTM (GeographicLib), and for a total station also
// PGNV in the station's frame (zone 0). Each reader keeps its own cursor, so
// the positioning system shown to the operator and the acquisition engine
// read the same stream independently. Not thread-safe; its owner locks.

#include <AppSteward/PositionTag.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace AppSteward {

class NmeaTracker {
public:
    typedef std::chrono::steady_clock Clock;

    // Positioning type 1, 2 (GGA) or 3 (GGA or PGNV). Starts after the
    // sentences already received.
    explicit NmeaTracker(int type);

    // The positions that arrived since the last poll, oldest first.
    std::vector<PositionTag> poll();

    bool hadSentence() const { return _hadSentence; }
    bool invalidString() const { return _invalidString; }
    bool invalidData() const { return _invalidData; }
    int quality() const { return _quality; }
    int satellites() const { return _satellites; }
    double hdop() const { return _hdop; }
    bool hasHdop() const { return _hasHdop; }
    const PositionTag& last() const { return _last; }
    Clock::time_point lastSentenceTime() const { return _lastSentence; }
    Clock::time_point lastPositionTime() const { return _lastPosition; }
    Clock::time_point creationTime() const { return _created; }

    // One sentence (text without line end); public for the poll and tests.
    void accept(const std::string& text, std::vector<PositionTag>& out);

private:
    int _type;
    std::uint64_t _cursor = 0;
    bool _hadSentence = false;
    bool _invalidString = false;
    bool _invalidData = false;
    int _quality = 0;
    int _satellites = 0;
    double _hdop = 0.0;
    bool _hasHdop = false;
    PositionTag _last;
    Clock::time_point _created;
    Clock::time_point _lastSentence;
    Clock::time_point _lastPosition;
};

}  // namespace AppSteward
