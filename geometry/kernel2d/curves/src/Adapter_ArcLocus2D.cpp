// The arc locus adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

// Puts arc loci of both metrics behind the general curve handle and the arc locus handle.
// Construction from a concrete locus copies it into a shared adapter, while moving between the two
// handles only shares the adapter that is already there. The handle's operations are stamped out
// from the kind's operation list and forward to that adapter.
Interface_ArcLocus2D::~Interface_ArcLocus2D() = default;

// Explicit instantiation generates each member for both metrics here, so a locus class without a
// method that the adapter calls stops the build at this point.
template class Adapter_ArcLocus2D<Euclidean>;
template class Adapter_ArcLocus2D<Ellipsoidic>;

const Invalid_ArcLocus2D& Invalid_ArcLocus2D::instance()
{
  static const Invalid_ArcLocus2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const ArcLocusEuclidean2D& c) : m_impl(std::make_shared<const Adapter_ArcLocus2D<Euclidean>>(c)) {}
Curve2D::Curve2D(const ArcLocusEllipsoidic2D& c) : m_impl(std::make_shared<const Adapter_ArcLocus2D<Ellipsoidic>>(c)) {}
Curve2D::Curve2D(const ArcLocus2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isArcLocus() const
{
  return m_impl->isArcLocus() != nullptr;
}

ArcLocus2D Curve2D::toArcLocus() const
{
  const Interface_ArcLocus2D* kind = m_impl->isArcLocus();
  if (!kind)
    details::throwIncompatibleGeometry();
  return ArcLocus2D(std::shared_ptr<const Interface_ArcLocus2D>(m_impl, kind));
}

ArcLocus2D::ArcLocus2D()
  : CurveKindHandle(details::sharedNullObject<const Interface_ArcLocus2D>(Invalid_ArcLocus2D::instance()))
{
}
ArcLocus2D::ArcLocus2D(const ArcLocusEuclidean2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_ArcLocus2D<Euclidean>>(c))
{
}
ArcLocus2D::ArcLocus2D(const ArcLocusEllipsoidic2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_ArcLocus2D<Ellipsoidic>>(c))
{
}
// A null pointer is replaced by the null object, because the forwarding methods dereference the
// implementation without a test. The condition is evaluated before the move, so it sees the
// pointer intact.
ArcLocus2D::ArcLocus2D(std::shared_ptr<const Interface_ArcLocus2D> implementation)
  : CurveKindHandle(implementation
                      ? std::move(implementation)
                      : details::sharedNullObject<const Interface_ArcLocus2D>(Invalid_ArcLocus2D::instance()))
{
}

#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R ArcLocus2D::concrete params const                        \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_KIND_OPS_ArcLocus(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
