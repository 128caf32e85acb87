#include "NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace QRN {
namespace LayerStore {

namespace {

const char* skipBlanks(const char* p, const char* end)
{
  while (p < end && std::isspace(static_cast<unsigned char>(*p)))
    ++p;
  if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-')
    ++p;
  return p;
}

}  // namespace

std::string realText(double value)
{
  if (std::isnan(value))
    return "nan";
  if (std::isinf(value))
    return value < 0 ? "-inf" : "inf";
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::int64_t parseInteger(const std::string& text)
{
  const char* end = text.data() + text.size();
  const char* p = skipBlanks(text.data(), end);
  std::int64_t value = 0;
  if (std::from_chars(p, end, value).ec != std::errc())
    return 0;
  return value;
}

double parseReal(const std::string& text)
{
  const char* end = text.data() + text.size();
  const char* p = skipBlanks(text.data(), end);
  double value = 0;
  const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range)
    return value;
  if (r.ec != std::errc())
    return 0;
  return value;
}

}  // namespace LayerStore
}  // namespace QRN
