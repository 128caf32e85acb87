#pragma once
// Narrow/wide conversions of the text operations (bytes read as ISO 8859-1), number
// text and code-list validation. See Basics/FileUtility.h for how text is carried.

#include <Basics/BasicsExport.h>

#include <string>
#include <vector>

namespace QRN {

class BASICS_EXPORT Utility
{
public:
  static const std::string UnknownValueString;           // "#"
  static const std::wstring UnknownValueStringW;         // L"#"
  static const std::string UnknownYesNoTypeValueString;  // "#"

  // Every byte becomes the code point of the same value (0..255).
  static std::wstring stringToWString(const std::string& text);
  // Every code point 0..255 becomes the byte of the same value; a larger one
  // throws std::range_error("bad conversion").
  static std::string wstringToString(const std::wstring& text);

  static std::vector<std::wstring> stringToWString(const std::vector<std::string>& texts);
  static std::vector<std::string> wstringToString(const std::vector<std::wstring>& texts);

  // Default formatted output of a double (general notation, six significant
  // digits), always in the classic locale; empty when the output fails.
  static std::string doubleToStr(double value);

  // "OTHER", "OTHER:" followed by 1..58 word characters, or 1..58 ASCII letters,
  // digits and underscores; never "#".
  static bool isValidCodeListOtherValue(const std::wstring& text);
  static bool isValidCodeListOtherValue(const std::string& text);
};

}  // namespace QRN
