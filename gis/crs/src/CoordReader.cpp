/*
 * Parses integers and coordinates from text fields. Integer parsing reports failure through its
 * return value, while the coordinate readers have no error result: text that is not a number
 * counts as 0.
 */
#include <Basics/CLocaleScope.h>
#include <Basics/Utility.h>
#include <GeoFrame/CoordReader.h>

#include <cctype>
#include <cstdlib>
#include <cwctype>
#include <climits>

namespace QRN {
namespace GeoFrame {

namespace {

// The C library's atof, always in the C locale: decimal and hexadecimal
// numbers, "inf" and "nan"; a text that does not start with a number is 0.
double coordAtof(const std::string& text)
{
  // Must stay alive until strtod returns, because the current locale decides which decimal
  // separator strtod accepts.
  const CLocaleScope c;
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

// Parsing stops at the first non-digit, so "12abc" gives 12, while an empty text or a lone sign
// fails. On failure `value` is left untouched.
bool CoordReader::tryParseInt(const std::wstring& text, int& value)
{
  std::size_t at = 0;
  while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at])))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
    negative = text[at++] == L'-';
  const std::size_t digits = at;
  long long result = 0;
  while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
    result = result * 10 + (text[at++] - L'0');
    // One past INT_MAX is let through because it is the magnitude of INT_MIN; the range check
    // after the sign is applied rejects it when positive. Testing at each digit keeps `result`
    // from overflowing.
    if (result > static_cast<long long>(INT_MAX) + 1)
      return false;
  }
  if (at == digits)
    return false;
  result = negative ? -result : result;
  if (result > INT_MAX || result < INT_MIN)
    return false;
  value = static_cast<int>(result);
  return true;
}

bool CoordReader::tryParseInt(const std::string& text, int& value)
{
  return tryParseInt(Utility::stringToWString(text), value);
}

double DecDegReader::stringToCoord(std::vector<std::string>& fields, int index)
{
  return coordAtof(fields[static_cast<std::size_t>(index)]);
}

// Reads three neighbouring fields, so index + 2 must exist. The hemisphere letter is joined to the
// degrees: "S33", "51", "30" gives -(33 + 0.85 + 0.00833), about -33.85833.
double DegMinSecReader::stringToCoord(std::vector<std::string>& fields, int index)
{
  const std::string& first = fields[static_cast<std::size_t>(index)];
  double sign = 0.0;
  if (!first.empty()) {
    switch (first[0]) {
    case 'E': case 'N': case 'e': case 'n':
      sign = 1.0;
      break;
    case 'S': case 'W': case 's': case 'w':
      sign = -1.0;
      break;
    default:
      break;
    }
  }
  // An empty field is passed as it is, since substr(1) would throw on it.
  const double degrees = coordAtof(first.empty() ? first : first.substr(1));
  const double minutes = coordAtof(fields[static_cast<std::size_t>(index) + 1]);
  const double seconds = coordAtof(fields[static_cast<std::size_t>(index) + 2]);
  return (seconds / 3600.0 + minutes / 60.0 + degrees) * sign;
}

}  // namespace GeoFrame
}  // namespace QRN
