#pragma once
// Second multiplexer generation: frames startByte, startByte, L, letter,
// payload, X, end byte, where L is the payload length (low 8 bits) and X the
// exclusive or of L, the letter and the payload. Replies start with ACK
// (0x06); the status reply carries 'R' in its byte 3.
//
// Command ids: 1 BEGIN, 2 END, 3 DELAY, 4 STATUS, 5 SEQUENCE STANDARD,
// 6 SEQUENCE INTERLEAVING. Time-outs: BEGIN and END 2 x the unit's short
// wait, the others 2 x the unit's multiplexer wait (both read at
// construction, milliseconds). A command whose payload would not fit the
// length byte (more than 255 bytes) is not built.

#include <RadarLink/MuxProtocol.h>

namespace GPR {

class RADARLINK_EXPORT MuxProtocolExt2 : public MuxProtocol {
public:
    enum Command {
        BEGIN = 1,
        END = 2,
        DELAY = 3,
        STATUS = 4,
        SEQUENCE_STANDARD = 5,
        SEQUENCE_INTERLEAVING = 6
    };

    static constexpr uint8_t ACK = 0x06;
    static constexpr uint8_t NAK = 0x15;

    MuxProtocolExt2(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte, int acuId);

    int type() const override { return 2; }
    std::vector<char> packet(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                             uint8_t endByte) const override;
    CommandList configurationCommands() const override;
    CommandList statusCommands() const override;
    CommandList startCommands(int mode) const override;
    CommandList stopCommands() const override;
    CommandList sprayCommands(int durationMs) override;
    int answerTimeout(int id) const override;
    bool checkAnswer(int id, const std::vector<char>& answer) override;

    uint16_t shortWait() const { return _shortWait; }
    uint16_t sequenceWait() const { return _sequenceWait; }

protected:
    virtual CommandList commands(int id) const;
    // A sequence command for the entries (tx, rx): one byte per entry, or two
    // (rx, tx) when twoBytes; none when the payload does not fit a frame.
    CommandList sequenceCommand(int id, uint8_t letter, const std::vector<std::pair<int, int>>& entries,
                                bool twoBytes) const;
    std::vector<std::pair<int, int>> standardEntries() const;
    std::vector<std::pair<int, int>> interleavingEntries() const;
    // The larger of the unit's transmitter and receiver element totals.
    unsigned int largestElementTotal() const;

    uint16_t _shortWait;
    uint16_t _sequenceWait;
    int _sprayDuration = 0;
};

}  // namespace GPR
