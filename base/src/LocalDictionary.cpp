/*
 * Converts unit texts between narrow and wide strings through Utility, without looking up or
 * checking the unit.
 */
#include <Basics/LocalDictionary.h>
#include <Basics/Utility.h>

namespace QRN {
namespace Lumeno {

std::wstring LocalDictionary::uomToStdWString(const std::string& unit)
{
  return Utility::stringToWString(unit);
}

std::string LocalDictionary::uomToStdString(const std::wstring& unit)
{
  return Utility::wstringToString(unit);
}

}  // namespace Lumeno
}  // namespace QRN
