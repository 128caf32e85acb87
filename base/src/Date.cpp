#include <Basics/Date.h>

#include <ctime>

namespace QRN {
namespace Lumeno {

namespace {

std::tm localNow()
{
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

const Date::RawDate Date::m_invalid_date = {1900, 1, 1};

Date::Date() : date(m_invalid_date) {}

Date::Date(int year) : date{year, 1, 1} {}

Date::Date(int year, int month) : date{year, month, 1} {}

Date::Date(int year, int month, int day) : date{year, month, day} {}

Date::Date(const Date& other) = default;

Date& Date::operator=(const Date& other) = default;

int Date::getYear() const
{
  return date.year;
}

int Date::getMonth() const
{
  return date.month;
}

int Date::getDay() const
{
  return date.day;
}

void Date::set(int year, int month, int day)
{
  date = RawDate{year, month, day};
}

void Date::setYear(int year)
{
  date.year = year;
}

void Date::setMonth(int month)
{
  date.month = month;
}

void Date::setDay(int day)
{
  date.day = day;
}

void Date::setCurrentDate()
{
  const std::tm local = localNow();
  set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool Date::equalContent(const Date& other) const
{
  return date.year == other.date.year && date.month == other.date.month && date.day == other.date.day;
}

bool Date::isValid() const
{
  return !(date.year == m_invalid_date.year && date.month == m_invalid_date.month &&
           date.day == m_invalid_date.day);
}

std::wstring Date::getTimeStampSeconds()
{
  const std::tm t = localNow();
  const long long parts[] = {t.tm_year + 1900LL, t.tm_mon + 1LL, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  std::wstring text;
  for (long long part : parts) {
    if (!text.empty())
      text += L'_';
    text += std::to_wstring(part);
  }
  return text;
}

}  // namespace Lumeno
}  // namespace QRN
