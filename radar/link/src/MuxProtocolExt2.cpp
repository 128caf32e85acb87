#include <RadarLink/MuxProtocolExt2.h>

#include "LinkConstants.h"

#include <RadarLink/ChannelHelpers.h>

#include "CommandText.h"

namespace GPR {

namespace {

const std::size_t kLargestPayload = 255;


}  // namespace

MuxProtocolExt2::MuxProtocolExt2(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte, int acuId)
    : MuxProtocol(configuration, startByte, acuId),
      _shortWait(Text::unitOf(configuration, acuId).shortUDWait()),
      _sequenceWait(multiplexerWait(configuration, acuId))
{
    _commandNames[BEGIN] = "MUX BEGIN";
    _commandNames[END] = "MUX END";
    _commandNames[DELAY] = "MUX DELAY";
    _commandNames[STATUS] = "MUX STATUS";
    _commandNames[SEQUENCE_STANDARD] = "MUX SEQUENCE STANDARD";
    _commandNames[SEQUENCE_INTERLEAVING] = "MUX SEQUENCE INTERLEAVING";
}

std::vector<char> MuxProtocolExt2::packet(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                                          uint8_t endByte) const
{
    const uint8_t length = static_cast<uint8_t>(payload.size() & 0xFF);
    uint8_t check = static_cast<uint8_t>(length ^ letter);
    for (char byte : payload)
        check = static_cast<uint8_t>(check ^ static_cast<uint8_t>(byte));
    std::vector<char> out;
    out.reserve(payload.size() + 6);
    out.push_back(static_cast<char>(startByte));
    out.push_back(static_cast<char>(startByte));
    out.push_back(static_cast<char>(length));
    out.push_back(static_cast<char>(letter));
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(static_cast<char>(check));
    out.push_back(static_cast<char>(endByte));
    return out;
}

unsigned int MuxProtocolExt2::largestElementTotal() const
{
    unsigned int transmitters = 0, receivers = 0;
    elementTotals(transmitters, receivers);
    return transmitters > receivers ? transmitters : receivers;
}

std::vector<std::pair<int, int>> MuxProtocolExt2::standardEntries() const
{
    const bool interleaving = Text::unitOf(_configuration, _acuId).isInterleaving();
    const std::vector<RadarSetup::Channel> channels = Text::channelsOf(_configuration, _acuId);
    std::vector<std::pair<int, int>> entries;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        if (interleaving && !channels[k].master_interleaving())
            continue;
        entries.emplace_back(transmitterNumber(_configuration, _acuId, static_cast<int>(k)), receiverNumber(_configuration, _acuId, static_cast<int>(k)));
    }
    return entries;
}

std::vector<std::pair<int, int>> MuxProtocolExt2::interleavingEntries() const
{
    const bool interleaving = Text::unitOf(_configuration, _acuId).isInterleaving();
    const std::vector<RadarSetup::Channel> channels = Text::channelsOf(_configuration, _acuId);
    std::vector<std::pair<int, int>> entries;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const int index = static_cast<int>(k);
        if (!interleaving)
            entries.emplace_back(0, 0);
        else if (channels[k].slave_interleaving())
            entries.emplace_back(transmitterNumber(_configuration, _acuId, index), receiverNumber(_configuration, _acuId, index));
        else if (channels[k].master_interleaving() && !nextIsSlaveInterleaving(_configuration, _acuId, index))
            entries.emplace_back(0, 0);
    }
    return entries;
}

CommandList MuxProtocolExt2::sequenceCommand(int id, uint8_t letter, const std::vector<std::pair<int, int>>& entries,
                                             bool twoBytes) const
{
    std::vector<char> payload;
    for (const std::pair<int, int>& entry : entries) {
        const unsigned int tx = static_cast<unsigned int>(entry.first);
        const unsigned int rx = static_cast<unsigned int>(entry.second);
        if (twoBytes) {
            payload.push_back(static_cast<char>(rx & 0xFF));
            payload.push_back(static_cast<char>(tx & 0xFF));
        } else {
            payload.push_back(static_cast<char>(((tx & 0x0F) | (rx << 4)) & 0xFF));
        }
    }
    if (payload.size() > kLargestPayload)
        return CommandList();
    return CommandList(1, frame(id, letter, payload));
}

CommandList MuxProtocolExt2::commands(int id) const
{
    CommandList out;
    switch (id) {
    case BEGIN:
        out.push_back(frame(id, 'B', std::vector<char>()));
        break;
    case END:
        out.push_back(frame(id, 'E', std::vector<char>()));
        break;
    case STATUS:
        out.push_back(frame(id, 'S', std::vector<char>()));
        break;
    case DELAY: {
        const RadarSetup::ACU unit = Text::unitOf(_configuration, _acuId);
        std::vector<char> payload;
        for (const RadarSetup::Channel& channel : Text::channelsOf(_configuration, _acuId)) {
            if (unit.isInterleaving() && channel.slave_interleaving())
                continue;
            const uint16_t v = Text::muxDelay(channel.samples(), unit.adf());
            payload.push_back(static_cast<char>(v & 0xFF));
            payload.push_back(static_cast<char>(v >> 8));
        }
        if (payload.size() <= kLargestPayload)
            out.push_back(frame(id, 'D', payload));
        break;
    }
    case SEQUENCE_STANDARD:
        if (largestElementTotal() <= Link::kOneByteElements)
            out = sequenceCommand(id, 'C', standardEntries(), false);
        break;
    case SEQUENCE_INTERLEAVING:
        if (largestElementTotal() <= Link::kOneByteElements)
            out = sequenceCommand(id, 'I', interleavingEntries(), false);
        break;
    default:
        break;
    }
    return out;
}

CommandList MuxProtocolExt2::configurationCommands() const
{
    CommandList out;
    for (int id : {STATUS, END, SEQUENCE_STANDARD, SEQUENCE_INTERLEAVING, DELAY, BEGIN})
        Text::appendCommands(out, commands(id));
    return out;
}

CommandList MuxProtocolExt2::statusCommands() const { return commands(STATUS); }

CommandList MuxProtocolExt2::startCommands(int) const
{
    CommandList out = commands(END);
    Text::appendCommands(out, commands(BEGIN));
    return out;
}

CommandList MuxProtocolExt2::stopCommands() const { return commands(END); }

CommandList MuxProtocolExt2::sprayCommands(int) { return CommandList(); }

int MuxProtocolExt2::answerTimeout(int id) const
{
    if (id == BEGIN || id == END)
        return 2 * _shortWait;
    return 2 * _sequenceWait;
}

bool MuxProtocolExt2::checkAnswer(int id, const std::vector<char>& answer)
{
    if (id == STATUS)
        return answer.size() >= 5 && answer[3] == 'R';
    return !answer.empty() && static_cast<uint8_t>(answer[0]) == ACK;
}

}  // namespace GPR
