/*
 * Builds the text commands of the second device generation, checks the answers and derives from
 * the reported versions what the device can do. The answers to versionCommands() pass through
 * checkAnswer(), which stores the firmware and FPGA numbers and calls evaluateCapabilities(). The
 * resulting flags decide whether the reset, wait, time-sync and serial-port commands are produced
 * at all, so the versions should be read before those lists are requested. The list methods set
 * the order, and command() writes the texts from the configuration and the values last stored.
 * Traces whose sample count the device does not stamp get a host time stamp.
 */
#include <RadarLink/DeviceProtocolType2.h>

#include <RadarLink/ChannelHelpers.h>

#include "CommandText.h"
#include "ProtocolGenerations.h"

#include <iostream>

namespace GPR {

namespace {

// The reply after "RX "; false when the answer does not start with it.
bool reply(const std::vector<char>& answer, std::vector<char>& out)
{
    if (!Text::startsWith(answer, "RX "))
        return false;
    out.assign(answer.begin() + 3, answer.end());
    return true;
}

}  // namespace

DeviceProtocolType2::DeviceProtocolType2(const RadarSetup::RadarConfiguration* configuration, int acuId)
    : DeviceProtocol(configuration, acuId)
{
    // The position in this array is the command id, so the order must follow the id constants.
    // TX_EXT_MUX is named separately below.
    const char* const names[] = {"UNKNOWN",
                                 "ACU START",
                                 "ACU STOP",
                                 "ACU TX START",
                                 "ACU TX STOP",
                                 "ACU TX TLC",
                                 "ACU TX STATUS",
                                 "ACU TX RDUDDIS",
                                 "ACU TX SYSCLK",
                                 "ACU TX FILLON",
                                 "ACU TX FILLOFF",
                                 "ACU TX UDS",
                                 "ACU TX UDTYPE",
                                 "ACU TX WSQ_IWSQ",
                                 "ACU TX RSQ_IRSQ",
                                 "ACU TX HAUDIO",
                                 "ACU TX HSAMPLES",
                                 "ACU TX HFTX",
                                 "ACU TX FRX",
                                 "ACU TX HPHTX",
                                 "ACU TX PHRX",
                                 "ACU TX VFTX",
                                 "ACU TX VPHTX",
                                 "ACU TX VAUDIO",
                                 "ACU TX VSAMPLES",
                                 "ACU TX SOSHIGH",
                                 "ACU TX RDAUDIO",
                                 "ACU TX SUBSAMPLE",
                                 "ACU TX BURST_DISABLE",
                                 "ACU TX BURST_ENABLE",
                                 "ACU TX SYNC",
                                 "ACU TX SYNC_MASTER",
                                 "ACU TX TIMESTAMP",
                                 "ACU TX VER",
                                 "ACU TX FW",
                                 "ACU TX TYPE",
                                 "ACU TX UNLOCK",
                                 "ACU TX LOCK",
                                 "ACU TX RESET",
                                 "ACU TX UDWAIT",
                                 "ACU TX TIMESYNC",
                                 "ACU TX SYNCMODE",
                                 "ACU TX COMCONFIG",
                                 "ACU TX NORESET",
                                 "ACU RX"};
    for (unsigned int id = 0; id < sizeof names / sizeof names[0]; ++id)
        _commandNames[id] = names[id];
    _commandNames[TX_EXT_MUX] = "ACU TX_EXT_MUX";
    // No sample count is taken as stamped by the device until a version answer has been evaluated.
    for (int samples : kSampleCounts)
        _timestampedSampleCounts[samples] = false;
}

// Reads the unit and channels anew on each call, so a command reflects the configuration of that
// moment. Ids without a case, such as TX_STATUS, TX_TYPE or TX_HPHTX, give empty text;
// setPhaseCommands() writes the text for TX_HPHTX itself.
DeviceCommand DeviceProtocolType2::command(int id) const
{
    const RadarSetup::ACU acu = unit();
    const bool interleaving = acu.isInterleaving();
    const std::string crlf = Text::kCrLf;
    // The per-channel values of the "TX V..." commands leave out the slaves
    // of an interleaving unit.
    auto perChannel = [&](const std::string& keyword, std::string (*value)(const RadarSetup::ACU&,
                                                                            const RadarSetup::Channel&)) {
        // With four channels, two of them interleaving slaves, an interleaving unit sends two
        // values; a unit that does not interleave sends all four.
        std::string text = keyword;
        for (const RadarSetup::Channel& channel : channels())
            if (!(interleaving && channel.slave_interleaving()))
                text += " " + value(acu, channel);
        return text + crlf;
    };
    std::string text;
    switch (id) {
    case ACU_START:
        text = "START";
        if (!(_configuration && _configuration->encoder().isBidirectional()))
            text += " 1";
        break;
    // Without _hvOn the code is 0; otherwise it is derived from the largest sample count of the
    // unit.
    case ACU_STOP: text = "STOP " + std::to_string(_hvOn ? Text::stopCode(maxSamples(), true) : 0); break;
    case TX_START: text = "TX START" + crlf; break;
    case TX_STOP: text = "TX STOP" + crlf; break;
    case TX_TLC: text = (Text::remoteControlOn(_configuration, _acuId) ? "TX TLCON" : "TX TLCOFF") + crlf; break;
    case TX_FILLON: text = "TX FILLON" + crlf; break;
    case TX_FILLOFF: text = "TX FILLOFF" + crlf; break;
    case TX_UDS: text = (_mux ? "TX UDSON" : "TX UDSOFF") + crlf; break;
    case TX_UDTYPE:
        // Three cases: no multiplexer gives UDNONE, multiplexer type 1 gives "UDOLD 2", and all
        // other types give UDNEW.
        text = (_mux ? (_mux->type() == 1 ? "TX UDOLD 2" : "TX UDNEW") : "TX UDNONE") + crlf;
        break;
    case TX_WSQ_IWSQ:
        // The keyword and the count change together: IWSQ counts only the interleaving masters,
        // WSQ all channels. The same flag goes to sequencePairs(), so that the pairs fit the
        // announced count.
        text = interleaving ? "TX IWSQ " + std::to_string(masterInterleavingCount(_configuration, _acuId))
                            : "TX WSQ " + std::to_string(channelCount(_configuration, _acuId));
        text += Text::sequencePairs(_configuration, _acuId, channels(), interleaving) + crlf;
        break;
    case TX_FRX: text = "TX FRX " + Text::fixed4(acu.prf() * 1000.f) + crlf; break;
    case TX_PHRX: text = "TX PHRX " + Text::fixed4(acu.ddsRxPhase()) + crlf; break;
    case TX_VFTX:
        text = perChannel("TX VFTX", [](const RadarSetup::ACU& u, const RadarSetup::Channel& c) {
            return Text::fixed4(Text::transmitterFrequency(u, c));
        });
        break;
    case TX_VPHTX:
        text = perChannel("TX VPHTX", [](const RadarSetup::ACU& u, const RadarSetup::Channel&) {
            return Text::fixed4(u.ddsTxPhase());
        });
        break;
    case TX_VAUDIO:
        text = perChannel("TX VAUDIO", [](const RadarSetup::ACU& u, const RadarSetup::Channel&) {
            return std::to_string(u.getAudioDivisor());
        });
        break;
    case TX_VSAMPLES:
        text = perChannel("TX VSAMPLES", [](const RadarSetup::ACU&, const RadarSetup::Channel& c) {
            return std::to_string(c.samples());
        });
        break;
    case TX_SOSHIGH: text = "TX SOSHIGH " + std::to_string(acu.sosTime()) + crlf; break;
    case TX_SUBSAMPLE: text = "TX SUBSAMPLE 2 " + std::to_string(acu.hwStacking()) + crlf; break;
    case TX_BURST_DISABLE: text = "TX BURST 0 1" + crlf; break;
    case TX_BURST_ENABLE: {
        const bool bidirectional = _configuration && _configuration->encoder().isBidirectional();
        const int stack = _configuration ? _configuration->minEncoderStack() : -1;
        // The smallest encoder stack is doubled, and doubled again for a bidirectional encoder. A
        // stack of 8 with hardware stacking 4 gives "TX BURST 32 4" when bidirectional and "TX
        // BURST 16 4" when not.
        text = "TX BURST " + std::to_string(stack * (bidirectional ? 2 : 1) * 2) + " " +
               std::to_string(acu.hwStacking()) + crlf;
        break;
    }
    case TX_SYNC:
        // The first number is 1 for a slave and 0 for a master, the second is the configured
        // delay.
        text = std::string("TX SYNC ") + (acu.isSlave() ? "1" : "0") + " " + std::to_string(acu.syncDelay()) + crlf;
        break;
    case TX_SYNC_MASTER: text = "TX SYNC 0 0" + crlf; break;
    case TX_TIMESTAMP: text = "TX TIMESTAMP" + crlf; break;
    case TX_VER: text = "TX VER" + crlf; break;
    case TX_FW: text = "TX FW" + crlf; break;
    case TX_UNLOCK: text = "TX UNLOCK" + crlf; break;
    case TX_LOCK: text = "TX LOCK" + crlf; break;
    case TX_RESET: text = "TX RESET" + crlf; break;
    case TX_UDWAIT:
        text = "TX UDWAIT " + std::to_string(acu.shortUDWait()) + " " + std::to_string(multiplexerWait(_configuration, _acuId));
        break;
    // This and the next two commands send stored members, so timeSyncCommands() and
    // serialPortCommands() must set those before they call command().
    case TX_TIMESYNC: text = "TX TIMESYNC " + std::to_string(_timeSyncFlag) + crlf; break;
    case TX_SYNCMODE: text = "TX SYNCMODE " + std::to_string(_syncMode) + crlf; break;
    case TX_COMCONFIG:
        text = "TX COMCONFIG " + std::to_string(_serialBaud) + " " + std::to_string(_serialParity) + " " +
               std::to_string(_serialStopBits) + crlf;
        break;
    case TX_NORESET: text = "TX NORESET" + crlf; break;
    case ACU_RX: text = "RX"; break;
    default: break;  // no text: nothing to send
    }
    return DeviceCommand(id, text);
}

CommandList DeviceProtocolType2::versionCommands() { return CommandList{command(TX_VER), command(TX_FW)}; }

// UNLOCK goes first and transmission is stopped before any setting is sent. TX STOP is sent again
// before the multiplexer commands, and the list ends without a TX START, which is left to
// startCommands().
CommandList DeviceProtocolType2::configurationCommands()
{
    const RadarSetup::ACU acu = unit();
    CommandList out{command(TX_UNLOCK), command(TX_STOP), command(TX_TLC), command(TX_UDS), command(TX_UDTYPE)};
    // Needs a multiplexer of type 3 and a version known to accept the command. The flag is set by
    // evaluateCapabilities(), so the version answers have to be in before this list is built.
    if (_mux && _mux->type() == 3 && _udwaitSupported)
        out.push_back(command(TX_UDWAIT));
    for (int id : {TX_WSQ_IWSQ, TX_FRX, TX_PHRX, TX_FILLOFF, TX_VAUDIO, TX_VSAMPLES, TX_VFTX, TX_VPHTX, TX_SOSHIGH,
                   TX_SUBSAMPLE})
        out.push_back(command(id));
    // A slave gets the burst switched off, any other unit gets it enabled with the configured
    // stacks.
    out.push_back(command(acu.isSlave() ? TX_BURST_DISABLE : TX_BURST_ENABLE));
    out.push_back(command(TX_SYNC));
    out.push_back(command(TX_TIMESTAMP));
    out.push_back(command(TX_STOP));
    if (_mux)
        Text::appendCommands(out, wrapped(_mux->configurationCommands()));
    return out;
}

// The status is carried by the answer to STOP, so asking for it also sends a stop.
CommandList DeviceProtocolType2::statusCommands() { return CommandList{command(ACU_STOP)}; }

CommandList DeviceProtocolType2::presenceCommands() { return CommandList{command(TX_VER)}; }

CommandList DeviceProtocolType2::startCommands(int mode, unsigned int)
{
    // The burst is chosen again at each start: only mode 1 on a unit that is not a slave enables
    // it. This replaces what configurationCommands() set.
    CommandList out{command(mode == 1 && !unit().isSlave() ? TX_BURST_ENABLE : TX_BURST_DISABLE)};
    if (_mux)
        Text::appendCommands(out, wrapped(_mux->startCommands(mode)));
    // Transmitter first, START last, so that the unit is already transmitting when the measurement
    // begins.
    out.push_back(command(TX_START));
    out.push_back(command(ACU_START));
    return out;
}

CommandList DeviceProtocolType2::stopCommands() { return CommandList{command(ACU_STOP), command(TX_STOP)}; }

CommandList DeviceProtocolType2::resetTimestampCommands()
{
    // An empty list means that the reported version has no such command and nothing is to be sent.
    return _resetSupported ? CommandList{command(TX_RESET)} : CommandList();
}

CommandList DeviceProtocolType2::disableWheelResetCommands()
{
    return _resetSupported ? CommandList{command(TX_NORESET)} : CommandList();
}

CommandList DeviceProtocolType2::setPhaseCommands(int channelId, float degrees)
{
    // The device expects its own channel number, which depends on interleaving, and not the id
    // from the configuration.
    const int n = Text::phaseChannelNumber(channels(), channelId, unit().isInterleaving());
    return CommandList{DeviceCommand(TX_HPHTX, "TX HPHTX " + std::to_string(n) + " " + Text::general(degrees))};
}

CommandList DeviceProtocolType2::setPhasesCommands(const std::vector<float>& phases)
{
    // A wrong count is only reported; the command still carries the phases it was given.
    if (channels().size() != phases.size())
        std::cout << "DeviceInterface::setPhases: " << "different size vector." << std::endl;
    std::string text = "TX VPHTX";
    for (float phase : phases)
        text += " " + Text::fixed4(phase);
    // The text is built here because command(TX_VPHTX) would send the configured phase for each
    // channel and not the given ones.
    CommandList out{command(TX_STOP), DeviceCommand(TX_VPHTX, text + Text::kCrLf)};
    if (_mux)
        Text::appendCommands(out, wrapped(_mux->startCommands(0)));
    return out;
}

// With override the unit is sent "TX SYNC 0 0", the master role without delay, whatever the
// configuration says; otherwise the configured role and delay are sent.
CommandList DeviceProtocolType2::syncRoleCommands(bool override)
{
    return CommandList{command(override ? TX_SYNC_MASTER : TX_SYNC)};
}

CommandList DeviceProtocolType2::timeSyncCommands(int mode, int flag)
{
    // Bad values, or a version without PPS support, return before anything is stored, so the
    // earlier mode and flag stay in force.
    if (!_ppsSupported || mode < 0 || mode > 1 || flag < 0 || flag > 1)
        return CommandList();
    // Stored first, because command() reads both members when it writes the two texts.
    _syncMode = mode;
    _timeSyncFlag = flag;
    return CommandList{command(TX_SYNCMODE), command(TX_TIMESYNC)};
}

CommandList DeviceProtocolType2::serialPortCommands(int baud, int parity, int stopBits)
{
    // As with the time sync, a refused setting leaves the stored port values unchanged.
    if (!_ppsSupported || !Text::validSerialPort(baud, parity, stopBits))
        return CommandList();
    _serialBaud = baud;
    _serialParity = parity;
    _serialStopBits = stopBits;
    return CommandList{command(TX_COMCONFIG)};
}

CommandList DeviceProtocolType2::sprayCommands(int durationMs)
{
    CommandList out;
    if (_mux)
        out = wrapped(_mux->sprayCommands(durationMs));
    out.push_back(command(TX_START));
    return out;
}

int DeviceProtocolType2::answerTimeout(int id) const
{
    if (forwardsTimeout(id))
        return muxAnswerTimeout(id);
    // TIMESYNC is given two and a half times the usual wait.
    return id == TX_TIMESYNC ? 2500 : 1000;
}

DeviceCommand DeviceProtocolType2::followUpCommand(int id) const
{
    if (id == ACU_START || id == ACU_STOP)
        return DeviceCommand();
    return command(ACU_RX);
}

// The order of the tests matters: START and STOP are judged by length alone, UNLOCK and LOCK pass
// with any answer, even none, and only then is the "RX " prefix required. A good TX_VER or TX_FW
// answer also updates the stored versions and the capabilities.
bool DeviceProtocolType2::checkAnswer(int id, const std::vector<char>& answer)
{
    if (id == ACU_START || id == ACU_STOP)
        return answer.size() == 10;
    if (id == TX_UNLOCK || id == TX_LOCK)
        return true;
    const bool muxCommand = forwardsAnswer(id);
    // Silence is handed on, since the multiplexer protocol decides whether a command may go
    // unanswered; without this, the missing "RX " would make it fail.
    if (muxCommand && answer.empty())
        return muxCheckAnswer(id, answer);
    std::vector<char> rest;
    if (!reply(answer, rest))
        return false;
    if (muxCommand)
        return muxCheckAnswer(id, rest);

    switch (id) {
    case TX_STATUS:
    case TX_SYSCLK:
    case TX_RDAUDIO:
    case TX_TYPE:
        return rest.size() >= 3;
    case TX_RDUDDIS:
        return rest.size() == 6 && rest[1] == '\r' && rest[2] == '\n' && rest[4] == '\r' && rest[5] == '\n';
    case TX_VER: {
        // "...a.b" with the digits at 9 and 11 (13 bytes) or 8 and 10 (12).
        std::size_t major = 0;
        // The exact sizes also guarantee that major + 2 lies inside the reply.
        if (rest.size() == 13)
            major = 9;
        else if (rest.size() == 12)
            major = 8;
        else
            return false;
        unsigned int fwMajor = 0, fwMinor = 0;
        // Both digits are read into locals first, so an unreadable answer leaves the stored
        // version alone. They are hexadecimal: a major digit A is stored as 10 and reaches case 10
        // in evaluateCapabilities().
        if (!Text::hexDigit(rest[major], fwMajor) || !Text::hexDigit(rest[major + 2], fwMinor))
            return false;
        _fwMajor = fwMajor;
        _fwMinor = fwMinor;
        // Runs after each of the two version answers, because the capabilities depend on both
        // number pairs; the result is complete once both have come in.
        evaluateCapabilities();
        return true;
    }
    case TX_FW: {
        // "a.ddd" + CR LF: a hexadecimal digit, then a decimal number.
        if (rest.size() < 3)
            return false;
        unsigned int fpgaMajor = 0;
        if (!Text::hexDigit(rest[0], fpgaMajor))
            return false;
        std::size_t end = rest.size();
        // Searches from the back for the last CR; without one, the number may run to the end of
        // the reply.
        for (std::size_t k = rest.size(); k > 0; --k)
            if (rest[k - 1] == '\r') {
                end = k - 1;
                break;
            }
        unsigned long fpgaMinor = 0;
        std::size_t k = 2;
        // Reads at most nine digits, from index 2 to 10, so the value stays below 2^32. For
        // "3.012" with CR LF, end is 5, the loop reads 0, 1 and 2, and the minor number is 12.
        for (; k < end && rest[k] >= '0' && rest[k] <= '9' && k < 11; ++k)
            fpgaMinor = fpgaMinor * 10 + static_cast<unsigned long>(rest[k] - '0');
        if (k == 2 || (k < end && rest[k] >= '0' && rest[k] <= '9'))
            return false;  // no number, or one too long for the field
        _fpgaMajor = fpgaMajor;
        _fpgaMinor = static_cast<unsigned int>(fpgaMinor);
        evaluateCapabilities();
        return true;
    }
    default:
        return rest.size() >= 2 && rest[0] == 'O' && rest[1] == 'K';
    }
}

// Rebuilds everything derived from the versions: first the stamped sample counts, then the feature
// flags, then the limit set by the channels, and last the mask for hostTimeStamp(). The channel
// check needs the first two results, so the order must stay.
void DeviceProtocolType2::evaluateCapabilities()
{
    // Cleared first, so that counts from an earlier version answer do not survive.
    for (int samples : kSampleCounts)
        _timestampedSampleCounts[samples] = false;
    auto stamp = [this](std::initializer_list<int> counts) {
        for (int samples : counts)
            _timestampedSampleCounts[samples] = true;
    };
    auto stampAll = [this] {
        for (int samples : kSampleCounts)
            _timestampedSampleCounts[samples] = true;
    };
    switch (_fwMajor) {
    case 3:
    case 4:
    case 5: stamp({256, 384, 512}); break;
    case 6:
    case 7:
    case 8: stampAll(); break;
    case 10:
    case 11:
    case 12:
        // These majors stamp all counts only from minor 3 on and with a recent enough FPGA. Major
        // 10, minor 3 with FPGA 3.4 stamps all of them, with FPGA 3.3 only 256, 384 and 512.
        if (_fwMinor > 2 && _fpgaMajor >= 3 && _fpgaMinor >= 4)
            stampAll();
        else
            stamp({256, 384, 512});
        break;
    default: break;
    }

    // Sets all four flags at once, so that no branch below can leave one over from an earlier
    // evaluation.
    auto flags = [this](int level, bool pps, bool reset, bool udwait) {
        _multiDeviceLevel = level;
        _ppsSupported = pps;
        _resetSupported = reset;
        _udwaitSupported = udwait;
    };
    switch (_fwMajor) {
    case 3:
        // The minor number is one hexadecimal digit, so 15 is sent as F. With FPGA 2.12 it gets
        // all features at level 2, while minor 14 gets only the wait command.
        if (_fwMinor == 15 && _fpgaMajor >= 2 && _fpgaMinor >= 12)
            flags(2, true, true, true);
        else if (_fwMinor == 14 && _fpgaMajor >= 2 && _fpgaMinor >= 12)
            flags(0, false, false, true);
        else
            flags(0, false, false, false);
        break;
    case 6:
        if (_fpgaMajor < 2)
            flags(0, false, true, true);
        else if (_fpgaMinor >= 13)
            flags(1, true, true, true);
        else if (_fpgaMinor >= 11)
            flags(2, true, true, true);
        else
            flags(0, false, true, true);
        break;
    case 10:
        if (_fwMinor > 2 && _fpgaMajor >= 3 && _fpgaMinor >= 6)
            flags(1, true, true, true);
        else if (_fwMinor >= 2 && _fpgaMajor == 3 && _fpgaMinor == 4)
            flags(2, true, true, true);
        else if (_fwMinor >= 2 && _fpgaMajor == 3 && _fpgaMinor == 3)
            flags(0, false, true, true);
        else
            flags(0, false, false, true);
        break;
    default: flags(0, false, true, false); break;
    }

    // One channel whose traces the device does not stamp is enough to drop the level to 0. With
    // major 3, minor 15 and FPGA 2.12, a channel of 1024 samples turns level 2 into 0.
    for (const RadarSetup::Channel& channel : channels())
        if (!isTimestamped(channel.samples()))
            _multiDeviceLevel = 0;

    // Bit k stands for kSampleCounts[k]. The mask is built in a local and published with one
    // store, so hostTimeStamp() never sees it half filled, as it could with the map.
    unsigned int mask = 0;
    for (std::size_t k = 0; k < kSampleCounts.size(); ++k)
        if (isTimestamped(kSampleCounts[k]))
            mask |= 1u << k;
    _timestampedMask = mask;
}

// Returns false, leaving stamp untouched, when the device stamps traces of this length itself. A
// count that is not in kSampleCounts gets a host stamp as well.
bool DeviceProtocolType2::hostTimeStamp(int samples, uint32_t& stamp) const
{
    const unsigned int mask = _timestampedMask.load();
    for (std::size_t k = 0; k < kSampleCounts.size(); ++k)
        if (kSampleCounts[k] == samples && (mask & (1u << k)))
            return false;
    stamp = hostStampSince(_timeReference.epochMicroseconds());
    return true;
}

bool DeviceProtocolType2::isTimestamped(int samples) const
{
    // Looked up with find() because operator[] would insert missing counts and is not allowed in a
    // const method.
    const auto it = _timestampedSampleCounts.find(samples);
    return it != _timestampedSampleCounts.end() && it->second;
}

// Takes the whole answer, still with its "RX " prefix, and returns seconds in UTC, or 0 for an
// answer that cannot be read. Bytes after the time are ignored.
int64_t DeviceProtocolType2::parseTime(const std::vector<char>& answer) const
{
    // "RX OK,UTC " then "YY.MM.DD HH:MM:SS" at 10..26.
    const std::size_t at = 10, length = 17;
    if (answer.size() < at + length || !Text::startsWith(answer, "RX OK,UTC"))
        return 0;
    const char* const pattern = "nn.nn.nn nn:nn:nn";
    int fields[6] = {};
    for (std::size_t k = 0; k < length; ++k) {
        const char c = answer[at + k];
        if (pattern[k] == 'n') {
            if (c < '0' || c > '9')
                return 0;
            // Each field takes three places, two digits and a separator, so k / 3 is the field
            // number: places 0 and 1 give the year, 15 and 16 the seconds. "24.03.05 12:30:07"
            // fills 24, 3, 5, 12, 30 and 7.
            fields[k / 3] = fields[k / 3] * 10 + (c - '0');
        } else if (c != pattern[k]) {
            return 0;
        }
    }
    // Two-digit years turn over at 69, as in POSIX: 68 becomes 2068 and 69 becomes 1969.
    const int year = fields[0] < 69 ? 2000 + fields[0] : 1900 + fields[0];
    int64_t seconds = 0;
    if (!Text::utcSeconds(year, fields[1], fields[2], fields[3], fields[4], fields[5], seconds))
        return 0;
    return seconds;
}

std::string DeviceProtocolType2::versionText() const
{
    // The first three numbers are shown in hexadecimal and the FPGA minor in decimal, the way
    // checkAnswer() reads them. Leading zeros of the minor are lost: 012 is shown as 12.
    return "FW " + Text::hex(_fwMajor) + "." + Text::hex(_fwMinor) + " FPGA " + Text::hex(_fpgaMajor) + "." +
           std::to_string(_fpgaMinor);
}

}  // namespace GPR
