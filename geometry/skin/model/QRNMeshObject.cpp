#include <SkinForge/QRNTagManager.h>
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
  if (this == &other)
    return *this;
  QRNObject::operator=(other);
  delete displayData;
  displayData = nullptr;
  visible = other.visible;
  if (other.color)
    setColor(*other.color);
  return *this;
}

// A name's last holder must not outlive itself in the name registry.
QRNMeshObject::~QRNMeshObject()
{
  QRNTagManager::forget(this);
}

void QRNMeshObject::setColor(const QRNReal3D& value)
{
  QRNReal3D* fresh = new QRNReal3D(value);
  delete color;
  color = fresh;
}

void QRNMeshObject::setDisplayData(QRNDisplayData* data)
{
  if (data == displayData)
    return;
  delete displayData;
  displayData = data;
}
