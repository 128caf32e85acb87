#include "NmeaTracker.h"

#include <SerialCommunication/NmeaSentence.h>
#include <SerialCommunication/SerialDeviceManager.h>
#include <SerialCommunication/UTMConverter.h>

namespace AppSteward {

using namespace SerialCommunication;

NmeaTracker::NmeaTracker(int type) : _type(type), _created(Clock::now())
{
    SerialDeviceManager::getInstance()->getSentences(_cursor);
    _lastSentence = _lastPosition = _created;
}

std::vector<PositionTag> NmeaTracker::poll()
{
    std::vector<PositionTag> positions;
    for (const std::string& text : SerialDeviceManager::getInstance()->getSentences(_cursor))
        accept(text, positions);
    return positions;
}

void NmeaTracker::accept(const std::string& text, std::vector<PositionTag>& out)
{
    NmeaSentence sentence;
    if (!NmeaSentence::parse(text, sentence)) return;
    bool isGga = sentence.address().size() == 5 && sentence.address().compare(2, 3, "GGA") == 0;
    bool isPgnv = sentence.address() == "PGNV";
    if (!isGga && !(isPgnv && _type == 3)) return;

    _hadSentence = true;
    _lastSentence = Clock::now();
    if (isGga) {
        GgaRecord r;
        if (!parseGGA(sentence, r)) {
            _invalidString = true;
            return;
        }
        _invalidString = false;
        _quality = r.quality;
        _satellites = r.satellites;
        _hdop = r.hdop;
        _hasHdop = r.hdop > 0.0;
        if (!r.hasPosition) {
            _invalidData = true;
            return;
        }
        int zone = 0;
        bool north = true;
        double e = 0.0, n = 0.0;
        if (!UTMConverter::fromLonLatWGS84(r.longitude, r.latitude, r.altitude, zone, north, e, n)) {
            _invalidData = true;
            return;
        }
        _invalidData = false;
        PositionTag::GPSQuality q;
        q.hdop = r.hdop;
        q.satellites = r.satellites;
        q.fixQuality = r.quality;
        _last = PositionTag(DataManager::Position<double>(e, n, r.altitude), zone, north, q, r.utcSeconds);
    } else {
        PgnvRecord r;
        if (!parsePGNV(sentence, r)) {
            _invalidString = true;
            return;
        }
        _invalidString = false;
        _invalidData = false;
        _quality = 4;
        _satellites = 0;
        _hasHdop = false;
        PositionTag::GPSQuality q;
        q.fixQuality = 4;
        _last = PositionTag(DataManager::Position<double>(r.easting, r.northing, r.height), 0, true, q, r.utcSeconds);
    }
    _lastPosition = _lastSentence;
    out.push_back(_last);
}

}  // namespace AppSteward
