/*
 * Forwards the calls of a Box2D handle to the implementation it shares, which is an adapter of one
 * metric or the null object. The constructor picks that implementation, and the handle itself
 * never looks at coordinates. Because m_impl is shared, copied handles refer to the same box.
 */
#include <ShapeKernel/Box2D.h>

#include <ShapeKernel/Interface_Point2D.h>

#include "Adapter_Box2D.h"

namespace QRN {
namespace ShapeKernel {

Interface_Box2D::~Interface_Box2D() = default;

Invalid_Box2D& Invalid_Box2D::instance()
{
  // Built on the first call and kept until the program ends, so default-constructed handles can
  // refer to it at any time, including during static initialisation.
  static Invalid_Box2D invalidBox;
  return invalidBox;
}

Box2D::Box2D() : m_impl(details::sharedNullObject<Interface_Box2D>(Invalid_Box2D::instance())) {}

Box2D::Box2D(const BoxEuclidean2D& box) : m_impl(std::make_shared<Adapter_Box2D<Euclidean>>(box)) {}

Box2D::Box2D(const BoxEllipsoidic2D& box) : m_impl(std::make_shared<Adapter_Box2D<Ellipsoidic>>(box)) {}

Box2D::Box2D(std::shared_ptr<Interface_Box2D> implementation) : m_impl(std::move(implementation)) {}

// Copies the pointer, not the box: extend or fatten through one copy is visible through the other.
Box2D::Box2D(const Box2D& other) = default;

Box2D& Box2D::operator=(const Box2D& other)
{
  // The new pointer is taken before the old one is let go, which makes self-assignment harmless;
  // the former implementation is released on return.
  std::shared_ptr<Interface_Box2D> copy = other.m_impl;
  m_impl.swap(copy);
  return *this;
}

Box2D::~Box2D() = default;

bool Box2D::isValid() const
{
  // The null object answers null to both queries, so it is the case that yields false.
  return isEuclidean() || isEllipsoidic();
}

bool Box2D::isEuclidean() const
{
  return m_impl->isEuclidean() != nullptr;
}

bool Box2D::isEllipsoidic() const
{
  return m_impl->isEllipsoidic() != nullptr;
}

const BoxEuclidean2D& Box2D::toEuclidean() const
{
  return details::checkedConversion(m_impl->isEuclidean());
}

const BoxEllipsoidic2D& Box2D::toEllipsoidic() const
{
  return details::checkedConversion(m_impl->isEllipsoidic());
}

Point2D Box2D::center() const
{
  return m_impl->center();
}

Point2D Box2D::corner(int i) const
{
  return m_impl->corner(i);
}

QRNReal2D Box2D::size() const
{
  return m_impl->size();
}

bool Box2D::empty() const
{
  return m_impl->empty();
}

bool Box2D::finite() const
{
  return m_impl->finite();
}

Box2D Box2D::extend(const Box2D& other)
{
  return m_impl->extend(other);
}

Box2D Box2D::extend(const Point2D& p)
{
  return m_impl->extend(p);
}

Box2D Box2D::fatten(double d)
{
  return m_impl->fatten(d);
}

bool Box2D::contains(const Point2D& p, double t) const
{
  return m_impl->contains(p, t);
}

bool Box2D::contains(const QRNReal2D& p, double t) const
{
  return m_impl->contains(p, t);
}

bool Box2D::overlaps(const Box2D& other, double t) const
{
  return m_impl->overlaps(other, t);
}

double Box2D::approximatedDistance(const Point2D& p) const
{
  return m_impl->approximatedDistance(p);
}

Point2D Box2D::pointFromOrigin(double a, double b) const
{
  return m_impl->pointFromOrigin(a, b);
}

Point2D Box2D::minCoord() const
{
  return m_impl->minCoord();
}

Point2D Box2D::maxCoord() const
{
  return m_impl->maxCoord();
}

Box2D makeBoundingBox(const Point2D& p)
{
  return p.implementation().makeBoundingBox();
}

Box2D makeBoundingBox(const Point2D& p, const Point2D& q)
{
  // The metric of p decides; q has to be of the same metric.
  return p.implementation().makeBoundingBox(q);
}

}  // namespace ShapeKernel
}  // namespace QRN
