/*
 * Creates and copies mesh objects through their base classes alone; assignment passes the whole
 * work to assignPaint with a fixed true flag.
 */
#include <SkinForge/QRNMeshObject.h>

QRNMeshObject::QRNMeshObject(QRNSkinParameters* record, Type kind)
    : QRNPaintSetting(QRNObject::Type(kind), record)
{
}

QRNMeshObject::QRNMeshObject(const QRNMeshObject& other)
    : QRN::CompGeom::Utility::Object(other), QRNPaintSetting(other)
{
}

QRNMeshObject& QRNMeshObject::operator=(const QRNMeshObject& other)
{
  assignPaint(other, true);
  return *this;
}
