#pragma once
// The converter's exception: the exception base with a text of its own and no
// further state.

#include <Basics/Exception.h>
#include <ShapeBridge/ShapeBridgeExport.h>

#include <string>

namespace QRN {
namespace EXCEPTION {

class SHAPEBRIDGE_EXPORT ShapeBridgeException : public Exception
{
public:
  // "Exception in ShapeBridge".
  ShapeBridgeException();
  explicit ShapeBridgeException(const std::string& message);
  explicit ShapeBridgeException(const std::wstring& message);
  ShapeBridgeException(const ShapeBridgeException& other);
  ShapeBridgeException& operator=(const ShapeBridgeException& other);
  ~ShapeBridgeException() override;
};

}  // namespace EXCEPTION
}  // namespace QRN
