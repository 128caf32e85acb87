#pragma once
// The base of the skin's mesh objects (meshes, vertices, elements, wires,
// wedges, canonical objects, mesh references, bulks): the surface kit's
// paint settings with the copy and assignment rules of the topological base.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNObject.h>

#include <cstdint>

class SKINFORGE_EXPORT QRNMeshObject : public QRNPaintSetting
{
public:
  // Kind codes of the mesh objects (and of the group); stored and compared.
  enum Type : std::int32_t
  {
    GROUP = 300000000,
    MESH = 300000001,
    MESH_1D = 300000002,
    MESH_2D = 300000003,
    MESH_VERTEX = 300000004,
    MESH_WEDGE = 300000005,
    MESH_VERT = 300000006,
    MESH_WIRE = 300000007,
    MESH_ELEM = 300000008,
    CANONICAL_CONE = 300000009,
    CANONICAL_SPHERE = 300000010,
    CANONICAL_ELLIPSE = 300000011,
    CANONICAL_NURBS_SURFACE = 300000012,
    MESH_ELEM_EDGE = 300000013,
    MESH_WIRE_VERT = 300000014,
    MESH_REF = 300000015,
    MESH_BULK = 300000016,
  };

  QRNMeshObject(QRNSkinParameters* parameters, Type type);
  QRNMeshObject(const QRNMeshObject& other);
  // Takes the source's colour when it has one, else keeps the target's own.
  QRNMeshObject& operator=(const QRNMeshObject& other);

  // Points the object at another tolerance record (a skin taking over the
  // objects of a skin that is gone).
  void setParameters(QRNSkinParameters* record) { parameters = record; }
  void setSelected(bool value) { selected = value; }
};
