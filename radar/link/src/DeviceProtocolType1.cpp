/*
 * Builds the text commands of the first device generation and judges the answers to them. The list
 * methods only put commands in order; command() writes each text from the current configuration at
 * the time of the call. START and STOP are answered directly with a ten-byte record, while the
 * other device commands are followed by an RX poll whose answer begins with "RX ". Time stamps
 * come from the host clock, counted from _timeReference, which the constructor sets and
 * resetTimestampCommands() moves.
 */
#include <RadarLink/DeviceProtocolType1.h>

#include <RadarLink/ChannelHelpers.h>

#include "CommandText.h"

#include <iostream>

namespace GPR {

DeviceProtocolType1::DeviceProtocolType1(const RadarSetup::RadarConfiguration* configuration, int acuId)
    : DeviceProtocol(configuration, acuId), _timeReference(Poco::Timestamp().epochMicroseconds())
{
    // The position in this array is the command id, so the order here must match the id constants;
    // a name inserted in the middle would shift all those after it.
    const char* const names[] = {"Unknown",        "ACU START",      "ACU STOP",       "ACU TX START",
                                 "ACU TX STOP",    "ACU TX TLC",     "ACU TX STATUS",  "ACU TX RDUDDIS",
                                 "ACU TX SYSCLK",  "ACU TX UDS",     "ACU TX WSQ",     "ACU TX RSQ",
                                 "ACU TX FRX",     "ACU TX PHRX",    "ACU TX VFTX",    "ACU TX VPHTX",
                                 "ACU TX VAUDIO",  "ACU TX VSAMPLES", "ACU TX SOSHIGH", "ACU TX RDAUDIO",
                                 "ACU RX"};
    for (unsigned int id = 0; id < sizeof names / sizeof names[0]; ++id)
        _commandNames[id] = names[id];
}

// Ids without a case, such as TX_STATUS or TX_RSQ, give a command with empty text. START, STOP and
// RX go out without a line end, the "TX" commands with CR LF.
DeviceCommand DeviceProtocolType1::command(int id) const
{
    const RadarSetup::ACU acu = unit();
    const std::vector<RadarSetup::Channel> unitChannels = channels();
    const std::string crlf = Text::kCrLf;
    std::string text;
    switch (id) {
    case ACU_START:
        text = "START";
        // The " 1" is left out only for a bidirectional encoder; with no configuration it is sent.
        if (!(_configuration && _configuration->encoder().isBidirectional()))
            text += " 1";
        break;
    // While _hvOn is false the code is 0, whatever the sample count; otherwise it is derived from
    // the largest sample count of the unit.
    case ACU_STOP: text = "STOP " + std::to_string(_hvOn ? Text::stopCode(maxSamples(), false) : 0); break;
    case TX_START: text = "TX START" + crlf; break;
    case TX_STOP: text = "TX STOP" + crlf; break;
    case TX_TLC: text = (Text::remoteControlOn(_configuration, _acuId) ? "TX TLCON" : "TX TLCOFF") + crlf; break;
    case TX_UDS: text = (_mux ? "TX UDSON" : "TX UDSOFF") + crlf; break;
    case TX_WSQ:
        // The channel count comes first, followed by the sequence pairs for the unit's channels.
        text = "TX WSQ " + std::to_string(channelCount(_configuration, _acuId)) +
               Text::sequencePairs(_configuration, _acuId, unitChannels, false) + crlf;
        break;
    // The configured rate is scaled by 1000 before it is formatted, so a prf() of 100 is sent as
    // 100000.
    case TX_FRX: text = "TX FRX " + Text::fixed4(acu.prf() * 1000.f) + crlf; break;
    case TX_PHRX: text = "TX PHRX " + Text::fixed4(acu.ddsRxPhase()) + crlf; break;
    case TX_VFTX:
        text = "TX VFTX";
        for (const RadarSetup::Channel& channel : unitChannels)
            text += " " + Text::fixed4(Text::transmitterFrequency(acu, channel));
        text += crlf;
        break;
    case TX_VPHTX:
        text = "TX VPHTX";
        // The unit has one transmit phase, repeated once per channel so that the list has as many
        // values as there are channels. Phases that differ by channel go through
        // setPhasesCommands().
        for (std::size_t k = 0; k < unitChannels.size(); ++k)
            text += " " + Text::fixed4(acu.ddsTxPhase());
        text += crlf;
        break;
    case TX_VAUDIO:
        text = "TX VAUDIO";
        for (std::size_t k = 0; k < unitChannels.size(); ++k)
            text += " " + std::to_string(acu.getAudioDivisor());
        text += crlf;
        break;
    case TX_VSAMPLES:
        text = "TX VSAMPLES";
        for (const RadarSetup::Channel& channel : unitChannels)
            text += " " + std::to_string(channel.samples());
        text += crlf;
        break;
    case TX_SOSHIGH: text = "TX SOSHIGH " + std::to_string(acu.sosTime()) + crlf; break;
    case ACU_RX: text = "RX"; break;
    default: break;  // no text: nothing to send
    }
    return DeviceCommand(id, text);
}

CommandList DeviceProtocolType1::versionCommands() { return CommandList(); }

// Transmission is stopped before the settings are sent, then started and stopped once. The
// multiplexer is configured while it is stopped, and the closing TX START leaves the transmitter
// on.
CommandList DeviceProtocolType1::configurationCommands()
{
    CommandList out;
    for (int id : {TX_STOP, TX_TLC, TX_UDS, TX_WSQ, TX_FRX, TX_PHRX, TX_VAUDIO, TX_VSAMPLES, TX_VFTX, TX_VPHTX,
                   TX_SOSHIGH, TX_START, TX_STOP})
        out.push_back(command(id));
    if (_mux)
        Text::appendCommands(out, wrapped(_mux->configurationCommands()));
    out.push_back(command(TX_START));
    return out;
}

// The status is carried by the answer to STOP, which parseStatus() reads, so asking for it also
// sends a stop.
CommandList DeviceProtocolType1::statusCommands() { return CommandList{command(ACU_STOP)}; }

// The first generation has no question without an effect: the remote-control
// switch as programmed, sent again.
CommandList DeviceProtocolType1::presenceCommands() { return CommandList{command(TX_TLC)}; }

// The multiplexer is set up first, then the transmitter is started, and START comes last so that
// both are ready when the measurement begins.
CommandList DeviceProtocolType1::startCommands(int mode, unsigned int)
{
    CommandList out;
    if (_mux)
        out = wrapped(_mux->startCommands(mode));
    out.push_back(command(TX_START));
    out.push_back(command(ACU_START));
    return out;
}

CommandList DeviceProtocolType1::stopCommands() { return CommandList{command(ACU_STOP), command(TX_STOP)}; }

// This generation has nothing to send for a reset: moving the host reference is enough, because
// hostTimeStamp() measures from it.
CommandList DeviceProtocolType1::resetTimestampCommands()
{
    _timeReference = Poco::Timestamp().epochMicroseconds();
    return CommandList();
}

bool DeviceProtocolType1::hostTimeStamp(int, uint32_t& stamp) const
{
    stamp = hostStampSince(_timeReference.load());
    return true;
}

CommandList DeviceProtocolType1::disableWheelResetCommands() { return CommandList(); }

CommandList DeviceProtocolType1::setPhaseCommands(int, float) { return CommandList(); }

CommandList DeviceProtocolType1::setPhasesCommands(const std::vector<float>& phases)
{
    // A wrong count is only reported; the command still carries the phases it was given.
    if (channels().size() != phases.size())
        std::cout << "DeviceInterface::setPhases: " << "different size vector." << std::endl;
    std::string text = "TX VPHTX";
    for (float phase : phases)
        text += " " + Text::fixed4(phase);
    // The text is built here because command(TX_VPHTX) would repeat the configured phase instead
    // of the given ones. For two phases it holds two values after the keyword.
    CommandList out{command(TX_STOP), DeviceCommand(TX_VPHTX, text + Text::kCrLf)};
    if (_mux)
        Text::appendCommands(out, wrapped(_mux->startCommands(0)));
    out.push_back(command(TX_START));
    return out;
}

CommandList DeviceProtocolType1::syncRoleCommands(bool) { return CommandList(); }

CommandList DeviceProtocolType1::timeSyncCommands(int, int) { return CommandList(); }

CommandList DeviceProtocolType1::serialPortCommands(int, int, int) { return CommandList(); }

CommandList DeviceProtocolType1::sprayCommands(int durationMs)
{
    CommandList out;
    if (_mux)
        out = wrapped(_mux->sprayCommands(durationMs));
    out.push_back(command(TX_START));
    return out;
}

int DeviceProtocolType1::answerTimeout(int id) const
{
    if (forwardsTimeout(id))
        return muxAnswerTimeout(id);
    return 1000;
}

// START and STOP return an empty command because their own answer is the record; for the others,
// RX fetches the reply that checkAnswer() expects.
DeviceCommand DeviceProtocolType1::followUpCommand(int id) const
{
    if (id == ACU_START || id == ACU_STOP)
        return DeviceCommand();
    return command(ACU_RX);
}

bool DeviceProtocolType1::checkAnswer(int id, const std::vector<char>& answer)
{
    // An empty answer fails for multiplexer commands too, before the multiplexer is asked.
    if (answer.empty())
        return false;
    if (id == ACU_START || id == ACU_STOP)
        return answer.size() == 10;
    if (!Text::startsWith(answer, "RX "))
        return false;
    // The multiplexer and the tests below see the reply without its three-byte "RX " prefix.
    const std::vector<char> rest(answer.begin() + 3, answer.end());
    if (forwardsAnswer(id))
        return muxCheckAnswer(id, rest);
    switch (id) {
    case TX_STATUS:
    case TX_SYSCLK:
    case TX_RDAUDIO:
        return rest.size() >= 3;
    case TX_RDUDDIS:
        // Two single bytes, each closed by CR LF: 1 + 2 + 1 + 2 = 6. The size is tested first, so
        // the fixed positions exist.
        return rest.size() == 6 && rest[1] == '\r' && rest[2] == '\n' && rest[4] == '\r' && rest[5] == '\n';
    default:
        return rest.size() >= 2 && rest[0] == 'O' && rest[1] == 'K';
    }
}

int64_t DeviceProtocolType1::parseTime(const std::vector<char>&) const { return 0; }

std::string DeviceProtocolType1::versionText() const { return "FW - ?"; }

}  // namespace GPR
