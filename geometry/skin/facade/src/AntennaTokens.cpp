#include "AntennaTokens.h"

#include <SurfKit/TextHelpers.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace AntennaTokens {

bool readLine(std::FILE* file, std::string& line, std::size_t most)
{
  line.clear();
  if (!file)
    return false;
  int c = std::fgetc(file);
  if (c == EOF)
    return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(file))
    if (most == 0 || line.size() < most)
      line.push_back(static_cast<char>(c));
  return true;
}

std::vector<std::string> split(const std::string& line)
{
  std::vector<std::string> tokens;
  ::split(line, " \t\r\n", tokens);
  return tokens;
}

std::string upper(std::string text)
{
  for (char& c : text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool startsWith(const std::string& text, const char* prefix)
{
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

namespace {

bool isDigit(char c)
{
  return c >= '0' && c <= '9';
}

// Length of the decimal number at the start of `s` (strtod alone would also
// take hexadecimal, "inf" and "nan").
std::size_t decimalLength(const std::string& s, bool real)
{
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i]))
    ++i, ++digits;
  if (real && i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i]))
      ++i, ++digits;
  }
  if (digits == 0)
    return 0;
  if (real && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
      ++j;
    if (j < s.size() && isDigit(s[j])) {
      while (j < s.size() && isDigit(s[j]))
        ++j;
      i = j;
    }
  }
  return i;
}

}  // namespace

double number(const std::string& token)
{
  const std::size_t n = decimalLength(token, true);
  return n == 0 ? 0.0 : std::strtod(token.substr(0, n).c_str(), nullptr);
}

int integer(const std::string& token)
{
  const std::size_t n = decimalLength(token, false);
  if (n == 0)
    return 0;
  const long long v = std::strtoll(token.substr(0, n).c_str(), nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace AntennaTokens
