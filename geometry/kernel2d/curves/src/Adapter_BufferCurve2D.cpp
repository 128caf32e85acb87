// The buffer curve adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

// Connects buffer curves of both metrics to the general curve handle and to their own handle. A
// concrete curve enters through a new shared adapter. The general handle finds out whether it
// holds a buffer curve by asking the adapter for that interface, where a null answer means another
// kind. The kind's handle then forwards each listed operation to the adapter.
Interface_BufferCurve2D::~Interface_BufferCurve2D() = default;

template class Adapter_BufferCurve2D<Euclidean>;
template class Adapter_BufferCurve2D<Ellipsoidic>;

const Invalid_BufferCurve2D& Invalid_BufferCurve2D::instance()
{
  // A local static is built on first use, so a handle created during the static initialisation of
  // another source still finds a complete null object.
  static const Invalid_BufferCurve2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const BufferCurveEuclidean2D& c) : m_impl(std::make_shared<const Adapter_BufferCurve2D<Euclidean>>(c))
{
}
Curve2D::Curve2D(const BufferCurveEllipsoidic2D& c)
  : m_impl(std::make_shared<const Adapter_BufferCurve2D<Ellipsoidic>>(c))
{
}
Curve2D::Curve2D(const BufferCurve2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isBufferCurve() const
{
  return m_impl->isBufferCurve() != nullptr;
}

BufferCurve2D Curve2D::toBufferCurve() const
{
  const Interface_BufferCurve2D* kind = m_impl->isBufferCurve();
  if (!kind)
    details::throwIncompatibleGeometry();
  // Both handles now share one reference count, and the adapter is freed only when the last of
  // them goes.
  return BufferCurve2D(std::shared_ptr<const Interface_BufferCurve2D>(m_impl, kind));
}

BufferCurve2D::BufferCurve2D()
  : CurveKindHandle(details::sharedNullObject<const Interface_BufferCurve2D>(Invalid_BufferCurve2D::instance()))
{
}
BufferCurve2D::BufferCurve2D(const BufferCurveEuclidean2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_BufferCurve2D<Euclidean>>(c))
{
}
BufferCurve2D::BufferCurve2D(const BufferCurveEllipsoidic2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_BufferCurve2D<Ellipsoidic>>(c))
{
}
BufferCurve2D::BufferCurve2D(std::shared_ptr<const Interface_BufferCurve2D> implementation)
  : CurveKindHandle(implementation
                      ? std::move(implementation)
                      : details::sharedNullObject<const Interface_BufferCurve2D>(Invalid_BufferCurve2D::instance()))
{
}

#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R BufferCurve2D::concrete params const                     \
  {                                                          \
    return m_impl->name args;                                \
  }
// The list takes two macros and gets the same one twice, so both groups of operations become plain
// forwarding methods.
SK_KIND_OPS_BufferCurve(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
