/*
 * Checks the socket helpers on real loopback sockets: draining pending datagrams and pinging an
 * address. The drain tests send from one socket of a pair to the other, wait for the arrival, and
 * then measure how long the drain takes and what it leaves behind. The ping tests read the
 * captured debug log to tell apart a refused text, a socket that could not be opened and a
 * time-out, since the result is false for all three.
 */
#include "TestSupport.h"

#include <RadarLink/SocketHelpers.h>

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Timespan.h>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

typedef std::chrono::steady_clock Clock;

// The cast drops fractions: 9.9 ms counts as 9, so a result of 10 means that ten full milliseconds
// have passed.
long millisecondsSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

struct SocketPair {
    SocketPair() : receiver(Poco::Net::SocketAddress("127.0.0.1", 0)), sender(Poco::Net::SocketAddress("127.0.0.1", 0))
    {
        // Poco's Timespan takes seconds and microseconds, so this is 200 ms.
        receiver.setReceiveTimeout(Poco::Timespan(0, 200000));
    }
    void send(const std::string& text) { sender.sendTo(text.data(), static_cast<int>(text.size()), receiver.address()); }
    // Allows 20 ms for a datagram to show up before it reports silence.
    bool nothingPending() { return !receiver.poll(Poco::Timespan(0, 20000), Poco::Net::Socket::SELECT_READ); }

    Poco::Net::DatagramSocket receiver;
    Poco::Net::DatagramSocket sender;
};

TEST(DrainSocket, ReturnsAtOnceWhenNothingIsPending)
{
    GPR::drainSocket(nullptr, 100);

    // Reading at all would take at least the 10 ms quiet time; the best of
    // three runs keeps a busy machine's scheduling out of the measure.
    SocketPair sockets;
    // Starts above any expected time, so the first run replaces it.
    long fastest = 1000;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point start = Clock::now();
        GPR::drainSocket(&sockets.receiver, 100);
        fastest = std::min(fastest, millisecondsSince(start));
    }
    EXPECT_LT(fastest, 10);
    EXPECT_TRUE(sockets.receiver.getBlocking());
}

TEST(DrainSocket, DiscardsPendingDatagramsAndRestoresBlockingMode)
{
    // Both modes are tried, as a drain that simply ended in blocking mode would pass with the
    // first one alone.
    for (bool blocking : {true, false}) {
        SocketPair sockets;
        sockets.receiver.setBlocking(blocking);
        for (const char* text : {"RX OK", "RX OK", "late trace"})
            sockets.send(text);
        // Without this wait the drain could start before anything has arrived and return at once,
        // leaving the datagrams for the check below.
        ASSERT_TRUE(sockets.receiver.poll(Poco::Timespan(1, 0), Poco::Net::Socket::SELECT_READ));

        GPR::drainSocket(&sockets.receiver, 100);
        EXPECT_TRUE(sockets.nothingPending());
        EXPECT_EQ(sockets.receiver.getBlocking(), blocking);
    }
}

TEST(DrainSocket, EndsAfterTheQuietTimeOrAtTheLimit)
{
    SocketPair sockets;
    // The clock starts only after the datagram has arrived, so the result is the time of the drain
    // alone.
    auto drainOne = [&](int limitMs) {
        sockets.send("late answer");
        EXPECT_TRUE(sockets.receiver.poll(Poco::Timespan(1, 0), Poco::Net::Socket::SELECT_READ));
        const Clock::time_point start = Clock::now();
        GPR::drainSocket(&sockets.receiver, limitMs);
        return millisecondsSince(start);
    };

    // Once the pending datagram is read, 10 quiet milliseconds end the drain.
    const long quiet = drainOne(100);
    EXPECT_GE(quiet, 10);
    EXPECT_LT(quiet, 100);

    // A limit below the quiet time ends it first.
    long fastest = 1000;
    // Only the upper bound uses the best of three, since a busy machine can lengthen a run but not
    // shorten it; the lower bound must hold in each run.
    for (int run = 0; run < 3; ++run) {
        const long limited = drainOne(5);
        EXPECT_GE(limited, 5);
        fastest = std::min(fastest, limited);
    }
    EXPECT_LT(fastest, 10);
    EXPECT_TRUE(sockets.nothingPending());
}

TEST(Ping, RefusesTextsThatAreNotDottedAddresses)
{
    // In turn: nothing, a name, three parts instead of four, a part above 255, a trailing space,
    // and an IPv6 address.
    for (const char* address : {"", "localhost", "1.2.3", "256.1.1.1", "192.168.1.100 ", "::1"}) {
        LinkTest::LogCapture log;
        EXPECT_FALSE(GPR::ping(address, 100)) << address;
        const std::vector<std::string> lines = log.lines();
        // A single line, the address itself, shows that the text was refused before a socket was
        // tried; a failed open would add an error line.
        ASSERT_EQ(lines.size(), 1u) << address;
        EXPECT_EQ(lines[0], std::string("DEB: ") + address);
    }
}

// Whether this system lets an unprivileged process open an ICMP datagram
// socket (net.ipv4.ping_group_range).
bool icmpDatagramAllowed()
{
    // Opening the socket is enough to learn this; nothing is sent.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TEST(Ping, LoopbackAnswersOrTheRefusalIsReported)
{
    LinkTest::LogCapture log;
    const bool answered = GPR::ping("127.0.0.1", 1000);
    if (icmpDatagramAllowed()) {
        EXPECT_TRUE(answered) << log.text();
    } else {
        EXPECT_FALSE(answered);
        const std::vector<std::string> lines = log.lines();
        // Stops the test here if lines are missing, since the next checks index the list.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "DEB: 127.0.0.1");
        EXPECT_EQ(lines[1], "ERR: \tUnable to open handle.\n");
    }
}

TEST(Ping, SilentAddressTimesOut)
{
    // Without the permission ping would also return false, but for another reason than the silence
    // tested here.
    if (!icmpDatagramAllowed())
        GTEST_SKIP() << "ICMP datagram sockets are not allowed here";
    // TEST-NET-1 (RFC 5737): never routed to a host.
    LinkTest::LogCapture log;
    EXPECT_FALSE(GPR::ping("192.0.2.1", 200));
    EXPECT_NE(log.text().find("Ping to 192.0.2.1 failed. (Error code: "), std::string::npos) << log.text();
}

}  // namespace
