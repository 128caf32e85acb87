#pragma once
// Generation 1 of the acquisition unit protocol: the "TX " commands and "RX"
// polls of generation 2 with fewer commands, no version query, no phase,
// synchronisation or serial-port commands and no time synchronisation. Its
// traces carry no time stamp: the host time since the time reference (set
// at construction and by resetTimestampCommands, which sends nothing)
// stands in. parseTime is always 0 (the unit has no readable clock) and the
// version text "FW - ?".

#include <RadarLink/DeviceProtocol.h>

#include <Poco/Timestamp.h>

#include <atomic>

namespace GPR {

class RADARLINK_EXPORT DeviceProtocolType1 : public DeviceProtocol {
public:
    enum Command {
        UNKNOWN = 0,
        ACU_START = 1,
        ACU_STOP = 2,
        TX_START = 3,
        TX_STOP = 4,
        TX_TLC = 5,
        TX_STATUS = 6,
        TX_RDUDDIS = 7,
        TX_SYSCLK = 8,
        TX_UDS = 9,
        TX_WSQ = 10,
        TX_RSQ = 11,
        TX_FRX = 12,
        TX_PHRX = 13,
        TX_VFTX = 14,
        TX_VPHTX = 15,
        TX_VAUDIO = 16,
        TX_VSAMPLES = 17,
        TX_SOSHIGH = 18,
        TX_RDAUDIO = 19,
        ACU_RX = 20
    };

    DeviceProtocolType1(const RadarSetup::RadarConfiguration* configuration, int acuId);

    GPR_DEVICE_PROTOCOL_GENERATION(1)

    // The exact command of one id; empty for an id without text.
    DeviceCommand command(int id) const;

    Poco::Timestamp timeReference() const { return Poco::Timestamp(_timeReference.load()); }

protected:
    // Every trace is stamped with the host time since the reference.
    bool hostTimeStamp(int samples, uint32_t& stamp) const override;

    // Microseconds since 1970; read by the receiving thread.
    std::atomic<Poco::Timestamp::TimeVal> _timeReference;
};

}  // namespace GPR
