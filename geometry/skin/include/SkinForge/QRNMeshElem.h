#pragma once
// A triangle or quadrilateral of a patch mesh: its vertices in order (not
// owned), per side the list of elements across it (records owned by the
// element), its mesh and chain neighbours, the volumes on its two sides and
// a search link that walks over the mesh use as a visit mark.

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/QRNPoolAlloc.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>

class QRNMesh2D;
class QRNMesh2DCell;
class QRNMeshVert;
class QRNMeshElem;

struct QRNMeshAdjElem : QRNPoolAlloc<QRNMeshAdjElem>
{
  QRNMeshElem* elem = nullptr;
  QRNMeshAdjElem* next = nullptr;
};

class SKINFORGE_EXPORT QRNMeshElem : public QRN::CompGeom::Mesher::MeshElement, public QRNMeshObject
{
public:
  explicit QRNMeshElem(QRNSkinParameters* parameters);
  // Every field copied; the neighbour lists as records of the copy's own.
  QRNMeshElem(const QRNMeshElem& other);
  QRNMeshElem& operator=(const QRNMeshElem& other);
  ~QRNMeshElem() override;

  QRN::CompGeom::Mesher::MeshVert* getVert(int index) override;
  int getNSides() override { return numVerts; }
  QRN::CompGeom::Mesher::Mesh* getMesh() override;
  std::int32_t getLongTag() const override { return longTag; }
  void setLongTag(std::int32_t tag) override { longTag = tag; }
  QRN::CompGeom::Utility::Attribute& getAttributes() override { return attributes; }
  QRN::CompGeom::Mesher::Mesh2D* getMesh2D() override;

  // The unit normal by the vertex order (zero for a degenerate element).
  QRNReal3D getNormal() const;
  QRNReal3D getCentroid() const;
  // Reverses the vertex order (the first vertex stays first) and the sides with it.
  void reverseOrientation();
  void setDoubleFace(bool value) { doubleFace = value; }
  bool isDoubleFace() const { return doubleFace; }
  void setFSSorientation(const QRNReal3D& direction) { fssOrientation = direction; }
  const QRNReal3D& getFSSorientation() const { return fssOrientation; }
  // The mesh's group number (0 without a mesh).
  int getGroup() const;
  // Records `other` as adjacent across side `side` (nothing for a bad side).
  void insAdjacent(int side, QRNMeshElem* other);
  // As insAdjacent, nothing for null or an element already on that side; a
  // side collecting more than 20 neighbours sets the mesh's aborted flag.
  void insAdjElem(int side, QRNMeshElem* other);
  // Links this element with every element sharing one of its sides, both ways.
  void reconstructAdjacencyRelations();
  // Before deletion: off its vertices and neighbours; a vertex left with no
  // link at all leaves its mesh.
  void deleteXLink();
  // The box of the vertex positions.
  QRNBox getBoundingBox() const;

  std::int32_t numVerts = 3;
  QRNMeshVert* verts[4] = {nullptr, nullptr, nullptr, nullptr};
  QRNMeshAdjElem* adjacent[4] = {nullptr, nullptr, nullptr, nullptr};
  QRNMesh2D* mesh = nullptr;
  QRNMeshElem* next = nullptr;
  QRNMeshElem* previous = nullptr;
  QRNMeshElem* searchLink = nullptr;
  // The leaf of the mesh's cell tree holding the element, or null.
  QRNMesh2DCell* cell = nullptr;
  // The element's number in files and Nastran cards.
  std::int32_t index = 0;
  std::int32_t frontVolume = 0;
  std::int32_t backVolume = 0;
  bool doubleFace = false;
  QRNReal3D fssOrientation;

private:
  void copyFields(const QRNMeshElem& other);
  void freeAdjacent();
};
