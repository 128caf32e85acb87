/*
 * Converts yes/no codes between enum and text, the narrow versions going through the wide ones,
 * and orders pairs by their first member.
 */
#include <Basics/Domain.h>
#include <Basics/Utility.h>

namespace QRN {
namespace Lumeno {
namespace Domain {

CodeYesNoType codeYesNoTypeFromWString(const std::wstring& text)
{
  if (text == L"YES")
    return Yes;
  if (text == L"NO")
    return No;
  if (text == L"OTHER")
    return Other;
  // Matching is case-sensitive. Text accepted here is not kept: converting the result back gives
  // "OTHER".
  return Utility::isValidCodeListOtherValue(text) ? Other : Unknown;
}

CodeYesNoType codeYesNoTypeFromString(const std::string& text)
{
  return codeYesNoTypeFromWString(Utility::stringToWString(text));
}

std::wstring codeYesNoTypeAsWString(CodeYesNoType value)
{
  switch (value) {
  case Yes:
    return L"YES";
  case No:
    return L"NO";
  case Other:
    return L"OTHER";
  default:
    return Utility::UnknownValueStringW;
  }
}

std::string codeYesNoTypeAsString(CodeYesNoType value)
{
  return Utility::wstringToString(codeYesNoTypeAsWString(value));
}

// Pairs with equal first members count as equivalent, whatever their second members are.
bool comparisonFunction(std::pair<double, unsigned int> a, std::pair<double, unsigned int> b)
{
  return a.first < b.first;
}

}  // namespace Domain
}  // namespace Lumeno
}  // namespace QRN
