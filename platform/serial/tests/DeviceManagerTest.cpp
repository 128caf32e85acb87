/*
 * Drives the real device manager through a pseudo-terminal: the tests write bytes to one end, and
 * the manager opens the other by its path. Because bytes arrive on the reader thread, results are
 * polled with waitFor() instead of being expected at once. The manager is one object for the whole
 * process, so its settings, log and sentences carry over between tests, and the fixture sets or
 * drains what its tests depend on.
 */
#include <TestSupport/Nmea.h>
#include <TestSupport/PseudoTerminal.h>

#include <SerialCommunication/SerialDeviceManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

using SerialCommunication::SerialDeviceManager;
using SerialCommunication::SerialPort;
using TestSupport::withChecksum;

namespace {

bool waitFor(const std::function<bool()>& condition, int ms = 3000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A last look after the deadline, for a condition that came true during the final sleep.
    return condition();
}

class DeviceManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        manager = SerialDeviceManager::getInstance();
        manager->setFilter("GGA");
        manager->setTimeout(3000);
        ASSERT_TRUE(manager->connectSerialPort(pty.path(), 9600, SerialPort::Data8, SerialPort::NoParity,
                                               SerialPort::OneStop, SerialPort::NoFlowControl, false))
            << manager->lastError();
        // Empties the log of lines from earlier tests.
        manager->getPortLog();
        std::uint64_t drop = 0;
        // Starting from 0 reads past whatever is still kept, so the fixture's cursor yields only
        // sentences that arrive later.
        manager->getSentences(drop);
        cursor = drop;
    }
    void TearDown() override { manager->disconnectSerialPort(); }

    TestSupport::PseudoTerminal pty;
    SerialDeviceManager* manager = nullptr;
    std::uint64_t cursor = 0;
};

}  // namespace

TEST_F(DeviceManager, PassesOnlyValidFilteredSentencesAndLogsEveryLineOnce)
{
    EXPECT_TRUE(manager->isPortConnected());
    EXPECT_EQ(manager->getPortParameters().portName, pty.path());
    EXPECT_EQ(manager->getPortParameters().baudRate, 9600);

    std::string gga = withChecksum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    // Replaces the two checksum digits with a pair whose last digit is sure to differ: "0B" if the
    // right one ends in "A", otherwise "AA".
    std::string badSum = gga.substr(0, gga.size() - 2) + (gga[gga.size() - 1] == 'A' ? "0B" : "AA");
    std::string rmc = withChecksum("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    // Mixed line ends and a line split across writes.
    ASSERT_TRUE(pty.write(badSum + "\r\n" + rmc + "\n" + gga.substr(0, 10)));
    // Gives the reader time to take the first piece, so that the sentence is likely to arrive in
    // two reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(pty.write(gga.substr(10) + "\r\n"));

    std::vector<std::string> sentences;
    ASSERT_TRUE(waitFor([&] {
        auto more = manager->getSentences(cursor);
        sentences.insert(sentences.end(), more.begin(), more.end());
        return !sentences.empty();
    }));
    // The damaged sentence fails its checksum and the RMC sentence is valid but does not match the
    // "GGA" filter, so one remains.
    ASSERT_EQ(sentences.size(), 1u);
    EXPECT_EQ(sentences[0], gga);

    std::vector<std::string> log = manager->getPortLog();
    // All three lines are there by now: they are processed in order, and the last was logged
    // before its sentence became visible. The RMC line was sent with a bare "\n" but is logged
    // with "\r\n".
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], badSum + "\r\n");
    EXPECT_EQ(log[1], rmc + "\r\n");
    EXPECT_EQ(log[2], gga + "\r\n");
    EXPECT_TRUE(manager->getPortLog().empty());
}

TEST_F(DeviceManager, TimesOutWithoutDataAndRecovers)
{
    // Opened a moment ago: not timed out, but nothing received either.
    EXPECT_FALSE(manager->isPortTimedOut());
    EXPECT_FALSE(manager->isDataReceived());
    // Takes effect at once, measured from the opening or the last byte.
    manager->setTimeout(150);
    EXPECT_TRUE(waitFor([&] { return manager->isPortTimedOut(); }, 2000));
    // Not a sentence, yet its bytes end the timeout: silence is judged by bytes, not by valid
    // sentences.
    ASSERT_TRUE(pty.write("noise\r\n"));
    EXPECT_TRUE(waitFor([&] { return !manager->isPortTimedOut(); }, 2000));
    EXPECT_TRUE(manager->isDataReceived());
    // Opening again starts over.
    ASSERT_TRUE(manager->connectSerialPort(pty.path(), 9600, 8, 0, 1, 0, false));
    EXPECT_FALSE(manager->isDataReceived());
    manager->disconnectSerialPort();
    EXPECT_FALSE(manager->isPortConnected());
    // A closed port never counts as timed out, however long it has been silent.
    EXPECT_FALSE(manager->isPortTimedOut());
}

TEST(DeviceManagerErrors, RefusesBadParametersAndMissingPorts)
{
    SerialDeviceManager* manager = SerialDeviceManager::getInstance();
    // Well-formed parameters, so this failure comes from opening the port and not from the
    // parameter checks.
    EXPECT_FALSE(manager->connectSerialPort("/dev/does-not-exist-7310", 9600, 8, 0, 1, 0, false));
    EXPECT_FALSE(manager->lastError().empty());
    EXPECT_FALSE(manager->isPortConnected());
    TestSupport::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    // Six data bits, parity code 5 and a baud rate of 0 are refused before the existing port is
    // opened.
    EXPECT_FALSE(manager->connectSerialPort(pty.path(), 9600, 6, 0, 1, 0, false));
    EXPECT_FALSE(manager->connectSerialPort(pty.path(), 9600, 8, 5, 1, 0, false));
    EXPECT_FALSE(manager->connectSerialPort(pty.path(), 0, 8, 0, 1, 0, false));
    EXPECT_EQ(manager->getPortParameters().baudRate, 0);  // the last request
    EXPECT_TRUE(SerialPort::exists(pty.path()));
    // A pseudo-terminal is not listed until it is added, then once.
    const auto listed = [&] {
        const std::vector<std::string> names = SerialDeviceManager::getCOMPortNames(80);
        return std::count(names.begin(), names.end(), pty.path());
    };
    EXPECT_EQ(listed(), 0);
    // Added twice on purpose: the second call must not create a second entry.
    manager->addPortName(pty.path());
    manager->addPortName(pty.path());
    EXPECT_EQ(listed(), 1);
    // The limit also applies to added names.
    EXPECT_TRUE(SerialDeviceManager::getCOMPortNames(0).empty());
    EXPECT_FALSE(SerialPort::exists("/dev/does-not-exist-7310"));
    EXPECT_FALSE(SerialPort::supportedBaudRates().empty());
}
