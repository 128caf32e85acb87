#pragma once
// The object base of the surface kit: the object interface (inherited
// virtually), QRNObject with its kind code, tolerance record, selection flag,
// long tag and attribute set, and QRNPaintSetting with its display data,
// visibility and colour. Copies are deep; the tolerance record is borrowed.

#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdint>
#include <cstdio>
#include <ostream>

class QRNSkinParameters;
class QRNBinaryStream;

namespace QRN {
namespace CompGeom {
namespace Utility {

class SURFKIT_EXPORT Object
{
public:
  virtual ~Object();
  virtual std::int32_t getType() = 0;
  virtual std::int32_t getLongTag() const = 0;
  virtual void setLongTag(std::int32_t tag) = 0;
  virtual Attribute& getAttributes() = 0;
};

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN

// The drawing object a paint setting may own; nothing in the kit creates one.
class SURFKIT_EXPORT QRNDisplayData
{
public:
  virtual ~QRNDisplayData();
  // The object it draws changed (a mesh cleared or resampled); nothing in the base.
  virtual void refresh();
};

class SURFKIT_EXPORT QRNObject : public virtual QRN::CompGeom::Utility::Object
{
public:
  // The kind code of the object model (geometric kinds are 100000000 + n).
  enum Type : std::int32_t {};

  // Kind -1: an object constructed without a kind.
  explicit QRNObject(QRNSkinParameters* parameters);
  QRNObject(Type type, QRNSkinParameters* parameters);
  QRNObject(const QRNObject& other);
  // Copies every field level by level; the attribute set is replaced by the source's pairs.
  QRNObject& operator=(const QRNObject& other);
  ~QRNObject() override;

  std::int32_t getType() override;
  std::int32_t getLongTag() const override;
  void setLongTag(std::int32_t tag) override;
  QRN::CompGeom::Utility::Attribute& getAttributes() override;

  QRNSkinParameters* getParameters() const { return parameters; }
  // A copy brought into another skin takes that skin's record.
  void setParameters(QRNSkinParameters* record) { parameters = record; }
  bool isSelected() const { return selected; }
  // The attribute set as its implementation.
  AttributeImpl& attributeSet() { return attributes; }
  const AttributeImpl& attributeSet() const { return attributes; }

  // Told of every object's destruction before its fields go (the skin's name
  // registry forgets its last named object so); null: nobody is told.
  using DestructionListener = void (*)(const QRNObject* object);
  static void setDestructionListener(DestructionListener listener);

  // Writes nothing in the base.
  virtual std::ostream& getHTMLInfo(std::ostream& out) const;

  // The attribute set's text line and binary block.
  void writeAttributes(std::FILE* file) const;
  void readAttributes(std::FILE* file);
  void writeAttributesBin(QRNBinaryStream& stream) const;
  void readAttributesBin(QRNBinaryStream& stream);

protected:
  Type type;
  QRNSkinParameters* parameters;
  bool selected;
  std::int32_t longTag;
  AttributeImpl attributes;
};

class SURFKIT_EXPORT QRNPaintSetting : public QRNObject
{
public:
  QRNPaintSetting(Type type, QRNSkinParameters* parameters);
  // No display data; the visibility copied; a colour of its own.
  QRNPaintSetting(const QRNPaintSetting& other);
  // Destroys the display data and the colour, then takes a copy of the source's colour.
  QRNPaintSetting& operator=(const QRNPaintSetting& other);
  ~QRNPaintSetting() override;

  // The colour, or (0, 0, 0) without one.
  virtual QRNReal3D getColor();
  virtual void draw();
  virtual void basicDraw();

  bool isVisible() const { return visible; }
  void setVisible(bool value) { visible = value; }
  bool hasColor() const { return color != nullptr; }
  // Replaces the colour record with one of these values.
  void setColor(const QRNReal3D& value);
  QRNDisplayData* getDisplayData() const { return displayData; }
  // Takes ownership; the previous drawing data is deleted.
  void setDisplayData(QRNDisplayData* data);

protected:
  // The assignment of both levels. With `keepOwnColour` a source without a
  // colour leaves the target's colour in place (the skin's entities' rule);
  // without it the target ends as uncoloured as the source.
  void assignPaint(const QRNPaintSetting& other, bool keepOwnColour);

  QRNDisplayData* displayData;
  bool visible;
  QRNReal3D* color;
};
