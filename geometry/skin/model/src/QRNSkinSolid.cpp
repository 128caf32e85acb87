/*
 * Keeps a list of patches with the solid they describe, and passes drawing to one painter shared
 * by all instances. The patches are deleted here only while ownsPatches is set, and copies merely
 * refer to them.
 */
#include <SkinForge/QRNSkinSolid.h>

#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSolid.h>

QRNPainter* QRNSkinSolid::painter = nullptr;

QRNSkinSolid::QRNSkinSolid(QRNSkinParameters* parameters) : QRNTopologicalObject(parameters, SOLID) {}

QRNSkinSolid::QRNSkinSolid(const QRNSkinSolid& other)
    : QRN::CompGeom::Utility::Object(other), QRNTopologicalObject(other), patches(other.patches), group(other.group),
      solid(other.solid)
{
}

QRNSkinSolid& QRNSkinSolid::operator=(const QRNSkinSolid& other)
{
  // Without this test, self-assignment would delete owned patches and then keep the dangling
  // pointers.
  if (this == &other)
    return *this;
  QRNTopologicalObject::operator=(other);
  // The list taken over is the other's: patches this one owned go now.
  if (ownsPatches)
    for (QRNPatch* patch : patches)
      delete patch;
  // Must be cleared, or the destructor would delete patches that belong to the other object.
  ownsPatches = false;
  patches = other.patches;
  group = other.group;
  solid = other.solid;
  return *this;
}

QRNSkinSolid::~QRNSkinSolid()
{
  if (ownsPatches)
    for (QRNPatch* patch : patches)
      delete patch;
}

std::ostream& QRNSkinSolid::getHTMLInfo(std::ostream& out) const
{
  // The number format set here stays on the caller's stream afterwards.
  out.unsetf(std::ios::floatfield);
  out.precision(6);
  out << "<h2>Solid</h2>" << "Group: " << group << "<br />";
  if (solid)
    return solid->getHTMLInfo(out);
  return out;
}

void QRNSkinSolid::setSolid(QRNSolid* value)
{
  // Resetting a smart pointer to the pointer it already holds would release the solid still in
  // use.
  if (value == solid.get())
    return;
  solid.reset(value);
}

void QRNSkinSolid::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNSkinSolid::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

QRNBox QRNSkinSolid::getBox() const
{
  if (!solid)
    return QRNBox();
  const QRNBox& box = solid->getBoundingBox();
  return QRNBox(box.min, box.max);
}
