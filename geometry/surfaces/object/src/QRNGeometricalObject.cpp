/*
 * Passes kind codes and copies down to the paint setting and adds the bounding box to what is
 * copied. Both enum types have a 32-bit base, so the casts keep each code unchanged.
 */
#include <SurfKit/QRNGeometricalObject.h>

QRNGeometricalObject::QRNGeometricalObject(QRNSkinParameters* record)
    : QRNPaintSetting(static_cast<QRNObject::Type>(GEOMETRICAL_OBJECT), record)
{
}

QRNGeometricalObject::QRNGeometricalObject(QRNSkinParameters* record, Type kind)
    : QRNPaintSetting(static_cast<QRNObject::Type>(kind), record)
{
}

QRNGeometricalObject::QRNGeometricalObject(QRNSkinParameters* record, QRNObject::Type kind)
    : QRNPaintSetting(kind, record)
{
}

QRNGeometricalObject::QRNGeometricalObject(const QRNGeometricalObject& other)
    : QRN::CompGeom::Utility::Object(other), QRNPaintSetting(other), boundingBox(other.boundingBox)
{
}

// The kind code and tolerance record come from the source too, and the target's display data is
// destroyed.
QRNGeometricalObject& QRNGeometricalObject::operator=(const QRNGeometricalObject& other)
{
  if (this != &other) {
    QRNPaintSetting::operator=(other);
    boundingBox = other.boundingBox;
  }
  return *this;
}

QRNGeometricalObject::~QRNGeometricalObject() = default;

bool QRNGeometricalObject::buildNURBSRep()
{
  return true;
}
