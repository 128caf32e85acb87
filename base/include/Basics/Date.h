#pragma once
// A plain calendar date. 1900-01-01 is the "not valid" sentinel; no field has a
// range check.

#include <Basics/BasicsExport.h>

#include <cstdint>
#include <string>

namespace QRN {
namespace Lumeno {

class BASICS_EXPORT Date
{
public:
  struct RawDate
  {
    std::int32_t year;
    std::int32_t month;  // 1 = January
    std::int32_t day;    // from 1
  };

  // 1900-01-01.
  static const RawDate m_invalid_date;

  Date();
  explicit Date(int year);
  Date(int year, int month);
  Date(int year, int month, int day);
  Date(const Date& other);
  Date& operator=(const Date& other);

  int getYear() const;
  int getMonth() const;
  int getDay() const;
  void set(int year, int month, int day);
  void setYear(int year);
  void setMonth(int month);
  void setDay(int day);
  // Today's local date.
  void setCurrentDate();

  bool equalContent(const Date& other) const;
  // False only for 1900-01-01.
  bool isValid() const;

  // The local time as year_month_day_hour_minute_second, decimal, no leading
  // zeros, e.g. 2015_7_16_8_50_15.
  static std::wstring getTimeStampSeconds();

private:
  RawDate date;
};

}  // namespace Lumeno
}  // namespace QRN
