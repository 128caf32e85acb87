#pragma once
// Base of the external antenna multiplexer protocols. An acquisition unit
// whose internal multiplexer is not used forwards the multiplexer's byte
// frames; a multiplexer protocol builds those frames and their command lists
// from the radar configuration, gives each command's answer time-out and
// judges each reply. Every frame is startByte, the command letter, the
// payload and the end byte 3, laid out by the generation's packet().
//
// The configuration is not owned and must outlive the protocol. Channel and
// transmitter numbers come from the channel helpers' current configuration.

#include <RadarLink/Protocol.h>
#include <RadarLink/RadarLinkExport.h>

#include <RadarSetup/RadarConfiguration.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace GPR {

class RADARLINK_EXPORT MuxProtocol : public Protocol {
public:
    // Spray states.
    enum { SPRAY_NONE = 0, SPRAY_ACK = 1, SPRAY_NAK = 2 };

    static constexpr uint8_t kEndByte = 3;

    MuxProtocol(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte, int acuId);
    ~MuxProtocol() override;

    // 1, 2 or 3 by generation; 0 here.
    virtual int type() const;
    virtual std::vector<char> packet(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                                     uint8_t endByte) const = 0;
    // 0 none yet, 1 the spray answered ACK, 2 it answered NAK.
    virtual int sprayState() const;
    virtual CommandList configurationCommands() const = 0;
    virtual CommandList statusCommands() const = 0;
    // mode is not used.
    virtual CommandList startCommands(int mode) const = 0;
    virtual CommandList stopCommands() const = 0;
    // durationMs: the spray pulse in milliseconds.
    virtual CommandList sprayCommands(int durationMs) = 0;
    // Milliseconds; 0 means that no answer is awaited.
    virtual int answerTimeout(int id) const = 0;
    virtual bool checkAnswer(int id, const std::vector<char>& answer) = 0;

    uint8_t startByte() const { return _startByte; }
    int acuId() const { return _acuId; }

protected:
    // The frame of one command: startByte, letter, payload, end byte.
    DeviceCommand frame(int id, uint8_t letter, const std::vector<char>& payload) const;
    // Transmitter and receiver element totals of the unit's antennas.
    void elementTotals(unsigned int& transmitters, unsigned int& receivers) const;

    const RadarSetup::RadarConfiguration* _configuration;
    uint8_t _startByte;
    int _acuId;
    int _sprayState = SPRAY_NONE;
};

// The unit's multiplexer protocol, or null: without configuration, for a
// unit the configuration does not have or whose internal multiplexer is
// enabled, and for a multiplexer type other than 1, 11 (generation 1 with
// start bytes 2 and 4), 2 and 3 (start byte 1).
RADARLINK_EXPORT std::unique_ptr<MuxProtocol> createMuxProtocol(const RadarSetup::RadarConfiguration* configuration,
                                                                int acuId);

}  // namespace GPR
