/*
 * Holds a body as a list of surfaces owned through raw pointers, where null entries are allowed
 * and skipped. Copying and assigning clone each surface, so two solids do not share one. Moves,
 * turns and scalings are passed on to the surfaces, whose own boxes are refreshed at once, while
 * the solid's box waits for computeBoundingBox, which joins the surface boxes. The text record
 * carries the number of surfaces, not their geometry.
 */
#include <SurfKit/QRNComplexSolid.h>

#include <SurfKit/HtmlTable.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/RecordGrammar.h>

#include <memory>

QRNComplexSolid::QRNComplexSolid(QRNSkinParameters* parameters) : QRNSolid(parameters, COMPLEX_SOLID) {}

// Copies the pointers, not the surfaces, and takes ownership of them: the caller's list keeps the
// same addresses but must not delete them, since the destructor here does.
QRNComplexSolid::QRNComplexSolid(QRNSkinParameters* parameters, std::vector<QRNSurface*>& list)
    : QRNSolid(parameters, COMPLEX_SOLID), surfaces(list)
{
}

// Object is a virtual base, so the most derived constructor has to initialise it itself. The solid
// part is built afresh from the parameters, so compute the box before reading it on the copy.
QRNComplexSolid::QRNComplexSolid(const QRNComplexSolid& other)
    : QRN::CompGeom::Utility::Object(other), QRNSolid(other.getParameters(), COMPLEX_SOLID)
{
  copySurfacesOf(other);
}

QRNComplexSolid& QRNComplexSolid::operator=(const QRNComplexSolid& other)
{
  // Without this test, self-assignment would delete the surfaces and then copy from the emptied
  // list.
  if (this == &other)
    return *this;
  QRNSolid::operator=(other);
  releaseSurfaces();
  copySurfacesOf(other);
  return *this;
}

QRNComplexSolid::~QRNComplexSolid() { releaseSurfaces(); }

void QRNComplexSolid::copySurfacesOf(const QRNComplexSolid& other)
{
  surfaces.reserve(other.surfaces.size());
  for (const QRNSurface* surface : other.surfaces) {
    if (!surface) {
      // Null entries are kept, so an index means the same surface in both solids.
      surfaces.push_back(nullptr);
      continue;
    }
    QRNSurface* copied = surface->copy();
    copied->init(true);
    surfaces.push_back(copied);
  }
}

void QRNComplexSolid::releaseSurfaces()
{
  for (QRNSurface*& surface : surfaces) {
    delete surface;
    surface = nullptr;
  }
  surfaces.clear();
}

std::ostream& QRNComplexSolid::getHTMLInfo(std::ostream& out) const
{
  out << htmlTable;
  out << "<h3>COMPLEX SURFACE</h3>";
  for (const QRNSurface* surface : surfaces)
    if (surface)
      surface->getHTMLInfo(out);
  return out;
}

QRNComplexSolid* QRNComplexSolid::copy() const { return new QRNComplexSolid(*this); }

bool QRNComplexSolid::saveGeometry(std::FILE* file) const
{
  // The count includes null entries: two surfaces and one null are written as 3.
  RecordGrammar::printC(file, "\tCOMPLEX_SOLID\t%d\n", static_cast<int>(surfaces.size()));
  return true;
}

QRNComplexSolid* QRNComplexSolid::readGeometry(std::FILE* file, QRNSkinParameters* parameters)
{
  if (!file)
    return nullptr;
  int count = 0;
  if (!RecordGrammar::readCount(file, count))
    return nullptr;
  // The count has to be read to get past the record, but no surfaces follow it, so the solid
  // starts empty whatever the number.
  return new QRNComplexSolid(parameters);
}

void QRNComplexSolid::computeBoundingBox()
{
  for (QRNSurface* surface : surfaces) {
    if (!surface)
      continue;
    const QRNBox& box = surface->getBoundingBox();
    for (int axis = 0; axis < 3; ++axis) {
      if (box.min[axis] < boundingBox.min[axis])
        boundingBox.min[axis] = box.min[axis];
      if (box.max[axis] > boundingBox.max[axis])
        boundingBox.max[axis] = box.max[axis];
    }
  }
}

void QRNComplexSolid::move(const QRNReal3D& offset)
{
  for (QRNSurface* surface : surfaces)
    if (surface) {
      surface->move(offset);
      surface->computeBoundingBox();
    }
}

void QRNComplexSolid::rotate(const QRNMatrix3D& rotation)
{
  for (QRNSurface* surface : surfaces)
    if (surface) {
      surface->rotate(rotation);
      surface->computeBoundingBox();
    }
}

void QRNComplexSolid::scale(double factor)
{
  for (QRNSurface* surface : surfaces)
    if (surface) {
      surface->scale(factor);
      surface->computeBoundingBox();
    }
}
