#include <Basics/Utility.h>

#include <cstdint>
#include <locale>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace QRN {

const std::string Utility::UnknownValueString = "#";
const std::wstring Utility::UnknownValueStringW = L"#";
const std::string Utility::UnknownYesNoTypeValueString = "#";

std::wstring Utility::stringToWString(const std::string& text)
{
  std::wstring out;
  out.reserve(text.size());
  for (char c : text)
    out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

std::string Utility::wstringToString(const std::wstring& text)
{
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (static_cast<std::uint32_t>(c) > 255)
      throw std::range_error("bad conversion");
    out += static_cast<char>(static_cast<unsigned char>(c));
  }
  return out;
}

std::vector<std::wstring> Utility::stringToWString(const std::vector<std::string>& texts)
{
  std::vector<std::wstring> out;
  out.reserve(texts.size());
  for (const std::string& t : texts)
    out.push_back(stringToWString(t));
  return out;
}

std::vector<std::string> Utility::wstringToString(const std::vector<std::wstring>& texts)
{
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const std::wstring& t : texts)
    out.push_back(wstringToString(t));
  return out;
}

std::string Utility::doubleToStr(double value)
{
  // Numbers in texts of this system are written in the classic locale.
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream << value;
  if (stream.fail())
    return std::string();
  return stream.str();
}

bool Utility::isValidCodeListOtherValue(const std::wstring& text)
{
  if (text == UnknownValueStringW)
    return false;
  const std::wregex otherForm(L"^OTHER(:(\\w|_){1,58})?$", std::regex::ECMAScript);
  if (std::regex_match(text, otherForm))
    return true;
  const std::wregex identifier(L"^[a-zA-Z0-9_]{1,58}$", std::regex::ECMAScript);
  return std::regex_match(text, identifier);
}

bool Utility::isValidCodeListOtherValue(const std::string& text)
{
  return isValidCodeListOtherValue(stringToWString(text));
}

}  // namespace QRN
