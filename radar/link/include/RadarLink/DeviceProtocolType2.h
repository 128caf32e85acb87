#pragma once
// Generation 2 of the acquisition unit protocol. Commands are "TX " + a
// keyword + CR LF, each answer is fetched with a separate "RX" request and
// arrives as "RX " + the reply; only "START" and "STOP" go to the unit itself
// and are answered with a 10-byte status record (status byte 7, battery in
// bytes 8-9, little-endian).
//
// Version answers ("TX VER", "TX FW") set the firmware and FPGA numbers and,
// from them, the capabilities: multi-device level, PPS support, "TX RESET" /
// "TX NORESET" and "TX UDWAIT" support, and the sample counts whose traces
// the unit time-stamps itself. Until then the unit counts as having reset
// support and nothing else. Time-outs: 2500 ms for TIMESYNC, 1000 ms for
// the others, the multiplexer's own for multiplexer commands.
//
// In the operations: setPhasesCommands writes a warning to standard output
// when the count differs from the unit's channels, and builds the command
// anyway; timeSyncCommands is empty unless the unit supports PPS and mode
// and flag are 0 or 1; serialPortCommands is empty unless the unit supports
// PPS, baud is 4800, 9600, 19200, 38400 or 57600, parity 0, 1 or 2 and
// stopBits 1 or 2. parseTime reads "RX OK,UTC YY.MM.DD HH:MM:SS" (UTC;
// two-digit years 69-99 are 19xx); the version text is "FW a.b FPGA c.d",
// a to c in lower-case hexadecimal, d decimal.

#include <RadarLink/DeviceProtocol.h>

#include <Poco/Timestamp.h>

#include <atomic>
#include <map>

namespace GPR {

class RADARLINK_EXPORT DeviceProtocolType2 : public DeviceProtocol {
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
        TX_FILLON = 9,
        TX_FILLOFF = 10,
        TX_UDS = 11,
        TX_UDTYPE = 12,
        TX_WSQ_IWSQ = 13,
        TX_RSQ_IRSQ = 14,
        TX_HAUDIO = 15,
        TX_HSAMPLES = 16,
        TX_HFTX = 17,
        TX_FRX = 18,
        TX_HPHTX = 19,
        TX_PHRX = 20,
        TX_VFTX = 21,
        TX_VPHTX = 22,
        TX_VAUDIO = 23,
        TX_VSAMPLES = 24,
        TX_SOSHIGH = 25,
        TX_RDAUDIO = 26,
        TX_SUBSAMPLE = 27,
        TX_BURST_DISABLE = 28,
        TX_BURST_ENABLE = 29,
        TX_SYNC = 30,
        TX_SYNC_MASTER = 31,
        TX_TIMESTAMP = 32,
        TX_VER = 33,
        TX_FW = 34,
        TX_TYPE = 35,
        TX_UNLOCK = 36,
        TX_LOCK = 37,
        TX_RESET = 38,
        TX_UDWAIT = 39,
        TX_TIMESYNC = 40,
        TX_SYNCMODE = 41,
        TX_COMCONFIG = 42,
        TX_NORESET = 43,
        ACU_RX = 44,
        TX_EXT_MUX = 1000
    };

    DeviceProtocolType2(const RadarSetup::RadarConfiguration* configuration, int acuId);

    GPR_DEVICE_PROTOCOL_GENERATION(2)

    // The exact command of one id; empty for an id without text (and for
    // TX_HPHTX, which only setPhaseCommands builds).
    DeviceCommand command(int id) const;

    bool udwaitSupported() const { return _udwaitSupported; }
    bool resetSupported() const { return _resetSupported; }
    // Whether the unit time-stamps traces of that sample count.
    bool isTimestamped(int samples) const;
    // Start of the host time scale of traces the unit does not time-stamp.
    Poco::Timestamp timeReference() const { return _timeReference; }

protected:
    void evaluateCapabilities();
    // Host time for the sample counts the unit does not stamp.
    bool hostTimeStamp(int samples, uint32_t& stamp) const override;

    bool _udwaitSupported = false;
    int _syncMode = 0;
    int _timeSyncFlag = 0;
    int _serialBaud = 0;
    int _serialParity = 0;
    int _serialStopBits = 0;
    Poco::Timestamp _timeReference;
    std::map<int, bool> _timestampedSampleCounts;
    // The same as bits by the position of the count in the list of counts,
    // for the receiving thread.
    std::atomic<unsigned int> _timestampedMask{0};
    bool _resetSupported = true;
};

}  // namespace GPR
