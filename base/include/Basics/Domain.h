#pragma once
// Yes/no codes of code lists.

#include <Basics/BasicsExport.h>

#include <string>
#include <utility>

namespace QRN {
namespace Lumeno {
namespace Domain {

enum CodeYesNoType
{
  Unknown = 0,
  Yes = 1,
  No = 2,
  Other = 3
};

// "YES", "NO" and "OTHER" (case-sensitive); any other valid code-list value gives
// Other, everything else Unknown.
BASICS_EXPORT CodeYesNoType codeYesNoTypeFromWString(const std::wstring& text);
BASICS_EXPORT CodeYesNoType codeYesNoTypeFromString(const std::string& text);

// "YES", "NO", "OTHER", or "#" for any other value.
BASICS_EXPORT std::wstring codeYesNoTypeAsWString(CodeYesNoType value);
BASICS_EXPORT std::string codeYesNoTypeAsString(CodeYesNoType value);

// Strict ordering of (value, index) pairs by value; the indices are not compared
// and a NaN value is never less.
BASICS_EXPORT bool comparisonFunction(std::pair<double, unsigned int> a,
                                      std::pair<double, unsigned int> b);

}  // namespace Domain
}  // namespace Lumeno
}  // namespace QRN
