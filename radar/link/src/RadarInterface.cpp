#include <RadarLink/RadarInterface.h>

#include "LinkConstants.h"

#include <RadarLink/ChannelHelpers.h>
#include <RadarLink/Logger.h>
#include <RadarLink/SocketHelpers.h>

#include <Poco/Exception.h>
#include <Poco/Net/IPAddress.h>
#include <Poco/Net/NetworkInterface.h>
#include <Poco/Timespan.h>

#include <algorithm>
#include <cmath>

namespace GPR {

namespace {

const int kReceiveBufferBytes = 8388608;

// The text up to its last "."; the whole text without one.
std::string prefixOf(const std::string& address)
{
    const std::size_t dot = address.rfind('.');
    return dot == std::string::npos ? address : address.substr(0, dot);
}

}  // namespace

RadarInterface::RadarInterface() = default;

RadarInterface::~RadarInterface()
{
    deleteReceiver();
    {
        std::lock_guard<std::recursive_mutex> guard(_mutex);
        for (const std::unique_ptr<DeviceInterface>& unit : _units)
            unit->stopNoAnswer();
        deleteUnits();
        if (const RadarSetup::RadarConfiguration* previous = _configuration.exchange(nullptr))
            releaseCurrentConfiguration(previous);
        closeConnection();
    }
}

void RadarInterface::setLastError(const std::string& text)
{
    std::lock_guard<std::mutex> guard(_errorLock);
    _lastError = text;
}

std::string RadarInterface::lastError() const
{
    std::lock_guard<std::mutex> guard(_errorLock);
    return _lastError;
}

void RadarInterface::fail(const std::string& text, int level)
{
    setLastError(text);
    logMessage(text, level);
}

bool RadarInterface::isConfigured() const
{
    const int state = _state;
    return _configuration.load() != nullptr && state != STATE_NOT_INITIALISED && state != STATE_CONNECTED;
}

bool RadarInterface::isRunning() const { return _configuration.load() != nullptr && _state == STATE_RUNNING; }

std::vector<DeviceInterface*> RadarInterface::units() const
{
    std::vector<DeviceInterface*> out;
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        out.push_back(unit.get());
    return out;
}

DeviceInterface* RadarInterface::unit(int acuId) const
{
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        if (unit->acuId() == acuId)
            return unit.get();
    return nullptr;
}

void RadarInterface::deleteUnits() { _units.clear(); }

void RadarInterface::deleteReceiver()
{
    std::unique_ptr<UDPDataReceiverThread> receiver;
    {
        std::lock_guard<std::mutex> guard(_receiverLock);
        receiver.swap(_receiver);
    }
    // Stopped outside the lock: the loop may take one receive time-out.
    if (receiver)
        receiver->stop();
}

void RadarInterface::createReceiver()
{
    std::vector<DeviceInterface*> all = units();
    int datagramSize = 0;
    // The largest of the units: a smaller buffer would cut the datagrams of
    // a unit of another generation.
    for (DeviceInterface* unit : all)
        datagramSize = std::max(datagramSize, unit->datagramSize());
    std::unique_ptr<UDPDataReceiverThread> receiver(new UDPDataReceiverThread(*_socket, all));
    receiver->setBuffer(_buffer);
    receiver->setDatagramSize(datagramSize);
    receiver->setFaults(&_faults);
    receiver->start();
    std::lock_guard<std::mutex> guard(_receiverLock);
    _receiver = std::move(receiver);
}

void RadarInterface::setReceiveTimeout(long long microseconds)
{
    if (!_socket)
        return;
    try {
        _socket->setReceiveTimeout(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(microseconds)));
    } catch (const Poco::Exception& e) {
        logMessage("socket exception: " + e.displayText(), 2);
    }
}

void RadarInterface::setConfiguration(const RadarSetup::RadarConfiguration* configuration)
{
    deleteReceiver();
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    deleteUnits();
    closeConnection();
    const RadarSetup::RadarConfiguration* previous = _configuration.exchange(configuration);
    // The owner may free the previous one now; the channel helpers must not
    // keep it.
    if (previous && previous != configuration)
        releaseCurrentConfiguration(previous);
}

Poco::Net::SocketAddress RadarInterface::boundAddress() const
{
    if (!_socket || !_connectionOpen)
        return Poco::Net::SocketAddress();
    try {
        return _socket->address();
    } catch (const Poco::Exception&) {
        return Poco::Net::SocketAddress();
    }
}

std::string RadarInterface::chooseLocalAddress(const std::vector<std::string>& interfaceAddresses,
                                               const std::string& masterIp)
{
    const std::string wanted = prefixOf(masterIp);
    for (const std::string& address : interfaceAddresses)
        if (prefixOf(address) == wanted)
            return address;
    return "127.0.0.1";
}

std::string RadarInterface::localAddress()
{
    const RadarSetup::RadarConfiguration* configuration = _configuration;
    if (!configuration) {
        fail("No radar configurations!", 3);
        return std::string();
    }
    // IPv4 only: the units speak IPv4, and the prefix rule is an IPv4 one.
    std::vector<std::string> addresses;
    try {
        for (const Poco::Net::NetworkInterface& item : Poco::Net::NetworkInterface::list())
            if (item.address().family() == Poco::Net::IPAddress::IPv4)
                addresses.push_back(item.address().toString());
    } catch (const Poco::Exception& e) {
        logMessage("network interfaces: " + e.displayText(), 2);
    }
    if (addresses.empty()) {
        fail("No network interfaces!", 3);
        return std::string();
    }
    return chooseLocalAddress(addresses, configuration->acuMaster().ip());
}

bool RadarInterface::checkNetworkConnection()
{
    logMessage("Check Network Connection", 5);
    const std::string address = localAddress();
    if (address.empty())
        return false;
    fail("Found Network Connection with IpAddress: " + address, 3);
    return true;
}

bool RadarInterface::openSocket(const std::string& address, uint16_t port)
{
    if (_socket || _connectionOpen)
        closeConnection();
    try {
        std::unique_ptr<Poco::Net::DatagramSocket> socket(
            new Poco::Net::DatagramSocket(Poco::Net::SocketAddress(address, port), false));
        socket->setReceiveBufferSize(kReceiveBufferBytes);
        socket->setReceiveTimeout(Poco::Timespan(Link::kIdleReceiveTimeoutUs));
        socket->setBlocking(true);
        _socket = std::move(socket);
        logMessage("UDP connection opened", 5);
        _connectionOpen = true;
        return true;
    } catch (const Poco::Exception& e) {
        const std::string text = "open exception: " + e.displayText();
        logMessage(text, 6);
        setLastError(text);
        return false;
    }
}

void RadarInterface::closeConnection()
{
    if (_socket) {
        try {
            _socket->close();
        } catch (const Poco::Exception&) {
        }
        _socket.reset();
        if (_connectionOpen)
            logMessage("UDP connection closed", 5);
    }
    _connectionOpen = false;
}

bool RadarInterface::openConnection()
{
    _state = STATE_NOT_INITIALISED;
    const RadarSetup::RadarConfiguration* configuration = _configuration;
    if (!configuration) {
        fail("Radar configuration not set!", 3);
        return false;
    }
    setCurrentConfiguration(configuration);
    if (!checkNetworkConnection())
        return false;

    deleteReceiver();
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        unit->stopNoAnswer();
    deleteUnits();
    closeConnection();

    if (!openSocket(localAddress(), _localPort)) {
        fail("Error opening UDP connection!", 3);
        return false;
    }

    const int masterId = configuration->acuMaster().id();
    if (masterId < 0) {
        closeConnection();
        fail("Error in configuration: ACU master not present!", 3);
        return false;
    }
    try {
        _units.emplace_back(new DeviceInterface(*_socket, configuration, masterId));
        for (const auto& entry : configuration->acus())
            if (entry.second.isSlave())
                _units.emplace_back(new DeviceInterface(*_socket, configuration, static_cast<int>(entry.first)));
    } catch (const std::exception& e) {
        deleteUnits();
        closeConnection();
        fail(std::string("Error in configuration: ") + e.what(), 3);
        return false;
    }
    // A unit that cannot be spoken to would fail every operation later.
    for (const std::unique_ptr<DeviceInterface>& unit : _units) {
        const RadarSetup::ACU acu = configuration->acu(static_cast<uint32_t>(unit->acuId()));
        std::string problem;
        if (!unit->hasValidAddress())
            problem = "ACU #" + std::to_string(unit->acuId()) + " address " + acu.ip() + ":" +
                      std::to_string(acu.port()) + " is not an IPv4 address and port";
        else if (!unit->protocol())
            problem = "ACU #" + std::to_string(unit->acuId()) + " has unknown type " + std::to_string(acu.type());
        if (!problem.empty()) {
            deleteUnits();
            closeConnection();
            fail("Error in configuration: " + problem, 3);
            return false;
        }
    }
    _state = STATE_CONNECTED;
    return true;
}

int RadarInterface::startDevices(int mode, bool expectAnswers, unsigned int timerValue)
{
    if (!_connectionOpen || _units.empty()) {
        fail("UDP connection not opened", 3);
        return -2;
    }
    drainSocket(_socket.get(), Link::kDrainMs);
    for (std::size_t i = 1; i < _units.size(); ++i) {
        const int rc = _units[i]->start(mode, expectAnswers, timerValue);
        if (rc < 0)
            return rc;
    }
    return _units.front()->start(mode, expectAnswers, timerValue);
}

bool RadarInterface::start(int mode, unsigned int timeoutMs, bool expectAnswers, unsigned int timerValue)
{
    const bool wheel = mode == 1;
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!_configuration.load()) {
        fail("No radar configurations!", 3);
        return false;
    }
    if (!_connectionOpen) {
        fail("GPR System UDP connection not opened", 3);
        return false;
    }
    if (isRunning()) {
        fail("GPR System already running", 3);
        return false;
    }
    if (!_buffer) {
        fail("GPR System _buffer not initialized", 3);
        return false;
    }
    _triggerMode = wheel ? TRIGGER_WHEEL : TRIGGER_TIME;
    const int rc = startDevices(wheel ? 1 : 0, expectAnswers, wheel ? 0 : timerValue);
    if (rc < 0) {
        _triggerMode = TRIGGER_IDLE;
        fail(std::string(wheel ? "Error in acquisitionStart" : "Error in acquisitionStartDevices") + " (Error code " +
                 std::to_string(rc) + ")" + "\n",
             3);
        return false;
    }
    setReceiveTimeout(static_cast<long long>(timeoutMs) * 1000);
    deleteReceiver();
    createReceiver();
    _state = STATE_RUNNING;
    return true;
}

bool RadarInterface::startWheelTriggered(unsigned int timeoutMs, bool expectAnswers)
{
    logMessage("START WHEEL TRIGGERED ACQUISITION", 5);
    return start(1, timeoutMs, expectAnswers, 0);
}

bool RadarInterface::startTimeTriggered(unsigned int timeoutMs, bool expectAnswers, unsigned int timerValue)
{
    logMessage("START TIME TRIGGERED MODE", 5);
    return start(0, timeoutMs, expectAnswers, timerValue);
}

bool RadarInterface::stopAcquisition()
{
    logMessage("STOP ACQUISITION", 5);
    deleteReceiver();
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!_configuration.load()) {
        fail("No radar configurations!", 3);
        return false;
    }
    if (!_connectionOpen) {
        fail("GPR System UDP connection not opened", 3);
        return false;
    }
    setReceiveTimeout(Link::kIdleReceiveTimeoutUs);
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        unit->stopNoAnswer();
    _triggerMode = TRIGGER_IDLE;
    _state = STATE_STOPPED;
    return true;
}

float RadarInterface::currentSpeed()
{
    const RadarSetup::RadarConfiguration* configuration = _configuration;
    if (!isRunning() || !configuration)
        return 0.f;
    float steps = 0.f;
    int time = 0;
    {
        std::lock_guard<std::mutex> guard(_receiverLock);
        if (!_receiver)
            return 0.f;
        _receiver->takeSpeedSample(steps, time);
    }
    if (time <= 0)
        return 0.f;
    return std::fabs(steps) * configuration->encoder().step() * 100000.f / static_cast<float>(time);
}

bool RadarInterface::receiverTimedOut() const
{
    std::lock_guard<std::mutex> guard(_receiverLock);
    return _receiver && _receiver->timedOut();
}

bool RadarInterface::receiverFailed() const
{
    std::lock_guard<std::mutex> guard(_receiverLock);
    return _receiver && _receiver->failed();
}

std::string RadarInterface::receiverFailure() const
{
    std::lock_guard<std::mutex> guard(_receiverLock);
    return _receiver ? _receiver->failure() : std::string();
}

bool RadarInterface::testStartReceiver(unsigned int timeoutMs)
{
    logMessage("TEST START ACQUISITION THREAD", 6);
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!_configuration.load()) {
        fail("No radar configurations!", 3);
        return false;
    }
    if (!_connectionOpen) {
        fail("GPR System UDP connection not opened", 3);
        return false;
    }
    if (isRunning()) {
        fail("GPR System already running", 3);
        return false;
    }
    {
        std::lock_guard<std::mutex> receiverGuard(_receiverLock);
        if (_receiver) {
            fail("Data receiver thread already running", 3);
            return false;
        }
    }
    if (!_buffer) {
        fail("GPR System _buffer not initialized", 3);
        return false;
    }
    setReceiveTimeout(static_cast<long long>(timeoutMs) * 1000);
    createReceiver();
    return true;
}

bool RadarInterface::testStopReceiver()
{
    logMessage("TEST STOP ACQUISITION THREAD", 5);
    deleteReceiver();
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!_connectionOpen) {
        fail("GPR System UDP connection not opened", 3);
        return false;
    }
    setReceiveTimeout(Link::kIdleReceiveTimeoutUs);
    return true;
}

}  // namespace GPR
