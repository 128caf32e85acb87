// The arc adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

// Wraps an arc of either metric in a shared, immutable adapter and lets the general curve handle
// and the arc handle pass that one adapter between them. A curve handle becomes an arc handle by
// asking its implementation for the arc interface. An arc handle built from nothing holds the null
// object, so its forwarding methods still have a target to call.
Interface_Arc2D::~Interface_Arc2D() = default;

template class Adapter_Arc2D<Euclidean>;
template class Adapter_Arc2D<Ellipsoidic>;

const Invalid_Arc2D& Invalid_Arc2D::instance()
{
  static const Invalid_Arc2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const ArcEuclidean2D& c) : m_impl(std::make_shared<const Adapter_Arc2D<Euclidean>>(c)) {}
Curve2D::Curve2D(const ArcEllipsoidic2D& c) : m_impl(std::make_shared<const Adapter_Arc2D<Ellipsoidic>>(c)) {}
Curve2D::Curve2D(const Arc2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isArc() const
{
  return m_impl->isArc() != nullptr;
}

Arc2D Curve2D::toArc() const
{
  const Interface_Arc2D* kind = m_impl->isArc();
  if (!kind)
    details::throwIncompatibleGeometry();
  // The aliasing pointer shares the curve's reference count while pointing at its arc interface,
  // so nothing is copied and the adapter can outlive the curve handle.
  return Arc2D(std::shared_ptr<const Interface_Arc2D>(m_impl, kind));
}

Arc2D::Arc2D() : CurveKindHandle(details::sharedNullObject<const Interface_Arc2D>(Invalid_Arc2D::instance())) {}
Arc2D::Arc2D(const ArcEuclidean2D& c) : CurveKindHandle(std::make_shared<const Adapter_Arc2D<Euclidean>>(c)) {}
Arc2D::Arc2D(const ArcEllipsoidic2D& c) : CurveKindHandle(std::make_shared<const Adapter_Arc2D<Ellipsoidic>>(c)) {}
Arc2D::Arc2D(std::shared_ptr<const Interface_Arc2D> implementation)
  : CurveKindHandle(implementation ? std::move(implementation)
                                   : details::sharedNullObject<const Interface_Arc2D>(Invalid_Arc2D::instance()))
{
}

// Handle arguments go on untouched; in the adapter template the same C converts them to the
// metric's own values.
#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R Arc2D::concrete params const                             \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_KIND_OPS_Arc(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
