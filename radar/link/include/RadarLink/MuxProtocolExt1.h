#pragma once
// First multiplexer generation: 7-byte frames (three start bytes, the
// letter, at most two payload bytes, the end byte), no answers awaited. An
// interleaving unit gets no command at all.
//
// Command ids: 0 BEGIN, 1 END, 2 DELAY, 3 STATUS (never built), 4 SEQUENCE
// STANDARD (two channel bytes per frame, only when the unit has at most 8
// transmitter and 8 receiver elements).

#include <RadarLink/MuxProtocol.h>

namespace GPR {

class RADARLINK_EXPORT MuxProtocolExt1 : public MuxProtocol {
public:
    enum Command { BEGIN = 0, END = 1, DELAY = 2, STATUS = 3, SEQUENCE_STANDARD = 4 };

    MuxProtocolExt1(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte, int acuId);

    int type() const override { return 1; }
    std::vector<char> packet(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                             uint8_t endByte) const override;
    CommandList configurationCommands() const override;
    CommandList statusCommands() const override;
    CommandList startCommands(int mode) const override;
    CommandList stopCommands() const override;
    CommandList sprayCommands(int durationMs) override;
    int answerTimeout(int id) const override;
    bool checkAnswer(int id, const std::vector<char>& answer) override;

private:
    CommandList commands(int id) const;
};

}  // namespace GPR
