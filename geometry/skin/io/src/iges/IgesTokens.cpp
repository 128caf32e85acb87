#include "IgesTokens.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

std::string trimmed(const std::string& text)
{
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  return text.substr(begin, end - begin);
}

// The whole token as a finite real; empty is IGES's default, 0.
bool parseReal(const std::string& token, double& value)
{
  const std::string text = trimmed(token);
  if (text.empty()) {
    value = 0.0;
    return true;
  }
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

} // namespace

IgesTokens::IgesTokens(const char* text, char delimiter, char terminator)
{
  if (!text)
    return;
  const size_t length = std::strlen(text);
  std::string current;
  size_t i = 0;
  while (i < length) {
    const char c = text[i];
    if (c == delimiter || c == terminator) {
      tokens.push_back(current);
      current.clear();
      ++i;
      if (c == terminator)
        return;
      continue;
    }
    // nH followed by n characters, taken whole (bounded by the text).
    if (c == 'H' && !current.empty()) {
      const std::string count = trimmed(current);
      bool digits = !count.empty() && count.size() < 6;
      for (char d : count)
        digits = digits && std::isdigit(static_cast<unsigned char>(d));
      if (digits) {
        const size_t n = std::strtoul(count.c_str(), nullptr, 10);
        const size_t take = std::min(n, length - i - 1);
        current.append(text + i, take + 1);
        i += take + 1;
        continue;
      }
    }
    current.push_back(c);
    ++i;
  }
  if (!trimmed(current).empty())
    tokens.push_back(current);
}

bool IgesTokens::isEntity(int type)
{
  next = 0;
  good = true;
  return readInt() == type && good;
}

int IgesTokens::readInt()
{
  const double value = readReal();
  if (!good)
    return 0;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    good = false;
    return 0;
  }
  return static_cast<int>(value);
}

double IgesTokens::readReal()
{
  if (!good || next >= tokens.size()) {
    good = false;
    return 0.0;
  }
  double value = 0.0;
  if (!parseReal(tokens[next++], value)) {
    good = false;
    return 0.0;
  }
  return value;
}

double IgesTokens::readRealOr(double fallback)
{
  if (good && next >= tokens.size())
    return fallback;
  if (good && trimmed(tokens[next]).empty()) {
    ++next;
    return fallback;
  }
  return readReal();
}

void IgesTokens::skip(int count)
{
  for (int i = 0; i < count; ++i) {
    if (!good || next >= tokens.size()) {
      good = false;
      return;
    }
    ++next;
  }
}

bool IgesTokens::holds(int64_t count, int64_t each) const
{
  if (!good || count < 0 || each < 0)
    return false;
  if (each != 0 && count > std::numeric_limits<int32_t>::max() / each)
    return false;
  return static_cast<int64_t>(tokens.size() - next) >= count * each;
}
