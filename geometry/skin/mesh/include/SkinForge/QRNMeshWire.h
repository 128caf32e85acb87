#pragma once
// One segment of an edge mesh: two vertices (not owned), its mesh, its
// neighbours in the mesh's wire chain, its file number and the bulk (volume
// region) it lies in (0 free space). Destroying a wire does not unlink it:
// QRNMesh1D::elimWire calls deleteXLink first.

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <vector>

class QRNMesh;
class QRNMesh1D;
class QRNMeshElem;
class QRNMeshVert;

class SKINFORGE_EXPORT QRNMeshWire : public QRN::CompGeom::Mesher::MeshWire, public QRNMeshObject
{
public:
  explicit QRNMeshWire(QRNSkinParameters* parameters);
  QRNMeshWire(const QRNMeshWire&) = delete;
  QRNMeshWire& operator=(const QRNMeshWire&) = delete;
  // Tells the edge mesh's paint object to refresh.
  ~QRNMeshWire() override;

  // Vertex 0 or 1; null for another index.
  QRN::CompGeom::Mesher::MeshVert* getVert(int index) override;
  int getNSides() override { return 2; }
  QRN::CompGeom::Mesher::Mesh* getMesh() override;
  std::int32_t getLongTag() const override { return longTag; }
  void setLongTag(std::int32_t tag) override { longTag = tag; }
  QRN::CompGeom::Utility::Attribute& getAttributes() override { return attributes; }
  QRN::CompGeom::Mesher::Mesh1D* getMesh1D() override;
  std::ostream& getHTMLInfo(std::ostream& out) const override;

  // The distance between the two vertices (0 when one is missing).
  double getLength() const;
  // At least twice the wire radius of its mesh's group.
  bool checkRadius() const;
  // Both ends have exactly one neighbour; with `split` the wire is then
  // split into the skin's global mesh (splitDone tells whether it was).
  bool isIsolated(bool split, bool* splitDone);
  // -1 unless both ends lie below z + tol; else how many lie within tol of z.
  int checkIfLowerThan(double z, double tol) const;
  // -1 unless both ends lie above z - tol; else how many lie within tol of z.
  int checkIfUpperThan(double z, double tol) const;
  // Both ends into `vertexMesh`, the wire to the head of `target`; nobody told.
  void changeMesh(QRNMesh1D* target, QRNMesh* vertexMesh);
  // Off both ends (keeping their neighbour link while another wire or an
  // element joins them); an end left with no link leaves its mesh.
  void deleteXLink();
  // The "CROD" card: number, property 1, the two vertex numbers.
  void saveNASTRAN(std::FILE* file) const;
  // lo x, y, z then hi x, y, z of the skin's cell grid around the wire.
  std::vector<int> getCelles() const;
  // The other wires (of group `group`, 0 any) and the elements in those cells.
  std::vector<QRNMeshWire*> getWiresOfCell(int group = 0) const;
  std::vector<QRNMeshElem*> getElemsOfCell() const;
  // True when the wire joins the surface mesh as the solvers accept: not
  // shared at both ends, no bad junction, no wired triangle side. With
  // `repair` what can be mended is (repaired tells whether all was).
  bool checkConnections(bool repair, bool* repaired, QRNMeshWire** first, QRNMeshWire** second);

  QRNMeshVert* verts[2] = {nullptr, nullptr};
  QRNMesh1D* mesh = nullptr;
  QRNMeshWire* next = nullptr;
  QRNMeshWire* previous = nullptr;
  // The bulk number.
  std::int32_t value = 0;
  std::int32_t volume = 0;
  // The number given before saving; positive when valid.
  std::int32_t number = 0;
};
