/*
 * Drives the logger with an in-memory stream or captured standard output and compares the text
 * that comes out. The first tests build their own loggers and cover filtering by level, level
 * names and the two outputs. The process-wide logger is shared state, so its test releases it
 * before and after use. The last tests check the mapping from verbosity to level and the clock
 * text that starts a line.
 */
#include "TestSupport.h"

#include <RadarLink/Logger.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

TEST(Logger, WritesStampedLinesUpToItsLevel)
{
    std::ostringstream out;
    GPR::Logger logger("DefaultLog", 3, false, &out);
    logger.log("Calibration completed.", 5);
    logger.log("Error opening UDP connection!", 3);
    logger.log("open exception", 2);
    // The whole output has to match, so a level 5 line slipping past the limit of 3 would fail the
    // test too.
    const std::regex line(R"(-\d\d:\d\d:\d\d\.\d{3} ERR: Error opening UDP connection!\n)"
                          R"(-\d\d:\d\d:\d\d\.\d{3} CRI: open exception\n)");
    EXPECT_TRUE(std::regex_match(out.str(), line)) << out.str();
}

TEST(Logger, NamesEveryLevel)
{
    std::ostringstream out;
    GPR::Logger logger("DefaultLog", 8, false, &out);
    const char* const names[] = {"NON ", "FAT", "CRI", "ERR", "WAR", "NOT", "INF", "DEB", "TRA"};
    for (int level = 0; level <= 8; ++level) {
        out.str("");
        logger.log("x", level);
        // The name starts at position 14: a dash, twelve characters of clock such as 12:34:56.789,
        // and a space.
        EXPECT_EQ(out.str().substr(14), std::string(names[level]) + ": x\n") << level;
    }
    // Levels outside the table take the nearest name instead of reading past it.
    out.str("");
    logger.log("x", -4);
    EXPECT_EQ(out.str().substr(14), "NON : x\n");
}

TEST(Logger, WithoutOutputOrConsoleWritesNothing)
{
    testing::internal::CaptureStdout();
    {
        GPR::Logger silent("DefaultLog", 8, false, nullptr);
        silent.log("nowhere", 3);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    {
        GPR::Logger console("DefaultLog", 8, true, nullptr);
        console.log("somewhere", 3);
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(" ERR: somewhere\n"), std::string::npos) << printed;
}

TEST(Logger, ProcessLoggerCanBeSetAndReleased)
{
    GPR::setDebugLogger(nullptr);
    EXPECT_EQ(GPR::logMessage("before", 3), 0);

    std::ostringstream out;
    GPR::setDebugLogger(std::make_shared<GPR::Logger>("DefaultLog", GPR::Logger::levelForVerbosity(0), false, &out));
    GPR::logMessage("START WHEEL TRIGGERED ACQUISITION", 5);
    GPR::logMessage("No radar configurations!", 3);
    // The logger writes through a pointer to the local stream, so it is released before that
    // stream goes out of scope.
    GPR::setDebugLogger(nullptr);
    GPR::logMessage("after", 3);

    EXPECT_EQ(out.str().find("before"), std::string::npos);
    EXPECT_EQ(out.str().find("START"), std::string::npos);
    EXPECT_NE(out.str().find("ERR: No radar configurations!"), std::string::npos);
    EXPECT_EQ(out.str().find("after"), std::string::npos);
}

TEST(Logger, LevelForVerbosity)
{
    // Verbosities outside 0 to 3 fall back to level 3, the same as verbosity 0.
    const std::pair<int, int> cases[] = {{0, 3}, {1, 4}, {2, 5}, {3, 7}, {4, 3}, {-1, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(GPR::Logger::levelForVerbosity(c.first), c.second) << c.first;
}

TEST(Logger, NowTimeHasClockAndMilliseconds)
{
    EXPECT_TRUE(std::regex_match(GPR::NowTime(), std::regex(R"(\d\d:\d\d:\d\d\.\d{3})"))) << GPR::NowTime();
}

}  // namespace
