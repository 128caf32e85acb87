#include <RadarLink/MuxProtocolExt3.h>

#include "LinkConstants.h"

namespace GPR {

namespace {

const unsigned int kTwoByteElements = 255;

}  // namespace

MuxProtocolExt3::MuxProtocolExt3(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte, int acuId)
    : MuxProtocolExt2(configuration, startByte, acuId)
{
    _commandNames[SPRAY_STATUS] = "MUX SPRAY STATUS";
    _commandNames[SPRAY] = "MUX SPRAY";
}

CommandList MuxProtocolExt3::commands(int id) const
{
    switch (id) {
    case SEQUENCE_STANDARD:
    case SEQUENCE_INTERLEAVING: {
        const unsigned int largest = largestElementTotal();
        if (largest > kTwoByteElements)
            return CommandList();
        const bool standard = id == SEQUENCE_STANDARD;
        const bool twoBytes = largest > Link::kOneByteElements;
        const uint8_t letter = standard ? (twoBytes ? 'K' : 'C') : (twoBytes ? 'Y' : 'I');
        return sequenceCommand(id, letter, standard ? standardEntries() : interleavingEntries(), twoBytes);
    }
    case SPRAY_STATUS:
        return CommandList(1, frame(id, 'M', std::vector<char>(1, 0)));
    case SPRAY:
        return CommandList(1, frame(id, 'M', std::vector<char>(1, static_cast<char>(_sprayDuration & 0xFF))));
    default:
        return MuxProtocolExt2::commands(id);
    }
}

CommandList MuxProtocolExt3::configurationCommands() const
{
    CommandList out;
    for (int id : std::initializer_list<int>{STATUS, END, SEQUENCE_STANDARD, SEQUENCE_INTERLEAVING, DELAY,
                                            SPRAY_STATUS, BEGIN}) {
        const CommandList part = commands(id);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

CommandList MuxProtocolExt3::sprayCommands(int durationMs)
{
    // The valve takes tenths of a second in one byte.
    const int tenths = durationMs / 100;
    _sprayDuration = tenths < 1 ? 1 : (tenths > 255 ? 255 : tenths);
    return commands(SPRAY);
}

bool MuxProtocolExt3::checkAnswer(int id, const std::vector<char>& answer)
{
    if (id != SPRAY_STATUS)
        return MuxProtocolExt2::checkAnswer(id, answer);
    const uint8_t first = answer.empty() ? 0 : static_cast<uint8_t>(answer[0]);
    _sprayState = first == ACK ? SPRAY_ACK : (first == NAK ? SPRAY_NAK : SPRAY_NONE);
    return true;
}

}  // namespace GPR
