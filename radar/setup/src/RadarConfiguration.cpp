/*
 * Stores the parts of a radar by id, answers queries on them and derives channel positions, arrays
 * and overall size. The derivations build on each other: computeChannelsPosition() places the
 * channels from antennas and elements, and computeArrays() then sorts copies of those channels by
 * y. Changing a part later updates none of this, as only the compute methods write the derived
 * data. Timing queries work directly on the stored parts: maxDataSpeed() combines samplingTime()
 * of the units with minEncoderStack() and the encoder step.
 */
#include <RadarSetup/RadarConfiguration.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace RadarSetup {

namespace {

const char* const kInvalidKey = "invalid map<K, T> key";

// The throwing lookup behind acu() and channelsByArray(). It returns a reference into the map,
// which the callers copy before they return.
template <class Map>
const typename Map::mapped_type& at(const Map& map, uint32_t id)
{
    auto it = map.find(id);
    if (it == map.end())
        throw std::out_of_range(kInvalidKey);
    return it->second;
}

}  // namespace

RadarConfiguration::RadarConfiguration() : _remoteControl(-1)
{
    _gps.setEnabled(false);
    _gps.setValid(false);
    reset();
}

RadarConfiguration::~RadarConfiguration() = default;

void RadarConfiguration::size(float& width, float& length) const
{
    width = static_cast<float>(_width);
    length = static_cast<float>(_length);
}

bool RadarConfiguration::isValid() const
{
    return !_acus.empty() && !_channels.empty() && !_antennas.empty();
}

ACU RadarConfiguration::acu(uint32_t id) const { return at(_acus, id); }

Antenna RadarConfiguration::antenna(uint32_t id) const
{
    auto it = _antennas.find(id);
    return it == _antennas.end() ? Antenna(0) : it->second;
}

Channel RadarConfiguration::channel(uint32_t id) const
{
    auto it = _channels.find(id);
    return it == _channels.end() ? Channel(0, -1) : it->second;
}

Array RadarConfiguration::array(uint32_t id) const
{
    auto it = _arrays.find(id);
    return it == _arrays.end() ? Array(0) : it->second;
}

std::vector<Channel> RadarConfiguration::channelsByACU(uint32_t acuId) const
{
    std::vector<Channel> out;
    // Ids are signed in a channel but unsigned as map keys. Casting the key back makes them
    // comparable: 4294967295 matches a stored -1.
    for (const auto& entry : _channels)
        if (entry.second.acuID() == static_cast<int32_t>(acuId))
            out.push_back(entry.second);
    return out;
}

std::vector<Antenna> RadarConfiguration::antennasByACU(uint32_t acuId) const
{
    std::vector<Antenna> out;
    for (const auto& entry : _antennas)
        if (entry.second.acuID() == acuId)
            out.push_back(entry.second);
    return out;
}

std::vector<Channel> RadarConfiguration::channelsByArray(uint32_t arrayId) const
{
    std::vector<Channel> out;
    auto it = _arrays.find(arrayId);
    if (it == _arrays.end())
        return out;
    // The array supplies only ids and order; the channels come from the map, so later changes to
    // them show up here.
    for (int32_t id : it->second.channelsID())
        out.push_back(at(_channels, static_cast<uint32_t>(id)));
    return out;
}

std::vector<Channel> RadarConfiguration::channelsByAntennaTX(uint32_t antennaId, uint32_t txId) const
{
    std::vector<Channel> out;
    if (_antennas.find(antennaId) == _antennas.end())
        return out;
    for (const auto& entry : _channels) {
        const Channel::Sequence seq = entry.second.txSeq();
        if (seq.first == antennaId || seq.second == txId)
            out.push_back(entry.second);
    }
    return out;
}

std::vector<Channel> RadarConfiguration::channelsByAntennaRX(uint32_t antennaId, uint32_t rxId) const
{
    std::vector<Channel> out;
    if (_antennas.find(antennaId) == _antennas.end())
        return out;
    for (const auto& entry : _channels) {
        const Channel::Sequence seq = entry.second.rxSeq();
        if (seq.first == antennaId || seq.second == rxId)
            out.push_back(entry.second);
    }
    return out;
}

ACU RadarConfiguration::acuMaster() const
{
    for (const auto& entry : _acus)
        if (!entry.second.isSlave())
            return entry.second;
    return ACU(-1);
}

int32_t RadarConfiguration::minEncoderStack() const
{
    const int32_t start = std::numeric_limits<int32_t>::max();
    int32_t minimum = start;
    for (const auto& entry : _channels)
        minimum = std::min(minimum, entry.second.encoderStack());
    // One channel with a stack of 0 or less makes the whole answer -1: 4, 2, 8 gives 2, but 4, 0
    // gives -1. Without channels the start value survives and gives -1 too.
    return (minimum > 0 && minimum < start) ? minimum : -1;
}

int32_t RadarConfiguration::maxSamples() const
{
    // Starting at 0 means a negative samples count never shows in the result.
    int32_t maximum = 0;
    for (const auto& entry : _channels)
        maximum = std::max(maximum, entry.second.samples());
    return maximum;
}

int32_t RadarConfiguration::maxSamples(uint32_t acuId) const
{
    int32_t maximum = 0;
    for (const auto& entry : _channels)
        if (entry.second.acuID() == static_cast<int32_t>(acuId))
            maximum = std::max(maximum, entry.second.samples());
    return maximum;
}

int32_t RadarConfiguration::muxType(uint32_t acuId) const
{
    int32_t type = -1;
    // A separate flag marks the first match, since -1 in type could also be a converted mux type.
    // Types 2, 2 give 2; types 2, 3 give -1.
    bool first = true;
    for (const auto& entry : _antennas) {
        if (entry.second.acuID() != acuId)
            continue;
        const int32_t current = static_cast<int32_t>(entry.second.muxType());
        if (first) {
            type = current;
            first = false;
        } else if (current != type) {
            return -1;
        }
    }
    return type;
}

// Adds up the time of the unit's channels and multiplies it by the stacking factor. With a sosTime
// of 500, an ADF of 400 and two channels of 512 samples, each takes 1.28 + 0.5 = 1.78; a hardware
// stacking of 4 gives 3.56 x 4 = 14.24.
float RadarConfiguration::samplingTime(uint32_t acuId) const
{
    const ACU unit = acu(acuId);
    const float sos = static_cast<float>(static_cast<double>(unit.sosTime()) / 1000.0);
    float sum = 0.f;
    for (const auto& entry : _channels) {
        const Channel& channel = entry.second;
        if (channel.acuID() != unit.id())
            continue;
        // On an interleaving unit the channels flagged as interleaving slaves add no time of their
        // own.
        if (unit.isInterleaving() && channel.slave_interleaving())
            continue;
        sum += static_cast<float>(channel.samples()) / unit.adf() + sos;
    }
    // A type 3 unit with a stacking of 0 stacks automatically and counts with the factor 2. On any
    // other type a stacking of 0 makes the result 0.
    const float factor = unit.isAutoStackingEnabled() ? static_cast<float>(unit.hwStackingAutoMinValue())
                                                      : static_cast<float>(unit.hwStacking());
    return sum * factor;
}

float RadarConfiguration::maxDataSpeed() const
{
    float t = std::numeric_limits<float>::infinity();
    for (const auto& entry : _acus)
        t = std::min(t, samplingTime(entry.first));
    // A unit without channels has a sampling time of 0, which brings the minimum to 0; this test
    // then avoids the division. With a stack of 2, a step of 0.01 and a time of 4, the result is
    // 0.02 / 4 x 1000 = 5.
    if (!(t > 0.f))
        return 0.f;
    const float product = static_cast<float>(minEncoderStack()) * _encoder.step();
    const float quotient = product / t;
    return quotient * 1000.f;
}

float RadarConfiguration::arrayWidth(uint32_t arrayId) const
{
    auto it = _arrays.find(arrayId);
    if (it == _arrays.end())
        return 0.f;
    const std::vector<Channel> members = channelsByArray(arrayId);
    if (members.size() < 2)
        return 0.f;
    // Relies on the array's ascending y order: channels at -0.3, 0 and 0.3 give 0.6.
    return members.back().yPos() - members.front().yPos();
}

void RadarConfiguration::reset()
{
    _width = 0.0;
    _length = 0.0;
    _configurationType = FLUVIO;
    _acus.clear();
    _antennas.clear();
    _channels.clear();
    _arrays.clear();
    _gps.setValid(false);
    _remoteControl.setPresent(false);
}

// The cast stores a unit with id -1 under key 4294967295, behind all others; addChannel() does the
// same for channels.
void RadarConfiguration::addACU(const ACU& acu) { _acus[static_cast<uint32_t>(acu.id())] = acu; }
void RadarConfiguration::addAntenna(const Antenna& antenna) { _antennas[antenna.id()] = antenna; }
void RadarConfiguration::addChannel(const Channel& channel) { _channels[static_cast<uint32_t>(channel.id())] = channel; }
void RadarConfiguration::addEncoder(const Encoder& encoder) { _encoder = encoder; }
void RadarConfiguration::addGPS(const GPS& gps) { _gps = gps; }
void RadarConfiguration::addRemoteControl(const RemoteControl& remoteControl) { _remoteControl = remoteControl; }

// Puts each channel midway between its TX and RX elements, after turning both and adding the
// position of the antenna each belongs to. Reads only antennas and the channels' sequences, so it
// can run again after either changes.
bool RadarConfiguration::computeChannelsPosition()
{
    const double pi = 3.14159265358979323846;
    for (auto& entry : _channels) {
        Channel& channel = entry.second;
        const Channel::Sequence txSeq = channel.txSeq();
        const Channel::Sequence rxSeq = channel.rxSeq();
        auto txAntenna = _antennas.find(txSeq.first);
        auto rxAntenna = _antennas.find(rxSeq.first);
        if (txAntenna == _antennas.end() || rxAntenna == _antennas.end())
            return false;
        const RTX tx = txAntenna->second.tx(txSeq.second);
        const RTX rx = rxAntenna->second.rx(rxSeq.second);
        // A missing element comes back with id -1, and its zero position must not enter the
        // midpoint.
        if (tx.id() < 0 || rx.id() < 0)
            return false;

        // Both elements turn by the TX antenna's angle.
        const double a = static_cast<double>(txAntenna->second.orientation()) * pi / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        const Antenna& ta = txAntenna->second;
        const Antenna& ra = rxAntenna->second;
        // Standard rotation by a, then the shift to the antenna's place: an element at (0, 0.5) on
        // an antenna turned by 90 degrees moves to (-0.5, 0) before the shift.
        const double txX = tx.xPos() * c - tx.yPos() * s + ta.xPosition();
        const double txY = tx.yPos() * c + tx.xPos() * s + ta.yPosition();
        const double txZ = ta.zPosition();
        const double rxX = rx.xPos() * c - rx.yPos() * s + ra.xPosition();
        const double rxY = rx.yPos() * c + rx.xPos() * s + ra.yPosition();
        const double rxZ = ra.zPosition();

        channel.setPosition(static_cast<float>((rxX + txX) * 0.5), static_cast<float>((rxY + txY) * 0.5),
                            static_cast<float>((rxZ + txZ) * 0.5));
        // Horizontal distance only. The limit shrinks as the RX frequency in MHz rises: 100 / 200
        // = 0.5, 100 / 500 = 0.2. A frequency of 0 gives an infinite limit, so the channel is not
        // bistatic.
        const double d = std::hypot(rxX - txX, rxY - txY);
        channel.setBistatic(d >= 100.0 / static_cast<double>(rx.frequency()));
    }
    return true;
}

// Groups channels by the frequency and polarisation of their TX element. Needs the channel
// positions in place, because Array::addChannel() sorts by y and stores a copy that does not
// follow later changes.
void RadarConfiguration::computeArrays()
{
    _arrays.clear();
    for (const auto& entry : _channels) {
        const Channel& channel = entry.second;
        const RTX tx = antenna(channel.txSeq().first).tx(channel.txSeq().second);
        const uint32_t frequency = tx.frequency();
        // The element's own orientation decides, not the antenna's: 90 gives VV, 89.9 gives HH.
        const bool vv = tx.orientation() >= 90.f;

        bool added = false;
        for (auto& arrayEntry : _arrays) {
            Array& array = arrayEntry.second;
            if (array.frequency() == frequency && array.isPolarizationVV() == vv) {
                array.addChannel(channel);
                added = true;
                break;
            }
        }
        if (added)
            continue;

        // The map was emptied above and only grows here, so size + 1 is a free id and ids run 1,
        // 2, 3 in order of first appearance. A first channel at 400 MHz and 0 degrees creates
        // array 1, "400 HH".
        const int32_t id = static_cast<int32_t>(_arrays.size()) + 1;
        Array array(id);
        array.addChannel(channel);
        array.setFrequency(frequency);
        array.setPolarization(vv);
        array.setName(std::to_string(frequency) + (vv ? " VV" : " HH"));
        _arrays[static_cast<uint32_t>(id)] = array;
    }
}

void RadarConfiguration::computeSize()
{
    const float inf = std::numeric_limits<float>::infinity();
    float minX = inf, maxX = -inf, minY = inf, maxY = -inf;
    const float toRadians = static_cast<float>(3.14159265358979323846 / 180.0);
    bool first = true;
    for (const auto& entry : _antennas) {
        const Antenna& antenna = entry.second;
        // An antenna's height lies along x and its width along y. At (1, 0) with height 0.4, width
        // 0.6 and no rotation, x spans 0.8 to 1.2 and y spans -0.3 to 0.3, giving a length of 0.4
        // and a width of 0.6.
        const float halfH = antenna.height() / 2.f, halfW = antenna.width() / 2.f;
        const float x0 = antenna.xPosition() - halfH, y0 = antenna.yPosition() - halfW;
        const float x1 = antenna.xPosition() + halfH, y1 = antenna.yPosition() + halfW;
        // Rotated about the cart's origin, not the antenna's centre.
        const float a = antenna.orientation() * toRadians;
        const float c = std::cos(a), s = std::sin(a);
        const float rx0 = x0 * c - y0 * s, ry0 = x0 * s + y0 * c;
        const float rx1 = x1 * c - y1 * s, ry1 = x1 * s + y1 * c;
        // Turning can swap which corner is lower, so the ends are sorted again: at 90 degrees x0 =
        // 0.8, y0 = -0.3 gives x = 0.3, while the opposite corner gives x = -0.3.
        const float loX = std::min(rx0, rx1), hiX = std::max(rx0, rx1);
        const float loY = std::min(ry0, ry1), hiY = std::max(ry0, ry1);
        if (first) {
            minX = loX; maxX = hiX; minY = loY; maxY = hiY;
            first = false;
        } else {
            minX = std::min(minX, loX); maxX = std::max(maxX, hiX);
            minY = std::min(minY, loY); maxY = std::max(maxY, hiY);
        }
    }
    _length = std::fabs(maxX - minX);
    _width = std::fabs(maxY - minY);
}

}  // namespace RadarSetup
