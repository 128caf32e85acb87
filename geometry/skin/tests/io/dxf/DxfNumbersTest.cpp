// A DXF value's number against the reading the import had before its quick
// path, kept here as the reference: the text without the spaces and tabs
// around it, read by strtod or strtoll (C locale), whole, in range.

#include "DxfNumbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

bool referenceSpan(const std::string& text, const char*& begin, const char*& end)
{
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return false;
  begin = text.c_str() + first;
  end = text.c_str() + text.find_last_not_of(" \t") + 1;
  return true;
}

// `convert` is strtod or strtoll in base 10, as the import called them.
template <typename V, typename Convert>
bool reference(const std::string& text, V& value, Convert convert)
{
  const char* begin = nullptr;
  const char* last = nullptr;
  if (!referenceSpan(text, begin, last))
    return false;
  char* end = nullptr;
  errno = 0;
  value = convert(begin, &end);
  return end == last && errno != ERANGE;
}

bool referenceNumber(const std::string& text, double& value)
{
  return reference(text, value, [](const char* b, char** e) { return std::strtod(b, e); }) && std::isfinite(value);
}

bool referenceInteger(const std::string& text, long long& value)
{
  return reference(text, value, [](const char* b, char** e) { return std::strtoll(b, e, 10); });
}

// Texts of the kinds DXF writers produce, the edges of the two readings
// (zeros, underflow, overflow, 18 and 19 digits, hexadecimal, signs) and
// seeded scraps of number characters.
std::vector<std::string> texts()
{
  std::vector<std::string> out = {
      "0", "-0", "+0", "0.0", "0e5", "0.000e-999", "00", ".5", "5.", "-.5", "+.5", ".", "-", "+", "e5", "1e",
      "1e+", "1e-", "1.5e3", "1.5E-3", "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9e-324",
      "1e-310", "1e-400", "1.7976931348623157e308", "1.7976931348623159e308", "1e309", "-1e309", "0x10",
      "0x1p3", "inf", "-inf", "infinity", "nan", "NaN", "nan(1)", "1 5", " 1.5", "1.5 ", "\t1.5\t", "\v1",
      "1\r", "\r1", "999999999999999999", "-999999999999999999", "9999999999999999999", "-9223372036854775808",
      "9223372036854775807", "9223372036854775808", "000000000000000000007", "1,5", "1_000", "--1", "+-1",
      "0.1000000000000000055511151231257827021181583404541015625", "123456789012345678901234567890",
      "0.30000000000000004", "1e0000000000000000000001",
  };
  std::mt19937_64 random(157);
  char buffer[64];
  for (int i = 0; i < 3000; ++i) {
    const double v = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                std::uniform_int_distribution<int>(-1080, 1030)(random));
    static const char* const formats[] = {"%.17g", "%g", "%.3f", "%e", "%a", "%.0f"};
    std::snprintf(buffer, sizeof buffer, formats[i % 6], v);
    out.push_back(buffer);
  }
  const std::string alphabet = "0123456789..--++eE \txX";
  for (int i = 0; i < 6000; ++i) {
    std::string s;
    const int length = std::uniform_int_distribution<int>(1, 12)(random);
    for (int k = 0; k < length; ++k)
      s += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    out.push_back(s);
  }
  return out;
}

TEST(DxfNumbers, ReadAsStrtodAndStrtollRead)
{
  for (const std::string& text : texts()) {
    SCOPED_TRACE("\"" + text + "\"");
    double expected = 0, got = 0;
    const bool number = referenceNumber(text, expected);
    ASSERT_EQ(DxfNumbers::number(text.data(), text.data() + text.size(), got), number);
    if (number) {
      EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << expected << " against " << got;
    }
    long long expectedInteger = 0, gotInteger = 0;
    const bool integer = referenceInteger(text, expectedInteger);
    ASSERT_EQ(DxfNumbers::integer(text.data(), text.data() + text.size(), gotInteger), integer);
    if (integer) {
      EXPECT_EQ(gotInteger, expectedInteger);
    }
  }
}

}  // namespace
