#pragma once
// The description of one radar: acquisition units, antennas, channels, the
// arrays derived from them, the odometer encoder and the GPS mounting.
//
// Built once by RadarConfigurationReader, then shared read-only as a
// std::shared_ptr; every query returns parts by value. Lengths are in the
// configuration's unit with x along the direction of travel, y across it and
// z up; angles are in degrees. Lookups and selections walk the maps in
// ascending id order.
//
// Singular cases: acu(id), samplingTime(id) and channelsByArray(id) throw
// std::out_of_range("invalid map<K, T> key") for a part that does not exist;
// every other lookup answers with a default part. No operation locks.

#include <RadarSetup/ACU.h>
#include <RadarSetup/Antenna.h>
#include <RadarSetup/Array.h>
#include <RadarSetup/Channel.h>
#include <RadarSetup/Encoder.h>
#include <RadarSetup/GPS.h>
#include <RadarSetup/RadarSetupExport.h>
#include <RadarSetup/RemoteControl.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RadarSetup {

class RADARSETUP_EXPORT RadarConfiguration {
public:
    enum ConfigurationType { KVR = 0, FLUVIO = 1 };

    typedef std::map<uint32_t, ACU> ACUMap;
    typedef std::map<uint32_t, Antenna> AntennaMap;
    typedef std::map<uint32_t, Channel> ChannelMap;
    typedef std::map<uint32_t, Array> ArrayMap;

    RadarConfiguration();
    RadarConfiguration(const RadarConfiguration&) = default;
    RadarConfiguration& operator=(const RadarConfiguration&) = default;
    virtual ~RadarConfiguration();

    virtual bool isCustom() const { return false; }

    std::string name() const { return _name; }
    ConfigurationType configurationType() const { return _configurationType; }

    const ACUMap& acus() const { return _acus; }
    const AntennaMap& antennas() const { return _antennas; }
    const ArrayMap& arrays() const { return _arrays; }
    const ChannelMap& channels() const { return _channels; }
    const Encoder& encoder() const { return _encoder; }
    const GPS& gps() const { return _gps; }
    const RemoteControl& remoteControl() const { return _remoteControl; }
    bool hasRemoteControl() const { return _remoteControl.isPresent(); }

    // Overall extent of the antennas across (width) and along (length) the
    // direction of travel, as computeSize() left them.
    void size(float& width, float& length) const;

    // At least one unit, one channel and one antenna.
    bool isValid() const;

    // Lookups by id, each a copy.
    ACU acu(uint32_t id) const;               // throws std::out_of_range
    Antenna antenna(uint32_t id) const;       // not found: id 0, empty type
    Channel channel(uint32_t id) const;       // not found: id 0, acuID -1
    Array array(uint32_t id) const;           // not found: id 0, no channels

    // Selections in id order; empty when the part does not exist.
    std::vector<Channel> channelsByACU(uint32_t acuId) const;
    std::vector<Antenna> antennasByACU(uint32_t acuId) const;
    // The array's channels in the array's order (ascending y). Throws
    // std::out_of_range when the array names a channel not in the map.
    std::vector<Channel> channelsByArray(uint32_t arrayId) const;
    // Channels whose TX (RX) antenna is antennaId or whose TX (RX) element is
    // elementId: either condition suffices. Empty for an unknown antenna.
    std::vector<Channel> channelsByAntennaTX(uint32_t antennaId, uint32_t txId) const;
    std::vector<Channel> channelsByAntennaRX(uint32_t antennaId, uint32_t rxId) const;

    // The first unit that is not a slave, or an ACU with id -1.
    ACU acuMaster() const;
    // Smallest encoder stack over all channels when it is above 0, else -1.
    int32_t minEncoderStack() const;
    // Largest samples count over all channels (of one unit); 0 when none.
    int32_t maxSamples() const;
    int32_t maxSamples(uint32_t acuId) const;
    // The mux type all antennas of the unit share; -1 when none or mixed.
    int32_t muxType(uint32_t acuId) const;
    // Time of one full acquisition cycle of the unit (unit of samples / ADF).
    // Throws std::out_of_range for an unknown unit.
    float samplingTime(uint32_t acuId) const;
    // Survey speed limit: minEncoderStack x step / (smallest samplingTime)
    // x 1000; 0 when the smallest sampling time is not positive.
    float maxDataSpeed() const;
    // Span in y of the array's channels; 0 for an unknown array or one with
    // fewer than two channels.
    float arrayWidth(uint32_t arrayId) const;

    // A managed copy of this configuration (RadarSetupNET's
    // GPR_System_Configuration), returned as a strong handle converted to a
    // pointer (Managed::GCHandle). The copy lives as long as the handle; the
    // caller owns it and releases it with GCHandle::Free. Only reads.
    void* toManaged() const;

    // Clears units, antennas, channels and arrays, the extents, the GPS valid
    // flag and the remote control's presence; sets the type to FLUVIO. The
    // name, the encoder and the other GPS fields stay.
    void reset();

protected:
    friend class RadarConfigurationReader;
    friend class RadarConfigurationEditor;

    void setName(const std::string& name) { _name = name; }
    void setConfigurationType(ConfigurationType type) { _configurationType = type; }

    // Each part replaces any part with its id.
    void addACU(const ACU& acu);
    void addAntenna(const Antenna& antenna);
    void addChannel(const Channel& channel);
    void addEncoder(const Encoder& encoder);
    void addGPS(const GPS& gps);
    void addRemoteControl(const RemoteControl& remoteControl);

    // Derived data, filled by the reader in this order once all parts are in.
    // False when a channel names a missing antenna or element; channels
    // handled before it keep their new values.
    bool computeChannelsPosition();
    void computeArrays();
    void computeSize();

    std::string _name;
    ACUMap _acus;
    AntennaMap _antennas;
    ChannelMap _channels;
    ArrayMap _arrays;
    Encoder _encoder;
    GPS _gps;
    ConfigurationType _configurationType = FLUVIO;
    RemoteControl _remoteControl;
    double _width = 0.0;
    double _length = 0.0;
};

}  // namespace RadarSetup
