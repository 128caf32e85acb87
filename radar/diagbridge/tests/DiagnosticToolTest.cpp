// What the diagnostic window receives from the tool, and the tool without a
// window or with a failing one.

#include "WindowProbe.h"

#include <DiagBridge/DiagnosticTool.h>
#include <Managed/Forms/Application.h>
#include <Managed/GCHandle.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vector>

using DiagBridge::DiagnosticTool;
using DiagBridgeTest::smallConfiguration;
using DiagBridgeTest::windowOfOnlyTool;
using Managed::GCHandle;
using VoltmereNET::SystemDiagnostic;

// Counts are compared with a baseline, so handles that existed before the test do not matter. One
// tool must add exactly one handle and give it back when destroyed.
TEST(DiagnosticTool, OwnsOneWindowForItsLifetime)
{
    const std::size_t handles = GCHandle::Count();
    {
        DiagnosticTool tool;
        EXPECT_EQ(SystemDiagnostic::live().size(), 1u);
        EXPECT_EQ(GCHandle::Count(), handles + 1);
        EXPECT_FALSE(tool.isVisible());
    }
    EXPECT_TRUE(SystemDiagnostic::live().empty());
    EXPECT_EQ(GCHandle::Count(), handles);
}

TEST(DiagnosticTool, SweepsArriveOneBased)
{
    DiagnosticTool tool;
    SystemDiagnostic* window = windowOfOnlyTool();
    ASSERT_NE(window, nullptr);

    const int16_t three[] = {10, -20, 30};
    // The expected 1 and 2 are the window's own answers, passed through by the tool; they differ
    // from the -1 of a refusal.
    EXPECT_EQ(tool.addSweep(7, 3, 123456, -42, three, 3), 1);
    EXPECT_EQ(tool.addSweep(8, 0, 0, 0, nullptr, 0), 2);  // no samples: the single 0

    ASSERT_EQ(window->sweeps().size(), 2u);
    const auto& first = window->sweeps()[0];
    EXPECT_EQ(first.channel, 7);
    EXPECT_EQ(first.code, 3);
    EXPECT_EQ(first.timeStamp, 123456);
    EXPECT_EQ(first.wheelStep, -42);
    EXPECT_EQ(first.samples, (std::vector<int16_t>{0, 10, -20, 30}));
    EXPECT_EQ(window->sweeps()[1].samples, std::vector<int16_t>{0});
}

TEST(DiagnosticTool, BadSweepsAreRefused)
{
    DiagnosticTool tool;
    SystemDiagnostic* window = windowOfOnlyTool();
    ASSERT_NE(window, nullptr);
    const int16_t one[] = {1};
    // The pointer is valid here, so the negative count alone causes the refusal; the next call has
    // a valid count and fails on the null pointer alone.
    EXPECT_EQ(tool.addSweep(1, 0, 0, 0, one, -1), -1);
    EXPECT_EQ(tool.addSweep(1, 0, 0, 0, nullptr, 3), -1);
    // Shows that the refusal happens before the window is reached, not in its answer.
    EXPECT_TRUE(window->sweeps().empty());
}

TEST(DiagnosticTool, ErrorStatesArriveOneBasedAndCutTo16Bits)
{
    DiagnosticTool tool;
    SystemDiagnostic* window = windowOfOnlyTool();
    ASSERT_NE(window, nullptr);

    // Empty vectors still make a call; they must arrive empty, without the leading element.
    tool.setError({}, {}, {});
    tool.setError({true, false}, {0, 2}, {65537, -1, 70000, 0});

    ASSERT_EQ(window->errors().size(), 2u);
    const auto& empty = window->errors()[0];
    EXPECT_TRUE(empty.acus.empty());
    EXPECT_TRUE(empty.antennas.empty());
    EXPECT_TRUE(empty.channels.empty());

    const auto& states = window->errors()[1];
    EXPECT_EQ(states.acus, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(states.antennas, (std::vector<int16_t>{0, 0, 2}));
    EXPECT_EQ(states.channels, (std::vector<int16_t>{0, 1, -1, 4464, 0}));  // 70000 = 0x11170
}

TEST(DiagnosticTool, ViewAndHide)
{
    DiagnosticTool tool;
    SystemDiagnostic* window = windowOfOnlyTool();
    ASSERT_NE(window, nullptr);

    tool.setVisible(true);
    EXPECT_TRUE(tool.isVisible());
    tool.setVisible(false);
    EXPECT_FALSE(tool.isVisible());
    // The two isVisible calls leave no entry, since they read the form's state instead of calling
    // the window.
    EXPECT_EQ(window->calls(), (std::vector<std::string>{"View", "Hide"}));
}

TEST(DiagnosticTool, ConfigurationIsCopiedAfterTheVisualStyles)
{
    DiagnosticTool tool;
    SystemDiagnostic* window = windowOfOnlyTool();
    ASSERT_NE(window, nullptr);
    // Taken after the tool exists, so its window handle is already included and only handles left
    // by the configuration calls would raise the count.
    const std::size_t handles = GCHandle::Count();
    const int styles = Managed::Forms::Application::visualStylesRequests();

    // Two channels here against the default one below, so the copies can be told apart by more
    // than their names.
    auto first = smallConfiguration("First", 2);
    auto second = smallConfiguration("Second");
    EXPECT_TRUE(tool.setRadarConfiguration(".", ".", first.get()));
    EXPECT_TRUE(tool.setRadarConfiguration("a", "b", second.get()));

    ASSERT_EQ(window->inits().size(), 2u);
    const auto& init = window->inits()[0];
    EXPECT_EQ(init.first, ".");
    EXPECT_EQ(init.second, ".");
    ASSERT_NE(init.configuration, nullptr);
    EXPECT_EQ(init.configuration->Name, "First");
    EXPECT_EQ(init.configuration->Channels.Count(), 2);
    // The window noted this number during InitSystem; being above the earlier count, it proves the
    // request came first.
    EXPECT_GT(init.visualStylesRequests, styles);

    EXPECT_EQ(window->inits()[1].first, "a");
    EXPECT_EQ(window->inits()[1].second, "b");
    EXPECT_EQ(window->inits()[1].configuration->Name, "Second");
    // The window holds the copies; no handle is left behind.
    EXPECT_EQ(GCHandle::Count(), handles);
}

TEST(DiagnosticTool, NullOrEmptyConfigurationIsRefused)
{
    DiagnosticTool tool;
    SystemDiagnostic* window = windowOfOnlyTool();
    ASSERT_NE(window, nullptr);
    const int styles = Managed::Forms::Application::visualStylesRequests();

    // A freshly built configuration has no unit, antenna or channel, so it fails isValid().
    RadarSetup::RadarConfiguration empty;
    EXPECT_FALSE(tool.setRadarConfiguration(".", ".", nullptr));
    EXPECT_FALSE(tool.setRadarConfiguration(".", ".", &empty));
    EXPECT_TRUE(window->calls().empty());
    // An unchanged count shows that the refusal comes before the visual styles are requested.
    EXPECT_EQ(Managed::Forms::Application::visualStylesRequests(), styles);
}

TEST(DiagnosticTool, WithoutAWindowEveryOperationDoesNothing)
{
    // The switch is static and so reaches beyond this test. It is turned off right after the tool
    // is built, so that later tests get their windows.
    SystemDiagnostic::failConstruction(true);
    DiagnosticTool tool;
    SystemDiagnostic::failConstruction(false);
    // The constructor swallowed the failure: the tool exists, yet no window does.
    EXPECT_TRUE(SystemDiagnostic::live().empty());

    const int16_t one[] = {1};
    auto configuration = smallConfiguration("Any");
    EXPECT_EQ(tool.addSweep(1, 0, 0, 0, one, 1), -1);
    EXPECT_FALSE(tool.setRadarConfiguration(".", ".", configuration.get()));
    // These two return nothing; passing means that they neither throw nor crash.
    tool.setError({true}, {1}, {1});
    tool.setVisible(true);
    EXPECT_FALSE(tool.isVisible());
}

TEST(DiagnosticTool, WindowErrorsReachTheCallerAndFreeTheLock)
{
    DiagnosticTool tool;
    SystemDiagnostic* window = windowOfOnlyTool();
    ASSERT_NE(window, nullptr);
    window->failCalls(true);

    const int16_t one[] = {1};
    // Each throw unwinds through the tool's scoped lock. The second call cannot prove the release,
    // because the same thread may enter a recursive lock again.
    EXPECT_THROW(tool.addSweep(1, 0, 0, 0, one, 1), std::runtime_error);
    EXPECT_THROW(tool.setVisible(true), std::runtime_error);
    window->failCalls(false);

    // Another thread must get the lock; a recursive lock left taken would
    // only let this thread through.
    std::promise<bool> done;
    auto answer = done.get_future();
    // Both captures are references, so this thread must be joined before done and tool go out of
    // scope.
    std::thread other([&tool, &done] { done.set_value(tool.isVisible()); });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::cerr << "the tool's lock stayed taken after a window error\n";
        // A normal failure would not end the test: join() would wait forever on the blocked
        // thread, and destroying a joinable std::thread calls std::terminate. _Exit leaves without
        // running destructors.
        std::_Exit(EXIT_FAILURE);
    }
    other.join();
    // The setVisible(true) that threw must not have left the window shown.
    EXPECT_FALSE(answer.get());
}
