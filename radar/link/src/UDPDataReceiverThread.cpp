#include <RadarLink/UDPDataReceiverThread.h>

#include <RadarLink/Logger.h>

#include <Poco/Exception.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SocketAddress.h>

#include <netinet/in.h>
#include <pthread.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <locale>
#include <sstream>

namespace GPR {

namespace {

typedef std::chrono::steady_clock Clock;

// A socket that fails this many reads in a row, 10 ms apart, is given up.
const int kFailuresToGiveUp = 50;
const int kFailurePauseMs = 10;

long long millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

}  // namespace

UDPDataReceiverThread::UDPDataReceiverThread(const Poco::Net::DatagramSocket& socket,
                                             const std::vector<DeviceInterface*>& units)
    : _socket(socket), _units(units)
{
    for (DeviceInterface* unit : _units) {
        if (!unit || !unit->hasValidAddress())
            continue;
        const Poco::Net::SocketAddress address = unit->unitAddress();
        const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(address.addr());
        _peers.push_back(Peer{unit, in->sin_addr.s_addr, in->sin_port});
    }
}

UDPDataReceiverThread::~UDPDataReceiverThread()
{
    std::cout << "GPR data receive closed" << std::endl;
    stop();
    std::cout.flush();
}

void UDPDataReceiverThread::start()
{
    if (!_stopped || !_buffer || _thread.joinable())
        return;
    try {
        if (!_socket.getBlocking())
            return;
    } catch (const Poco::Exception&) {
        return;
    }
    _timedOut = false;
    _failed = false;
    _stopped = false;
    std::unique_lock<std::mutex> lock(_startLock);
    _started = false;
    _thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "UDPDataReceiver");
        {
            std::lock_guard<std::mutex> guard(_startLock);
            _started = true;
        }
        _startedEvent.notify_all();
        run();
    });
    _startedEvent.wait(lock, [this] { return _started; });
}

void UDPDataReceiverThread::stop()
{
    _stopped = true;
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id())
        _thread.join();
}

void UDPDataReceiverThread::takeSpeedSample(float& wheelSteps, int& timeDelta)
{
    std::lock_guard<std::mutex> guard(_lock);
    wheelSteps = static_cast<float>(_wheelDelta) * 0.25f;
    timeDelta = _timeDelta;
    _wheelDelta = 0;
    _timeDelta = 0;
}

DeviceInterface* UDPDataReceiverThread::unitOf(const Poco::Net::SocketAddress& sender) const
{
    if (sender.family() != Poco::Net::SocketAddress::IPv4)
        return nullptr;
    const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(sender.addr());
    for (const Peer& peer : _peers)
        if (peer.address == in->sin_addr.s_addr && peer.port == in->sin_port)
            return peer.unit;
    return nullptr;
}

void UDPDataReceiverThread::speedSample(uint16_t wheel, uint32_t stamp)
{
    if (!_speedPrimed) {
        _previousWheel = wheel;
        _previousStamp = stamp;
        _speedPrimed = true;
        return;
    }
    // Both counters wrap at their own range (65536 and 2^32).
    const int d = wheelDifference(wheel, _previousWheel);
    const int t = timestampDifference(stamp, _previousStamp);
    {
        std::lock_guard<std::mutex> guard(_lock);
        _wheelDelta = d;
        _timeDelta = t;
    }
    const RadarSetup::RadarConfiguration* configuration = _units.empty() ? nullptr : _units.front()->configuration();
    if (configuration && t > 0) {
        const float speed = std::fabs(static_cast<float>(d) * 0.25f) * configuration->encoder().step() * 100000.f /
                            static_cast<float>(t);
        if (speed > configuration->maxDataSpeed()) {
            std::ostringstream line;
            line.imbue(std::locale::classic());
            line << "OVERRUN: current speed = " << speed << "[m/s]";
            logMessage(line.str(), 6);
        }
    }
    _previousWheel = wheel;
    _previousStamp = stamp;
}

void UDPDataReceiverThread::run()
{
    std::vector<char> datagram(static_cast<std::size_t>(_datagramSize > 0 ? _datagramSize : 1));
    const int size = static_cast<int>(datagram.size());
    Clock::time_point now = Clock::now();
    const Clock::time_point runStart = now;
    Clock::time_point statsStart = now;
    uint64_t count = 0;
    std::vector<Clock::time_point> lastSeen(_units.size(), now);
    long long timeoutMs = 0;
    try {
        timeoutMs = _socket.getReceiveTimeout().totalMilliseconds();
    } catch (const Poco::Exception&) {
    }
    int failures = 0;

    while (!_stopped) {
        try {
            Poco::Net::SocketAddress sender;
            const int received = _socket.receiveFrom(datagram.data(), size, sender);
            _timedOut = false;
            failures = 0;
            now = Clock::now();

            if (DeviceInterface* unit = received > 0 ? unitOf(sender) : nullptr) {
                std::vector<std::unique_ptr<Sweep>> sweeps = unit->parseDatagram(
                    unit->unitHost(), unit->unitPort(), datagram.data(), static_cast<std::size_t>(received));
                if (!sweeps.empty()) {
                    for (std::unique_ptr<Sweep>& sweep : sweeps) {
                        if (unit->isMaster() && sweep->header.channel == 0)
                            speedSample(sweep->header.wheelCount, sweep->header.timestamp);
                        Sweep* raw = sweep.release();
                        if (!_buffer->push(raw)) {
                            delete raw;
                            logMessage("[WARNING] Sweep LOST ", 4);
                        }
                    }
                    ++count;
                    ++_datagrams;
                    for (std::size_t k = 0; k < _units.size(); ++k)
                        if (_units[k] == unit)
                            lastSeen[k] = now;
                }
            }

            for (const Clock::time_point& seen : lastSeen) {
                if (millisecondsBetween(seen, now) > timeoutMs) {
                    _timedOut = true;
                    break;
                }
            }

            const long long elapsed = millisecondsBetween(statsStart, now);
            if (elapsed >= 1000) {
                statsStart = now;
                std::ostringstream line;
                line.imbue(std::locale::classic());
                line << millisecondsBetween(runStart, now) / 1000 << " s:"
                     << static_cast<double>(count * 1000 / static_cast<uint64_t>(elapsed)) << " sweep/sec"
                     << " [BufferSize: " << _buffer->size() << " ]" << "\n";
                logMessage(line.str(), 6);
                count = 0;
            }
        } catch (const Poco::TimeoutException&) {
            _timedOut = true;
            _buffer->push(nullptr);
        } catch (const Poco::Exception& e) {
            if (e.displayText().find("Timeout") != std::string::npos) {
                _timedOut = true;
                _buffer->push(nullptr);
            } else if (dynamic_cast<const Poco::Net::InvalidSocketException*>(&e) || ++failures >= kFailuresToGiveUp) {
                // A closed or broken socket fails at once, every time: end
                // here instead of turning the loop into a busy one.
                logMessage("GPR data receive failed: " + e.displayText(), 2);
                _failed = true;
                _timedOut = true;
                _buffer->push(nullptr);
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(kFailurePauseMs));
            }
        }
        std::this_thread::yield();
    }
}

}  // namespace GPR
