/*
 * Raises the exceptions of the curve defaults out of line: NotImplemented carrying
 * "className::operation", and a plain GeometricException for results that never arrive.
 */
#include <ShapeKernel/CurveDefaults.h>

#include <ShapeKernel/GeometricException.h>

#include <string>

namespace QRN {
namespace ShapeKernel {
namespace details {

void throwNotImplementedOperation(const wchar_t* className, const wchar_t* operation)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(className) + L"::" + operation);
}

void throwNeverReturned()
{
  throw QRN::EXCEPTION::GeometricException();
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
