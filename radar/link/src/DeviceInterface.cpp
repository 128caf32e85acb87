/*
 * Speaks to one radar unit over a UDP socket shared with other units. The constructor takes the
 * unit's address from the configuration and picks the protocol for its type; the public operations
 * ask that protocol for command lists and pass them to run(), which sends the commands one by one
 * through sendCommand(), send() and receive(). The protocol also judges and decodes the answers.
 * Calls block, since pauses and answer timeouts are waited out in the caller's thread. Many
 * operations drain the socket first, so that an old datagram is not taken for the new answer.
 */
#include <RadarLink/DeviceInterface.h>

#include "LinkConstants.h"
#include "ProtocolGenerations.h"

#include <RadarLink/Logger.h>
#include <RadarLink/SocketHelpers.h>

#include <Poco/Exception.h>
#include <Poco/Net/IPAddress.h>

#include <chrono>
#include <cstring>
#include <locale>
#include <sstream>
#include <thread>

namespace GPR {

namespace {

// Every datagram of a command exchange waits this long before it goes out.
const int kCommandGapMs = 20;
const int kAnswerSize = 1024;

// Sets the pace of an exchange: a command with an answer pauses twice, so a list of 50 takes at
// least 2 seconds.
void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(kCommandGapMs)); }

std::string text(const char* bytes, std::size_t length) { return std::string(bytes, length); }

}  // namespace

DeviceInterface::DeviceInterface(const Poco::Net::DatagramSocket& socket,
                                 const RadarSetup::RadarConfiguration* configuration, int acuId)
    : _socket(socket), _acuId(acuId), _configuration(configuration)
{
    // A configuration and a non-negative id are the hard requirements. A bad address or an unknown
    // unit type does not throw; it leaves the object without a valid address or without a
    // protocol.
    if (!configuration || acuId < 0)
        throw std::out_of_range("invalid map<K, T> key");
    const RadarSetup::ACU unit = configuration->acu(static_cast<uint32_t>(acuId));
    _master = !unit.isSlave();

    // A dotted IPv4 address only: a host name would be looked up on the
    // network every time.
    Poco::Net::IPAddress address;
    if (Poco::Net::IPAddress::tryParse(unit.ip(), address) && address.family() == Poco::Net::IPAddress::IPv4 &&
        unit.port() >= 1 && unit.port() <= 65535) {
        // The port range is tested above because the cast to 16 bits would wrap, turning 65537
        // into 1.
        _unitAddress = Poco::Net::SocketAddress(address, static_cast<uint16_t>(unit.port()));
        // Kept in the form that toString() writes, since receive() compares it with the sender's
        // address as text.
        _unitHost = address.toString();
        _validAddress = true;
    }

    // For an unknown type the protocol stays null, which is why the getters below test it and fall
    // back to 0 or false.
    if (const DeviceGeneration* generation = deviceGeneration(unit.type()))
        _protocol = generation->create(configuration, acuId);
}

DeviceInterface::~DeviceInterface() = default;

int DeviceInterface::datagramSize() const { return _protocol ? _protocol->datagramSize() : 0; }

// Any state other than 0 means available, but only 1 means connected, so a unit can be available
// and not connected.
bool DeviceInterface::isSprayAvailable() const { return _protocol && _protocol->sprayState() != 0; }

bool DeviceInterface::isSprayConnected() const { return _protocol && _protocol->sprayState() == 1; }

bool DeviceInterface::multiDeviceAllowed() const { return _protocol && _protocol->multiDeviceLevel() != 0; }

// Level 1 is the free one; other non-zero levels are allowed without being free.
bool DeviceInterface::multiDeviceFree() const { return _protocol && _protocol->multiDeviceLevel() == 1; }

bool DeviceInterface::supportsPps() const { return _protocol && _protocol->supportsPps(); }

std::string DeviceInterface::versionText() const
{
    if (!_protocol)
        return "Type 0 Version ?";
    return "Type " + std::to_string(_protocol->type()) + " Version " + _protocol->versionText();
}

std::string DeviceInterface::name(int id) const
{
    return _protocol ? _protocol->commandName(static_cast<unsigned int>(id)) : std::string("Unknown");
}

// Returns the number of bytes sent, -1 without a valid address or when the socket reports a
// failure, and -1000 after an exception. Callers need to test only for a negative result.
int DeviceInterface::send(const char* bytes, std::size_t length)
{
    if (!_validAddress)
        return -1;
    try {
        const int sent = _socket.sendTo(bytes, static_cast<int>(length), _unitAddress, 0);
        if (sent < 0)
            return -1;
        logMessage("sent #" + std::to_string(_acuId) + ": " + text(bytes, length), 7);
        return sent;
    } catch (const Poco::Exception& e) {
        logMessage("send exception: " + e.displayText(), 2);
        return -1000;
    }
}

// Waits for one datagram of this unit and returns its length. The result is 0 on timeout, socket
// error or an unusable buffer, and -1 on a non-blocking socket, where the timeout would have no
// effect. The caller's buffer is written only when a datagram is accepted.
int DeviceInterface::receive(char* buffer, int maxLength, const Poco::Timespan& timeout)
{
    Poco::Timespan previous;
    try {
        if (!_socket.getBlocking())
            return -1;
        // The socket is shared, so its timeout is saved here and put back after the loop.
        previous = _socket.getReceiveTimeout();
    } catch (const Poco::Exception& e) {
        logMessage("DeviceInterface::receive: " + e.displayText(), 3);
        return 0;
    }
    if (!buffer || maxLength <= 0)
        return 0;

    // Datagrams land here first, so one from another unit does not reach the caller's buffer.
    std::vector<char> data(static_cast<std::size_t>(maxLength));
    int result = 0;
    // The units share the socket: a datagram of another unit (a slave's
    // late answer to a command nobody waits for) is not this unit's answer,
    // so it is dropped and the wait goes on for what is left of the time.
    typedef std::chrono::steady_clock Clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(timeout.totalMicroseconds());
    for (;;) {
        const long long left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        // Leaving here also keeps a timeout of 0 from the socket, which would mean waiting without
        // end.
        if (left <= 0)
            break;
        try {
            // Each round waits for the rest of the time alone: with 300 ms allowed and a foreign
            // datagram after 100 ms, the next wait is 200 ms.
            _socket.setReceiveTimeout(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(left)));
            Poco::Net::SocketAddress sender;
            const int received = _socket.receiveFrom(data.data(), maxLength, sender);
            const std::string host = sender.host().toString();
            if (received >= 0 && host == _unitHost && sender.port() == _unitAddress.port()) {
                std::memcpy(buffer, data.data(), static_cast<std::size_t>(received));
                logMessage("received #" + std::to_string(_acuId) + ": " +
                               text(data.data(), static_cast<std::size_t>(received)),
                           7);
                result = received;
                break;
            }
            logMessage("ERROR: received from different host: " + host + "port " + std::to_string(sender.port()), 3);
        } catch (const Poco::TimeoutException&) {
            // Running out of time is normal and is not logged. This handler must stand before the
            // one for Poco::Exception, its base class.
            break;
        } catch (const Poco::Exception& e) {
            logMessage("DeviceInterface::receive: " + e.displayText(), 3);
            break;
        }
    }
    try {
        _socket.setReceiveTimeout(previous);
    } catch (const Poco::Exception&) {
    }
    return result;
}

// Sends one command and, if asked, waits for its answer and lets the protocol judge it. Received
// bytes are appended to answer and the check sees all of it, so callers should pass it empty, as
// run() does.
bool DeviceInterface::sendCommand(const DeviceCommand& command, bool expectAnswer, std::vector<char>& answer)
{
    if (command.empty() || !_protocol)
        return false;
    pause();
    if (send(command.bytes.data(), command.bytes.size()) < 0) {
        logMessage("Error sending command " + name(command.id), 3);
        return false;
    }
    // Without an expected answer the follow-up command is not sent either.
    if (!expectAnswer)
        return true;

    pause();
    const DeviceCommand followUp = _protocol->followUpCommand(command.id);
    if (!followUp.empty() && send(followUp.bytes.data(), followUp.bytes.size()) < 0) {
        logMessage("Error sending command " + name(command.id), 3);
        return false;
    }
    const int timeoutMs = _protocol->answerTimeout(command.id);
    // A protocol timeout of 0 or less marks a command without an answer; having been sent, it
    // counts as done.
    if (timeoutMs <= 0)
        return true;

    char buffer[kAnswerSize];
    const int received = receive(buffer, kAnswerSize, Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(timeoutMs) * 1000));
    // After a timeout nothing is appended, and the check below still runs, so the protocol decides
    // whether silence is acceptable.
    if (received > 0)
        answer.insert(answer.end(), buffer, buffer + received);
    const bool accepted = _protocol->checkAnswer(command.id, answer);
    if (!accepted)
        logMessage("Error in response to command " + name(command.id), 3);
    return accepted;
}

// Sends raw bytes outside the protocol. With a timeout of at least 1 ms, any non-empty datagram
// from the unit counts as success, whatever it says; with less, sending is enough.
bool DeviceInterface::sendTestCommand(const std::vector<char>& bytes, std::vector<char>& answer, int timeoutMs)
{
    if (bytes.empty())
        return false;
    pause();
    if (send(bytes.data(), bytes.size()) < 0) {
        logMessage("Error sending test command", 3);
        return false;
    }
    if (timeoutMs < 1)
        return true;
    char buffer[kAnswerSize];
    const int received = receive(buffer, kAnswerSize, Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(timeoutMs) * 1000));
    if (received <= 0)
        return false;
    answer.insert(answer.end(), buffer, buffer + received);
    return true;
}

bool DeviceInterface::testConnection(unsigned int timeoutMs)
{
    if (!_configuration)
        return false;
    const std::string ip = _configuration->acu(static_cast<uint32_t>(_acuId)).ip();
    logMessage(ip, 7);
    // Where ping is not allowed, the unit is asked a question of its own protocol instead.
    if (pingAllowed())
        return ping(ip, static_cast<int>(timeoutMs));
    return answersPresence(timeoutMs);
}

// Asks the first presence command and takes any datagram from the unit's address and port as a
// sign of life, without reading it. The temporary socket keeps the question and its answer apart
// from the traffic on the shared one.
bool DeviceInterface::answersPresence(unsigned int timeoutMs)
{
    if (!isUsable())
        return false;
    const CommandList question = _protocol->presenceCommands();
    if (question.empty() || question.front().empty())
        return false;
    const DeviceCommand& command = question.front();
    const DeviceCommand followUp = _protocol->followUpCommand(command.id);
    typedef std::chrono::steady_clock Clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    try {
        // On the address the units are reached from, on a port of its own.
        Poco::Net::DatagramSocket socket(Poco::Net::SocketAddress(_socket.address().host(), 0), true);
        socket.sendTo(command.bytes.data(), static_cast<int>(command.bytes.size()), _unitAddress);
        logMessage("presence #" + std::to_string(_acuId) + ": " + text(command.bytes.data(), command.bytes.size()), 7);
        if (!followUp.empty()) {
            pause();
            socket.sendTo(followUp.bytes.data(), static_cast<int>(followUp.bytes.size()), _unitAddress);
        }
        char buffer[kAnswerSize];
        for (;;) {
            // The deadline is fixed before sending, so datagrams from other senders cannot prolong
            // the wait.
            const long long left =
                std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                break;
            if (!socket.poll(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(left)), Poco::Net::Socket::SELECT_READ))
                break;
            Poco::Net::SocketAddress sender;
            const int received = socket.receiveFrom(buffer, kAnswerSize, sender);
            if (received >= 0 && sender.host().toString() == _unitHost && sender.port() == _unitAddress.port())
                return true;
        }
    } catch (const Poco::Exception& e) {
        // A refused datagram (nobody on the unit's port) and the like.
        logMessage("presence #" + std::to_string(_acuId) + ": " + e.displayText(), 6);
        return false;
    }
    logMessage("presence #" + std::to_string(_acuId) + ": no answer", 3);
    return false;
}

// Sends the lists in order and stops at the first failure, returning that command's id negated: a
// failure of command 12 gives -12 and nothing after it is sent. lastAnswer receives the answer to
// the last command alone and is left untouched on failure.
int DeviceInterface::run(const std::vector<CommandList>& lists, bool expectAnswers, std::vector<char>* lastAnswer)
{
    std::vector<char> answer;
    for (const CommandList& list : lists) {
        for (const DeviceCommand& command : list) {
            // sendCommand() appends, so without this the protocol would check an answer together
            // with the ones before it.
            answer.clear();
            if (!sendCommand(command, expectAnswers, answer))
                return -command.id;
        }
    }
    if (lastAnswer)
        *lastAnswer = answer;
    return 0;
}

void DeviceInterface::drainInput() { drainSocket(&_socket, Link::kDrainMs); }

int DeviceInterface::readVersion()
{
    if (!isUsable())
        return -1;
    drainInput();
    return run({_protocol->versionCommands()}, true);
}

// Stops the unit, reads its version, then sends the configuration. A step that fails ends the
// sequence, and its negative result is returned.
int DeviceInterface::configure()
{
    if (!isUsable())
        return -1;
    drainInput();
    const int stopped = run({_protocol->stopCommands()}, true);
    if (stopped != 0)
        return stopped;
    // The stop list above was still built with the earlier setting; the lists that follow are
    // built with this one.
    _protocol->setHvOn(true);
    drainInput();
    const int versioned = run({_protocol->versionCommands()}, true);
    if (versioned != 0)
        return versioned;
    // Built after the version answers: the capabilities shape the list.
    return run({_protocol->configurationCommands()}, true);
}

// Stops the unit before starting it. With expectAnswers false, nothing is awaited or checked, so 0
// then means just that the commands were sent.
int DeviceInterface::start(int mode, bool expectAnswers, unsigned int timerValue)
{
    if (!isUsable())
        return -1;
    drainInput();
    _protocol->setHvOn(true);
    const int stopped = run({_protocol->stopCommands()}, expectAnswers);
    if (stopped != 0)
        return stopped;
    // Drained a second time, so that a late answer to the stop commands is not read as the answer
    // to the first start command.
    drainInput();
    return run({_protocol->startCommands(mode, timerValue)}, expectAnswers);
}

int DeviceInterface::stopNoAnswer()
{
    if (!isUsable())
        return -1;
    drainInput();
    // Set before stopCommands() is called, so that the list is built with the high-voltage state
    // wanted; stopAndHvOff() does the same with false.
    _protocol->setHvOn(true);
    return run({_protocol->stopCommands()}, false);
}

int DeviceInterface::stopAndHvOff()
{
    if (!isUsable())
        return -1;
    drainInput();
    _protocol->setHvOn(false);
    return run({_protocol->stopCommands()}, true);
}

int DeviceInterface::readStatus(uint8_t& status, uint16_t& battery)
{
    if (!isUsable())
        return -1;
    std::vector<char> answer;
    const int rc = run({_protocol->statusCommands()}, true, &answer);
    if (rc != 0)
        return rc;
    // Parsed into local values, so the caller's status and battery keep their contents when
    // parsing fails.
    uint8_t readStatus = 0;
    uint16_t readBattery = 0;
    if (!_protocol->parseStatus(answer, readStatus, readBattery))
        return -1;
    status = readStatus;
    battery = readBattery;
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << "DeviceInterface::status: " << std::hex << "status=" << static_cast<char>(status) << " battery=" << battery;
    logMessage(line.str(), 7);
    return 0;
}

int DeviceInterface::resetTimestamps()
{
    if (!isUsable())
        return -1;
    drainInput();
    return run({_protocol->resetTimestampCommands()}, true);
}

int DeviceInterface::disableWheelReset()
{
    if (!isUsable())
        return -1;
    drainInput();
    return run({_protocol->disableWheelResetCommands()}, true);
}

int DeviceInterface::setSyncOverride(bool override)
{
    if (!isUsable())
        return -1;
    drainInput();
    return run({_protocol->syncRoleCommands(override)}, true);
}

// Takes the channel's id, not its position in the list. DeviceCalibrator::process() reads any
// negative result as a refused phase.
int DeviceInterface::setPhase(int channelId, float degrees)
{
    if (!isUsable())
        return -1;
    drainInput();
    return run({_protocol->setPhaseCommands(channelId, degrees)}, true);
}

// The result is the time read from the answer, or a negative code when the exchange failed, so
// callers must test the sign before using it as a time.
int64_t DeviceInterface::timeSync(int mode, int flag)
{
    if (!isUsable())
        return -1;
    std::vector<char> answer;
    const int rc = run({_protocol->timeSyncCommands(mode, flag)}, true, &answer);
    if (rc != 0)
        return rc;
    return _protocol->parseTime(answer);
}

int DeviceInterface::configureSerialPort(int baud, int parity, int stopBits)
{
    if (!isUsable())
        return -1;
    return run({_protocol->serialPortCommands(baud, parity, stopBits)}, true);
}

int DeviceInterface::sendSprayCommands(int durationMs)
{
    if (!isUsable())
        return -1;
    return run({_protocol->sprayCommands(durationMs)}, true);
}

// Builds the packet and returns it; sending it is left to the caller. Without a protocol the
// packet is empty.
std::vector<char> DeviceInterface::sendMuxPacket(uint8_t startByte, uint8_t letter, const std::vector<char>& payload,
                                                 uint8_t endByte) const
{
    return _protocol ? _protocol->muxPacket(startByte, letter, payload, endByte) : std::vector<char>();
}

std::vector<std::unique_ptr<Sweep>> DeviceInterface::parseDatagram(const std::string& host, int port, const char* data,
                                                                   std::size_t length)
{
    std::vector<std::unique_ptr<Sweep>> sweeps;
    parseDatagram(host, port, data, length, sweeps);
    return sweeps;
}

void DeviceInterface::parseDatagram(const std::string& host, int port, const char* data, std::size_t length,
                                    std::vector<std::unique_ptr<Sweep>>& out)
{
    // Without a protocol the datagram is ignored and out keeps what it held.
    if (_protocol)
        _protocol->parseTraces(host, port, data, length, out);
}

}  // namespace GPR
