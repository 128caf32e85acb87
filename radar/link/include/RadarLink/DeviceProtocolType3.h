#pragma once
// Generation 3 of the acquisition unit protocol: plain keywords without the
// "TX " prefix, no "RX" polls except for multiplexer traffic, and short
// byte-coded answers: "OK", or a record whose first byte names it (0 status,
// 4 multiplexer command taken, 5 multiplexer reply, 6-9 acknowledgements,
// 10 clock). The STATUS answer also carries the firmware and FPGA numbers.
//
// Multiplexer commands go out as "TX," + the multiplexer's bytes; each
// configuration and start command of the multiplexer is followed by an "RX"
// poll whose answer (5, 1, length, reply...) goes to the multiplexer's check
// of that command. Time-outs: 4 x the unit's multiplexer wait for
// multiplexer commands, 2500 ms for TIMESYNC, 1000 ms for the others.
//
// In the operations: startCommands stores timerValue for "TIMER";
// timeSyncCommands does not use mode and is empty unless flag is 0 or 1.
// parseTime reads record 10, 1, year - 2000, month, day, hour, minute,
// second (UTC); the version text is "FW a.b FPGA c.d", all decimal.

#include <RadarLink/DeviceProtocol.h>

namespace GPR {

class RADARLINK_EXPORT DeviceProtocolType3 : public DeviceProtocol {
public:
    enum Command {
        UNKNOWN = 0,
        ACU_START = 1,
        ACU_STOP = 2,
        ACU_STATUS = 3,
        ACU_ENCODER = 4,
        ACU_TLC = 5,
        ACU_POWEROUT = 6,
        ACU_HV = 7,
        ACU_GPRSCOUT = 8,
        ACU_EMUX = 9,
        ACU_EMUXWAIT = 10,
        ACU_WSQ_IWSQ = 11,
        ACU_RSQ_IRSQ = 12,
        ACU_AUDIO = 13,
        ACU_RDAUDIO = 14,
        ACU_SAMPLES = 15,
        ACU_RDSAMPLES = 16,
        ACU_HFTX = 17,
        ACU_VFTX = 18,
        ACU_RDFTX = 19,
        ACU_FRX = 20,
        ACU_RDFRX = 21,
        ACU_HPHTX = 22,
        ACU_VPHTX = 23,
        ACU_RDPHTX = 24,
        ACU_PHRX = 25,
        ACU_RDPHRX = 26,
        ACU_SOSHIGH = 27,
        ACU_SUBSAMPLE = 28,
        ACU_TIMER = 29,
        ACU_BURST_DISABLE = 30,
        ACU_BURST_ENABLE = 31,
        ACU_MASTER_SLAVE = 32,
        ACU_MASTER = 33,
        ACU_RESETENCODER = 34,
        ACU_RESETTIMER = 35,
        ACU_RESET = 36,
        ACU_TIMESYNC = 37,
        ACU_GPSCONFIG = 38,
        ACU_RX = 39,
        TX_EXT_MUX = 1000
    };

    DeviceProtocolType3(const RadarSetup::RadarConfiguration* configuration, int acuId);

    GPR_DEVICE_PROTOCOL_GENERATION(3)
    // The 14-byte STATUS record: status 0, battery from bytes 9-10 (big-endian).
    bool parseStatus(const std::vector<char>& answer, uint8_t& status, uint16_t& battery) const override;

    // The exact command of one id; empty for an id without text (and for
    // ACU_HPHTX, which only setPhaseCommands builds).
    DeviceCommand command(int id) const;

    // The multiplexer id whose "RX" answer is awaited.
    int pendingMuxCommand() const { return _pendingMuxCommand; }

protected:
    // The multiplexer's commands wrapped, each followed by an "RX" poll.
    CommandList wrappedAndPolled(const CommandList& muxCommands) const;

    unsigned int _timerValue = 0;
    int _timeSyncFlag = 0;
    int _serialBaud = 0;
    int _serialParity = 0;
    int _serialStopBits = 0;
    int _pendingMuxCommand = 0;
};

}  // namespace GPR
