#include <RadarLink/MuxProtocolExt1.h>

#include <RadarLink/ChannelHelpers.h>

#include "CommandText.h"

namespace GPR {

namespace {

const std::size_t kFramePayload = 2;
const unsigned int kMaxElements = 8;

}  // namespace

MuxProtocolExt1::MuxProtocolExt1(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte, int acuId)
    : MuxProtocol(configuration, startByte, acuId)
{
    _commandNames[BEGIN] = "MUX BEGIN";
    _commandNames[END] = "MUX END";
    _commandNames[DELAY] = "MUX DELAY";
    _commandNames[STATUS] = "MUX STATUS";
    _commandNames[SEQUENCE_STANDARD] = "MUX SEQUENCE STANDARD";
}

std::vector<char> MuxProtocolExt1::packet(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                                          uint8_t endByte) const
{
    std::vector<char> out(3, static_cast<char>(startByte));
    out.push_back(static_cast<char>(letter));
    const std::size_t carried = payload.size() < kFramePayload ? payload.size() : kFramePayload;
    out.insert(out.end(), payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(carried));
    out.push_back(static_cast<char>(endByte));
    return out;
}

CommandList MuxProtocolExt1::commands(int id) const
{
    CommandList out;
    const RadarSetup::ACU unit = Text::unitOf(_configuration, _acuId);
    if (unit.isInterleaving())
        return out;
    const std::vector<RadarSetup::Channel> channels = Text::channelsOf(_configuration, _acuId);
    switch (id) {
    case BEGIN:
        out.push_back(frame(id, 'B', std::vector<char>(2, 0)));
        break;
    case END:
        out.push_back(frame(id, 'E', std::vector<char>(2, 0)));
        break;
    case DELAY: {
        // The frame carries two bytes: only the first channel's delay arrives.
        std::vector<char> payload;
        for (const RadarSetup::Channel& channel : channels) {
            const uint16_t v = Text::muxDelay(channel.samples(), unit.adf());
            payload.push_back(static_cast<char>(v & 0xFF));
            payload.push_back(static_cast<char>(v >> 8));
        }
        out.push_back(frame(id, 'D', payload));
        break;
    }
    case SEQUENCE_STANDARD: {
        unsigned int transmitters = 0, receivers = 0;
        elementTotals(transmitters, receivers);
        if ((transmitters > receivers ? transmitters : receivers) > kMaxElements)
            break;
        std::vector<char> sequence;
        for (std::size_t k = 0; k < channels.size(); ++k) {
            const int tx = transmitterNumber(_configuration, _acuId, static_cast<int>(k));
            const int rx = receiverNumber(_configuration, _acuId, static_cast<int>(k));
            unsigned int byte = (static_cast<unsigned int>(rx - 1) & 0x0F) * 8 | (static_cast<unsigned int>(tx - 1) & 0x0F);
            if (k + 1 == channels.size())
                byte += 0x80;
            sequence.push_back(static_cast<char>(byte & 0xFF));
        }
        if (sequence.size() % 2)
            sequence.push_back(0);
        for (std::size_t k = 0; k < sequence.size(); k += 2)
            out.push_back(frame(id, 'C', std::vector<char>(sequence.begin() + static_cast<std::ptrdiff_t>(k),
                                                           sequence.begin() + static_cast<std::ptrdiff_t>(k + 2))));
        break;
    }
    default:
        break;
    }
    return out;
}

CommandList MuxProtocolExt1::configurationCommands() const
{
    CommandList out;
    for (int id : {STATUS, END, SEQUENCE_STANDARD, DELAY, BEGIN}) {
        const CommandList part = commands(id);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

CommandList MuxProtocolExt1::statusCommands() const { return commands(STATUS); }

CommandList MuxProtocolExt1::startCommands(int) const
{
    CommandList out = commands(END);
    const CommandList begin = commands(BEGIN);
    out.insert(out.end(), begin.begin(), begin.end());
    return out;
}

CommandList MuxProtocolExt1::stopCommands() const { return commands(END); }

CommandList MuxProtocolExt1::sprayCommands(int) { return CommandList(); }

int MuxProtocolExt1::answerTimeout(int) const { return 0; }

bool MuxProtocolExt1::checkAnswer(int, const std::vector<char>&) { return true; }

}  // namespace GPR
