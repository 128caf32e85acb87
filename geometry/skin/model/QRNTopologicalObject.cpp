#include <SkinForge/QRNTagManager.h>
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

QRNTopologicalObject& QRNTopologicalObject::operator=(const QRNTopologicalObject& other)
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
QRNTopologicalObject::~QRNTopologicalObject()
{
  QRNTagManager::forget(this);
}

void QRNTopologicalObject::setColor(const QRNReal3D& value)
{
  QRNReal3D* fresh = new QRNReal3D(value);
  delete color;
  color = fresh;
}

void QRNTopologicalObject::setDisplayData(QRNDisplayData* data)
{
  if (data == displayData)
    return;
  delete displayData;
  displayData = data;
}
