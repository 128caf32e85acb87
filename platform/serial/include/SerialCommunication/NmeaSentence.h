#pragma once
// NMEA 0183 sentences: "$" + address + ("," + field)* + "*" + two hex digits
// of the XOR of every character between "$" and "*", then an optional line
// end. A sentence without its checksum, with a wrong one, with characters
// outside printable ASCII or longer than 100 characters is refused.
//
// GGA (fix data) and PGNV (total-station position) records are read from
// the fields with every field checked; a field that is out of range or not
// a number refuses the record.

#include <SerialCommunication/SerialExport.h>

#include <string>
#include <vector>

namespace SerialCommunication {

class SERIAL_EXPORT NmeaSentence {
public:
    NmeaSentence() = default;

    // False (and `out` untouched) when the line is not a valid sentence.
    static bool parse(const std::string& line, NmeaSentence& out);

    const std::string& address() const { return _address; }  // e.g. "GPGGA"
    const std::vector<std::string>& fields() const { return _fields; }
    // The sentence without its line end.
    const std::string& text() const { return _text; }

    // "GGA" matches a five-letter address of any talker ending in GGA;
    // any other filter must equal the address; an empty filter matches all.
    bool matchesFilter(const std::string& filter) const;

private:
    std::string _address;
    std::vector<std::string> _fields;
    std::string _text;
};

// A GGA record. Latitude and longitude in degrees (north and east
// positive), altitude above mean sea level and geoid separation in metres,
// time in seconds of the UTC day. hasPosition is false when the receiver
// sent no fix (quality 0 with empty position fields).
struct GgaRecord {
    double utcSeconds = 0.0;
    bool hasPosition = false;
    double latitude = 0.0;
    double longitude = 0.0;
    int quality = 0;      // 0 no fix, 1 GPS, 2 DGPS, 3 PPS, 4 RTK fixed, 5 RTK float, 6-8
    int satellites = 0;
    double hdop = 0.0;    // 0 when not sent
    double altitude = 0.0;
    double geoidSeparation = 0.0;
};

// A PGNV record: time, then easting, northing and height in metres of the
// station's frame.
struct PgnvRecord {
    double utcSeconds = 0.0;
    double easting = 0.0;
    double northing = 0.0;
    double height = 0.0;
};

// False when the sentence is of another type or a field is invalid.
SERIAL_EXPORT bool parseGGA(const NmeaSentence& sentence, GgaRecord& out);
SERIAL_EXPORT bool parsePGNV(const NmeaSentence& sentence, PgnvRecord& out);

}  // namespace SerialCommunication
