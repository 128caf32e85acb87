#pragma once
// What every handle, adapter and null object of the kernel shares: the throws of
// the null objects and of the checked conversions, and the shared pointers on a
// process-wide null object (a deleter that deletes nothing).

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/GeometricException.h>

#include <memory>
#include <string>

namespace QRN {
namespace ShapeKernel {
namespace details {

// The one throwing operation of every null object.
[[noreturn]] inline void throwInvalidGeometry()
{
  throw QRN::EXCEPTION::InvalidGeometry();
}

[[noreturn]] inline void throwIncompatibleGeometry()
{
  throw QRN::EXCEPTION::IncompatibleGeometry();
}

// An operation without implementation: "<className>::<operation>".
[[noreturn]] inline void throwNotImplemented(const wchar_t* className, const wchar_t* operation)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(className) + L"::" + operation);
}

// The object behind a metric query, or IncompatibleGeometry when the query gave null.
template <class T>
const T& checkedConversion(const T* object)
{
  if (!object)
    throwIncompatibleGeometry();
  return *object;
}

// A handle's shared pointer on the null object `instance`, never deleted. Every
// empty handle of a kind shares one count block: made once, not allocated and
// freed with each default handle.
template <class Interface, class Invalid>
std::shared_ptr<Interface> sharedNullObject(Invalid& instance)
{
  static const std::shared_ptr<Interface> shared(&instance, null_deleter());
  if (shared.get() == &instance)
    return shared;
  return std::shared_ptr<Interface>(&instance, null_deleter());
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
