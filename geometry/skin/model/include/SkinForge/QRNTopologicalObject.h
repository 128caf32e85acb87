#pragma once
// The base of the skin's topological entities (nodes, edges, patches,
// solids, bodies): the surface kit's paint settings plus a bounding box that
// every such class supplies. Copies are deep (attributes, a colour record of
// their own) and never carry the host's drawing data.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNObject.h>

#include <cstdint>

class SKINFORGE_EXPORT QRNTopologicalObject : public QRNPaintSetting
{
public:
  // Kind codes of the topological entities; they are stored and compared.
  enum Type : std::int32_t
  {
    TOPOLOGICAL = 200000000,  // constructed without a kind
    NODE = 200000001,
    EDGE = 200000002,
    PATCH = 200000003,
    SOLID = 200000004,
    BODY = 200000005,
  };

  explicit QRNTopologicalObject(QRNSkinParameters* parameters);
  QRNTopologicalObject(QRNSkinParameters* parameters, QRNObject::Type type);
  QRNTopologicalObject(QRNSkinParameters* parameters, Type type);
  QRNTopologicalObject(const QRNTopologicalObject& other);
  // Copies kind, record, selection, long tag, attributes and visibility; drops
  // the target's drawing data; takes the source's colour when it has one,
  // else keeps the target's own.
  QRNTopologicalObject& operator=(const QRNTopologicalObject& other);

  virtual QRNBox getBox() const = 0;

  void setSelected(bool value) { selected = value; }
  // The skin releasing entities whose own skin is gone takes them over first.
  void setParameters(QRNSkinParameters* record) { parameters = record; }
};
