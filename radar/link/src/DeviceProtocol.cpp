/*
 * Turns received datagrams into sweeps and wraps multiplexer commands for the radar link, with
 * plain defaults for what depends on the device generation. Trace data goes through one
 * TraceAssembler, built from the layout that generation() looks up for type(). Multiplexer
 * commands travel inside device commands: wrapped() adds the generation's prefix and shifts the
 * ids by kMuxCommandBase, and the answer side subtracts the same base. The multiplexer pointer may
 * be null, which the packet builders report as an empty packet and sprayState() as 0.
 */
#include <RadarLink/DeviceProtocol.h>

#include "CommandText.h"
#include "ProtocolGenerations.h"
#include "TraceAssembler.h"

#include <Poco/Timestamp.h>

namespace GPR {

DeviceProtocol::DeviceProtocol(const RadarSetup::RadarConfiguration* configuration, int acuId)
    : _configuration(configuration), _mux(createMuxProtocol(configuration, acuId)), _acuId(acuId)
{
}

DeviceProtocol::~DeviceProtocol() = default;

const DeviceGeneration* DeviceProtocol::generation() const { return deviceGeneration(type()); }

void DeviceProtocol::parseTraces(const std::string& host, int port, const char* data, std::size_t length,
                                 std::vector<std::unique_ptr<Sweep>>& out)
{
    if (!_traces) {
        // Without a known generation there is no layout to parse by: the data is dropped, out
        // stays as it was, and the next call tries again.
        const DeviceGeneration* format = generation();
        if (!format)
            return;
        // Built once and kept, so later datagrams meet the same assembler. The callback captures
        // this, so the assembler must not outlive this object.
        _traces.reset(new TraceAssembler(format->traces, _configuration, _acuId,
                                         [this](int samples, uint32_t& stamp) { return hostTimeStamp(samples, stamp); }));
    }
    _traces->parse(host, port, data, length, out);
}

std::vector<std::unique_ptr<Sweep>> DeviceProtocol::parseTraces(const std::string& host, int port, const char* data,
                                                                std::size_t length)
{
    std::vector<std::unique_ptr<Sweep>> out;
    parseTraces(host, port, data, length, out);
    return out;
}

std::vector<std::unique_ptr<Sweep>> DeviceProtocol::parseTraces(const std::string& host, int port,
                                                                const std::vector<char>& datagram)
{
    return parseTraces(host, port, datagram.data(), datagram.size());
}

int DeviceProtocol::datagramSize() const
{
    const DeviceGeneration* format = generation();
    return format ? format->traces.datagramSize : 0;
}

bool DeviceProtocol::hostTimeStamp(int, uint32_t&) const { return false; }

// Gives the time since the reference in units of 10 microseconds: 1000000 microseconds become
// 100000. The step through int64_t makes large values wrap modulo 2^32, after about 11.9 hours,
// where a direct cast from double would be undefined.
uint32_t DeviceProtocol::hostStampSince(int64_t referenceMicroseconds)
{
    const int64_t elapsed = Poco::Timestamp().epochMicroseconds() - referenceMicroseconds;
    const double units = static_cast<double>(elapsed) * static_cast<double>(0.1f);
    return static_cast<uint32_t>(static_cast<int64_t>(units));
}

int DeviceProtocol::type() const { return 0; }

int DeviceProtocol::sprayState() const { return _mux ? _mux->sprayState() : 0; }

int DeviceProtocol::multiDeviceLevel() const { return _multiDeviceLevel; }

bool DeviceProtocol::supportsPps() const { return _ppsSupported; }

bool DeviceProtocol::parseStatus(const std::vector<char>& answer, uint8_t& status, uint16_t& battery) const
{
    return Text::stopRecordStatus(answer, status, battery);
}

std::vector<char> DeviceProtocol::muxPacket(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                                            uint8_t endByte) const
{
    const DeviceGeneration* format = generation();
    if (!_mux || !format)
        return std::vector<char>();
    return Text::prefixed(format->muxPrefix, _mux->packet(startByte, letter, payload, endByte));
}

std::vector<char> DeviceProtocol::wrapMuxCommand(const DeviceCommand& command) const
{
    const DeviceGeneration* format = generation();
    return _mux && format ? Text::prefixed(format->muxPrefix, command.bytes) : std::vector<char>();
}

// Subtracting the base undoes the shift made in wrapped(). Needs a multiplexer, as does
// muxCheckAnswer().
int DeviceProtocol::muxAnswerTimeout(int id) const { return _mux->answerTimeout(id - kMuxCommandBase); }

bool DeviceProtocol::muxCheckAnswer(int id, const std::vector<char>& answer) const
{
    return _mux->checkAnswer(id - kMuxCommandBase, answer);
}

// Puts the poll command, unless it is empty, after each multiplexer command: two commands with a
// poll give four entries, without one they give two.
CommandList DeviceProtocol::wrapped(const CommandList& muxCommands, const DeviceCommand& pollCommand) const
{
    CommandList out;
    for (const DeviceCommand& command : muxCommands) {
        out.push_back(DeviceCommand(kMuxCommandBase + command.id, wrapMuxCommand(command)));
        if (!pollCommand.empty())
            out.push_back(pollCommand);
    }
    return out;
}

RadarSetup::ACU DeviceProtocol::unit() const { return Text::unitOf(_configuration, _acuId); }

std::vector<RadarSetup::Channel> DeviceProtocol::channels() const { return Text::channelsOf(_configuration, _acuId); }

int DeviceProtocol::maxSamples() const
{
    // The sign is tested before the cast, since -1 would turn into 4294967295.
    return _configuration && _acuId >= 0 ? _configuration->maxSamples(static_cast<uint32_t>(_acuId)) : 0;
}

}  // namespace GPR
