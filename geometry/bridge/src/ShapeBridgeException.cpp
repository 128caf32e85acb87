#include <ShapeBridge/ShapeBridgeException.h>

#include <Basics/Utility.h>

namespace QRN {
namespace EXCEPTION {

ShapeBridgeException::ShapeBridgeException()
{
  setMessage(std::wstring(L"Exception in ShapeBridge"));
}

ShapeBridgeException::ShapeBridgeException(const std::string& message)
{
  setMessage(Utility::stringToWString(message));
}

ShapeBridgeException::ShapeBridgeException(const std::wstring& message)
{
  setMessage(message);
}

ShapeBridgeException::ShapeBridgeException(const ShapeBridgeException& other) = default;

ShapeBridgeException& ShapeBridgeException::operator=(const ShapeBridgeException& other) = default;

ShapeBridgeException::~ShapeBridgeException() = default;

}  // namespace EXCEPTION
}  // namespace QRN
