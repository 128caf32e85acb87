/*
 * Passes the parameter record and an object type on to the paint-setting base, using TOPOLOGICAL
 * when no kind is given.
 */
#include <SkinForge/QRNTopologicalObject.h>

QRNTopologicalObject::QRNTopologicalObject(QRNSkinParameters* record)
    : QRNPaintSetting(QRNObject::Type(TOPOLOGICAL), record)
{
}

QRNTopologicalObject::QRNTopologicalObject(QRNSkinParameters* record, QRNObject::Type kind)
    : QRNPaintSetting(kind, record)
{
}

QRNTopologicalObject::QRNTopologicalObject(QRNSkinParameters* record, Type kind)
    : QRNPaintSetting(QRNObject::Type(kind), record)
{
}

QRNTopologicalObject::QRNTopologicalObject(const QRNTopologicalObject& other)
    : QRN::CompGeom::Utility::Object(other), QRNPaintSetting(other)
{
}

// Assigns only what assignPaint takes over; derived classes must copy their own members, as
// QRNSkinSolid does.
QRNTopologicalObject& QRNTopologicalObject::operator=(const QRNTopologicalObject& other)
{
  assignPaint(other, true);
  return *this;
}
