/*
 * Implements the common state of the objects: identity fields, attributes, and an optional owned
 * colour and drawing object. Copying and assignment duplicate the colour but never the drawing
 * object, since each has a single owner that deletes it. Assignment of the paint level goes
 * through assignPaint, which runs the base assignment first. Destruction starts at the paint level
 * and reports to the process-wide listener from the base destructor.
 */
#include <SurfKit/QRNObject.h>

#include <SurfKit/SurfKitRuntime.h>

QRN::CompGeom::Utility::Object::~Object() = default;

QRNDisplayData::~QRNDisplayData() = default;

void QRNDisplayData::refresh() {}

void QRNObject::setDestructionListener(DestructionListener listener)
{
  surfKitRuntime().setDestructionListener(listener);
}

QRNObject::QRNObject(QRNSkinParameters* record) : QRNObject(Type(-1), record) {}

QRNObject::QRNObject(Type kind, QRNSkinParameters* record)
    : type(kind), parameters(record), selected(false), longTag(0)
{
}

QRNObject::QRNObject(const QRNObject& other)
    : QRN::CompGeom::Utility::Object(other), type(other.type), parameters(other.parameters),
      selected(other.selected), longTag(other.longTag), attributes(other.attributes)
{
}

QRNObject& QRNObject::operator=(const QRNObject& other)
{
  if (this != &other) {
    type = other.type;
    parameters = other.parameters;
    selected = other.selected;
    longTag = other.longTag;
    attributes = other.attributes;
  }
  return *this;
}

// The paint level is already destroyed here, so the listener can use the tag and attributes but
// must not treat the object as its derived class. The pointer is loaded once, so clearing the
// listener meanwhile cannot lead to a call through null.
QRNObject::~QRNObject()
{
  if (const DestructionListener listener = surfKitRuntime().destructionListener())
    listener(this);
}

std::int32_t QRNObject::getType()
{
  return type;
}

std::int32_t QRNObject::getLongTag() const
{
  return longTag;
}

void QRNObject::setLongTag(std::int32_t tag)
{
  longTag = tag;
}

QRN::CompGeom::Utility::Attribute& QRNObject::getAttributes()
{
  return attributes;
}

std::ostream& QRNObject::getHTMLInfo(std::ostream& out) const
{
  return out;
}

void QRNObject::writeAttributes(std::FILE* file) const
{
  ::writeAttributes(file, attributes);
}

void QRNObject::readAttributes(std::FILE* file)
{
  ::readAttributes(file, attributes);
}

void QRNObject::writeAttributesBin(QRNBinaryStream& stream) const
{
  ::writeAttributesBin(stream, attributes);
}

void QRNObject::readAttributesBin(QRNBinaryStream& stream)
{
  ::readAttributesBin(stream, attributes);
}

QRNPaintSetting::QRNPaintSetting(Type kind, QRNSkinParameters* record)
    : QRNObject(kind, record), displayData(nullptr), visible(true), color(nullptr)
{
}

QRNPaintSetting::QRNPaintSetting(const QRNPaintSetting& other)
    : QRN::CompGeom::Utility::Object(other), QRNObject(other), displayData(nullptr), visible(other.visible),
      color(other.color ? new QRNReal3D(*other.color) : nullptr)
{
}

QRNPaintSetting& QRNPaintSetting::operator=(const QRNPaintSetting& other)
{
  assignPaint(other, false);
  return *this;
}

void QRNPaintSetting::assignPaint(const QRNPaintSetting& other, bool keepOwnColour)
{
  // Without this check, self-assignment would delete the object's own drawing data.
  if (this == &other)
    return;
  QRNObject::operator=(other);
  delete displayData;
  displayData = nullptr;
  visible = other.visible;
  // A source without a colour enters this block only when keepOwnColour is false; the target then
  // loses its own colour.
  if (other.color || !keepOwnColour) {
    // The new colour first: a failed allocation leaves the old one in place.
    QRNReal3D* colour = other.color ? new QRNReal3D(*other.color) : nullptr;
    delete color;
    color = colour;
  }
}

// Copies before deleting, so value may refer to the present colour record, and a failed allocation
// leaves that record in place.
void QRNPaintSetting::setColor(const QRNReal3D& value)
{
  QRNReal3D* fresh = new QRNReal3D(value);
  delete color;
  color = fresh;
}

void QRNPaintSetting::setDisplayData(QRNDisplayData* data)
{
  // Setting the same pointer again must do nothing, or the object would be deleted and then
  // stored.
  if (data == displayData)
    return;
  delete displayData;
  displayData = data;
}

QRNPaintSetting::~QRNPaintSetting()
{
  delete displayData;
  delete color;
}

QRNReal3D QRNPaintSetting::getColor()
{
  return color ? *color : QRNReal3D();
}

void QRNPaintSetting::draw() {}

void QRNPaintSetting::basicDraw() {}
