#include "TestSupport.h"

#include <Basics/StackTrace.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using QRN::Threads::captureStackTrace;

namespace stacktrace_fixture {

int captureLine = 0;

__attribute__((noinline)) std::string innerFrame(const char* frameTemplate)
{
  std::ostringstream out;
  captureLine = __LINE__ + 1;
  const bool ok = captureStackTrace(out, frameTemplate);
  asm volatile("" ::: "memory");  // keeps the call from becoming a tail call
  return ok ? out.str() : std::string("<false>");
}

__attribute__((noinline)) std::string outerFrame(const char* frameTemplate)
{
  std::string text = innerFrame(frameTemplate);
  asm volatile("" ::: "memory");
  return text;
}

struct Widget
{
  __attribute__((noinline)) std::string call(int, const char* frameTemplate) const
  {
    std::string text = innerFrame(frameTemplate);
    asm volatile("" ::: "memory");
    return text;
  }
};

}  // namespace stacktrace_fixture

TEST(StackTrace, NullTemplateWritesNothing)
{
  std::ostringstream out;
  EXPECT_FALSE(captureStackTrace(out, nullptr));
  EXPECT_EQ(out.str(), "");
}

TEST(StackTrace, NamesTheCallersInOrder)
{
  const std::vector<std::string> lines =
    basics_test::linesOf(stacktrace_fixture::outerFrame("%s\n"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "stacktrace_fixture::innerFrame()");  // the capture's caller comes first
  EXPECT_EQ(lines[1], "stacktrace_fixture::outerFrame()");
  EXPECT_EQ(lines[2], "StackTrace_NamesTheCallersInOrder_Test::TestBody()");
}

TEST(StackTrace, ParameterListsAndQualifiersAreReplacedByParentheses)
{
  const std::vector<std::string> lines =
    basics_test::linesOf(stacktrace_fixture::Widget().call(1, "%s\n"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "stacktrace_fixture::Widget::call()");
}

TEST(StackTrace, FrameTemplateOfTheLogger)
{
  const std::string text = stacktrace_fixture::outerFrame("%f(%l) : %m at %s\\<br\\>");
  const std::string first = text.substr(0, text.find("\\<br\\>"));
  std::smatch m;
  ASSERT_TRUE(std::regex_match(first, m, std::regex("(.*)\\((\\d+)\\) : (.*) at (.*)"))) << first;
  EXPECT_NE(m[1].str().find("StackTraceTest.cpp"), std::string::npos) << m[1];
  // The return address lies on the call's line or, in instrumented builds, just after.
  EXPECT_GE(std::stoi(m[2].str()), stacktrace_fixture::captureLine);
  EXPECT_LE(std::stoi(m[2].str()), stacktrace_fixture::captureLine + 2);
  EXPECT_EQ(m[3].str(), "BasicsTests");  // module file name without folder
  EXPECT_EQ(m[4].str(), "stacktrace_fixture::innerFrame()");
  // Every frame is terminated by the separator.
  EXPECT_EQ(text.compare(text.size() - 6, 6, "\\<br\\>"), 0);
}

TEST(StackTrace, PercentSignsAndUnknownTokens)
{
  const std::vector<std::string> lines =
    basics_test::linesOf(stacktrace_fixture::outerFrame("%%|%q|%ld|%sd|%\n%"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex("%\\|%q\\|0\\|\\d+\\|%"))) << lines[0];
  // The final percent sign of each frame is written as it is, before the next frame.
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("%%\\|%q\\|0\\|\\d+\\|%"))) << lines[1];
}
