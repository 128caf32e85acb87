/*
 * Keeps a single PortReader and the data its thread delivers. Connecting and disconnecting replace
 * the reader under connectMutex, while settings, log and sentences are shared between callers and
 * the reader thread under a second mutex. Received lines enter through processLine(), which fills
 * the log and the sentence queue; getPortLog() empties the log, whereas getSentences() leaves the
 * queue alone and advances the caller's cursor. Where both mutexes are held, connectMutex is taken
 * first.
 */
#include <SerialCommunication/SerialDeviceManager.h>
#include <SerialCommunication/NmeaSentence.h>

#include "PortReader.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

namespace SerialCommunication {
namespace {

const std::size_t maxLogLines = 1000;
const std::size_t maxSentences = 512;

using Clock = std::chrono::steady_clock;

}  // namespace

// The reader thread takes only `mutex`, in noteData() and processLine(). A running reader must
// therefore be joined without holding `mutex`, or both sides would wait for each other.
struct SerialDeviceManager::State {
    std::mutex connectMutex;  // serialises connect and disconnect
    std::unique_ptr<PortReader> reader;

    mutable std::mutex mutex;  // guards what follows
    PortParameters parameters;
    std::string filter;
    int timeoutMs = 3000;
    Clock::time_point lastData = Clock::now();
    bool dataReceived = false;  // since the port was last opened
    std::vector<std::string> addedPortNames;
    std::deque<std::string> log;
    std::deque<std::pair<std::uint64_t, std::string>> sentences;
    // Starts at 1, so that a cursor of 0 lies before every sentence. It is not reset on
    // reconnecting, which keeps existing cursors valid.
    std::uint64_t nextSequence = 1;
    std::string lastError;
};

SerialDeviceManager* SerialDeviceManager::getInstance()
{
    static SerialDeviceManager instance;
    return &instance;
}

SerialDeviceManager::SerialDeviceManager() : _state(new State) {}

SerialDeviceManager::~SerialDeviceManager()
{
    // Joins the reader thread while the state it writes to still exists.
    disconnectSerialPort();
}

std::vector<std::string> SerialDeviceManager::getCOMPortNames(int maxCount)
{
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.push_back(info.portName().toStdString());
    {
        const State& state = *getInstance()->_state;
        std::lock_guard<std::mutex> lock(state.mutex);
        // Names the platform already lists are skipped, so a port that is both listed and added
        // appears once.
        for (const std::string& name : state.addedPortNames)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // A negative count is treated as 0; converted directly to size_t it would become a huge limit.
    if (maxCount < 0) maxCount = 0;
    if (names.size() > static_cast<std::size_t>(maxCount)) names.resize(static_cast<std::size_t>(maxCount));
    return names;
}

void SerialDeviceManager::addPortName(const std::string& name)
{
    if (name.empty()) return;
    std::lock_guard<std::mutex> lock(_state->mutex);
    if (std::find(_state->addedPortNames.begin(), _state->addedPortNames.end(), name) == _state->addedPortNames.end())
        _state->addedPortNames.push_back(name);
}

bool SerialDeviceManager::connectSerialPort(const std::string& portName, int baudRate,
                                            SerialPort::DataBits dataBits, SerialPort::Parity parity,
                                            SerialPort::StopBits stopBits, SerialPort::FlowControl flowControl,
                                            bool flag)
{
    return connectSerialPort(portName, baudRate, static_cast<int>(dataBits), static_cast<int>(parity),
                             static_cast<int>(stopBits), static_cast<int>(flowControl), flag);
}

bool SerialDeviceManager::connectSerialPort(const std::string& portName, int baudRate, int dataBits, int parity,
                                            int stopBits, int flowControl, bool /*flag*/)
{
    std::lock_guard<std::mutex> connectLock(_state->connectMutex);
    // The old port is closed before the new parameters are checked, so a refused request also
    // leaves no port open.
    if (_state->reader) {
        _state->reader->stop();
        _state->reader.reset();
    }
    PortParameters p;
    p.portName = portName;
    p.baudRate = baudRate;
    p.dataBits = dataBits;
    p.parity = parity;
    p.stopBits = stopBits;
    p.flowControl = flowControl;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        // Stored before validation, which is why getPortParameters() also reports a refused
        // request.
        _state->parameters = p;
    }

    std::string error;
    if (portName.empty())
        error = "No serial port name";
    else if (baudRate <= 0)
        error = "Invalid baud rate " + std::to_string(baudRate);
    else if (dataBits != 7 && dataBits != 8)
        error = "Invalid data bits " + std::to_string(dataBits);
    else if (parity < 0 || parity > 4)
        error = "Invalid parity " + std::to_string(parity);
    else if (stopBits < 1 || stopBits > 3)
        error = "Invalid stop bits " + std::to_string(stopBits);
    else if (flowControl < 0 || flowControl > 2)
        error = "Invalid flow control " + std::to_string(flowControl);
    if (!error.empty()) {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->lastError = error;
        return false;
    }

    {
        // Reset before the reader starts: its first bytes may arrive before openAndStart()
        // returns, and a later reset would erase that fact.
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->lastData = Clock::now();
        _state->dataReceived = false;
    }
    std::unique_ptr<PortReader> reader(new PortReader(this, p));
    bool ok = reader->openAndStart(error);
    std::lock_guard<std::mutex> lock(_state->mutex);
    // Empty after a successful open, so an earlier error does not linger.
    _state->lastError = error;
    if (!ok) {
        // A reader that failed to open returns from run() without calling the manager, so this
        // join does not wait for the mutex held here.
        reader->stop();
        return false;
    }
    // The silence is measured from the end of opening, which may itself take time. dataReceived
    // stays as it is, since the reader may have set it already.
    _state->lastData = Clock::now();
    _state->reader = std::move(reader);
    return true;
}

void SerialDeviceManager::disconnectSerialPort()
{
    std::lock_guard<std::mutex> connectLock(_state->connectMutex);
    if (_state->reader) {
        _state->reader->stop();
        _state->reader.reset();
    }
}

// Waits while another thread is connecting or disconnecting. The reader object outlives a lost
// device, so its isOpen() is asked as well.
bool SerialDeviceManager::isPortConnected() const
{
    std::lock_guard<std::mutex> connectLock(_state->connectMutex);
    return _state->reader && _state->reader->isOpen();
}

bool SerialDeviceManager::isPortTimedOut() const
{
    // This call releases connectMutex before `mutex` is taken below.
    if (!isPortConnected()) return false;
    std::lock_guard<std::mutex> lock(_state->mutex);
    return Clock::now() - _state->lastData > std::chrono::milliseconds(_state->timeoutMs);
}

void SerialDeviceManager::setTimeout(int milliseconds)
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    // Zero and negative values become 1 ms.
    _state->timeoutMs = milliseconds > 0 ? milliseconds : 1;
}

bool SerialDeviceManager::isDataReceived() const
{
    if (!isPortConnected()) return false;
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->dataReceived;
}

int SerialDeviceManager::timeout() const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->timeoutMs;
}

// Lines are handed out once in total, not once per caller: two callers would share them between
// them.
std::vector<std::string> SerialDeviceManager::getPortLog()
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    std::vector<std::string> lines(_state->log.begin(), _state->log.end());
    _state->log.clear();
    return lines;
}

// Applies to lines processed from now on; sentences already kept stay.
void SerialDeviceManager::setFilter(const std::string& sentenceType)
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->filter = sentenceType;
}

std::string SerialDeviceManager::filter() const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->filter;
}

PortParameters SerialDeviceManager::getPortParameters() const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->parameters;
}

std::vector<std::string> SerialDeviceManager::getSentences(std::uint64_t& cursor) const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    std::vector<std::string> result;
    // With 4 to 7 kept and a cursor of 5, this returns 6 and 7 and leaves the cursor at 7. After
    // 600 accepted sentences only 89 to 600 remain, so a cursor of 10 continues at 89 without
    // notice of the gap.
    for (const auto& entry : _state->sentences) {
        if (entry.first <= cursor) continue;
        result.push_back(entry.second);
        cursor = entry.first;
    }
    return result;
}

std::string SerialDeviceManager::lastError() const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->lastError;
}

void SerialDeviceManager::noteData()
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->lastData = Clock::now();
    _state->dataReceived = true;
}

void SerialDeviceManager::processLine(const std::string& line)
{
    // Blank lines are not logged, though their bytes have already counted as data.
    if (line.empty()) return;
    NmeaSentence sentence;
    // Parsed before locking, to keep other callers waiting less.
    bool valid = NmeaSentence::parse(line, sentence);
    std::lock_guard<std::mutex> lock(_state->mutex);
    // Logged whether valid or not, and under the same lock as the sentence: whoever sees a
    // sentence finds its line already logged.
    _state->log.push_back(line + "\r\n");
    if (_state->log.size() > maxLogLines) _state->log.pop_front();
    if (valid && sentence.matchesFilter(_state->filter)) {
        _state->sentences.emplace_back(_state->nextSequence++, sentence.text());
        if (_state->sentences.size() > maxSentences) _state->sentences.pop_front();
    }
}

}  // namespace SerialCommunication
