#pragma once
// Unit-of-measure texts between narrow and wide form.

#include <Basics/BasicsExport.h>

#include <string>

namespace QRN {
namespace Lumeno {

class BASICS_EXPORT LocalDictionary
{
public:
  // Utility::stringToWString.
  static std::wstring uomToStdWString(const std::string& unit);
  // Utility::wstringToString (throws std::range_error above code point 255).
  static std::string uomToStdString(const std::wstring& unit);
};

}  // namespace Lumeno
}  // namespace QRN
