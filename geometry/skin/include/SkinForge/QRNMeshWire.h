#pragma once
// One segment of an edge mesh: two vertices (not owned), its mesh, its
// neighbours in the mesh's wire chain, and the volume it lies in (0 free space).

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>

class QRNMesh1D;
class QRNMeshVert;

class SKINFORGE_EXPORT QRNMeshWire : public QRN::CompGeom::Mesher::MeshWire, public QRNMeshObject
{
public:
  explicit QRNMeshWire(QRNSkinParameters* parameters);
  QRNMeshWire(const QRNMeshWire&) = delete;
  QRNMeshWire& operator=(const QRNMeshWire&) = delete;
  ~QRNMeshWire() override;

  // Vertex 0 or 1; null for another index.
  QRN::CompGeom::Mesher::MeshVert* getVert(int index) override;
  int getNSides() override { return 2; }
  QRN::CompGeom::Mesher::Mesh* getMesh() override;
  std::int32_t getLongTag() const override { return longTag; }
  void setLongTag(std::int32_t tag) override { longTag = tag; }
  QRN::CompGeom::Utility::Attribute& getAttributes() override { return attributes; }
  QRN::CompGeom::Mesher::Mesh1D* getMesh1D() override;

  // The distance between the two vertices (0 when one is missing).
  double getLength() const;

  QRNMeshVert* verts[2] = {nullptr, nullptr};
  QRNMesh1D* mesh = nullptr;
  QRNMeshWire* next = nullptr;
  QRNMeshWire* previous = nullptr;
  std::int32_t value = 0;
  std::int32_t volume = 0;
};
