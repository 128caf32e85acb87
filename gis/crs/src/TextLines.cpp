/*
 * Turns a text file into lines and one line into fields. Both readTextLines forms fill a vector
 * line by line; TextFields decodes one such line and moves a single position through it, which its
 * read methods share. A failed read leaves the position at the field, so the caller can try
 * another kind of read there.
 */
#include "TextLines.h"

#include <Basics/FileUtility.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace QRN {
namespace GeoFrame {

namespace {
bool isTableWhiteSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }
}  // namespace

bool readTextLines(const std::wstring& path, std::vector<std::string>& lines)
{
  // Binary mode leaves CR in the text on every platform, so the loop below strips it itself. Lines
  // are appended to whatever the vector already holds.
  std::ifstream file(FileUtility::utf8_encode(path), std::ios::binary);
  if (!file)
    return false;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return true;
}

std::vector<std::string> readTextLines(const std::wstring& path)
{
  std::vector<std::string> lines;
  readTextLines(path, lines);
  return lines;
}

TextFields::TextFields(const std::string& utf8) : text(FileUtility::utf8_decode(utf8)) {}

void TextFields::skipWhiteSpace()
{
  while (position < text.size() && isTableWhiteSpace(text[position]))
    ++position;
}

bool TextFields::readInt(int& value)
{
  skipWhiteSpace();
  std::size_t at = position;
  bool negative = false;
  if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
    negative = text[at++] == L'-';
  const std::size_t digitsStart = at;
  long long result = 0;
  while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
    result = result * 10 + (text[at] - L'0');
    // One past INT_MAX is let through because -2147483648 needs it, and stopping here keeps the
    // long long from overflowing. The check after the sign is applied then refuses +2147483648.
    if (result > static_cast<long long>(INT_MAX) + 1)
      return false;
    ++at;
  }
  if (at == digitsStart)
    return false;
  result = negative ? -result : result;
  if (result > INT_MAX || result < INT_MIN)
    return false;
  value = static_cast<int>(result);
  position = at;
  return true;
}

bool TextFields::readToken(std::wstring& token)
{
  skipWhiteSpace();
  const std::size_t start = position;
  while (position < text.size() && !isTableWhiteSpace(text[position]))
    ++position;
  if (position == start)
    return false;
  token = text.substr(start, position - start);
  return true;
}

void TextFields::skip(const std::wstring& characters)
{
  while (position < text.size() && characters.find(text[position]) != std::wstring::npos)
    ++position;
}

std::wstring TextFields::rest() const { return text.substr(position); }

}  // namespace GeoFrame
}  // namespace QRN
