// The kernel's exchange format is not built yet.
#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/GeometricException.h>

namespace QRN {
namespace ShapeKernel {

void exportOnFile(const wchar_t*, const std::vector<Object>&)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(L"exportOnFile"));
}

}  // namespace ShapeKernel
}  // namespace QRN
