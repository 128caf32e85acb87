/*
 * Implements the line handle that hides which metric a line belongs to. A handle holds a shared
 * pointer to a const implementation: the null object, or an adapter around a Euclidean or an
 * ellipsoidic line. Each constructor here sets that pointer, so the methods forward through it
 * without a null test. Operations that yield a line return a new handle and leave this one
 * unchanged.
 */
#include <ShapeKernel/Line2D.h>

#include <Basics/FileUtility.h>

#include <ShapeKernel/Interface_Point2D.h>

#include "ExchangeHooks.h"
#include "Adapter_Line2D.h"

namespace QRN {
namespace ShapeKernel {

Interface_Line2D::~Interface_Line2D() = default;

Invalid_Line2D& Invalid_Line2D::instance()
{
  // Built on the first call, so a handle created during static initialisation in another source
  // file still finds it ready.
  static Invalid_Line2D invalidLine;
  return invalidLine;
}

// Empty handles share this object and its count block, so default construction needs no allocation
// of its own.
Line2D::Line2D() : m_impl(details::sharedNullObject<const Interface_Line2D>(Invalid_Line2D::instance())) {}

Line2D::Line2D(const LineEuclidean2D& line) : m_impl(std::make_shared<const Adapter_Line2D<Euclidean>>(line)) {}

Line2D::Line2D(const LineEllipsoidic2D& line) : m_impl(std::make_shared<const Adapter_Line2D<Ellipsoidic>>(line))
{
}

Line2D::Line2D(const Line2D& other) = default;

Line2D& Line2D::operator=(const Line2D& other)
{
  // The extra reference is taken before the swap, so assigning a handle to itself changes nothing;
  // the previous implementation is released when copy goes out of scope.
  std::shared_ptr<const Interface_Line2D> copy = other.m_impl;
  m_impl.swap(copy);
  return *this;
}

Line2D::~Line2D() = default;

bool Line2D::isValid() const
{
  // A line is valid when it belongs to one of the two metrics; there is no separate flag to keep
  // in step.
  return isEuclidean() || isEllipsoidic();
}

bool Line2D::isEuclidean() const
{
  return m_impl->isEuclidean() != nullptr;
}

bool Line2D::isEllipsoidic() const
{
  return m_impl->isEllipsoidic() != nullptr;
}

const LineEuclidean2D& Line2D::toEuclidean() const
{
  // Throws IncompatibleGeometry when the query gives null; otherwise returns a reference without
  // copying the line.
  return details::checkedConversion(m_impl->isEuclidean());
}

const LineEllipsoidic2D& Line2D::toEllipsoidic() const
{
  return details::checkedConversion(m_impl->isEllipsoidic());
}

Point2D Line2D::origin() const
{
  return m_impl->origin();
}

double Line2D::azimuth() const
{
  return m_impl->azimuth();
}

double Line2D::parameterAt(const Point2D& p) const
{
  return m_impl->parameterAt(p);
}

Line2D Line2D::move(double s) const
{
  return m_impl->move(s);
}

Line2D Line2D::moveTo(const Point2D& p) const
{
  return m_impl->moveTo(p);
}

Point2D Line2D::pointFromOrigin(double s) const
{
  return m_impl->pointFromOrigin(s);
}

Line2D Line2D::rotate(const Point2D& centre, double angle) const
{
  return m_impl->rotate(centre, angle);
}

Line2D Line2D::rotate(double angle) const
{
  return m_impl->rotate(angle);
}

bool Line2D::contains(const Point2D& p) const
{
  return m_impl->contains(p);
}

int Line2D::getPointSide(const Point2D& p) const
{
  return m_impl->getPointSide(p);
}

bool Line2D::intersect(const Box2D& box) const
{
  return m_impl->intersect(box);
}

std::vector<Point2D> Line2D::intersect(const Line2D& other) const
{
  return m_impl->intersect(other);
}

Point2D Line2D::projectPoint(const Point2D& p) const
{
  return m_impl->projectPoint(p);
}

double Line2D::angleBetween(const Line2D& other) const
{
  return m_impl->angleBetween(other);
}

bool Line2D::equals(const Line2D& other) const
{
  return m_impl->equals(other);
}

Line2D Line2D::translate(const Line2D& along, double distance) const
{
  return m_impl->translate(along, distance);
}

bool Line2D::isForward(const Point2D& p) const
{
  return m_impl->isForward(p);
}

bool Line2D::isBackward(const Point2D& p) const
{
  return m_impl->isBackward(p);
}

void Line2D::printOnFile(const wchar_t* path) const
{
  // A null path is replaced by an empty string, because building a std::wstring from a null
  // pointer is undefined.
  details::exportLineOnFile(path ? path : L"", *this);
}

void Line2D::printOnFile(const char* path) const
{
  // Narrow paths are UTF-8.
  printOnFile(QRN::FileUtility::utf8_decode(path ? path : "").c_str());
}

Line2D makeLine(const Point2D& a, const Point2D& b)
{
  return a.lineTo(b);
}

Line2D makeLine(const Point2D& p, double azimuth)
{
  // Goes straight to the point's implementation, so a point backed by Invalid_Point2D throws
  // InvalidGeometry here.
  return p.implementation().makeLine(azimuth);
}

}  // namespace ShapeKernel
}  // namespace QRN
