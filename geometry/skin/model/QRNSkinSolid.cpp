#include <SkinForge/QRNSkinSolid.h>

#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSolid.h>

QRNPainter* QRNSkinSolid::painter = nullptr;

QRNSkinSolid::QRNSkinSolid(QRNSkinParameters* parameters) : QRNTopologicalObject(parameters, SOLID) {}

QRNSkinSolid::QRNSkinSolid(const QRNSkinSolid& other)
    : QRN::CompGeom::Utility::Object(other), QRNTopologicalObject(other), patches(other.patches), group(other.group),
      solid(other.solid ? other.solid->copy() : nullptr)
{
}

QRNSkinSolid& QRNSkinSolid::operator=(const QRNSkinSolid& other)
{
  if (this == &other)
    return *this;
  QRNTopologicalObject::operator=(other);
  patches = other.patches;
  group = other.group;
  setSolid(other.solid ? other.solid->copy() : nullptr);
  return *this;
}

QRNSkinSolid::~QRNSkinSolid() { delete solid; }

void QRNSkinSolid::setSolid(QRNSolid* value)
{
  if (value == solid)
    return;
  delete solid;
  solid = value;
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
