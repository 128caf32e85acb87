#pragma once
// Third multiplexer generation: the frames of the second one, sequences of
// units with more than 15 elements in two-byte form ('K', 'Y'; none above
// 255), and the marker-spray valve.
//
// Extra command ids: 7 SPRAY STATUS (its reply sets the spray state and is
// always accepted), 8 SPRAY (the pulse in tenths of a second, 1 to 255).

#include <RadarLink/MuxProtocolExt2.h>

namespace GPR {

class RADARLINK_EXPORT MuxProtocolExt3 : public MuxProtocolExt2 {
public:
    enum Command { SPRAY_STATUS = 7, SPRAY = 8 };

    MuxProtocolExt3(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte, int acuId);

    int type() const override { return 3; }
    CommandList configurationCommands() const override;
    // The SPRAY command for durationMs / 100 tenths of a second, at least 1
    // and at most 255.
    CommandList sprayCommands(int durationMs) override;
    bool checkAnswer(int id, const std::vector<char>& answer) override;

    int sprayDuration() const { return _sprayDuration; }

protected:
    CommandList commands(int id) const override;
};

}  // namespace GPR
