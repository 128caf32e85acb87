/*
 * Two network chores on POSIX sockets: throwing away datagrams that are already waiting, and
 * checking by an ICMP echo whether an IPv4 host answers. Draining switches the caller's socket to
 * non-blocking for its duration and puts the mode back. The echo uses a datagram ICMP socket,
 * which Linux grants by group instead of by raw-socket privilege, so pingAllowed can be asked
 * first whether ping can work at all. Failures are reported by return value and log, not by
 * exceptions from the socket calls.
 */
#include <RadarLink/SocketHelpers.h>

#include <RadarLink/Logger.h>

#include <Poco/Exception.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Timespan.h>
#include <Poco/Timestamp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace GPR {

namespace {

// Larger than any UDP datagram; a discarded datagram needs no more room.
const int kLargestDatagram = 65536;
// Counted from the start of the drain, not from the last datagram: once this time is over, the
// first empty read ends it.
const int kQuietMs = 10;

const std::size_t kEchoDataSize = 32;
const std::size_t kEchoHeaderSize = 8;

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    // Takes ownership of the descriptor; a negative value from a failed socket call is accepted
    // and not closed.
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor a second time, possibly after the number was reused.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

void logPingFailure(const std::string& address, int error)
{
    logMessage("\tCall to IcmpSendEcho failed.\n", 3);
    logMessage("Ping to " + address + " failed. (Error code: " + std::to_string(error) + ")", 3);
}

}  // namespace

// Reads and discards until the socket is quiet or limitMs has passed. A socket with nothing
// pending returns at once, without its mode being touched. The limit is tested after each read, so
// a limit of 0 still discards one datagram.
void drainSocket(Poco::Net::DatagramSocket* socket, int limitMs)
{
    if (!socket)
        return;
    try {
        if (!socket->poll(Poco::Timespan(0), Poco::Net::Socket::SELECT_READ))
            return;
    } catch (const Poco::Exception&) {
        return;  // closed or never opened
    }

    // The handler below needs a value even if the failure comes before the mode has been read.
    bool blocking = true;
    try {
        const int size = std::max(1, std::min(socket->getReceiveBufferSize(), kLargestDatagram));
        std::vector<char> buffer(static_cast<std::size_t>(size));
        blocking = socket->getBlocking();
        socket->setBlocking(false);
        const Poco::Timestamp start;
        for (;;) {
            // Stays negative when receiveFrom throws, so an error is handled like an empty read
            // and cannot loop past the quiet time.
            int received = -1;
            try {
                Poco::Net::SocketAddress sender;
                received = socket->receiveFrom(buffer.data(), size, sender);
            } catch (const Poco::TimeoutException&) {
                break;
            } catch (const Poco::Exception&) {
            }
            const Poco::Timestamp::TimeDiff elapsedMs = start.elapsed() / 1000;
            if (elapsedMs >= limitMs)
                break;
            if (received < 0) {
                if (elapsedMs > kQuietMs)
                    break;
                // Nothing pending: wait for the next datagram instead of spinning.
                const long waitMs = std::max<long>(1, std::min<long>(kQuietMs + 1 - elapsedMs, limitMs - elapsedMs));
                try {
                    socket->poll(Poco::Timespan(waitMs * 1000), Poco::Net::Socket::SELECT_READ);
                } catch (const Poco::Exception&) {
                }
            }
        }
        socket->setBlocking(blocking);
    } catch (const Poco::Exception&) {
        try {
            socket->setBlocking(blocking);
        } catch (const Poco::Exception&) {
        }
    }
}

// Opens the same kind of socket as ping and closes it again; nothing is sent.
bool pingAllowed()
{
    const Descriptor icmp(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    return icmp.fd >= 0;
}

// Returns true only for a matching reply within timeoutMs. The address must be dotted IPv4, since
// inet_pton resolves no host names. Concurrent calls each have their own socket and sequence
// number.
bool ping(const std::string& address, int timeoutMs)
{
    logMessage(address, 7);

    in_addr target;
    if (::inet_pton(AF_INET, address.c_str(), &target) != 1)
        return false;

    Descriptor icmp(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (icmp.fd < 0) {
        // Saved first, because logging may change errno.
        const int error = errno;
        logMessage("\tUnable to open handle.\n", 3);
        logMessage(std::string("ICMP datagram socket refused: ") + std::strerror(error) +
                       " (net.ipv4.ping_group_range must include the process's group)",
                   3);
        return false;
    }

    // The kernel sets the identifier and the checksum of a datagram echo.
    static std::atomic<unsigned> sequence(0);
    // Starts at 1 and wraps from 65535 to 0.
    const uint16_t seq = static_cast<uint16_t>(sequence.fetch_add(1) + 1);
    unsigned char request[kEchoHeaderSize + kEchoDataSize] = {};
    request[0] = ICMP_ECHO;
    // Network byte order: sequence 300 is sent as the bytes 1 and 44.
    request[6] = static_cast<unsigned char>(seq >> 8);
    request[7] = static_cast<unsigned char>(seq & 0xFF);
    const char data[] = "Data Buffer";
    // Copies 11 characters without the terminator; the other 21 data bytes stay zero.
    std::memcpy(request + kEchoHeaderSize, data, sizeof data - 1);

    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_addr = target;
    if (::sendto(icmp.fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        logPingFailure(address, errno);
        return false;
    }

    typedef std::chrono::steady_clock Clock;
    // A fixed deadline on the steady clock: interrupted waits and ignored replies use up the same
    // time instead of restarting it. A negative timeout counts as 0, which polls without waiting.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        const long left = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left < 0) {
            logPingFailure(address, ETIMEDOUT);
            return false;
        }
        pollfd waiting = {icmp.fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            logPingFailure(address, ready == 0 ? ETIMEDOUT : errno);
            return false;
        }
        unsigned char reply[kEchoHeaderSize + kEchoDataSize + 64];
        sockaddr_in from;
        socklen_t fromLength = sizeof from;
        const ssize_t n =
            ::recvfrom(icmp.fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            logPingFailure(address, errno);  // e.g. an unreachable report
            return false;
        }
        // Only an echo reply from the target to this request counts; anything
        // short or foreign is ignored.
        if (static_cast<std::size_t>(n) < kEchoHeaderSize || reply[0] != ICMP_ECHOREPLY)
            continue;
        if (from.sin_addr.s_addr != target.s_addr)
            continue;
        if (reply[6] != request[6] || reply[7] != request[7])
            continue;
        return true;
    }
}

}  // namespace GPR
