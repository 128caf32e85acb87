/*
 * Pins down which field values make a Date invalid, how fields are set, copied and compared, and
 * that the current date and time stamp agree with the C library's local time. The clock case takes
 * its reference before the calls and reads the clock again afterwards, so a second that ticks over
 * leads to another attempt and not to a false failure.
 */
#include <Basics/Date.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using QRN::Lumeno::Date;

// Date(1900) and Date(1900, 1) are invalid because a left-out month or day becomes 1, which gives
// the sentinel 1900-1-1. Fields are not range-checked: 2015-13-40 counts as valid.
TEST(Date, OnlyTheSentinelIsInvalid)
{
  struct Case
  {
    Date date;
    bool valid;
  } cases[] = {
    {Date(), false},          {Date(1900), false},       {Date(1900, 1), false}, {Date(1900, 1, 1), false},
    {Date(1900, 1, 2), true}, {Date(2015, 13, 40), true}, {Date(-5, 0, 0), true}, {Date(1901), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.date.isValid(), c.valid) << c.date.getYear() << "-" << c.date.getMonth() << "-" << c.date.getDay();
  EXPECT_EQ(Date::m_invalid_date.year, 1900);
  EXPECT_EQ(Date::m_invalid_date.month, 1);
  EXPECT_EQ(Date::m_invalid_date.day, 1);
}

TEST(Date, FieldsAndEquality)
{
  Date d(2015, 7);
  EXPECT_EQ(d.getDay(), 1);
  d.setDay(16);
  EXPECT_TRUE(d.equalContent(Date(2015, 7, 16)));
  EXPECT_FALSE(d.equalContent(Date(2015, 7, 17)));
  Date copy;
  copy = d;
  copy.setMonth(8);
  EXPECT_EQ(d.getMonth(), 7);
  copy.set(1900, 1, 1);
  EXPECT_FALSE(copy.isValid());
  copy.setYear(2000);
  EXPECT_EQ(copy.getYear(), 2000);
}

namespace {

// Hands back the instant through now along with its calendar fields, so the caller can tell
// whether the second has changed since.
std::tm localNow(std::time_t& now)
{
  now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

TEST(Date, CurrentDateAndTimeStampFollowLocalTime)
{
  // Retry when the second changes between the reference and the call.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::time_t before, after;
    const std::tm t = localNow(before);
    Date today;
    today.setCurrentDate();
    const std::wstring stamp = Date::getTimeStampSeconds();
    localNow(after);
    if (before != after)
      continue;
    // tm_year counts from 1900 and tm_mon from 0, so 115 and 6 mean July 2015. The stamp has no
    // zero padding, as in 2015_7_16_9_5_3.
    EXPECT_TRUE(today.equalContent(Date(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday)));
    const std::wstring expected = std::to_wstring(t.tm_year + 1900) + L"_" + std::to_wstring(t.tm_mon + 1) + L"_" +
                                  std::to_wstring(t.tm_mday) + L"_" + std::to_wstring(t.tm_hour) + L"_" +
                                  std::to_wstring(t.tm_min) + L"_" + std::to_wstring(t.tm_sec);
    EXPECT_EQ(stamp, expected);
    return;
  }
  FAIL() << "clock kept moving";
}
