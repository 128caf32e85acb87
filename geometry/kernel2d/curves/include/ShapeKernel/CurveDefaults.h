#pragma once
// What a concrete curve class does for every operation it does not compute: throw
// NotImplemented "<Class>::<operation>". The classes derive from the defaults of
// their kind (which carry the curve defaults) and hide them with their own
// members; Derived::className() names the class in the message.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveOperations.h>

#include <utility>

namespace QRN {
namespace ShapeKernel {
namespace details {

// The result type of a default: never produced, since the default throws.
struct NeverReturned
{
};

[[noreturn]] SHAPEKERNEL_EXPORT void throwNotImplementedOperation(const wchar_t* className, const wchar_t* operation);
[[noreturn]] SHAPEKERNEL_EXPORT void throwNeverReturned();

// The answer of a partner's operation that a class hands the work to, as the
// type it answers itself (a throwing default never gets here).
template <class R>
R resultAs(const R& value)
{
  return value;
}
// A partner's answer returned by value is moved on, not copied.
template <class R>
R resultAs(R&& value)
{
  return std::move(value);
}
template <class R>
R resultAs(const NeverReturned&)
{
  throwNeverReturned();
}

#define SK_WIDEN_TEXT(text) L##text
#define SK_WIDEN(text) SK_WIDEN_TEXT(text)
#define SK_DEFAULT_OPERATION(R, name, concrete, params, args)                \
  template <class... A>                                                      \
  NeverReturned concrete(const A&...) const                                  \
  {                                                                          \
    throwNotImplementedOperation(Derived::className(), SK_WIDEN(#concrete)); \
  }
// One default serves every overload of a name.
#define SK_NO_DEFAULT(R, name, concrete, params, args)
#define SK_DEFAULT_PER_KIND(K)                  \
  SK_DEFAULT_OPERATION(, , nearestPoint##K, , ) \
  SK_DEFAULT_OPERATION(, , project##K, , )      \
  SK_DEFAULT_OPERATION(, , projectOn##K, , )    \
  SK_DEFAULT_OPERATION(, , intersect##K, , )

template <class Derived>
class CurveDefaults
{
public:
  SK_CURVE_PLAIN_OPS(SK_DEFAULT_OPERATION, SK_NO_DEFAULT)
  SK_CURVE_KINDS(SK_DEFAULT_PER_KIND)
};

#define SK_DEFINE_KIND_DEFAULTS(K)                       \
  template <class Derived>                               \
  class K##Defaults : public CurveDefaults<Derived>      \
  {                                                      \
  public:                                                \
    SK_KIND_OPS_##K(SK_DEFAULT_OPERATION, SK_NO_DEFAULT) \
  };
SK_CURVE_KINDS(SK_DEFINE_KIND_DEFAULTS)
#undef SK_DEFINE_KIND_DEFAULTS
#undef SK_DEFAULT_PER_KIND
#undef SK_DEFAULT_OPERATION
#undef SK_NO_DEFAULT

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
