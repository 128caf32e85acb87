/*
 * Presents a vector of any of three shape types, or one single shape, as an indexed list of
 * IShape2D. A constructor keeps the source's untyped address, its count and the accessor that
 * knows which type to cast back to. Nothing is copied, so the source must outlive the list.
 */
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Shape2D.h>

#include <stdexcept>

namespace QRN {
namespace ShapeKernel {

namespace {

template <class Shape>
const IShape2D& shapeOfVector(const void* source, std::uint32_t i)
{
  // The cast holds only because each constructor pairs its vector with the accessor of the same
  // element type.
  const auto& shapes = *static_cast<const std::vector<Shape>*>(source);
  if (i >= shapes.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return shapes[i];
}

const IShape2D& singleShape(const void* source, std::uint32_t i)
{
  if (i != 0)
    throw std::out_of_range("invalid vector subscript");
  return *static_cast<const IShape2D*>(source);
}

}  // namespace

IShape2DList::IShape2DList(const std::vector<Shape2D>& shapes)
  : m_source(&shapes), m_count(static_cast<std::uint32_t>(shapes.size())), m_accessor(&shapeOfVector<Shape2D>)
{
}

IShape2DList::IShape2DList(const std::vector<ComplexShape2D>& shapes)
  : m_source(&shapes), m_count(static_cast<std::uint32_t>(shapes.size())),
    m_accessor(&shapeOfVector<ComplexShape2D>)
{
}

IShape2DList::IShape2DList(const std::vector<MultiShape2D>& shapes)
  : m_source(&shapes), m_count(static_cast<std::uint32_t>(shapes.size())), m_accessor(&shapeOfVector<MultiShape2D>)
{
}

IShape2DList::IShape2DList(const IShape2D& shape) : m_source(&shape), m_count(1), m_accessor(&singleShape) {}

}  // namespace ShapeKernel
}  // namespace QRN
