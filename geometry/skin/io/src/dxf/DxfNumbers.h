#pragma once
// A DXF value as a number: the whole text between the spaces and tabs around
// it, as the C library's strtod and strtoll read it (a value they stop short
// of, or read out of range, is no number). DXF writes its numbers in the C
// locale, so a decimal point is read as one whatever the host's locale.
// Plain texts (digits, a point, an exponent) take a quicker, equally exact
// path: std::from_chars rounds as strtod does; whatever that path does not
// accept goes to strtod itself.

#include "../CLocaleHandle.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace DxfNumbers {

// Where the text starts and ends without the spaces and tabs around it;
// false when nothing is left.
inline bool trimmed(const char*& begin, const char*& end)
{
  while (begin != end && (*begin == ' ' || *begin == '\t'))
    ++begin;
  while (end != begin && (end[-1] == ' ' || end[-1] == '\t'))
    --end;
  return begin != end;
}

// True when the zero from_chars read came from a mantissa of zeros alone:
// strtod reads that exactly, where other digits would be an underflow.
inline bool zeroMantissa(const char* begin, const char* end)
{
  for (const char* c = begin; c != end && *c != 'e' && *c != 'E'; ++c)
    if (*c >= '1' && *c <= '9')
      return false;
  return true;
}

// The text (spaces and tabs already off) as strtod reads it in the C locale,
// stopping exactly at `end`, finite and not out of range.
inline bool viaStrtod(const char* begin, const char* end, double& value)
{
  // strtod reads up to a terminating zero: the text on its own.
  const std::string token(begin, end);
  char* stop = nullptr;
  errno = 0;
  value = strtod_l(token.c_str(), &stop, cLocaleHandle());
  return stop == token.c_str() + token.size() && errno != ERANGE && std::isfinite(value);
}

inline bool number(const char* begin, const char* end, double& value)
{
  if (!trimmed(begin, end))
    return false;
  const char c = *begin;
  if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
    double v = 0;
    const std::from_chars_result r = std::from_chars(begin, end, v);
    if (r.ec == std::errc() && r.ptr == end && std::isfinite(v) &&
        (std::fabs(v) >= DBL_MIN || (v == 0 && zeroMantissa(begin, end)))) {
      value = v;
      return true;
    }
  }
  return viaStrtod(begin, end, value);
}

inline bool integer(const char* begin, const char* end, long long& value)
{
  if (!trimmed(begin, end))
    return false;
  // Up to 18 digits cannot overflow; anything else is strtoll's.
  const char* p = begin;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+')
    ++p;
  if (p != end && end - p <= 18) {
    long long v = 0;
    const char* d = p;
    for (; d != end && *d >= '0' && *d <= '9'; ++d)
      v = 10 * v + (*d - '0');
    if (d == end) {
      value = negative ? -v : v;
      return true;
    }
  }
  const std::string token(begin, end);
  char* stop = nullptr;
  errno = 0;
  value = std::strtoll(token.c_str(), &stop, 10);
  return stop == token.c_str() + token.size() && errno != ERANGE;
}

}  // namespace DxfNumbers
