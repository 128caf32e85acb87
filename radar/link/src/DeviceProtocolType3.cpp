/*
 * Speaks the text command protocol of one unit: it builds the commands for an operation and checks
 * and decodes the answers. command() makes the text for an id from the configuration and from
 * values kept in the object, such as the timer value, the time sync flag and the serial settings,
 * so methods store these before they ask for the command. The list-building methods put the
 * commands in sending order and wrap those meant for the multiplexer. Answers come back through
 * checkAnswer, which also remembers the forwarded multiplexer command, so that a later RX answer
 * can be checked against it.
 */
#include <RadarLink/DeviceProtocolType3.h>

#include <RadarLink/ChannelHelpers.h>

#include "CommandText.h"

#include <iostream>

namespace GPR {

namespace {


// The cast matters where char is signed: a byte of 200 would otherwise read as -56 and fail
// comparisons and sums.
uint8_t byteAt(const std::vector<char>& bytes, std::size_t index) { return static_cast<uint8_t>(bytes[index]); }

bool isRecord(const std::vector<char>& answer, uint8_t first, uint8_t second)
{
    return answer.size() == 2 && byteAt(answer, 0) == first && byteAt(answer, 1) == second;
}

}  // namespace

DeviceProtocolType3::DeviceProtocolType3(const RadarSetup::RadarConfiguration* configuration, int acuId)
    : DeviceProtocol(configuration, acuId)
{
    // The position in this table is the command id, so a name inserted or removed in the middle
    // shifts the names of all ids after it.
    const char* const names[] = {"UNKNOWN",       "ACU START",        "ACU STOP",         "ACU STATUS",
                                 "ACU ENCODE",    "ACU TLC",          "ACU POWEROT",      "ACU HV\t",
                                 "ACU GPRSCOT",   "ACU EMUX ",        "ACU EMUXWAT",      "ACU WSQ_IWQ",
                                 "ACU RSQ_IRQ",   "ACU AUDIO",        "ACU RDAUDI",       "ACU SAMPLE",
                                 "ACU RDSAMPES",  "ACU HFTX",         "ACU VFTX",         "ACU RDFTX",
                                 "ACU FRX",       "ACU RDFRX",        "ACU HPHTX",        "ACU VPHTX",
                                 "ACU RDPHTX",    "ACU PHRX",         "ACU RDPHRX",       "ACU SOSHIG",
                                 "ACU SUBSAMLE",  "ACU TIMER",        "ACU BURST DISABLE", "ACU BURST ENABLE",
                                 "ACU MASTER SLAVE", "ACU MASTER",    "ACU RESETENCODER", "ACU RESETTIMER",
                                 "ACU RESET",     "ACU TIMESYNC",     "ACU GPSCONFIG",    "ACU RX"};
    for (unsigned int id = 0; id < sizeof names / sizeof names[0]; ++id)
        _commandNames[id] = names[id];
    _commandNames[TX_EXT_MUX] = "ACU TX_EXT_MUX\t";
    _multiDeviceLevel = 1;
    _ppsSupported = true;
}

// Builds the text for one id without changing any state. Values that come with a call, such as the
// timer value, must already be stored in the members, and an id without a case gives a command
// with empty text.
DeviceCommand DeviceProtocolType3::command(int id) const
{
    const RadarSetup::ACU acu = unit();
    const bool interleaving = acu.isInterleaving();
    const bool bidirectional = _configuration && _configuration->encoder().isBidirectional();
    const std::vector<RadarSetup::Channel> unitChannels = channels();
    const std::string crlf = Text::kCrLf;
    std::string text;
    switch (id) {
    case ACU_START: text = "START"; break;
    case ACU_STOP: text = "STOP"; break;
    case ACU_STATUS: text = "STATUS"; break;
    case ACU_ENCODER: text = bidirectional ? "ENCODER 1 2" : "ENCODER 1 1"; break;
    case ACU_TLC: text = Text::remoteControlOn(_configuration, _acuId) ? "TLCON" : "TLCOFF"; break;
    case ACU_POWEROUT: text = "POWEROUT 0 0" + crlf; break;
    case ACU_HV: text = _hvOn ? "HVON" : "HVOFF"; break;
    case ACU_GPRSCOUT: text = "GPRSCOUT"; break;
    case ACU_EMUX: text = "EMUXON"; break;
    // The wait is doubled here, while answerTimeout allows four times the wait: a wait of 100
    // sends "EMUXWAIT 200 20" and gives a timeout of 400 for forwarded commands.
    case ACU_EMUXWAIT: text = "EMUXWAIT " + std::to_string(2 * multiplexerWait(_configuration, _acuId)) + " 20" + crlf; break;
    case ACU_WSQ_IWSQ:
        // The count in front and the pairs behind it must describe the same set of channels, so
        // both depend on the interleaving flag.
        text = interleaving ? "IWSQ " + std::to_string(masterInterleavingCount(_configuration, _acuId))
                            : "WSQ " + std::to_string(channelCount(_configuration, _acuId));
        text += Text::sequencePairs(_configuration, _acuId, unitChannels, interleaving) + crlf;
        break;
    case ACU_RSQ_IRSQ: text = interleaving ? "IRSQ" : "RSQ"; break;
    case ACU_AUDIO: text = "AUDIO " + std::to_string(acu.getAudioDivisor()) + crlf; break;
    case ACU_SAMPLES: text = "SAMPLES " + std::to_string(maxSamples()) + crlf; break;
    case ACU_VFTX:
        text = "VFTX";
        // On an interleaving unit the slave channels of the interleaving get no value of their
        // own: four channels, two of them such slaves, give two frequencies. ACU_VPHTX uses the
        // same filter, which keeps both lists equally long.
        for (const RadarSetup::Channel& channel : unitChannels)
            if (!(interleaving && channel.slave_interleaving()))
                text += " " + Text::fixed4(Text::transmitterFrequency(acu, channel));
        text += crlf;
        break;
    // The configured rate is sent times 1000, so a prf of 100 goes out as 100000.
    case ACU_FRX: text = "FRX " + Text::fixed4(acu.prf() * 1000.f) + crlf; break;
    case ACU_VPHTX:
        text = "VPHTX";
        for (const RadarSetup::Channel& channel : unitChannels)
            if (!(interleaving && channel.slave_interleaving()))
                text += " " + Text::fixed4(acu.ddsTxPhase());
        text += crlf;
        break;
    case ACU_PHRX: text = "PHRX " + Text::fixed4(acu.ddsRxPhase()) + crlf; break;
    case ACU_SOSHIGH: text = "SOSHIGH " + std::to_string(acu.sosTime()) + crlf; break;
    case ACU_SUBSAMPLE: text = "SUBSAMPLE 2 " + std::to_string(acu.hwStacking()) + crlf; break;
    case ACU_TIMER:
        text = "TIMER " + std::to_string(_timerValue) + " " + std::to_string(acu.hwStacking()) + crlf;
        break;
    case ACU_BURST_DISABLE: text = "BURST 2 1" + crlf; break;
    case ACU_BURST_ENABLE: {
        const int stack = _configuration ? _configuration->minEncoderStack() : -1;
        // The encoder stack is doubled once, and once more for a bidirectional encoder: a stack of
        // 3 gives 6, or 12 when bidirectional.
        text = "BURST " + std::to_string(stack * (bidirectional ? 2 : 1) * 2) + " " +
               std::to_string(acu.hwStacking()) + crlf;
        break;
    }
    case ACU_MASTER_SLAVE:
        text = acu.isSlave() ? "SLAVE " + std::to_string(acu.syncDelay()) + crlf
                             : "MASTER 0 " + std::to_string(acu.syncDelay()) + " 1" + crlf;
        break;
    case ACU_MASTER: text = "MASTER 0 0 1" + crlf; break;
    case ACU_RESETENCODER: text = "RESETENCODER"; break;
    case ACU_RESETTIMER: text = "RESETTIMER"; break;
    case ACU_RESET: text = "RESET"; break;
    case ACU_TIMESYNC: text = "TIMESYNC " + std::to_string(_timeSyncFlag) + crlf; break;
    case ACU_GPSCONFIG:
        text = "GPSCONFIG " + std::to_string(_serialBaud) + " " + std::to_string(_serialParity) + " " +
               std::to_string(_serialStopBits) + crlf;
        break;
    case ACU_RX: text = "RX"; break;
    default: break;  // no text: nothing to send
    }
    return DeviceCommand(id, text);
}

// Passes the RX command along with the wrapped ones, so that the multiplexer's own answers are
// fetched from the unit. checkAnswer unpacks them in its ACU_RX case.
CommandList DeviceProtocolType3::wrappedAndPolled(const CommandList& muxCommands) const
{
    return wrapped(muxCommands, command(ACU_RX));
}

CommandList DeviceProtocolType3::versionCommands() { return CommandList{command(ACU_STATUS)}; }

CommandList DeviceProtocolType3::statusCommands() { return CommandList{command(ACU_STATUS)}; }

CommandList DeviceProtocolType3::presenceCommands() { return CommandList{command(ACU_STATUS)}; }

// The list is in sending order. Routing comes first: the multiplexer with its sequence, or
// GPRSCOUT without one. The measuring settings follow, then encoder and burst, then the master or
// slave role. The multiplexer's own configuration goes last, when the unit that forwards it has
// been set up.
CommandList DeviceProtocolType3::configurationCommands()
{
    const RadarSetup::ACU acu = unit();
    CommandList out{command(ACU_TLC)};
    if (_mux) {
        out.push_back(command(ACU_EMUX));
        if (_mux->type() == 3)
            out.push_back(command(ACU_EMUXWAIT));
        out.push_back(command(ACU_WSQ_IWSQ));
    } else {
        out.push_back(command(ACU_GPRSCOUT));
    }
    for (int id : {ACU_FRX, ACU_PHRX, ACU_AUDIO, ACU_SAMPLES, ACU_ENCODER, ACU_VFTX, ACU_VPHTX, ACU_SOSHIGH,
                   ACU_SUBSAMPLE, ACU_HV})
        out.push_back(command(id));
    // A slave gets no encoder reset, and a burst only without hardware stacking; a master gets
    // both in any case.
    if (acu.isSlave()) {
        if (acu.hwStacking() == 0)
            out.push_back(command(ACU_BURST_ENABLE));
    } else {
        out.push_back(command(ACU_RESETENCODER));
        out.push_back(command(ACU_BURST_ENABLE));
    }
    out.push_back(command(ACU_MASTER_SLAVE));
    if (_mux)
        Text::appendCommands(out, wrappedAndPolled(_mux->configurationCommands()));
    return out;
}

// Mode 1 starts with a burst, any other mode with the timer. START closes the list, so the trigger
// and the multiplexer are set before the unit begins to run.
CommandList DeviceProtocolType3::startCommands(int mode, unsigned int timerValue)
{
    // Stored first, because command(ACU_TIMER) reads the member and not the argument.
    _timerValue = timerValue;
    const RadarSetup::ACU acu = unit();
    CommandList out;
    if (mode == 1) {
        // Left out only for a slave with hardware stacking, as in configurationCommands.
        if (!acu.isSlave() || acu.hwStacking() == 0)
            out.push_back(command(ACU_BURST_ENABLE));
    } else {
        if (acu.hwStacking() == 0)
            out.push_back(command(ACU_BURST_DISABLE));
        out.push_back(command(ACU_TIMER));
    }
    if (_mux)
        Text::appendCommands(out, wrappedAndPolled(_mux->startCommands(mode)));
    out.push_back(command(ACU_START));
    return out;
}

CommandList DeviceProtocolType3::stopCommands() { return CommandList{command(ACU_STOP)}; }

CommandList DeviceProtocolType3::resetTimestampCommands() { return CommandList{command(ACU_RESETTIMER)}; }

// The empty list means that this protocol has nothing to send for the operation.
CommandList DeviceProtocolType3::disableWheelResetCommands() { return CommandList(); }

CommandList DeviceProtocolType3::setPhaseCommands(int channelId, float degrees)
{
    // The unit counts channels in its own way, so the configuration's channel id is translated
    // first, with interleaving taken into account.
    const int n = Text::phaseChannelNumber(channels(), channelId, unit().isInterleaving());
    return CommandList{DeviceCommand(ACU_HPHTX, "HPHTX " + std::to_string(n) + " " + Text::general(degrees))};
}

CommandList DeviceProtocolType3::setPhasesCommands(const std::vector<float>& phases)
{
    if (channels().size() != phases.size())
        std::cout << "DeviceInterface::setPhases: " << "different size vector." << std::endl;
    std::string text = "VPHTX";
    for (float phase : phases)
        text += " " + Text::fixed4(phase);
    // Built directly, because command(ACU_VPHTX) would repeat the one configured phase for the
    // channels instead of these values.
    CommandList out{DeviceCommand(ACU_VPHTX, text + Text::kCrLf)};
    if (_mux)
        Text::appendCommands(out, wrappedAndPolled(_mux->startCommands(0)));
    return out;
}

CommandList DeviceProtocolType3::syncRoleCommands(bool override)
{
    return CommandList{command(override ? ACU_MASTER : ACU_MASTER_SLAVE)};
}

// Only 0 and 1 are accepted. Any other flag gives an empty list and leaves the stored flag as it
// was.
CommandList DeviceProtocolType3::timeSyncCommands(int, int flag)
{
    if (flag < 0 || flag > 1)
        return CommandList();
    _timeSyncFlag = flag;
    return CommandList{command(ACU_TIMESYNC)};
}

CommandList DeviceProtocolType3::serialPortCommands(int baud, int parity, int stopBits)
{
    // Tested before anything is stored, so a refused setting leaves the earlier one in place for
    // the next GPSCONFIG.
    if (!Text::validSerialPort(baud, parity, stopBits))
        return CommandList();
    _serialBaud = baud;
    _serialParity = parity;
    _serialStopBits = stopBits;
    return CommandList{command(ACU_GPSCONFIG)};
}

CommandList DeviceProtocolType3::sprayCommands(int durationMs)
{
    // Wrapped without the RX poll; with no multiplexer there is nothing to send.
    return _mux ? wrapped(_mux->sprayCommands(durationMs)) : CommandList();
}

int DeviceProtocolType3::answerTimeout(int id) const
{
    // Forwarded commands wait on the multiplexer, so their limit follows its configured wait
    // instead of the fixed values below.
    if (forwardsTimeout(id))
        return 4 * multiplexerWait(_configuration, _acuId);
    return id == ACU_TIMESYNC ? 2500 : 1000;
}

DeviceCommand DeviceProtocolType3::followUpCommand(int) const { return DeviceCommand(); }

// Says whether an answer fits the command with this id. It also changes state: a status answer
// stores the version numbers, and a forwarded command is noted for the RX answer that follows it.
bool DeviceProtocolType3::checkAnswer(int id, const std::vector<char>& answer)
{
    if (id > kMuxCommandBase) {
        // The id above the base is the multiplexer's own command id. It is kept because the RX
        // answer does not name the command it belongs to, so answers must be checked in the order
        // the commands were sent.
        _pendingMuxCommand = id - kMuxCommandBase;
        return isRecord(answer, 4, 1);
    }
    switch (id) {
    case ACU_STATUS:
        // Bytes 1 to 4 hold the firmware and FPGA versions that versionText prints; a record of
        // another length leaves the stored ones unchanged.
        if (answer.size() != 14 || byteAt(answer, 0) != 0)
            return false;
        _fwMajor = byteAt(answer, 1);
        _fwMinor = byteAt(answer, 2);
        _fpgaMajor = byteAt(answer, 3);
        _fpgaMinor = byteAt(answer, 4);
        return true;
    case ACU_POWEROUT: return isRecord(answer, 6, 1);
    case ACU_RESETENCODER: return isRecord(answer, 7, 1);
    case ACU_RESETTIMER: return isRecord(answer, 8, 1);
    case ACU_RESET: return isRecord(answer, 9, 1);
    // Byte 1 is not tested here. parseTime looks at it and gives 0 when it is not 1, so an
    // accepted answer may still carry no time.
    case ACU_TIMESYNC: return answer.size() == 8 && byteAt(answer, 0) == 10;
    case ACU_RX:
        // The third byte is the payload length: 5, 1, 2, 'O', 'K' is five bytes long, 2 + 3, and
        // its last two go to the multiplexer's check.
        if (answer.size() < 3 || byteAt(answer, 0) != 5 || byteAt(answer, 1) != 1 ||
            answer.size() != static_cast<std::size_t>(byteAt(answer, 2)) + 3 || !_mux)
            return false;
        return _mux->checkAnswer(_pendingMuxCommand, std::vector<char>(answer.begin() + 3, answer.end()));
    case ACU_RDAUDIO:
    case ACU_RDSAMPLES:
    case ACU_RDFTX:
    case ACU_RDFRX:
    case ACU_RDPHTX:
    case ACU_RDPHRX:
        return answer.size() >= 3;
    default:
        return answer.size() == 2 && answer[0] == 'O' && answer[1] == 'K';
    }
}

int64_t DeviceProtocolType3::parseTime(const std::vector<char>& answer) const
{
    // Zero stands for no time, both for a wrong record and for a date that utcSeconds refuses. The
    // year byte counts from 2000, so 24 means 2024.
    if (answer.size() < 8 || byteAt(answer, 0) != 10 || byteAt(answer, 1) != 1)
        return 0;
    int64_t seconds = 0;
    if (!Text::utcSeconds(2000 + byteAt(answer, 2), byteAt(answer, 3), byteAt(answer, 4), byteAt(answer, 5),
                          byteAt(answer, 6), byteAt(answer, 7), seconds))
        return 0;
    return seconds;
}

bool DeviceProtocolType3::parseStatus(const std::vector<char>& answer, uint8_t& status, uint16_t& battery) const
{
    if (answer.size() < 14 || byteAt(answer, 0) != 0)
        return false;
    status = 0;
    // High byte first: 2 and 0 give 512. This is the raw reading, which GPRSystem turns into
    // volts.
    battery = static_cast<uint16_t>(byteAt(answer, 9) * 256 + byteAt(answer, 10));
    return true;
}

std::string DeviceProtocolType3::versionText() const
{
    return "FW " + std::to_string(_fwMajor) + "." + std::to_string(_fwMinor) + " FPGA " + std::to_string(_fpgaMajor) +
           "." + std::to_string(_fpgaMinor);
}

}  // namespace GPR
