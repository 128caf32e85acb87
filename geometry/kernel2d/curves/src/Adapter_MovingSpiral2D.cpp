// The moving spiral adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

Interface_MovingSpiral2D::~Interface_MovingSpiral2D() = default;

template class Adapter_MovingSpiral2D<Euclidean>;
template class Adapter_MovingSpiral2D<Ellipsoidic>;

const Invalid_MovingSpiral2D& Invalid_MovingSpiral2D::instance()
{
  static const Invalid_MovingSpiral2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const MovingSpiralEuclidean2D& c)
  : m_impl(std::make_shared<const Adapter_MovingSpiral2D<Euclidean>>(c))
{
}
Curve2D::Curve2D(const MovingSpiralEllipsoidic2D& c)
  : m_impl(std::make_shared<const Adapter_MovingSpiral2D<Ellipsoidic>>(c))
{
}
Curve2D::Curve2D(const MovingSpiral2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isMovingSpiral() const
{
  return m_impl->isMovingSpiral() != nullptr;
}

MovingSpiral2D Curve2D::toMovingSpiral() const
{
  const Interface_MovingSpiral2D* kind = m_impl->isMovingSpiral();
  if (!kind)
    details::throwIncompatibleGeometry();
  return MovingSpiral2D(std::shared_ptr<const Interface_MovingSpiral2D>(m_impl, kind));
}

MovingSpiral2D::MovingSpiral2D()
  : CurveKindHandle(details::sharedNullObject<const Interface_MovingSpiral2D>(Invalid_MovingSpiral2D::instance()))
{
}
MovingSpiral2D::MovingSpiral2D(const MovingSpiralEuclidean2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_MovingSpiral2D<Euclidean>>(c))
{
}
MovingSpiral2D::MovingSpiral2D(const MovingSpiralEllipsoidic2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_MovingSpiral2D<Ellipsoidic>>(c))
{
}
MovingSpiral2D::MovingSpiral2D(std::shared_ptr<const Interface_MovingSpiral2D> implementation)
  : CurveKindHandle(implementation
                      ? std::move(implementation)
                      : details::sharedNullObject<const Interface_MovingSpiral2D>(Invalid_MovingSpiral2D::instance()))
{
}

#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R MovingSpiral2D::concrete params const                    \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_KIND_OPS_MovingSpiral(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
