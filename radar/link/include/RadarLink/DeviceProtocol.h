#pragma once
// Everything that depends on an acquisition unit's protocol generation: the
// commands of each operation, each command's answer time-out and follow-up
// request, the verdict on each answer, and the unit's version, status, clock
// and capabilities. The device interface only asks for command lists and
// verdicts; the protocol sends nothing and reports nothing itself.
//
// List operations return the commands in sending order; an empty list is
// success for the caller. Multiplexer commands travel with id 1000 + the
// multiplexer's id and the multiplexer's bytes wrapped for the unit.
//
// Answers are untrusted network bytes: every verdict and parse checks the
// length before it reads a byte, and a garbled answer is rejected (or parses
// as 0) rather than read past its end.
//
// The configuration is not owned and must outlive the protocol; channel and
// element numbers come from the channel helpers over that configuration. The
// protocol takes no lock: the caller serialises its operations. parseTraces
// runs in the receiving thread and touches only the trace state (pending
// fragments); the unit's channels are read at its first call.

#include <RadarLink/DeviceCommand.h>
#include <RadarLink/MuxProtocol.h>
#include <RadarLink/Protocol.h>
#include <RadarLink/RadarLinkExport.h>
#include <RadarLink/Sweep.h>

#include <RadarSetup/RadarConfiguration.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GPR {

class TraceAssembler;
struct DeviceGeneration;

class RADARLINK_EXPORT DeviceProtocol : public Protocol {
public:
    // Ids of wrapped multiplexer commands start above this one.
    static constexpr int kMuxCommandBase = 1000;

    // Creates the unit's multiplexer protocol, if it has one.
    DeviceProtocol(const RadarSetup::RadarConfiguration* configuration, int acuId);
    ~DeviceProtocol() override;

    DeviceProtocol(const DeviceProtocol&) = delete;
    DeviceProtocol& operator=(const DeviceProtocol&) = delete;

    // Generation number (1, 2 or 3); 0 here.
    virtual int type() const;
    virtual CommandList versionCommands() = 0;
    virtual CommandList configurationCommands() = 0;
    virtual CommandList statusCommands() = 0;
    // A command the unit answers whatever it is doing, without changing
    // what it does (the status command of generations 1 and 2 is "STOP"):
    // the question whether it is there at all, asked where no ICMP echo may
    // be sent. Its answer is fetched with followUpCommand.
    virtual CommandList presenceCommands() = 0;
    // mode 1: wheel-triggered; any other: time-triggered with timerValue.
    virtual CommandList startCommands(int mode, unsigned int timerValue) = 0;
    virtual CommandList stopCommands() = 0;
    virtual CommandList resetTimestampCommands() = 0;
    virtual CommandList disableWheelResetCommands() = 0;
    // Transmitter phase in degrees of the channel with that id.
    virtual CommandList setPhaseCommands(int channelId, float degrees) = 0;
    // One phase (degrees) per channel of the unit.
    virtual CommandList setPhasesCommands(const std::vector<float>& phases) = 0;
    // override true: master without delay; false: the configured role.
    virtual CommandList syncRoleCommands(bool override) = 0;
    virtual CommandList timeSyncCommands(int mode, int flag) = 0;
    virtual CommandList serialPortCommands(int baud, int parity, int stopBits) = 0;
    virtual CommandList sprayCommands(int durationMs) = 0;
    // Appends the sweeps of one trace datagram of this unit to out, in
    // trace order; none for a datagram that does not fit the unit's
    // channels and its generation's trace format. A fragment is kept until
    // its trace is complete.
    virtual void parseTraces(const std::string& host, int port, const char* data, std::size_t length,
                             std::vector<std::unique_ptr<Sweep>>& out);
    std::vector<std::unique_ptr<Sweep>> parseTraces(const std::string& host, int port, const char* data,
                                                    std::size_t length);
    std::vector<std::unique_ptr<Sweep>> parseTraces(const std::string& host, int port,
                                                    const std::vector<char>& datagram);
    // Receive buffer size for the unit's trace datagrams, in bytes: the
    // longest datagram of the generation's trace format.
    virtual int datagramSize() const;
    // Milliseconds to wait for the answer of command id; 0 or less: none.
    virtual int answerTimeout(int id) const = 0;
    // The request that fetches the answer of command id; empty for none.
    virtual DeviceCommand followUpCommand(int id) const = 0;
    virtual bool checkAnswer(int id, const std::vector<char>& answer) = 0;
    // The unit's clock in seconds since 1970-01-01 UTC; 0 when unreadable.
    virtual int64_t parseTime(const std::vector<char>& answer) const = 0;
    // Status byte and battery reading of the status answer. Here (the
    // "TX " generations): byte 7 and bytes 8-9 (little-endian) of the
    // 10-byte record that answers "STOP"; false for a shorter answer.
    virtual bool parseStatus(const std::vector<char>& answer, uint8_t& status, uint16_t& battery) const;
    // A multiplexer packet wrapped for the unit; empty without multiplexer.
    // The generation's prefix ("TX " or "TX,") + the multiplexer's frame.
    virtual std::vector<char> muxPacket(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                                        uint8_t endByte) const;
    // A multiplexer command wrapped for the unit; empty without multiplexer.
    // The generation's prefix + the command's bytes.
    virtual std::vector<char> wrapMuxCommand(const DeviceCommand& command) const;
    // The multiplexer's spray state (1 connected, 2 refused); 0 without one.
    virtual int sprayState() const;
    virtual std::string versionText() const = 0;
    // 0: no multi-unit operation, 1: allowed, 2: only with PPS.
    virtual int multiDeviceLevel() const;
    virtual bool supportsPps() const;

    int acuId() const { return _acuId; }
    const RadarSetup::RadarConfiguration* configuration() const { return _configuration; }
    // The multiplexer protocol, or null.
    const MuxProtocol* mux() const { return _mux.get(); }
    bool hvOn() const { return _hvOn; }
    void setHvOn(bool on) { _hvOn = on; }
    unsigned int fwMajor() const { return _fwMajor; }
    unsigned int fwMinor() const { return _fwMinor; }
    unsigned int fpgaMajor() const { return _fpgaMajor; }
    unsigned int fpgaMinor() const { return _fpgaMinor; }

protected:
    // The time stamp of traces of that sample count when the host stamps
    // them (false: the unit's own header stamp counts). None here.
    virtual bool hostTimeStamp(int samples, uint32_t& stamp) const;
    // The host stamp of the time since reference: 10-microsecond units
    // (the single-precision 0.1 of the units' firmware), low 32 bits.
    static uint32_t hostStampSince(int64_t referenceMicroseconds);

    // The multiplexer's commands as unit commands (id 1000 + the
    // multiplexer's id, wrapped bytes); each followed by pollCommand when it
    // is not empty.
    CommandList wrapped(const CommandList& muxCommands, const DeviceCommand& pollCommand = DeviceCommand()) const;
    // The multiplexer's part in the answer of a command, while one exists:
    // the time-out of an id above 1000, and the verdict on an id from 1000
    // on (so command 1000, TX_EXT_MUX, waits as the unit's own commands do
    // and is judged by the multiplexer as its command 0). Every generation
    // forwards through these.
    bool forwardsTimeout(int id) const { return id > kMuxCommandBase && _mux; }
    bool forwardsAnswer(int id) const { return id >= kMuxCommandBase && _mux; }
    int muxAnswerTimeout(int id) const;
    bool muxCheckAnswer(int id, const std::vector<char>& answer) const;
    // The unit of the configuration, or a default unit (id -1).
    RadarSetup::ACU unit() const;
    std::vector<RadarSetup::Channel> channels() const;
    // Largest samples count of the unit's channels; 0 when it has none.
    int maxSamples() const;

    const RadarSetup::RadarConfiguration* _configuration;
    std::unique_ptr<MuxProtocol> _mux;
    int _acuId;
    bool _hvOn = true;
    unsigned int _fwMinor = 0;
    unsigned int _fwMajor = 0;
    unsigned int _fpgaMinor = 0;
    unsigned int _fpgaMajor = 0;
    int _multiDeviceLevel = 0;
    bool _ppsSupported = false;

private:
    // The row of type(); null for the base.
    const DeviceGeneration* generation() const;

    std::unique_ptr<TraceAssembler> _traces;
};

// The generation number and the operations that each generation class
// implements, declared once for the three of them; what a generation does in
// them is told in its header and, operation by operation, above in
// DeviceProtocol.
#define GPR_DEVICE_PROTOCOL_GENERATION(number)                                   \
    int type() const override { return number; }                                 \
    CommandList versionCommands() override;                                      \
    CommandList configurationCommands() override;                                \
    CommandList statusCommands() override;                                       \
    CommandList presenceCommands() override;                                     \
    CommandList startCommands(int mode, unsigned int timerValue) override;       \
    CommandList stopCommands() override;                                         \
    CommandList resetTimestampCommands() override;                               \
    CommandList disableWheelResetCommands() override;                            \
    CommandList setPhaseCommands(int channelId, float degrees) override;         \
    CommandList setPhasesCommands(const std::vector<float>& phases) override;    \
    CommandList syncRoleCommands(bool override) override;                        \
    CommandList timeSyncCommands(int mode, int flag) override;                   \
    CommandList serialPortCommands(int baud, int parity, int stopBits) override; \
    CommandList sprayCommands(int durationMs) override;                          \
    int answerTimeout(int id) const override;                                    \
    DeviceCommand followUpCommand(int id) const override;                        \
    bool checkAnswer(int id, const std::vector<char>& answer) override;          \
    int64_t parseTime(const std::vector<char>& answer) const override;           \
    std::string versionText() const override;

}  // namespace GPR
