/*
 * Generates by token pasting the out-of-line code that ties one curve kind to the general curve
 * handle. A concrete Euclidean or ellipsoidic curve is wrapped in a const adapter, which either
 * Curve2D or the kind handle then holds through a shared pointer. Operations run from the handle
 * through m_impl into that adapter, and conversion back to a kind asks the implementation for its
 * own kind interface. The large macro emits non-inline definitions and explicit instantiations, so
 * for a given kind it may be expanded in only one source file, inside the namespace that declares
 * the types.
 */
#pragma once
// What each kind's source defines, for kind K: the interface's destructor, the two
// adapter instantiations, the null object, the curve handle's constructors, test
// and conversion for K, and the kind handle's constructors and operations.

#include "KindAdapters.h"

// Forwards a const handle method called concrete to the interface method called name, so the two
// may differ. Both params and args carry their own parentheses, because a bare comma would split
// them into further macro arguments. With K = Arc, R = double, name = concrete = radius and both
// lists (), it yields double Arc2D::radius() const returning m_impl->radius(). There is no null
// test on m_impl here: the handle constructors below put an adapter or the null object there.
#define SK_DEFINE_HANDLE_OP_OF(K, R, name, concrete, params, args) \
  R K##2D ::concrete params const                                  \
  {                                                                \
    return m_impl->name args;                                      \
  }

// The pointer returned by the implementation's is-query serves both as the test and as the view of
// the kind. The conversion builds an aliasing shared_ptr from it: the pointer addresses the kind
// interface, while ownership stays with the curve's m_impl, so the kind handle keeps the
// implementation alive without copying it. The null object is a function-local static, built on
// first use and shared by the empty handles of that kind. An empty pointer given to the last
// constructor is replaced by it, and the test runs before the move.
#define SK_DEFINE_KIND_SOURCES(K)                                                                                    \
  Interface_##K##2D ::~Interface_##K##2D() = default;                                                                \
                                                                                                                     \
  template class Adapter_##K##2D < Euclidean > ;                                                                     \
  template class Adapter_##K##2D < Ellipsoidic > ;                                                                   \
                                                                                                                     \
  const Invalid_##K##2D & Invalid_##K##2D ::instance()                                                               \
  {                                                                                                                  \
    static const Invalid_##K##2D nullObject{};                                                                       \
    return nullObject;                                                                                               \
  }                                                                                                                  \
                                                                                                                     \
  Curve2D::Curve2D(const K##Euclidean2D& c) : m_impl(std::make_shared < const Adapter_##K##2D < Euclidean >> (c)) {} \
  Curve2D::Curve2D(const K##Ellipsoidic2D& c)                                                                        \
    : m_impl(std::make_shared < const Adapter_##K##2D < Ellipsoidic >> (c)) {}                                       \
  Curve2D::Curve2D(const K##2D & k) : m_impl(k.implementation()) {}                                                  \
                                                                                                                     \
  bool Curve2D::is##K() const                                                                                        \
  {                                                                                                                  \
    return m_impl->is##K() != nullptr;                                                                               \
  }                                                                                                                  \
                                                                                                                     \
  K##2D Curve2D::to##K() const                                                                                       \
  {                                                                                                                  \
    const Interface_##K##2D * kind = m_impl->is##K();                                                                \
    if (!kind)                                                                                                       \
      details::throwIncompatibleGeometry();                                                                          \
    return K##2D(std::shared_ptr<const Interface_##K##2D>(m_impl, kind));                                            \
  }                                                                                                                  \
                                                                                                                     \
  K##2D ::K##2D()                                                                                                    \
    : CurveKindHandle(details::sharedNullObject<const Interface_##K##2D>(Invalid_##K##2D ::instance())) {}           \
  K##2D ::K##2D(const K##Euclidean2D& c)                                                                             \
    : CurveKindHandle(std::make_shared < const Adapter_##K##2D < Euclidean >> (c))                                   \
  {                                                                                                                  \
  }                                                                                                                  \
  K##2D ::K##2D(const K##Ellipsoidic2D& c)                                                                           \
    : CurveKindHandle(std::make_shared < const Adapter_##K##2D < Ellipsoidic >> (c))                                 \
  {                                                                                                                  \
  }                                                                                                                  \
  K##2D ::K##2D(std::shared_ptr<const Interface_##K##2D> implementation)                                             \
    : CurveKindHandle(implementation                                                                                 \
                        ? std::move(implementation)                                                                  \
                        : details::sharedNullObject<const Interface_##K##2D>(Invalid_##K##2D ::instance()))          \
  {                                                                                                                  \
  }
