/*
 * Formats numbers for projection text and reads such text back as tokens split at white space. The
 * reader splits everything on construction, then hands tokens out through one cursor that moves on
 * even when a name or number does not match, so a failed read cannot be retried on the same token.
 */
#include "ProjectionText.h"

#include <Basics/Utility.h>
#include <GeoFrame/GeoFrameException.h>

#include <cwctype>
#include <iomanip>
#include <locale>
#include <sstream>

namespace QRN {
namespace GeoFrame {

std::wstring formatProjectionNumber(double value)
{
  std::ostringstream stream;
  // The classic locale keeps the decimal point a dot and leaves out digit grouping, whatever the
  // global locale is.
  stream.imbue(std::locale::classic());
  stream << std::setprecision(16) << value;
  return Utility::stringToWString(stream.str());
}

ProjectionTextReader::ProjectionTextReader(const std::wstring& text)
{
  std::wstring token;
  for (wchar_t c : text) {
    if (std::iswspace(static_cast<wint_t>(c))) {
      if (!token.empty())
        tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty())
    tokens.push_back(token);
}

bool ProjectionTextReader::readToken(std::wstring& token)
{
  if (next >= tokens.size())
    return false;
  token = tokens[next++];
  return true;
}

bool ProjectionTextReader::readName(const std::wstring& name)
{
  std::wstring token;
  if (!readToken(token) || token.size() != name.size())
    return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::towupper(static_cast<wint_t>(token[i])) != std::towupper(static_cast<wint_t>(name[i])))
      return false;
  return true;
}

bool ProjectionTextReader::readNumber(double& value)
{
  std::wstring token;
  if (!readToken(token))
    return false;
  std::string narrow;
  for (wchar_t c : token) {
    // Checked before narrowing, where a wide character could otherwise be cut down to a digit.
    if (c > 127)
      return false;
    narrow += static_cast<char>(c);
  }
  std::istringstream stream(narrow);
  stream.imbue(std::locale::classic());
  double parsed = 0.0;
  // The whole token has to be used up: 12.5m yields 12.5 but leaves the m and is refused.
  if (!(stream >> parsed) || stream.peek() != std::char_traits<char>::eof())
    return false;
  value = parsed;
  return true;
}

bool ProjectionTextReader::readInteger(int& value)
{
  double parsed = 0.0;
  // Remembers the token before readNumber moves past it, so its characters can be checked: 1e3 and
  // 5.0 are numbers but not integers here.
  const std::size_t at = next;
  if (!readNumber(parsed))
    return false;
  for (wchar_t c : tokens[at])
    if (!(std::iswdigit(static_cast<wint_t>(c)) || c == L'+' || c == L'-'))
      return false;
  if (parsed < -2147483648.0 || parsed > 2147483647.0)
    return false;
  value = static_cast<int>(parsed);
  return true;
}

void requireProjectionText(bool ok)
{
  if (!ok)
    throw EXCEPTION::GeoFrameException(EXCEPTION::GeoFrameException::BadDefinition);
}

}  // namespace GeoFrame
}  // namespace QRN
