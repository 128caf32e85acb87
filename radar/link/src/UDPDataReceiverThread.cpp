/*
 * Receives the units' datagrams on a thread of its own and hands the sweeps in them to the buffer.
 * receive() takes up to 64 datagrams per system call, finds the unit of each sender through
 * _peers, lets that unit cut its datagram into sweeps and pushes the batch as a whole. Channel 0
 * headers of a master unit also feed the speed sample, which other threads fetch under _lock.
 * Silence shows as _timedOut and a null push; a broken socket ends in giveUp(), which closes the
 * buffer. The buffer must be set before start(), and after giveUp() a stop() must come before the
 * next start().
 */
#include <RadarLink/UDPDataReceiverThread.h>

#include <RadarLink/Logger.h>

#include <Poco/Exception.h>
#include <Poco/Net/SocketAddress.h>

#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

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
// With 50 failures allowed, a socket that keeps failing is given up after 49 pauses, roughly half
// a second.
const int kFailurePauseMs = 10;
// Datagrams taken per system call at most.
const unsigned int kBatch = 64;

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
        // The address and port are kept in network byte order, as the kernel fills them in for a
        // sender, so peerOf() compares them without conversion. The last field is the same port in
        // host order, for parseDatagram(). The cast relies on an IPv4 address.
        const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(address.addr());
        _peers.push_back(Peer{unit, in->sin_addr.s_addr, in->sin_port, address.port()});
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
    // _stopped alone is not enough: a loop that ended through giveUp() leaves it false and the
    // thread joinable, so stop() has to join first.
    if (!_stopped || !_buffer || _thread.joinable())
        return;
    try {
        // The loop relies on the read to wait. On a non-blocking socket it would spin and push a
        // null on every empty read.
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
        // Linux takes thread names of at most 15 characters, which this one uses up; a longer name
        // would be refused.
        pthread_setname_np(pthread_self(), "UDPDataReceiver");
        {
            std::lock_guard<std::mutex> guard(_startLock);
            _started = true;
        }
        _startedEvent.notify_all();
        run();
    });
    // The wait releases _startLock, which the new thread needs to set _started. The predicate
    // covers wake-ups without cause, so start() returns only once the thread is running.
    _startedEvent.wait(lock, [this] { return _started; });
}

void UDPDataReceiverThread::stop()
{
    _stopped = true;
    // A thread cannot join itself: called from the receiver thread, this only asks the loop to
    // end. Otherwise the call may last until the pending read returns, up to the socket's receive
    // time-out.
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id())
        _thread.join();
}

// Fetching a sample also clears it, so a second call before the next header gives 0 and 0. A count
// is a quarter step: 6 counts come back as 1.5 steps.
void UDPDataReceiverThread::takeSpeedSample(float& wheelSteps, int& timeDelta)
{
    std::lock_guard<std::mutex> guard(_lock);
    wheelSteps = static_cast<float>(_wheelDelta) * 0.25f;
    timeDelta = _timeDelta;
    _wheelDelta = 0;
    _timeDelta = 0;
}

const UDPDataReceiverThread::Peer* UDPDataReceiverThread::peerOf(const sockaddr_in& sender) const
{
    if (sender.sin_family != AF_INET)
        return nullptr;
    for (const Peer& peer : _peers)
        if (peer.address == sender.sin_addr.s_addr && peer.port == sender.sin_port)
            return &peer;
    return nullptr;
}

void UDPDataReceiverThread::speedSample(uint16_t wheel, uint32_t stamp)
{
    // The first header has nothing to be compared with and only sets the starting point.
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
        // The new difference replaces the old one and is not added to it: a reader gets the latest
        // interval, not the travel since its last call.
        _wheelDelta = d;
        _timeDelta = t;
    }
    const RadarSetup::RadarConfiguration* configuration = _units.empty() ? nullptr : _units.front()->configuration();
    if (configuration && t > 0) {
        // With d = 8, a step of 0.01 and t = 1000 this gives 8 x 0.25 x 0.01 x 100000 / 1000 = 2
        // m/s. The test for t > 0 keeps the division defined, and fabs makes both directions count
        // alike.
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

std::string UDPDataReceiverThread::failure() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _failure;
}

void UDPDataReceiverThread::giveUp(const std::string& why)
{
    logMessage("GPR data receive failed: " + why, 2);
    {
        std::lock_guard<std::mutex> guard(_lock);
        _failure = "GPR data receive failed: " + why;
    }
    // Both flags are set before the buffer closes, so a consumer woken by the close already finds
    // them.
    _failed = true;
    _timedOut = true;
    // Nothing comes any more: a consumer that waits now or later returns.
    _buffer->close();
}

void UDPDataReceiverThread::run()
{
    // Nothing may leave the thread: a failure ends the loop and says so.
    try {
        receive();
    } catch (const std::exception& e) {
        giveUp(e.what());
    } catch (...) {
        giveUp("unknown exception");
    }
}

void UDPDataReceiverThread::receive()
{
    // Each message gets its own slice of size bytes in storage, at least one. The kernel cuts a
    // longer datagram to that size. The vectors and messages hold pointers into these arrays, so
    // none of them may be resized while the loop runs.
    const std::size_t size = static_cast<std::size_t>(_datagramSize > 0 ? _datagramSize : 1);
    std::vector<char> storage(size * kBatch);
    std::vector<sockaddr_in> senders(kBatch);
    std::vector<iovec> vectors(kBatch);
    std::vector<mmsghdr> messages(kBatch);
    std::vector<std::unique_ptr<Sweep>> batch;
    batch.reserve(kBatch);

    Clock::time_point now = Clock::now();
    const Clock::time_point runStart = now;
    Clock::time_point statsStart = now;
    uint64_t count = 0;
    // Every unit counts as seen at the start, which gives it a full time-out before it can be
    // called silent.
    std::vector<Clock::time_point> lastSeen(_units.size(), now);
    long long timeoutMs = 0;
    try {
        timeoutMs = _socket.getReceiveTimeout().totalMilliseconds();
    } catch (const Poco::Exception&) {
    }
    int failures = 0;
    // Whether the last batch's wake-up was held back.
    bool heldBack = false;
    for (std::size_t i = 0; i < kBatch; ++i) {
        vectors[i].iov_base = storage.data() + i * size;
        vectors[i].iov_len = size;
        std::memset(&messages[i], 0, sizeof(messages[i]));
        messages[i].msg_hdr.msg_name = &senders[i];
        messages[i].msg_hdr.msg_iov = &vectors[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    // Messages whose header the last read changed.
    std::size_t refill = kBatch;

    while (!_stopped) {
        if (_faults)
            _faults->pass("receiver");
        // Fetched anew on each pass, so that a socket closed in the meantime is noticed.
        const poco_socket_t fd = _socket.impl() ? _socket.impl()->sockfd() : POCO_INVALID_SOCKET;
        if (fd == POCO_INVALID_SOCKET) {
            // A closed socket fails at once, every time: end here instead
            // of turning the loop into a busy one.
            giveUp("socket closed");
            break;
        }
        // The kernel writes only the sender's length and the flags of the
        // messages it filled: those are set again, the rest stays.
        for (std::size_t i = 0; i < refill; ++i) {
            messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
            messages[i].msg_hdr.msg_flags = 0;
            messages[i].msg_len = 0;
        }
        refill = 0;
        // Waits (up to the socket's receive time-out) for the first
        // datagram only, then takes what is already queued. After a full
        // batch more is likely queued: that read does not wait, and the
        // consumer hears of the held-back sweeps once nothing is left.
        const int received =
            ::recvmmsg(fd, messages.data(), kBatch, MSG_WAITFORONE | (heldBack ? MSG_DONTWAIT : 0), nullptr);
        if (received > 0)
            refill = static_cast<std::size_t>(received);
        if (received < 0) {
            // Saved at once, since later calls may overwrite errno.
            const int error = errno;
            if (heldBack && (error == EAGAIN || error == EWOULDBLOCK)) {
                // The queue is drained after a full batch. This is no time-out: the consumer is
                // told of the held-back sweeps, and the next read waits again.
                _buffer->announce();
                heldBack = false;
            } else if (error == EAGAIN || error == EWOULDBLOCK) {
                // A real time-out: nothing came while the read was allowed to wait. The null push
                // wakes a consumer that waits for a sweep.
                _timedOut = true;
                _buffer->push(nullptr);
            } else if (error == EINTR) {
                continue;
            } else if (error == EBADF || error == ENOTSOCK || ++failures >= kFailuresToGiveUp) {
                giveUp(std::strerror(error));
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(kFailurePauseMs));
            }
            continue;
        }
        // A socket shut down for reading answers at once, every time, with
        // empty messages from nobody: end here instead of spinning.
        if (received == 0 || (messages[0].msg_len == 0 && messages[0].msg_hdr.msg_namelen == 0)) {
            giveUp("socket shut down");
            break;
        }
        _timedOut = false;
        failures = 0;
        now = Clock::now();

        for (int m = 0; m < received; ++m) {
            const std::size_t length = messages[m].msg_len;
            const Peer* peer =
                length > 0 && messages[m].msg_hdr.msg_namelen >= sizeof(sockaddr_in) ? peerOf(senders[m]) : nullptr;
            if (!peer)
                continue;
            DeviceInterface* unit = peer->unit;
            // parseDatagram() appends to the shared batch, so the sweeps from this index on are
            // those of this datagram. A mere fragment may add none.
            const std::size_t before = batch.size();
            unit->parseDatagram(unit->unitHost(), peer->hostPort, storage.data() + m * size, length, batch);
            if (batch.size() == before)
                continue;
            // This has to happen before pushBatch(), while the batch still holds the sweeps.
            if (unit->isMaster())
                for (std::size_t k = before; k < batch.size(); ++k)
                    if (batch[k]->header.channel == 0)
                        speedSample(batch[k]->header.wheelCount, batch[k]->header.timestamp);
            ++count;
            ++_datagrams;
            for (std::size_t k = 0; k < _units.size(); ++k)
                if (_units[k] == unit)
                    lastSeen[k] = now;
        }
        // A batch of exactly 64 suggests that more is queued; with 63 or fewer the queue was empty
        // for a moment and the consumer is woken now.
        heldBack = static_cast<unsigned int>(received) == kBatch;
        // Sweeps still in the batch afterwards were refused by the buffer; they are logged and
        // freed by clear().
        _buffer->pushBatch(batch, !heldBack);
        for (std::unique_ptr<Sweep>& refused : batch)
            if (refused)
                logMessage("[WARNING] Sweep LOST ", 4);
        batch.clear();

        // The read's own time-out only notices when all units are silent. This finds a single
        // silent unit while others still send.
        for (const Clock::time_point& seen : lastSeen) {
            if (millisecondsBetween(seen, now) > timeoutMs) {
                _timedOut = true;
                break;
            }
        }

        const long long elapsed = millisecondsBetween(statsStart, now);
        // Reached only after a received batch, so a silent link logs no rate. The division is one
        // of integers: 300 datagrams in 1200 ms give 250.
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
    }
    // A stop right after a full batch would otherwise leave its sweeps unannounced.
    if (heldBack)
        _buffer->announce();
}

}  // namespace GPR
