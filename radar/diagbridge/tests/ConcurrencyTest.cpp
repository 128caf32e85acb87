// Many threads feeding one tool: calls never overlap at the window, and each
// thread's calls arrive whole and in the order it made them.

#include "WindowProbe.h"

#include <DiagBridge/DiagnosticTool.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

using DiagBridge::DiagnosticTool;
using VoltmereNET::SystemDiagnostic;

// Runs seven threads on one tool and then checks the window's record. The order between threads is
// left open; only the order within each thread is fixed.
TEST(DiagnosticToolConcurrency, ThreadsFeedingSweepsAndErrorsStayInOrder)
{
    constexpr int kSweepThreads = 4;
    constexpr int kErrorThreads = 2;
    constexpr int kRounds = 2000;
    constexpr int kSamples = 64;

    DiagnosticTool tool;
    SystemDiagnostic* window = DiagBridgeTest::windowOfOnlyTool();
    ASSERT_NE(window, nullptr);
    auto configuration = DiagBridgeTest::smallConfiguration("Shared", kSweepThreads);

    std::atomic<bool> go{false};
    std::atomic<int> visibleSeen{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kSweepThreads; ++t) {
        // channel is copied because t changes while the threads already run; the values are 1 to
        // 4.
        threads.emplace_back([&, channel = t + 1] {
            while (!go) {
            }
            std::vector<int16_t> samples(kSamples);
            for (int round = 0; round < kRounds; ++round) {
                // Every sample names its channel and round, so a mixed-up array would show:
                // channel 3 in round 1234 sends 3234. The largest value, 4999, fits 16 bits.
                for (int i = 0; i < kSamples; ++i)
                    samples[i] = static_cast<int16_t>(channel * 1000 + round % 1000);
                tool.addSweep(channel, channel, round, round * 2, samples.data(), kSamples);
            }
        });
    }
    for (int t = 0; t < kErrorThreads; ++t) {
        threads.emplace_back([&, id = t] {
            while (!go) {
            }
            for (int round = 0; round < kRounds; ++round) {
                // The flags identify the sender: all true from thread 0, all false from thread 1.
                // Rounds stay below 2000, so the cut to 16 bits leaves the channel states
                // unchanged.
                const std::vector<bool> units(3, id == 0);
                tool.setError(units, std::vector<int>(2, id), std::vector<int>(kSweepThreads, round));
            }
        });
    }
    threads.emplace_back([&] {  // the operator showing, hiding and re-initialising
        while (!go) {
        }
        for (int round = 0; round < kRounds / 10; ++round) {
            // Only this thread changes visibility, so isVisible must answer with the value just
            // set: 200 rounds, 100 of them visible, which is kRounds / 20.
            tool.setVisible(round % 2 == 0);
            visibleSeen += tool.isVisible() ? 1 : 0;
            tool.setRadarConfiguration(".", ".", configuration.get());
        }
    });
    // Releases the spinning threads together, so that their calls compete from the start.
    go = true;
    for (auto& thread : threads)
        thread.join();

    // The record is read only after all threads are joined, so these reads need no lock.
    EXPECT_EQ(window->overlappingCalls(), 0);
    EXPECT_EQ(window->inits().size(), static_cast<std::size_t>(kRounds / 10));
    EXPECT_EQ(visibleSeen.load(), kRounds / 20);

    ASSERT_EQ(window->sweeps().size(), static_cast<std::size_t>(kSweepThreads * kRounds));
    std::map<int, int> nextRound;
    for (const auto& sweep : window->sweeps()) {
        // A new channel starts at 0 in the map, so its sweeps must carry 0, 1, 2 and so on without
        // a gap or repeat.
        const int expected = nextRound[sweep.channel]++;
        ASSERT_EQ(sweep.timeStamp, expected) << "channel " << sweep.channel;
        ASSERT_EQ(sweep.code, sweep.channel);
        ASSERT_EQ(sweep.wheelStep, expected * 2);
        ASSERT_EQ(sweep.samples.size(), static_cast<std::size_t>(kSamples + 1));
        ASSERT_EQ(sweep.samples[0], 0);
        for (int i = 1; i <= kSamples; ++i)
            ASSERT_EQ(sweep.samples[i], sweep.channel * 1000 + expected % 1000);
    }

    ASSERT_EQ(window->errors().size(), static_cast<std::size_t>(kErrorThreads * kRounds));
    std::map<bool, int> nextErrorRound;  // the unit flags tell the two threads apart
    for (const auto& error : window->errors()) {
        // Three units plus the unused element 0; the first real flag is therefore at index 1.
        ASSERT_EQ(error.acus.size(), 4u);
        const bool fromFirst = error.acus[1];
        ASSERT_EQ(error.acus, (std::vector<bool>{false, fromFirst, fromFirst, fromFirst}));
        const int16_t id = fromFirst ? 0 : 1;
        ASSERT_EQ(error.antennas, (std::vector<int16_t>{0, id, id}));
        const int round = nextErrorRound[fromFirst]++;
        ASSERT_EQ(error.channels.size(), static_cast<std::size_t>(kSweepThreads + 1));
        for (int i = 1; i <= kSweepThreads; ++i)
            ASSERT_EQ(error.channels[i], round);
    }
}
