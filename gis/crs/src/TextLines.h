#pragma once
// Reading of the definition tables: a text file as UTF-8 lines (LF or CR LF; a
// missing file gives no lines) and white-space separated fields of one line,
// read without wide streams.

#include <string>
#include <vector>

namespace QRN {
namespace GeoFrame {

std::vector<std::string> readTextLines(const std::wstring& path);
// False when the file cannot be opened.
bool readTextLines(const std::wstring& path, std::vector<std::string>& lines);

class TextFields
{
public:
  // The UTF-8 text is decoded to code points.
  explicit TextFields(const std::string& utf8);

  // Leading white space skipped; an optional sign and decimal digits.
  bool readInt(int& value);
  // Leading white space skipped; the characters up to the next white space.
  bool readToken(std::wstring& token);
  // Skips the given characters.
  void skip(const std::wstring& characters);
  // Everything not read yet.
  std::wstring rest() const;

private:
  void skipWhiteSpace();

  std::wstring text;
  std::size_t position = 0;
};

}  // namespace GeoFrame
}  // namespace QRN
